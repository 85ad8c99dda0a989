#pragma once
// OID text: dotted decimal without a leading dot, arcs unsigned 32-bit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velorin::snmp {

// Raises ESnmpError "Ungültige OID: "<text>"" with the text as the caller passed it.
[[noreturn]] void RaiseInvalidOid(std::string_view callerText);

// Trimmed (every character <= U+0020) and without leading dots; trailing dots stay.
std::string NormalizeOid(std::string_view text);

// The arcs of an OID text one at a time, read in place (no copy, no array): for the encoder,
// which writes each arc as it comes. The text must outlive the reader.
class TOidArcReader {
 public:
  explicit TOidArcReader(std::string_view text);

  // The next arc; false after the last. Raises "Ungültige OID: ..." (the text as passed) on a part
  // that is empty, not decimal or > 2^32-1.
  bool Next(std::uint32_t& arc) {
    if (FDone) return false;
    const char* p = FPos;
    std::uint64_t value = 0;
    for (; p != FEnd && *p != '.'; ++p) {
      const auto digit = static_cast<unsigned>(*p - '0');
      value = value * 10 + digit;
      if (digit > 9 || value > 0xFFFFFFFFu) RaiseInvalidOid(FText);  // checked before it could overflow
    }
    if (p == FPos) RaiseInvalidOid(FText);  // an empty part
    arc = static_cast<std::uint32_t>(value);
    if (p == FEnd)
      FDone = true;
    else
      FPos = p + 1;  // a dot at the very end leaves an empty part behind it
    return true;
  }

 private:
  std::string_view FText;  // as passed, for the error
  const char* FPos;
  const char* FEnd;
  bool FDone;
};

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
