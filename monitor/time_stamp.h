#pragma once
// Time stamps of poll readings: monotonic stamps are steady_clock in 100 ns ticks (they only ever
// meet each other in differences); wall-clock stamps are system_clock points, shown in local time.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace velorin::monitor {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
using WallClockTime = std::chrono::system_clock::time_point;

inline std::int64_t ToTicks(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<TickDuration>(t.time_since_epoch()).count();
}

inline std::int64_t MonotonicTicks() { return ToTicks(std::chrono::steady_clock::now()); }

}  // namespace velorin::monitor
