#pragma once
// OID text: dotted decimal without a leading dot, arcs unsigned 32-bit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velorin::snmp {

// Trimmed (every character <= U+0020) and without leading dots; trailing dots stay.
std::string NormalizeOid(std::string_view text);

// Arcs of the normalised text; an empty text gives no arcs. Raises ESnmpError
// "Ungültige OID: "<text>"" (the text as passed) on a part that is empty, not decimal or > 2^32-1.
std::vector<std::uint32_t> ParseOid(std::string_view text);

// Arc order: negative, 0 or positive; a prefix sorts first by the difference in arc counts.
std::int32_t CompareOids(std::string_view a, std::string_view b);

// True when oid lies strictly inside root's subtree (the root itself is not under itself).
bool IsUnderOid(std::string_view oid, std::string_view root);

// The last arc as a non-negative 32-bit number, or -1 when it is missing or does not fit.
std::int32_t OidLastArc(std::string_view oid);

}  // namespace velorin::snmp
