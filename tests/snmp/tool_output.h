#pragma once
// What the Net-SNMP tools print, parsed for comparison with the client's bindings: the tools run
// with -On -Oe -Ot -Ox (kToolFormat) and numeric OIDs.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "snmp/ber.h"
#include "snmp/oid.h"
#include "snmp/text_util.h"
#include "snmp/var_bind.h"

namespace velorin::snmp::tool_output {

// One binding as the tools print it with -On -Oe -Ot -Ox: type and value reduced to what the
// client must report for it.
struct TToolBinding {
  std::string Oid;
  std::uint8_t Tag = 0;
  std::string Text;  // the client's StrValue for it
};

// "4C 69 6E", with or without the quotes of the -Oq form.
inline std::vector<std::uint8_t> HexBytes(std::string text) {
  std::erase(text, '"');
  std::vector<std::uint8_t> bytes;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) bytes.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return bytes;
}

// The display text for octet string bytes: text when printable, else colon-separated hex.
inline std::string OctetText(std::vector<std::uint8_t> bytes) {
  const std::size_t full = bytes.size();
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  bool printable = true;
  for (std::uint8_t b : bytes) printable = printable && (b >= 0x20 || b == 9 || b == 10 || b == 13);
  if (printable) return text::DecodeUtf8OrAnsi(bytes);
  bytes.resize(full);
  std::string hex;
  for (std::uint8_t b : bytes) {
    char buf[4];
    std::snprintf(buf, sizeof buf, hex.empty() ? "%.2X" : ":%.2X", b);
    hex += buf;
  }
  return hex;
}

inline TToolBinding ParseToolValue(const std::string& oid, const std::string& value) {
  TToolBinding b{NormalizeOid(oid), 0, ""};
  const std::size_t colon = value.find(": ");
  const std::string type = colon == std::string::npos ? "" : value.substr(0, colon);
  const std::string rest = colon == std::string::npos ? value : value.substr(colon + 2);
  if (type == "Hex-STRING") {
    b.Tag = TagOctetString;
    b.Text = OctetText(HexBytes(rest));
  } else if (value == "\"\"") {
    b.Tag = TagOctetString;
  } else if (type == "OID") {
    b.Tag = TagOid;
    b.Text = NormalizeOid(rest);
  } else if (type == "INTEGER") {
    b.Tag = TagInteger;
    b.Text = rest;
  } else if (type == "Counter32" || type == "Gauge32" || type == "Counter64" || type == "IpAddress") {
    b.Tag = type == "Counter32" ? TagCounter32 : type == "Gauge32" ? TagGauge32
            : type == "Counter64" ? TagCounter64 : TagIpAddress;
    b.Text = rest;
  } else if (type.empty()) {
    b.Tag = TagTimeTicks;  // -Ot prints bare hundredths
    b.Text = rest;
  } else {
    ADD_FAILURE() << "unexpected tool output: " << oid << " = " << value;
  }
  return b;
}

// Lines ".OID = value"; long hex strings continue on lines of their own. The tools' remarks on the
// end of the view (v1 "End of MIB", v2c the endOfMibView binding) are no rows of the walk.
inline std::vector<TToolBinding> ParseToolOutput(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> raw;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find(" = ");
    if (line.find("End of MIB") != std::string::npos || line.find("No more variables left") != std::string::npos)
      continue;
    if (!line.empty() && line[0] == '.' && eq != std::string::npos) {
      raw.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    } else if (!raw.empty()) {
      raw.back().second += " " + line;
    }
  }
  std::vector<TToolBinding> result;
  for (const auto& [oid, value] : raw) result.push_back(ParseToolValue(oid, value));
  return result;
}

// Values that move between two reads of the same agent: uptime and traffic counters.
inline bool Volatile(const TToolBinding& b) {
  return b.Oid == "1.3.6.1.2.1.1.3.0" || b.Tag == TagCounter32 || b.Tag == TagCounter64;
}

inline void ExpectSameAsTool(const std::vector<TSnmpVarBind>& ours, const std::vector<TToolBinding>& tool) {
  ASSERT_EQ(ours.size(), tool.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i].Oid, tool[i].Oid) << i;
    EXPECT_EQ(ours[i].ValueType, tool[i].Tag) << ours[i].Oid;
    if (!Volatile(tool[i])) {
      EXPECT_EQ(ours[i].StrValue, tool[i].Text) << ours[i].Oid;
    }
  }
}

inline const std::vector<std::string> kToolFormat = {"-On", "-Oe", "-Ot", "-Ox"};

}  // namespace velorin::snmp::tool_output
