/*
 * Estimates an agent's engine time by adding the whole monotonic seconds since the last sync to
 * the engine time learned then.
 */
#include "snmp/engine_clock.h"

namespace velorin::snmp {

std::int32_t EngineTimeAfter(std::int32_t time, std::int64_t syncTicks, std::int64_t nowTicks) noexcept {
  const std::int64_t seconds = (nowTicks - syncTicks) / kTicksPerSecond;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(time) + static_cast<std::uint32_t>(seconds));
}

}  // namespace velorin::snmp
