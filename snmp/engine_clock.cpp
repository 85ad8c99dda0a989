#include "snmp/engine_clock.h"

namespace velorin::snmp {

std::int32_t EngineTimeAfter(std::int32_t time, std::int64_t syncTicks, std::int64_t nowTicks) noexcept {
  const std::int64_t seconds = (nowTicks - syncTicks) / kTicksPerSecond;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(time) + static_cast<std::uint32_t>(seconds));
}

bool EngineNotionAdvances(const TEngineNotion& notion, std::int32_t boots, std::int32_t time) noexcept {
  return !notion.Known || boots > notion.Boots || (boots == notion.Boots && time > notion.LatestTime);
}

bool InTimeWindow(const TEngineNotion& notion, std::int32_t boots, std::int32_t time) noexcept {
  if (boots < 0 || time < 0) return false;
  std::int64_t knownBoots = notion.Boots;
  std::int64_t knownTime = notion.TimeNow;
  if (EngineNotionAdvances(notion, boots, time)) {
    knownBoots = boots;
    knownTime = time;
  }
  if (knownBoots == kEngineBootsLatch || boots < knownBoots) return false;
  return time >= knownTime - kUsmTimeWindow;  // boots equal the notion's here
}

}  // namespace velorin::snmp
