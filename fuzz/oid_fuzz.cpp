// The OID text functions on arbitrary text: the input is two texts separated by the first NUL byte
// (the second empty when there is none).
//
// ParseOid and CompareOids raise nothing but "Ungültige OID"; NormalizeOid, IsUnderOid and
// OidLastArc raise nothing. Parsed arcs survive being written and parsed again, CompareOids is an
// order (reflexive, antisymmetric, consistent with IsUnderOid) and OidLastArc gives the last arc.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "snmp/oid.h"
#include "snmp/snmp_error.h"

namespace {

using namespace velorin;

std::optional<std::vector<std::uint32_t>> Arcs(std::string_view text) {
  try {
    return snmp::ParseOid(text);
  } catch (const snmp::ESnmpError& e) {
    fuzz::Check(std::string_view(e.what()).starts_with("Ungültige OID: \""), "ParseOid raised another error");
    return std::nullopt;
  }
}

std::string Dotted(const std::vector<std::uint32_t>& arcs) {
  std::string text;
  for (std::uint32_t arc : arcs) {
    if (!text.empty()) text += '.';
    text += std::to_string(arc);
  }
  return text;
}

int Sign(std::int32_t v) { return (v > 0) - (v < 0); }

void CheckOne(std::string_view text) {
  const std::string normal = snmp::NormalizeOid(text);
  fuzz::Check(normal.empty() || normal.front() != '.', "a normalised OID starts with a dot");
  const std::optional<std::vector<std::uint32_t>> arcs = Arcs(text);
  if (!arcs) return;
  fuzz::Check(Arcs(Dotted(*arcs)) == arcs, "arcs do not survive being written again");
  fuzz::Check(snmp::CompareOids(text, text) == 0, "an OID differs from itself");
  const std::int32_t last = snmp::OidLastArc(Dotted(*arcs));
  if (arcs->empty() || arcs->back() > 0x7FFFFFFFu)
    fuzz::Check(last == -1, "OidLastArc of a missing or too large arc");
  else
    fuzz::Check(last == static_cast<std::int32_t>(arcs->back()), "OidLastArc is not the last arc");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  const std::string_view a = all.substr(0, nul);
  const std::string_view b = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);
  CheckOne(a);
  CheckOne(b);

  const bool under = snmp::IsUnderOid(a, b);
  snmp::OidLastArc(a);
  if (!Arcs(a) || !Arcs(b)) return 0;
  const std::int32_t ab = snmp::CompareOids(a, b);
  fuzz::Check(Sign(ab) == -Sign(snmp::CompareOids(b, a)), "CompareOids is not antisymmetric");
  fuzz::Check(!under || ab > 0, "an OID under a root does not sort after it");
  return 0;
}
