#pragma once
// Which authoritative engine IDs a version-3 client takes over from an agent's unauthenticated
// discovery answer or report.

#include <cstddef>

#include "snmp/ber.h"

namespace velorin::snmp {

// An snmpEngineID is 5 to 32 octets (RFC 3411); shorter ones from old agents are still taken.
inline constexpr std::size_t kMinEngineIdLength = 1;
inline constexpr std::size_t kMaxEngineIdLength = 32;

// True when engineId may become the client's engine ID: it goes into every request, so an empty or
// oversized one from a single datagram would break every request after it.
inline bool UsableEngineId(TByteSpan engineId) noexcept {
  return engineId.size() >= kMinEngineIdLength && engineId.size() <= kMaxEngineIdLength;
}

}  // namespace velorin::snmp
