/*
 * Turns one poll delivery into port state and text: results are applied by position, then the up
 * count, the busiest port and the status line are derived from the updated ports. The busiest port
 * holds a pointer whose name the status line reads, so the ports must outlive that call.
 */
#include "app/window/poll_status.h"

#include "monitor/number_format.h"

#include <algorithm>

namespace velorin::app {

namespace {

constexpr std::int32_t kOperStatusUp = 1;

}  // namespace

int ApplyPollResults(TPortSpan ports, std::span<const monitor::TPollResult> results) {
  int read = 0;
  // A delivery shorter or longer than the port list is cut to the common length; the extra ports
  // or results stay untouched.
  const std::size_t n = std::min(ports.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) {
    monitor::TPortInfo& port = *ports[i];
    const monitor::TPollResult& result = results[i];
    if (port.IfIndex != result.IfIndex) continue;
    port.ApplyResult(result);
    if (result.Valid) ++read;
  }
  return read;
}

int CountUp(TPortSpan ports) {
  return static_cast<int>(
      std::count_if(ports.begin(), ports.end(), [](const auto& port) { return port->OperStatus == kOperStatusUp; }));
}

TBusiestPort FindBusiest(TPortSpan ports) {
  TBusiestPort best;
  // Starting below zero lets a port at 0 % still win; the strict comparison keeps the first of
  // equal ones.
  double bestPct = -1.0;
  for (const auto& port : ports) {
    if (port->SampleCount <= 0) continue;
    const double pct = std::max(port->InPct(), port->OutPct());
    if (pct > bestPct) {
      bestPct = pct;
      best = {port.get(), pct};
    }
  }
  return best;
}

std::string PollStatusText(std::string_view timeText, int read, int total, int up, const TBusiestPort& busiest,
                           std::string_view error) {
  std::string text = "Letzte Abfrage: ";
  text += timeText;
  text += "   |   " + std::to_string(read) + '/' + std::to_string(total) + " Interfaces gelesen, " +
          std::to_string(up) + " up";
  if (busiest.Port != nullptr)
    text += "   |   höchste Auslastung: " + busiest.Port->DisplayName() + " (" +
            monitor::FormatFloat("0.0", busiest.Pct) + " %)";
  if (!error.empty()) {
    text += "   |   FEHLER: ";
    text += error;
  }
  return text;
}

}  // namespace velorin::app
