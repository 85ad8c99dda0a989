#pragma once
// One variable binding of a reply, as the BER decoder fills it.

#include <cstdint>
#include <string>

namespace velorin::snmp {

struct TSnmpVarBind {
  std::string Oid;             // dotted decimal, no leading dot
  std::uint8_t ValueType = 0;  // the value's BER tag as received
  std::int64_t IntValue = 0;   // INTEGER; the same 64 bits as UIntValue for the unsigned types
  std::uint64_t UIntValue = 0; // Counter32/Gauge32/TimeTicks/Counter64; same bits as IntValue for INTEGER
  std::string StrValue;        // display text

  // NULL, noSuchObject, noSuchInstance and endOfMibView carry no value.
  bool IsException() const noexcept {
    return ValueType == 0x05 || ValueType == 0x80 || ValueType == 0x81 || ValueType == 0x82;
  }
};

}  // namespace velorin::snmp
