#pragma once
// What the window shows for a freshly loaded interface list: the device line and the port
// selected first.

#include <QString>

#include "app/grid/port_filter.h"
#include "monitor/discovery.h"

namespace velorin::app {

// Longest device description shown whole, in UTF-16 code units.
inline constexpr int kMaxDeviceDescrLength = 140;

// "Gerät: <sysName>", then "   |   Uptime: <uptime>" when the uptime is not 0 and
// "   |   <description>" when the description is not empty. Line breaks in the description
// become blanks; a description longer than kMaxDeviceDescrLength is cut to that length and
// "..." appended, never between the two halves of a surrogate pair.
QString DeviceLineText(const monitor::TDeviceInfo& device);

// The first port that is up, else the first port, else null.
monitor::TPortInfo* InitialSelection(TPortSpan ports);

}  // namespace velorin::app
