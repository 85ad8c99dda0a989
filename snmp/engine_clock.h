#pragma once
// The agent's engine clock as a version-3 client knows it: estimating the engine time from the
// monotonic clock, and the time window by which authenticated replies are judged (RFC 3414,
// section 3.2 step 7b, non-authoritative side).

#include <cstdint>

#include "snmp/monotonic_ticks.h"

namespace velorin::snmp {

inline constexpr std::int32_t kUsmTimeWindow = 150;  // seconds
inline constexpr std::int32_t kEngineBootsLatch = 0x7FFFFFFF;

// time plus the whole seconds from syncTicks to nowTicks (truncated toward zero), added in 32-bit
// arithmetic with wrap-around.
std::int32_t EngineTimeAfter(std::int32_t time, std::int64_t syncTicks, std::int64_t nowTicks) noexcept;

// What the client believes of one engine's clock. Known is false while the values came only from
// unauthenticated messages (discovery): those are used to build requests but never to refuse an
// authenticated reply, so a forged discovery answer cannot lock the client out.
struct TEngineNotion {
  bool Known = false;
  std::int32_t Boots = 0;
  std::int32_t LatestTime = 0;  // the engine time last received in an authenticated message
  std::int32_t TimeNow = 0;     // the engine time estimated now
};

// True when an authenticated message with these values moves the notion forward: later boots, or
// the same boots and a later time than the latest received (always while nothing is Known).
bool EngineNotionAdvances(const TEngineNotion& notion, std::int32_t boots, std::int32_t time) noexcept;

// True when an authenticated message with these values lies inside the time window: boots and time
// not negative; after the advance above, boots not at the latch 2^31-1, not lower than the
// notion's, and with the same boots a time no more than 150 s behind the notion's estimate.
bool InTimeWindow(const TEngineNotion& notion, std::int32_t boots, std::int32_t time) noexcept;

}  // namespace velorin::snmp
