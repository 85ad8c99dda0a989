/*
 * Decides grid visibility by substring match. The typed filter and each port's combined search
 * text are upper-cased the same way (ASCII letters only), and a port passes when the filter occurs
 * anywhere in its text.
 */
#include "app/grid/port_filter.h"

#include "snmp/text_util.h"

namespace velorin::app {

namespace {

constexpr std::int32_t kOperUp = 1;

void AppendFolded(std::string& out, std::string_view s) {
  for (char c : s) out += text::UpperAscii(c);
}

}  // namespace

std::string NormalizeFilterText(std::string_view typed) { return text::UpperAscii(text::Trim(typed)); }

void BuildSearchText(const monitor::TPortInfo& port, std::string& out) {
  out.clear();
  out += std::to_string(port.IfIndex);
  // Fields are joined by single spaces. Example: Name "eth0" and Descr "uplink" give "... ETH0
  // UPLINK ...", so the filter "0 UP" matches across them.
  for (const std::string* field : {&port.Name, &port.Descr, &port.Alias}) {
    out += ' ';
    AppendFolded(out, *field);
  }
  out += ' ';
  AppendFolded(out, port.IpText());
}

std::vector<monitor::TPortInfo*> FilterPorts(TPortSpan ports, std::string_view filter, bool onlyUp) {
  std::vector<monitor::TPortInfo*> visible;
  visible.reserve(ports.size());
  // One buffer is reused for every port; BuildSearchText clears it first.
  std::string searchText;
  for (const auto& port : ports) {
    // Null entries are skipped before any dereference.
    if (!port) continue;
    if (onlyUp && port->OperStatus != kOperUp) continue;
    // An empty filter skips building the search text altogether.
    if (!filter.empty()) {
      BuildSearchText(*port, searchText);
      if (searchText.find(filter) == std::string::npos) continue;
    }
    visible.push_back(port.get());
  }
  return visible;
}

}  // namespace velorin::app
