#pragma once
// The PDU: building a request PDU and decoding any received PDU into its bindings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "snmp/ber.h"
#include "snmp/var_bind.h"

namespace velorin::snmp {

inline constexpr std::uint8_t PduGetRequest = 0xA0;
inline constexpr std::uint8_t PduGetNextRequest = 0xA1;
inline constexpr std::uint8_t PduGetResponse = 0xA2;
inline constexpr std::uint8_t PduSetRequest = 0xA3;
inline constexpr std::uint8_t PduGetBulkRequest = 0xA5;
inline constexpr std::uint8_t PduReport = 0xA8;

// A decoded PDU. The tag is whatever arrived; nothing is checked here.
struct TSnmpPdu {
  std::uint8_t PduTag = 0;
  std::int64_t ReqId = 0;
  std::int32_t ErrStatus = 0;  // GETBULK: non-repeaters
  std::int32_t ErrIndex = 0;   // GETBULK: max-repetitions
  std::vector<TSnmpVarBind> Binds;
};

// Whether the decoder makes the texts of a binding (Oid and StrValue) or leaves them empty for a
// caller that reads only ValueType and the numbers.
enum class TBindTexts : std::uint8_t { Make, Skip };

// Decodes the PDU at pos. Raises only the ReadHeader/ExpectTag errors. Elements after the
// OID and value inside a binding are skipped; bytes after the binding list are ignored.
TSnmpPdu DecodePdu(TByteSpan data, std::size_t& pos, TBindTexts texts = TBindTexts::Make);

// The content of a request's binding list: each OID with values[i], the complete encoded value,
// or NULL when it has none. Raises "Ungültige OID: ..." for the first OID that does not encode.
TBytes EncodeBindings(std::span<const std::string> oids, std::span<const TBytes> values);

// One PDU element. values[i] is the complete encoded value of oids[i]; an OID without a value
// gets NULL. Raises "Ungültige OID: ..." before anything could be sent.
TBytes BuildPdu(std::uint8_t pduType, std::int32_t requestId, const std::vector<std::string>& oids,
                const std::vector<TBytes>& values, std::int32_t second, std::int32_t third);
// The same around a binding list from EncodeBindings.
TBytes BuildPdu(std::uint8_t pduType, std::int32_t requestId, TByteSpan bindings, std::int32_t second,
                std::int32_t third);

}  // namespace velorin::snmp
