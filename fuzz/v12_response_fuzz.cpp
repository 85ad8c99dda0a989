// The version 1/2c reply check on a whole datagram: never raises, and accepts only a GetResponse
// with the awaited request-id. Each input is checked against the request-id it carries itself,
// so the fuzzer reaches the accepting path, and against one it does not carry.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "snmp/ber.h"
#include "snmp/pdu.h"
#include "snmp/snmp_error.h"
#include "snmp/v12_message.h"

namespace {

using namespace velorin;
using snmp::TByteSpan;

// The request-id where a v1/v2c message keeps it; 0 when the datagram does not get that far.
std::int64_t CarriedRequestId(TByteSpan data) {
  try {
    std::size_t pos = 0;
    snmp::ExpectTag(data, pos, snmp::TagSequence);
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);
    pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
    std::uint8_t tag = 0;
    std::size_t length = 0;
    snmp::ReadHeader(data, pos, tag, length);
    const std::size_t n = snmp::ExpectTag(data, pos, snmp::TagInteger);
    return snmp::DecodeSigned(data, pos, n);
  } catch (const snmp::ESnmpError&) {
    return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TByteSpan datagram(data, size);
  const std::int64_t carried = CarriedRequestId(datagram);

  snmp::TSnmpPdu reply;
  // No try: a datagram that does not decode must give false, never an exception.
  if (snmp::ParseV12Response(datagram, carried, reply)) {
    fuzz::Check(reply.PduTag == snmp::PduGetResponse, "accepted a PDU that is no GetResponse");
    fuzz::Check(reply.ReqId == carried, "accepted a reply to another request");
  }
  snmp::TSnmpPdu other;
  fuzz::Check(!snmp::ParseV12Response(datagram, carried ^ 1, other), "accepted a foreign request-id");
  return 0;
}
