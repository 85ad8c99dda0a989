#pragma once
// Which loaded ports the grid shows: the "only up" switch and the free-text filter over index,
// name, description, alias and addresses.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/port_info.h"

namespace velorin::app {

// The loaded ports as the main window owns them (discovery order).
using TPortSpan = std::span<const std::unique_ptr<monitor::TPortInfo>>;

// The filter as typed, trimmed (every character up to U+0020 at both ends) and with only the
// letters a-z/A-Z folded, so that "ä" never matches "Ä". UTF-8.
std::string NormalizeFilterText(std::string_view typed);

// "<IfIndex> <Name> <Descr> <Alias> <IpText>" folded like the filter, into `out` (reused so a
// refresh does not allocate per port). A filter may match across neighbouring fields.
void BuildSearchText(const monitor::TPortInfo& port, std::string& out);

// Builds the list of shown ports in list order. `filter` is a NormalizeFilterText result; empty
// matches everything. With `onlyUp` a port whose OperStatus is not 1 (up) is hidden, a status of
// 0 (not read yet) included. Null entries are skipped.
std::vector<monitor::TPortInfo*> FilterPorts(TPortSpan ports, std::string_view filter, bool onlyUp);

}  // namespace velorin::app
