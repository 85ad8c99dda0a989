#pragma once
// The process-wide pseudo-random generator: seeded once, draws serialised because clients are
// created on several threads.

#include <cstdint>

namespace velorin::snmp {

// A number from 0 to bound - 1 (0 when bound is 0).
std::uint32_t RandomBelow(std::uint32_t bound);

}  // namespace velorin::snmp
