#pragma once
// Increase of an SNMP counter between two readings.

#include <cstdint>
#include <optional>

namespace velorin::monitor {

// The increase from `prev` to `cur`. A 32-bit counter that went backwards is taken to have wrapped
// once; a 64-bit counter that went backwards, or a "32-bit" counter that held more than 32 bits,
// gives no valid difference (nullopt).
constexpr std::optional<std::uint64_t> CounterDelta(std::uint64_t prev, std::uint64_t cur,
                                                    bool is64) {
  constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
  if (cur >= prev) return cur - prev;
  if (!is64 && prev <= kMax32) return kMax32 + 1 - prev + cur;
  return std::nullopt;
}

}  // namespace velorin::monitor
