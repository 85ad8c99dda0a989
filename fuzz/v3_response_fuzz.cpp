// The version-3 reply check on a whole datagram, with the keys of one of the fuzz users.
//
// Input: one mode byte, then the datagram.
//   bits 0-2  the user (v3_users.h): its protocols, keys and the request's security level
//   bit 3     re-sign: when the datagram carries authentication parameters of the user's length,
//             the harness writes the correct HMAC into them first, so that the fuzzer's changes
//             get past authentication to the decryption and the scoped PDU
// The msgID the reply is checked against is the one the datagram carries.
//
// Raises nothing but the BER reader's ESnmpError and DES's length error; an accepted reply at an
// authenticated level is authentic and comes from the user's engine.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/v3_users.h"
#include "snmp/ber.h"
#include "snmp/pdu.h"
#include "snmp/snmp_error.h"
#include "snmp/usm_crypto.h"
#include "snmp/v3_message.h"

namespace {

using namespace velorin;
using snmp::TByteSpan;
using snmp::TBytes;

constexpr std::string_view kDesLengthError = "DES: Länge ist kein Vielfaches von 8";

// Where a version-3 message keeps its msgID and its authentication parameters.
struct TV3Layout {
  std::int64_t MsgId = 0;
  std::size_t AuthPos = 0;
  std::size_t AuthLength = 0;
};

TV3Layout ReadLayout(TByteSpan data) {
  TV3Layout layout;
  try {
    std::size_t pos = 0;
    snmp::ExpectTag(data, pos, snmp::TagSequence);
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);  // msgVersion
    snmp::ExpectTag(data, pos, snmp::TagSequence);
    const std::size_t n = snmp::ExpectTag(data, pos, snmp::TagInteger);
    layout.MsgId = snmp::DecodeSigned(data, pos, n);
    pos += n;
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);      // msgMaxSize
    pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);  // msgFlags
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);      // msgSecurityModel
    snmp::ExpectTag(data, pos, snmp::TagOctetString);
    snmp::ExpectTag(data, pos, snmp::TagSequence);
    pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);  // engine ID
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);      // boots
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);      // time
    pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);  // user name
    layout.AuthLength = snmp::ExpectTag(data, pos, snmp::TagOctetString);
    layout.AuthPos = pos;
  } catch (const snmp::ESnmpError&) {
  }
  return layout;
}

void ReSign(TBytes& datagram, const TV3Layout& layout, const snmp::TUsmSecurity& security) {
  const auto length = static_cast<std::size_t>(snmp::AuthParamLength(security.AuthProtocol));
  if (length == 0 || layout.AuthLength != length) return;
  const auto at = datagram.begin() + static_cast<std::ptrdiff_t>(layout.AuthPos);
  std::fill_n(at, length, 0);
  const TBytes mac = snmp::HmacBytes(security.AuthProtocol, datagram, security.AuthKey);
  std::copy_n(mac.begin(), length, at);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (std::size_t i = 0; i < fuzz::kFuzzUsers.size(); ++i) fuzz::FuzzUserKeys(i);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TFuzzInput input(data, size);
  const std::uint8_t mode = input.Byte();
  const std::size_t user = mode & 0x07;
  const std::span<const std::uint8_t> rest = input.Rest();
  TBytes datagram(rest.begin(), rest.end());

  const snmp::TUsmSecurity security = fuzz::FuzzUserSecurity(user);
  const TV3Layout layout = ReadLayout(datagram);
  if (mode & 0x08) ReSign(datagram, layout, security);

  const TBytes engineId = fuzz::FuzzEngineId();
  const std::uint8_t requestFlags = snmp::SecurityFlagsFor(security.AuthProtocol, security.PrivProtocol);
  snmp::TSnmpClient::TV3Response reply;
  bool accepted = false;
  try {
    accepted = snmp::DecodeV3Response(datagram, static_cast<std::int32_t>(layout.MsgId), requestFlags, security,
                                      engineId, reply);
  } catch (const snmp::ESnmpError&) {
    return 0;
  } catch (const std::runtime_error& e) {
    if (e.what() != kDesLengthError) throw;
    return 0;
  }
  if (reply.Authentic) {
    fuzz::Check(!security.AuthKey.empty(), "authentic without a key");
    fuzz::Check(snmp::BytesEqual(reply.EngineId, engineId), "authentic from a foreign engine");
  }
  if (accepted) {
    const bool authLevel = (reply.Flags & snmp::MsgFlagAuth) || (reply.Flags & snmp::MsgFlagPriv);
    fuzz::Check(!authLevel || reply.Authentic, "accepted an unauthenticated reply at an authenticated level");
    if (reply.PduTag != snmp::PduReport)
      fuzz::Check((reply.Flags & 0x03) == (requestFlags & 0x03), "accepted a reply at another security level");
  }
  return 0;
}
