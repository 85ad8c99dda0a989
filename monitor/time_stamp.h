#pragma once
// Time stamps of poll readings: monotonic stamps are the SNMP layer's 100 ns steady_clock ticks
// (they only ever meet each other in differences); wall-clock stamps are system_clock points,
// shown in local time.

#include <chrono>

#include "snmp/monotonic_ticks.h"

namespace velorin::monitor {

using snmp::kTicksPerSecond;
using snmp::MonotonicTicks;
using snmp::TickDuration;
using snmp::ToTicks;

using WallClockTime = std::chrono::system_clock::time_point;

}  // namespace velorin::monitor
