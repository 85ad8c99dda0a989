#pragma once
// One poll cycle arriving in the window: its results applied to the loaded ports, and the status
// line that sums the cycle up.

#include <span>
#include <string>
#include <string_view>

#include "app/grid/port_filter.h"
#include "monitor/poll_types.h"
#include "monitor/port_info.h"

namespace velorin::app {

// Applies each result to the port at the same position when that port has the result's interface
// index; a result without such a port is skipped (no search by index), so a delivery can never
// change the wrong port. Gives how many valid results were applied.
int ApplyPollResults(TPortSpan ports, std::span<const monitor::TPollResult> results);

// Ports whose status is up.
int CountUp(TPortSpan ports);

// The port with the highest utilisation (the larger of in and out) among those with at least one
// sample; the first of equal ones wins. Port is null when no port has a sample.
struct TBusiestPort {
  const monitor::TPortInfo* Port = nullptr;
  double Pct = 0.0;
};
TBusiestPort FindBusiest(TPortSpan ports);

// "Letzte Abfrage: <time>   |   <read>/<total> Interfaces gelesen, <up> up", then
// "   |   höchste Auslastung: <name> (<pct> %)" with one decimal when there is a busiest port,
// then "   |   FEHLER: <error>" when the cycle reported an error.
std::string PollStatusText(std::string_view timeText, int read, int total, int up, const TBusiestPort& busiest,
                           std::string_view error);

}  // namespace velorin::app
