// The version-3 reply check behind authentication: the harness wraps the fuzzer's bytes as the
// plaintext scoped PDU of an authentic reply (RFC 3414 HMAC, RFC 3414 DES-CBC / RFC 3826 AES-CFB
// with IVs built here from the RFCs) of one of the fuzz users, so every input reaches decryption
// and the scoped PDU.
//
// Input: one byte choosing the user (bits 0-2, v3_users.h), then the plaintext scoped PDU.
//
// The reply must verify as authentic whatever its plaintext, and a plaintext that reads as a
// scoped PDU on its own must come out of the decryption as the same PDU.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/v3_users.h"
#include "snmp/aes.h"
#include "snmp/ber.h"
#include "snmp/des.h"
#include "snmp/pdu.h"
#include "snmp/snmp_error.h"
#include "snmp/usm_crypto.h"
#include "snmp/v3_message.h"

namespace {

using namespace velorin;
using snmp::TByteSpan;
using snmp::TBytes;

constexpr std::int32_t kMsgId = 4711;
constexpr std::int32_t kBoots = 3;
constexpr std::int32_t kTime = 12345;
constexpr std::uint8_t kSalt[8] = {0x00, 0x00, 0x00, 0x03, 0x5A, 0xC3, 0x01, 0x7E};

TBytes Cat(std::initializer_list<TByteSpan> parts) {
  TBytes out;
  for (TByteSpan p : parts) snmp::AppendBytes(out, p);
  return out;
}

TBytes Encrypt(const snmp::TUsmSecurity& security, TByteSpan plain) {
  const TByteSpan salt(kSalt);
  if (security.PrivProtocol == snmp::privDES) {
    TBytes iv(security.PrivKey.begin() + 8, security.PrivKey.begin() + 16);  // pre-IV XOR salt
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] ^= salt[i];
    return snmp::DesCbcEncrypt(security.PrivKey.first(8), iv, plain);
  }
  const TBytes iv = Cat({snmp::UInt32ToBytesBE(kBoots), snmp::UInt32ToBytesBE(kTime), salt});
  return snmp::AesCfbEncrypt(security.PrivKey, iv, plain);
}

// The authentic reply at the user's level around the plaintext scoped PDU.
TBytes BuildReply(const snmp::TUsmSecurity& security, TByteSpan plain) {
  const std::uint8_t flags = snmp::SecurityFlagsFor(security.AuthProtocol, security.PrivProtocol) & 0x03;
  const bool priv = flags & snmp::MsgFlagPriv;
  const TBytes msgData =
      priv ? snmp::EncodeTlv(snmp::TagOctetString, Encrypt(security, plain)) : TBytes(plain.begin(), plain.end());
  const auto authLength = static_cast<std::size_t>(snmp::AuthParamLength(security.AuthProtocol));

  const TBytes usmHead =
      Cat({snmp::EncodeTlv(snmp::TagOctetString, fuzz::FuzzEngineId()), snmp::EncodeInteger(kBoots),
           snmp::EncodeInteger(kTime), snmp::EncodeTlv(snmp::TagOctetString, TBytes{'f', 'u', 'z', 'z'})});
  const TBytes authElement = snmp::EncodeTlv(snmp::TagOctetString, TBytes(authLength, 0));
  const TBytes privElement = snmp::EncodeTlv(snmp::TagOctetString, priv ? TBytes(kSalt, kSalt + 8) : TBytes{});
  const TBytes usm = snmp::EncodeTlv(snmp::TagSequence, Cat({usmHead, authElement, privElement}));
  const TBytes global = snmp::EncodeTlv(
      snmp::TagSequence, Cat({snmp::EncodeInteger(kMsgId), snmp::EncodeInteger(65507),
                              snmp::EncodeTlv(snmp::TagOctetString, TBytes{flags}), snmp::EncodeInteger(3)}));
  const TBytes usmOctets = snmp::EncodeTlv(snmp::TagOctetString, usm);
  TBytes message = snmp::EncodeTlv(snmp::TagSequence, Cat({snmp::EncodeInteger(3), global, usmOctets, msgData}));
  if (authLength > 0) {
    // Only the privacy parameters and msgData follow the authentication parameters.
    const std::size_t authAt = message.size() - msgData.size() - privElement.size() - authLength;
    const TBytes mac = snmp::HmacBytes(security.AuthProtocol, message, security.AuthKey);
    std::copy_n(mac.begin(), authLength, message.begin() + static_cast<std::ptrdiff_t>(authAt));
  }
  return message;
}

// The plaintext read as a scoped PDU on its own; nothing when it does not read.
std::optional<snmp::TSnmpPdu> ReadScopedPdu(TByteSpan plain) {
  try {
    std::size_t pos = 0;
    snmp::ExpectTag(plain, pos, snmp::TagSequence);
    pos += snmp::ExpectTag(plain, pos, snmp::TagOctetString);
    pos += snmp::ExpectTag(plain, pos, snmp::TagOctetString);
    return snmp::DecodePdu(plain, pos);
  } catch (const snmp::ESnmpError&) {
    return std::nullopt;
  }
}

bool SameBinds(const std::vector<snmp::TSnmpVarBind>& a, const std::vector<snmp::TSnmpVarBind>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Oid != b[i].Oid || a[i].ValueType != b[i].ValueType || a[i].IntValue != b[i].IntValue ||
        a[i].UIntValue != b[i].UIntValue || a[i].StrValue != b[i].StrValue)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (std::size_t i = 0; i < fuzz::kFuzzUsers.size(); ++i) fuzz::FuzzUserKeys(i);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TFuzzInput input(data, size);
  const std::size_t user = input.Byte() & 0x07;
  const TByteSpan plain = input.Rest();
  const snmp::TUsmSecurity security = fuzz::FuzzUserSecurity(user);
  const TBytes reply = BuildReply(security, plain);
  const std::uint8_t requestFlags = snmp::SecurityFlagsFor(security.AuthProtocol, security.PrivProtocol);

  snmp::TSnmpClient::TV3Response decoded;
  bool accepted = false;
  bool raised = false;
  try {
    accepted = snmp::DecodeV3Response(reply, kMsgId, requestFlags, security, fuzz::FuzzEngineId(), decoded);
  } catch (const snmp::ESnmpError&) {
    raised = true;  // a plaintext that is no scoped PDU
  }
  fuzz::Check(decoded.Authentic == (security.AuthProtocol != snmp::authNone), "an authentic reply did not verify");
  fuzz::Check(decoded.Boots == kBoots && decoded.Time == kTime, "boots or time misread");

  const std::optional<snmp::TSnmpPdu> expected = ReadScopedPdu(plain);
  if (!expected) return 0;
  fuzz::Check(!raised, "a readable scoped PDU did not decrypt into one");
  fuzz::Check(decoded.PduTag == expected->PduTag && decoded.ReqId == expected->ReqId &&
                  decoded.ErrStatus == expected->ErrStatus && decoded.ErrIndex == expected->ErrIndex &&
                  SameBinds(decoded.Binds, expected->Binds),
              "the scoped PDU changed on its way through the message");
  fuzz::Check(accepted, "an authentic reply at the request's level was refused");
  return 0;
}
