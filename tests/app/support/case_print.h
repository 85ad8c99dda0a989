#pragma once
// Short, readable descriptions of test cases. GoogleTest prints a parameter with PrintTo, and
// the CTest names of parameterised tests are made from that text, so a case struct without one
// would end up in the names as raw bytes (pointers included).

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace velorin::app::testing {

// The text in quotes, control characters written as \n, \r, \t or \xHH.
inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (static_cast<unsigned char>(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + '"';
}

inline std::string Hex(unsigned value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", value);
  return hex;
}

// A description given to a case by hand, for cases whose data would make poor names.
struct Named {
  const char* Name;
  const char* Text;
  friend void PrintTo(const Named& c, std::ostream* os) { *os << c.Name; }
};

}  // namespace velorin::app::testing
