#pragma once
// Turning the indexes and values of the IP address tables into address texts. Every input comes
// from the agent, so malformed texts give -1, an empty text or no address, never an exception.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velorin::monitor {

// The instance part of a binding's OID below a column: both normalised, then the OID without the
// column's length plus one (the dot). The prefix is not checked; too short an OID gives "".
std::string OidSuffix(std::string_view oid, std::string_view column);

// Set bits of a dotted IPv4 mask (the lowest eight bits of each of exactly four pieces, a piece
// that is not a number counting as 0); -1 unless there are four pieces. Need not be contiguous.
std::int32_t MaskToPrefixLen(std::string_view mask);

// RFC 5952 text: lower-case groups without leading zeros, the longest run of two or more zero
// groups (the first of equal runs) written as "::".
std::string FormatIPv6(const std::array<std::uint8_t, 16>& bytes);

// The address of an ipAddressTable row index "type.length.octets...": IPv6 (type 2, 16 octets)
// always, IPv4 (type 1, 4 octets) only when withIPv4; nothing for other types (zone indexes),
// a length that does not match the octets, or an octet above 255.
std::optional<std::string> IpAddressIndexText(std::string_view index, bool withIPv4);

}  // namespace velorin::monitor
