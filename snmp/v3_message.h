#pragma once
// The SNMPv3 message (RFC 3412) under the user-based security model: msgFlags, the localised
// keys and the record of what they were made from, building a request (RFC 3414 HMAC, RFC 7860
// SHA-2, DES-CBC of RFC 3414, AES-CFB of RFC 3826) and accepting a datagram as its reply. Only the
// manager's side: requests out, responses and reports in.
//
// TSnmpClient's SecurityFlags, EnsureKeys, BuildV3Message and ParseV3Response are thin members
// over these functions, which take the client's state as arguments so they can be tested alone.

#include <cstdint>
#include <string>
#include <string_view>

#include "snmp/ber.h"
#include "snmp/client.h"
#include "snmp/usm_crypto.h"

namespace velorin::snmp {

inline constexpr std::uint8_t MsgFlagAuth = 0x01;
inline constexpr std::uint8_t MsgFlagPriv = 0x02;
inline constexpr std::uint8_t MsgFlagReportable = 0x04;

TBytes UInt32ToBytesBE(std::uint32_t value);
// UInt32ToBytesBE of the upper half, then of the lower half.
TBytes UInt64ToBytesBE(std::uint64_t value);
// Same length and same bytes.
bool BytesEqual(TByteSpan a, TByteSpan b) noexcept;

// 0x04 (reportable), plus 0x01 with an authentication protocol, plus 0x02 when a privacy
// protocol comes with it: 0x04, 0x05 or 0x07.
std::uint8_t SecurityFlagsFor(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv) noexcept;

// The record of the five key inputs: a SHA-256 digest over them, so the record holds no password
// in the clear. Equal exactly when all five inputs are equal (never empty).
std::string KeySignature(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv, std::string_view authPassword,
                         std::string_view privPassword, TByteSpan engineId);

// A user's localised keys at one engine; empty where the protocol is none.
struct TUsmKeys {
  TBytes AuthKey;
  TBytes PrivKey;
};

// Raises ESnmpAuthError "SNMPv3: Kein Auth-Passwort angegeben." / "SNMPv3: Kein
// Privacy-Passwort angegeben." (before any hashing) for a missing password that the protocols need.
TUsmKeys DeriveUsmKeys(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv, std::string_view authPassword,
                       std::string_view privPassword, TByteSpan engineId);

// The security state one message is built or read with (views of the client's fields).
struct TUsmSecurity {
  TSnmpAuthProtocol AuthProtocol = authNone;
  TSnmpPrivProtocol PrivProtocol = privNone;
  TByteSpan AuthKey;
  TByteSpan PrivKey;
};

// The header values of one request message.
struct TV3MessageHeader {
  std::int32_t MsgId = 0;
  std::uint8_t Flags = MsgFlagReportable;
  TByteSpan EngineId;
  std::int32_t Boots = 0;
  std::int32_t Time = 0;
  std::string_view UserName;     // UTF-8
  std::string_view ContextName;  // UTF-8
};

// The complete message around pdu. With the privacy flag, salt is this message's value of the
// salt counter (DES uses its low 32 bits and the boots, AES all 64 bits); with the authentication
// flag the HMAC is written into the finished message.
TBytes EncodeV3Message(const TUsmSecurity& security, const TV3MessageHeader& header, std::uint64_t salt,
                       TByteSpan pdu);

// True when the datagram is an acceptable reply to the message with msgId and requestFlags;
// reply is reset first and filled as far as the datagram was read. engineId is the client's
// engine ID, which an authenticated reply must carry. Boots and time are not judged: an
// authenticated answer to the message just sent is fresh whatever they say. Raises the decoding
// errors of the BER reader (and a DES length error) for a malformed datagram. texts applies to a
// response; the bindings of a report always get theirs.
bool DecodeV3Response(TByteSpan datagram, std::int32_t msgId, std::uint8_t requestFlags, const TUsmSecurity& security,
                      TByteSpan engineId, TSnmpClient::TV3Response& reply, TBindTexts texts = TBindTexts::Make);

}  // namespace velorin::snmp
