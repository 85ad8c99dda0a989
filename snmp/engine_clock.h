#pragma once
// The agent's engine clock as a version-3 client knows it: the engine time estimated from the
// monotonic clock since boots and time were last learned.

#include <cstdint>

#include "snmp/monotonic_ticks.h"

namespace velorin::snmp {

// time plus the whole seconds from syncTicks to nowTicks (truncated toward zero), added in 32-bit
// arithmetic with wrap-around.
std::int32_t EngineTimeAfter(std::int32_t time, std::int64_t syncTicks, std::int64_t nowTicks) noexcept;

}  // namespace velorin::snmp
