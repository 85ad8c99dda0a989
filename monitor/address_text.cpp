/*
 * Splits dotted agent texts into pieces and parses them with std::from_chars, so failures become
 * 0, -1, an empty string or nullopt rather than exceptions. IpAddressIndexText checks type, length
 * and piece count before it hands the pieces to the IPv4 or IPv6 builder. The IPv6 builder formats
 * through FormatIPv6 and its zero-run search.
 */
#include "monitor/address_text.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "snmp/oid.h"

namespace velorin::monitor {

namespace {

// An empty text gives one empty piece, "a..b" gives "a", "" and "b", and a trailing dot gives a
// last empty piece.
std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// A whole piece as a signed 32-bit decimal number; 0 when it is anything else.
std::int32_t ToIntOrZero(std::string_view piece) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // A leading minus is accepted, while overflow, an empty piece or trailing text such as "12x" all
  // give 0.
  return ec == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

// A whole piece as an octet 0..255.
std::optional<std::uint8_t> ToOctet(std::string_view piece) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Unsigned parsing rejects a leading minus, so "-1" is no octet.
  if (ec != std::errc() || end != piece.data() + piece.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// The first and the length of the longest run of at least two zero groups; length 0 for none.
std::pair<int, int> LongestZeroRun(const std::array<std::uint16_t, 8>& groups) {
  int bestStart = 0;
  int bestLength = 0;
  // Each step skips one non-zero group or jumps past a whole zero run, and the strict > keeps the
  // first of equal runs; for example, 1:0:0:2:0:0:0:3 gives start 4 and length 3.
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  return bestLength >= 2 ? std::pair{bestStart, bestLength} : std::pair{0, 0};
}

std::optional<std::string> IPv6FromPieces(const std::vector<std::string_view>& pieces) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The caller has checked for exactly 18 pieces, so pieces 2..17 are the sixteen octets.
    const std::optional<std::uint8_t> octet = ToOctet(pieces[i + 2]);
    if (!octet) return std::nullopt;
    bytes[i] = *octet;
  }
  return FormatIPv6(bytes);
}

std::optional<std::string> IPv4FromPieces(const std::vector<std::string_view>& pieces) {
  std::string text;
  for (std::size_t i = 2; i < 6; ++i) {
    if (!ToOctet(pieces[i])) return std::nullopt;
    if (!text.empty()) text += '.';
    // The piece is appended as written, so "010" stays "010" even though ToOctet read it as 10.
    text += pieces[i];
  }
  return text;
}

}  // namespace

std::string OidSuffix(std::string_view oid, std::string_view column) {
  const std::string normalOid = snmp::NormalizeOid(oid);
  const std::size_t skip = snmp::NormalizeOid(column).size() + 1;
  return skip < normalOid.size() ? normalOid.substr(skip) : std::string();
}

std::int32_t MaskToPrefixLen(std::string_view mask) {
  const std::vector<std::string_view> pieces = SplitDots(mask);
  if (pieces.size() != 4) return -1;
  std::int32_t bits = 0;
  for (std::string_view piece : pieces) {
    bits += std::popcount(static_cast<std::uint32_t>(ToIntOrZero(piece)) & 0xFFu);
  }
  return bits;
}

std::string FormatIPv6(const std::array<std::uint8_t, 16>& bytes) {
  std::array<std::uint16_t, 8> groups{};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    groups[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  }
  const auto [runStart, runLength] = LongestZeroRun(groups);
  std::string text;
  for (int i = 0; i < 8; ++i) {
    if (runLength > 0 && i == runStart) {
      text += "::";
      i += runLength - 1;
      continue;
    }
    // No separator is added straight after "::", so the address ending in 1 gives "::1" and all
    // zeros give "::".
    if (!text.empty() && text.back() != ':') text += ':';
    char hex[8];
    // Eight chars hold at most four hex digits plus the terminator.
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(groups[i]));
    text += hex;
  }
  return text;
}

std::optional<std::string> IpAddressIndexText(std::string_view index, bool withIPv4) {
  const std::vector<std::string_view> pieces = SplitDots(index);
  if (pieces.size() < 2) return std::nullopt;
  const std::int32_t type = ToIntOrZero(pieces[0]);
  // 64-bit, so an agent's length near the 32-bit limit cannot wrap into a match.
  const std::int64_t length = ToIntOrZero(pieces[1]);
  // For example, "2.16." followed by sixteen octets has 18 pieces; a missing or extra octet fails
  // here.
  if (static_cast<std::int64_t>(pieces.size()) != length + 2) return std::nullopt;
  if (type == 2 && length == 16) return IPv6FromPieces(pieces);
  if (type == 1 && length == 4 && withIPv4) return IPv4FromPieces(pieces);
  return std::nullopt;
}

}  // namespace velorin::monitor
