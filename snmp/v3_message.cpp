/*
 * Encodes SNMPv3 requests under the user-based security model and judges whether a received
 * datagram is the reply to one. Encoding builds the scoped PDU and encrypts it when the privacy
 * flag is set. It then assembles the USM parameters with a zero-filled authentication field and
 * finally writes the HMAC over the finished message into that field. Decoding walks the same
 * layout, verifies the HMAC on a copy with that field zeroed, decrypts only authenticated messages
 * and compares the reply's security level with the request's. The client members at the end pass
 * in its protocols, keys, engine ID and salt counter; EnsureKeys must run before BuildV3Message so
 * the keys match the current inputs.
 */
#include "snmp/v3_message.h"

#include <algorithm>
#include <stdexcept>

#include "snmp/aes.h"
#include "snmp/des.h"
#include "snmp/pdu.h"
#include "snmp/secure_wipe.h"
#include "snmp/snmp_error.h"

namespace velorin::snmp {
namespace {

constexpr std::int64_t kSnmpVersion3 = 3;
// 65507 is the largest UDP payload over IPv4, announced as msgMaxSize.
constexpr std::int64_t kMsgMaxSize = 65507;
constexpr std::int64_t kUsmSecurityModel = 3;
// Both DES and AES privacy parameters are eight bytes; a reply with any other length is refused
// before decryption.
constexpr std::size_t kSaltLength = 8;
// DES takes the first eight privacy-key bytes as key and the next eight as pre-IV, so the key
// needs at least sixteen bytes.
constexpr std::size_t kDesKeyLength = 8;

TByteSpan TextBytes(std::string_view text) {
  return TByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A length-prefixed field of the key record, so that no two different inputs run together alike.
void AppendField(TBytes& record, TByteSpan field) {
  // Each field gets its length as eight big-endian bytes first, so the password pair "ab","" and
  // the pair "a","b" give different records.
  AppendBytes(record, UInt64ToBytesBE(field.size()));
  AppendBytes(record, field);
}

// msgPrivacyParameters: DES the boots and the counter's low 32 bits, AES the whole counter.
TBytes PrivacySalt(TSnmpPrivProtocol priv, std::int32_t boots, std::uint64_t salt) {
  // For example, DES with boots 2 and salt 0x100000005 gives 00 00 00 02 00 00 00 05, because only
  // the counter's low half is kept.
  if (priv != privDES) return UInt64ToBytesBE(salt);
  TBytes out = UInt32ToBytesBE(static_cast<std::uint32_t>(boots));
  AppendBytes(out, UInt32ToBytesBE(static_cast<std::uint32_t>(salt)));
  return out;
}

// DES: the pre-IV (key bytes 8 to 15) XOR the salt; AES: boots, time and the salt.
TBytes PrivacyIv(const TUsmSecurity& security, std::int32_t boots, std::int32_t time, TByteSpan salt) {
  if (security.PrivProtocol == privDES) {
    if (security.PrivKey.size() < 2 * kDesKeyLength) throw std::runtime_error("DES-Schlüssel zu kurz");
    TBytes iv(security.PrivKey.begin() + kDesKeyLength, security.PrivKey.begin() + 2 * kDesKeyLength);
    // salt has eight bytes here: PrivacySalt produces eight on encode, and DecodeV3Response checks
    // for eight before decrypting.
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] ^= salt[i];
    return iv;
  }
  // 4 bytes of boots, 4 bytes of time and 8 bytes of salt make 16 bytes, one AES block.
  TBytes iv = UInt32ToBytesBE(static_cast<std::uint32_t>(boots));
  AppendBytes(iv, UInt32ToBytesBE(static_cast<std::uint32_t>(time)));
  AppendBytes(iv, salt);
  return iv;
}

TBytes Crypt(const TUsmSecurity& security, std::int32_t boots, std::int32_t time, TByteSpan salt, TByteSpan data,
             bool encrypt) {
  const TBytes iv = PrivacyIv(security, boots, time, salt);
  if (security.PrivProtocol == privDES) {
    const TByteSpan key = security.PrivKey.first(kDesKeyLength);
    return encrypt ? DesCbcEncrypt(key, iv, data) : DesCbcDecrypt(key, iv, data);
  }
  return encrypt ? AesCfbEncrypt(security.PrivKey, iv, data) : AesCfbDecrypt(security.PrivKey, iv, data);
}

// This scoped PDU is the part that privacy encrypts; the context engine ID and context name
// precede the encoded PDU.
TBytes ScopedPdu(TByteSpan engineId, std::string_view contextName, TByteSpan pdu) {
  TBytes body = EncodeTlv(TagOctetString, engineId);
  AppendBytes(body, EncodeTlv(TagOctetString, TextBytes(contextName)));
  AppendBytes(body, pdu);
  return EncodeTlv(TagSequence, body);
}

// --- reading

std::int64_t ReadInteger(TByteSpan data, std::size_t& pos) {
  const std::size_t n = ExpectTag(data, pos, TagInteger);
  const std::int64_t value = DecodeSigned(data, pos, n);
  pos += n;
  return value;
}

TByteSpan ReadOctets(TByteSpan data, std::size_t& pos) {
  const std::size_t n = ExpectTag(data, pos, TagOctetString);
  // The view points into data and so lives only as long as the datagram.
  const TByteSpan content = data.subspan(pos, n);
  pos += n;
  return content;
}

// The USM security parameters as far as a reply needs them.
struct TUsmParams {
  // This is an offset from the start of the whole datagram, so HmacMatches can zero the same bytes
  // in its copy.
  std::size_t AuthPos = 0;  // position of the authentication parameters in the datagram
  TByteSpan AuthParams;
  TByteSpan PrivParams;
};

// Reads msgSecurityParameters at pos (its whole content must lie inside the OCTET STRING) and
// leaves pos behind it.
TUsmParams ReadUsmParams(TByteSpan data, std::size_t& pos, TSnmpClient::TV3Response& reply) {
  const std::size_t length = ExpectTag(data, pos, TagOctetString);
  const std::size_t end = pos + length;
  // Bounding the view at the OCTET STRING's end means an inner element claiming more bytes fails
  // to read instead of running on into msgData.
  const TByteSpan params = data.first(end);
  ExpectTag(params, pos, TagSequence);
  const TByteSpan engineId = ReadOctets(params, pos);
  reply.EngineId.assign(engineId.begin(), engineId.end());
  // Read as a signed integer and cut through unsigned 32 bits, so 4294967295 becomes -1.
  reply.Boots = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadInteger(params, pos)));
  reply.Time = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadInteger(params, pos)));
  ReadOctets(params, pos);  // msgUserName: not compared
  TUsmParams usm;
  usm.AuthParams = ReadOctets(params, pos);
  // The pointer difference is valid because params is a prefix view of data.
  usm.AuthPos = static_cast<std::size_t>(usm.AuthParams.data() - data.data());
  usm.PrivParams = ReadOctets(params, pos);
  // Anything left inside the OCTET STRING after the privacy parameters is skipped.
  pos = end;
  return usm;
}

