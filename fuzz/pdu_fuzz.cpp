// DecodePdu on a whole datagram's worth of bytes: raises nothing but the BER reader's ESnmpError,
// and the bindings it returns are exactly the elements of the binding list, counted here by
// stepping over them with the plain header reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "snmp/ber.h"
#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/snmp_error.h"

namespace {

using namespace velorin;
using snmp::TByteSpan;

// The number of elements in the binding list of the PDU at 0, or -1 when a header does not read.
long CountListElements(TByteSpan data) {
  try {
    std::size_t pos = 0;
    std::uint8_t tag = 0;
    std::size_t length = 0;
    snmp::ReadHeader(data, pos, tag, length);
    for (int i = 0; i < 3; ++i) pos += snmp::ExpectTag(data, pos, snmp::TagInteger);
    const std::size_t listLength = snmp::ExpectTag(data, pos, snmp::TagSequence);
    const std::size_t listEnd = pos + listLength;
    long count = 0;
    while (pos < listEnd) {
      snmp::ReadHeader(data, pos, tag, length);
      pos += length;
      ++count;
    }
    return count;
  } catch (const snmp::ESnmpError&) {
    return -1;
  }
}

// An OID text that the encoder writes without loss: parses, and its first two arcs fit the one
// sub-identifier they share.
bool EncodesLosslessly(const std::string& oid) {
  try {
    const std::vector<std::uint32_t> arcs = snmp::ParseOid(oid);
    if (arcs.size() < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) return false;
    return arcs[1] <= 0xFFFFFFFFu - 80;
  } catch (const snmp::ESnmpError&) {
    return false;
  }
}

void CheckOidRoundTrip(const std::string& oid) {
  if (!EncodesLosslessly(oid) || oid != snmp::NormalizeOid(oid)) return;
  const snmp::TBytes element = snmp::EncodeOid(oid);
  std::size_t pos = 0;
  const std::size_t length = snmp::ExpectTag(element, pos, snmp::TagOid);
  fuzz::Check(snmp::DecodeOidText(element, pos, length) == oid, "OID text does not survive encoding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TByteSpan bytes(data, size);
  snmp::TSnmpPdu pdu;
  std::size_t pos = 0;
  try {
    pdu = snmp::DecodePdu(bytes, pos);
  } catch (const snmp::ESnmpError&) {
    return 0;  // the documented decoding errors
  }
  fuzz::Check(pos <= size, "position behind the datagram");
  fuzz::Check(CountListElements(bytes) == static_cast<long>(pdu.Binds.size()),
              "bindings differ from the elements of the binding list");
  for (const snmp::TSnmpVarBind& bind : pdu.Binds) CheckOidRoundTrip(bind.Oid);
  return 0;
}
