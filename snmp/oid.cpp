/*
 * Parses, normalises and compares dotted-decimal OID texts. NormalizedView trims the text and
 * strips leading dots without copying. TOidArcReader walks that view arc by arc, and ParseOid and
 * CompareOids build on it. IsUnderOid compares normalised texts directly, and OidLastArc reads
 * only the final arc with ParseDecimal.
 */
#include "snmp/oid.h"

#include <algorithm>

#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {
namespace {

// Plain decimal digits only; false when empty, not decimal or above max.
bool ParseDecimal(std::string_view s, std::uint64_t max, std::uint64_t& value) {
  if (s.empty()) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > max) return false;  // stops before the product could overflow
  }
  value = v;
  return true;
}

// NormalizeOid without the copy.
std::string_view NormalizedView(std::string_view text) {
  std::string_view s = text::TrimView(text);
  while (!s.empty() && s.front() == '.') s.remove_prefix(1);
  return s;
}

}  // namespace

void RaiseInvalidOid(std::string_view callerText) {
  throw ESnmpError("Ungültige OID: \"" + std::string(callerText) + "\"");
}

std::string NormalizeOid(std::string_view text) { return std::string(NormalizedView(text)); }

TOidArcReader::TOidArcReader(std::string_view text)
    : FText(text), FPos(nullptr), FEnd(nullptr), FDone(true) {
  const std::string_view s = NormalizedView(text);
  FPos = s.data();
  FEnd = s.data() + s.size();
  FDone = s.empty();  // no text, no arcs
}

std::vector<std::uint32_t> ParseOid(std::string_view text) {
  std::vector<std::uint32_t> arcs;
  TOidArcReader reader(text);
  // Next raises on the first bad part, so a malformed text never yields a partial vector.
  for (std::uint32_t arc = 0; reader.Next(arc);) arcs.push_back(arc);
  return arcs;
}

std::int32_t CompareOids(std::string_view a, std::string_view b) {
  const std::vector<std::uint32_t> x = ParseOid(a);
  const std::vector<std::uint32_t> y = ParseOid(b);
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return static_cast<std::int32_t>(x.size()) - static_cast<std::int32_t>(y.size());
}

bool IsUnderOid(std::string_view oid, std::string_view root) {
  const std::string_view r = NormalizedView(root);
  const std::string_view o = NormalizedView(oid);
  // A text comparison: the dot required after r keeps 1.3.61 out of 1.3.6; with an empty root, o
  // would have to start with a dot, which normalising removed, so nothing is under it.
  return o.size() > r.size() && o.starts_with(r) && o[r.size()] == '.';
}

std::int32_t OidLastArc(std::string_view oid) {
  const std::size_t dot = oid.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? oid : oid.substr(dot + 1);
  std::uint64_t arc = 0;
  // The text is not normalised here, so a trailing dot leaves last empty and gives -1; the limit
  // is the int32 maximum, so the cast keeps the value non-negative.
  if (!ParseDecimal(last, 2147483647u, arc)) return -1;
  return static_cast<std::int32_t>(arc);
}

}  // namespace velorin::snmp