bool HmacMatches(TByteSpan datagram, const TUsmParams& usm, const TUsmSecurity& security) {
  // A copy is needed because the MAC was computed with this field zeroed, as EncodeV3Message does,
  // and the received bytes are read-only.
  TBytes copy(datagram.begin(), datagram.end());
  std::fill_n(copy.begin() + static_cast<std::ptrdiff_t>(usm.AuthPos), usm.AuthParams.size(), 0);
  const TBytes mac = HmacBytes(security.AuthProtocol, copy, security.AuthKey);
  // Only as many MAC bytes as the field holds are compared; the caller has already matched that
  // count to the protocol.
  return ConstantTimeEqual(TByteSpan(mac).first(usm.AuthParams.size()), usm.AuthParams);
}

// Authentication and privacy bits: 0 none, 1 auth, 3 auth and priv.
int SecurityLevel(std::uint8_t flags) { return flags & (MsgFlagAuth | MsgFlagPriv); }

}  // namespace

TBytes UInt32ToBytesBE(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

TBytes UInt64ToBytesBE(std::uint64_t value) {
  TBytes out = UInt32ToBytesBE(static_cast<std::uint32_t>(value >> 32));
  AppendBytes(out, UInt32ToBytesBE(static_cast<std::uint32_t>(value)));
  return out;
}

bool BytesEqual(TByteSpan a, TByteSpan b) noexcept { return std::ranges::equal(a, b); }

std::uint8_t SecurityFlagsFor(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv) noexcept {
  std::uint8_t flags = MsgFlagReportable;
  if (auth != authNone) {
    flags |= MsgFlagAuth;
    // Privacy is set only together with authentication; ExecuteV3 rejects privacy without
    // authentication before any message is built.
    if (priv != privNone) flags |= MsgFlagPriv;
  }
  return flags;
}

std::string KeySignature(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv, std::string_view authPassword,
                         std::string_view privPassword, TByteSpan engineId) {
  TBytes record{static_cast<std::uint8_t>(auth), static_cast<std::uint8_t>(priv)};
  AppendField(record, TextBytes(authPassword));
  AppendField(record, TextBytes(privPassword));
  AppendField(record, engineId);
  // SHA-256 is used whatever the auth protocol is, so the signature is always 32 bytes and never
  // empty.
  const TBytes digest = HashBytes(authSHA256, record);
  // The record holds the passwords in the clear, so it is wiped before it is freed.
  SecureWipeBytes(record);
  return std::string(digest.begin(), digest.end());
}

TUsmKeys DeriveUsmKeys(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv, std::string_view authPassword,
                       std::string_view privPassword, TByteSpan engineId) {
  TUsmKeys keys;
  // Without an auth protocol, both keys stay empty and no password is checked, even when a privacy
  // protocol is set.
  if (auth == authNone) return keys;
  if (authPassword.empty()) throw ESnmpAuthError("SNMPv3: Kein Auth-Passwort angegeben.");
  if (priv != privNone && privPassword.empty()) throw ESnmpAuthError("SNMPv3: Kein Privacy-Passwort angegeben.");
  TBytes userKey = PasswordToKey(auth, TextBytes(authPassword));
  keys.AuthKey = LocalizeKey(auth, userKey, engineId);
  // Once the localised key exists, the engine-independent intermediate key is no longer needed and
  // is wiped.
  SecureWipeBytes(userKey);
  if (priv != privNone) keys.PrivKey = DerivePrivKey(auth, priv, TextBytes(privPassword), engineId);
  return keys;
}

TBytes EncodeV3Message(const TUsmSecurity& security, const TV3MessageHeader& header, std::uint64_t salt,
                       TByteSpan pdu) {
  TBytes msgData = ScopedPdu(header.EngineId, header.ContextName, pdu);
  TBytes privParams;
  if (header.Flags & MsgFlagPriv) {
    privParams = PrivacySalt(security.PrivProtocol, header.Boots, salt);
    // The boots and time used here are the ones written into the header below, which the agent
    // uses to rebuild the AES IV.
    msgData = EncodeTlv(TagOctetString, Crypt(security, header.Boots, header.Time, privParams, msgData, true));
  }
  const std::size_t authLength =
      (header.Flags & MsgFlagAuth) ? static_cast<std::size_t>(AuthParamLength(security.AuthProtocol)) : 0;

  TBytes usm = EncodeTlv(TagOctetString, header.EngineId);
  AppendBytes(usm, EncodeInteger(header.Boots));
  AppendBytes(usm, EncodeInteger(header.Time));
  AppendBytes(usm, EncodeTlv(TagOctetString, TextBytes(header.UserName)));
  // These zeros have the final length, so the MAC later overwrites them without changing any
  // length field.
  AppendBytes(usm, EncodeTlv(TagOctetString, TBytes(authLength, 0)));
  // This element is kept because its size is needed to locate the authentication field from the
  // end of the message.
  const TBytes privElement = EncodeTlv(TagOctetString, privParams);
  AppendBytes(usm, privElement);

  TBytes global = EncodeInteger(header.MsgId);
  AppendBytes(global, EncodeInteger(kMsgMaxSize));
  AppendBytes(global, EncodeTlv(TagOctetString, TBytes{header.Flags}));
  AppendBytes(global, EncodeInteger(kUsmSecurityModel));

  TBytes body = EncodeInteger(kSnmpVersion3);
  AppendBytes(body, EncodeTlv(TagSequence, global));
  AppendBytes(body, EncodeTlv(TagOctetString, EncodeTlv(TagSequence, usm)));
  AppendBytes(body, msgData);
  TBytes message = EncodeTlv(TagSequence, body);

  if (authLength > 0) {
    // Only the privacy parameters and msgData follow the authentication parameters.
    const std::size_t authPos = message.size() - msgData.size() - privElement.size() - authLength;
    // The HMAC is computed over the whole message with the field still zero, as the receiver
    // recomputes it; only the first authLength bytes are written.
    const TBytes mac = HmacBytes(security.AuthProtocol, message, security.AuthKey);
    std::copy_n(mac.begin(), authLength, message.begin() + static_cast<std::ptrdiff_t>(authPos));
  }
  return message;
}

bool DecodeV3Response(TByteSpan datagram, std::int32_t msgId, std::uint8_t requestFlags, const TUsmSecurity& security,
                      TByteSpan engineId, TSnmpClient::TV3Response& reply, TBindTexts texts) {
  // Resetting reply means nothing from an earlier datagram survives; fields read before a false
  // return or a throw stay filled.
  reply = TSnmpClient::TV3Response{};
  std::size_t pos = 0;
  ExpectTag(datagram, pos, TagSequence);
  if (ReadInteger(datagram, pos) != kSnmpVersion3) return false;
  ExpectTag(datagram, pos, TagSequence);
  // A reply to an earlier message carries another msgID and returns false without throwing.
  if (ReadInteger(datagram, pos) != msgId) return false;
  pos += ExpectTag(datagram, pos, TagInteger);  // msgMaxSize
  const TByteSpan flags = ReadOctets(datagram, pos);
  // Only the first byte of msgFlags is used, and an empty flags string is no reply.
  if (flags.empty()) return false;
  reply.Flags = flags[0];
  if (ReadInteger(datagram, pos) != kUsmSecurityModel) return false;
  const TUsmParams usm = ReadUsmParams(datagram, pos, reply);

  if (reply.Flags & MsgFlagAuth) {
    // Without our auth key, any datagram flagged as authenticated is refused; engine ID, field
    // length and HMAC must all match as well.
    if (security.AuthKey.empty() || usm.AuthParams.size() != static_cast<std::size_t>(AuthParamLength(security.AuthProtocol)) ||
        !BytesEqual(reply.EngineId, engineId) || !HmacMatches(datagram, usm, security))
      return false;
    // Authentic is set only here, and ExecuteV3 adopts the agent's clock only from such replies.
    reply.Authentic = true;
  }

  TBytes plain;
  TByteSpan scoped = datagram;
  if (reply.Flags & MsgFlagPriv) {
    // Privacy without authentication is refused, as is a missing privacy key or a salt other than
    // eight bytes.
    if (!reply.Authentic || security.PrivKey.empty() || usm.PrivParams.size() != kSaltLength) return false;
    // Decryption uses the boots and time from the reply's own header, since the agent encrypted
    // with them.
    plain = Crypt(security, reply.Boots, reply.Time, usm.PrivParams, ReadOctets(datagram, pos), false);
    scoped = plain;
    // Reading restarts at the beginning of the decrypted buffer; plain must outlive scoped, which
    // points into it.
    pos = 0;
  }
  ExpectTag(scoped, pos, TagSequence);
  pos += ExpectTag(scoped, pos, TagOctetString);  // contextEngineID
  pos += ExpectTag(scoped, pos, TagOctetString);  // contextName
  // A report is told by the OID of its binding, so a report always gets its texts.
  if (pos < scoped.size() && scoped[pos] == PduReport) texts = TBindTexts::Make;
  TSnmpPdu pdu = DecodePdu(scoped, pos, texts);
  reply.PduTag = pdu.PduTag;
  reply.ReqId = pdu.ReqId;
  reply.ErrStatus = pdu.ErrStatus;
  reply.ErrIndex = pdu.ErrIndex;
  reply.Binds = std::move(pdu.Binds);

  // Agents send reports about engines, users, digests and levels unauthenticated; anything else
  // must come back at the level it was asked at.
  const int replyLevel = SecurityLevel(reply.Flags);
  const int requestLevel = SecurityLevel(requestFlags);
  // For example, a request at level 3 (auth and priv) accepts an unauthenticated report at level
  // 0, but accepts a response only at level 3.
  return reply.PduTag == PduReport ? replyLevel <= requestLevel : replyLevel == requestLevel;
}

// --- the client's members over these functions

std::uint8_t TSnmpClient::SecurityFlags() const noexcept { return SecurityFlagsFor(FAuthProtocol, FPrivProtocol); }

// Keys are derived again only when the signature of the five inputs differs from FKeySig, so
// unchanged settings cost one SHA-256 per call.
void TSnmpClient::EnsureKeys() {
  std::string signature = KeySignature(FAuthProtocol, FPrivProtocol, FAuthPassword, FPrivPassword, FEngineId);
  if (signature == FKeySig) return;
  // The old keys are wiped and dropped before derivation, so a throwing derivation leaves the
  // client with no keys rather than stale ones.
  SecureWipeBytes(FAuthKey);
  SecureWipeBytes(FPrivKey);
  FAuthKey.clear();
  FPrivKey.clear();
  // The record describes the keys held: without keys it must not match any inputs, or a failed
  // derivation followed by a return to the old inputs would leave the client keyless for good.
  FKeySig.clear();
  // This may throw for a missing password; FKeySig then stays empty and the next call tries again.
  TUsmKeys keys = DeriveUsmKeys(FAuthProtocol, FPrivProtocol, FAuthPassword, FPrivPassword, FEngineId);
  FAuthKey = std::move(keys.AuthKey);
  FPrivKey = std::move(keys.PrivKey);
  FKeySig = std::move(signature);
}

TBytes TSnmpClient::BuildV3Message(std::int32_t msgId, TByteSpan pdu, std::uint8_t flags, TByteSpan engineId,
                                   std::int32_t boots, std::int32_t time, const std::string& userName,
                                   const std::string& contextName) {
  // The counter advances only for encrypted messages, so each of them gets a new salt value.
  if (flags & MsgFlagPriv) ++FSalt;  // wraps modulo 2^64
  const TUsmSecurity security{FAuthProtocol, FPrivProtocol, FAuthKey, FPrivKey};
  return EncodeV3Message(security, {msgId, flags, engineId, boots, time, userName, contextName}, FSalt, pdu);
}

bool TSnmpClient::ParseV3Response(TByteSpan datagram, std::int32_t msgId, std::uint8_t requestFlags,
                                  TV3Response& reply, TBindTexts texts) const {
  const TUsmSecurity security{FAuthProtocol, FPrivProtocol, FAuthKey, FPrivKey};
  // The client's engine ID is the one an authenticated reply must carry.
  return DecodeV3Response(datagram, msgId, requestFlags, security, FEngineId, reply, texts);
}

}  // namespace velorin::snmp
