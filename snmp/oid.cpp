#include "snmp/oid.h"

#include <algorithm>

#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {
namespace {

[[noreturn]] void RaiseInvalidOid(std::string_view callerText) {
  throw ESnmpError("Ungültige OID: \"" + std::string(callerText) + "\"");
}

// Plain decimal digits only; false when empty, not decimal or above `max`.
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

}  // namespace

std::string NormalizeOid(std::string_view text) {
  std::string s = text::Trim(text);
  const std::size_t dots = s.find_first_not_of('.');
  s.erase(0, dots == std::string::npos ? s.size() : dots);
  return s;
}

std::vector<std::uint32_t> ParseOid(std::string_view text) {
  const std::string s = NormalizeOid(text);
  std::vector<std::uint32_t> arcs;
  if (s.empty()) return arcs;
  std::size_t begin = 0;
  while (true) {
    const std::size_t dot = s.find('.', begin);
    const std::string_view part =
        std::string_view(s).substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
    std::uint64_t arc = 0;
    if (!ParseDecimal(part, 0xFFFFFFFFu, arc)) RaiseInvalidOid(text);
    arcs.push_back(static_cast<std::uint32_t>(arc));
    if (dot == std::string::npos) break;
    begin = dot + 1;
  }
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
  const std::string prefix = NormalizeOid(root) + ".";
  return NormalizeOid(oid).starts_with(prefix);
}

std::int32_t OidLastArc(std::string_view oid) {
  const std::size_t dot = oid.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? oid : oid.substr(dot + 1);
  std::uint64_t arc = 0;
  if (!ParseDecimal(last, 2147483647u, arc)) return -1;
  return static_cast<std::int32_t>(arc);
}

}  // namespace velorin::snmp
