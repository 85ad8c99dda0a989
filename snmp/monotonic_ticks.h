#pragma once
// Monotonic time in 100 ns ticks: steady_clock stamps that only ever meet each other in
// differences (engine-time estimates here, poll readings in the monitor).

#include <chrono>
#include <cstdint>
#include <ratio>

namespace velorin::snmp {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

inline std::int64_t ToTicks(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<TickDuration>(t.time_since_epoch()).count();
}

// steady_clock now, in 100 ns ticks.
inline std::int64_t MonotonicTicks() { return ToTicks(std::chrono::steady_clock::now()); }

}  // namespace velorin::snmp
