#pragma once
// The agent's side of SNMPv3 for tests, written independently of the code under test: a small BER
// writer and reader of its own, RFC 3414 keys, HMAC, DES-CBC and AES-CFB through OpenSSL. Tests
// use it to read what the client sent and to craft the replies a real agent would (or never
// would) send.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "snmp/usm_crypto.h"

namespace velorin::snmp::v3_test {

using Bytes = std::vector<std::uint8_t>;

// --- BER writer

Bytes Tlv(std::uint8_t tag, const Bytes& content);
Bytes Int(std::int64_t value);
Bytes Octets(const Bytes& bytes);
Bytes Octets(std::string_view text);
Bytes ObjectId(std::string_view dotted);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Seq(std::initializer_list<Bytes> parts);

// One binding: OID and a complete value element.
using Binding = std::pair<std::string, Bytes>;
Bytes Pdu(std::uint8_t tag, std::int64_t requestId, std::int64_t status, std::int64_t index,
          const std::vector<Binding>& bindings);

// --- BER reader (throws std::runtime_error on anything malformed)

struct Element {
  std::uint8_t Tag = 0;
  std::size_t Pos = 0;    // the tag byte
  std::size_t Start = 0;  // first content byte
  std::size_t End = 0;    // one past the last content byte
};
Element ReadElement(const Bytes& data, std::size_t pos);

// --- OpenSSL

// For DES: OpenSSL 3 keeps it in the legacy provider. False when that is not available.
bool LoadLegacyProvider();

int MacLength(TSnmpAuthProtocol auth);  // 12, 12, 16, 24, 32, 48
Bytes Hmac(TSnmpAuthProtocol auth, const Bytes& key, const Bytes& data);
// RFC 3414 A.2 password to key, then localised to the engine.
Bytes LocalizedKey(TSnmpAuthProtocol auth, std::string_view password, const Bytes& engineId);
// The privacy key of DES and AES-128: the first 16 bytes of the localised key.
Bytes PrivKey16(TSnmpAuthProtocol auth, std::string_view password, const Bytes& engineId);
// DES-CBC or AES-CFB128 (key length picks 128/192/256) without padding.
Bytes Crypt(TSnmpPrivProtocol priv, const Bytes& key, const Bytes& iv, const Bytes& data, bool encrypt);

// --- messages

// A user as the agent holds it: localised keys (privacy only DES or AES-128 here).
struct AgentUser {
  std::string Name;
  TSnmpAuthProtocol Auth = authNone;
  TSnmpPrivProtocol Priv = privNone;
  Bytes AuthKey;
  Bytes PrivKey;
};
AgentUser MakeAgentUser(const std::string& name, TSnmpAuthProtocol auth, std::string_view authPassword,
                        TSnmpPrivProtocol priv, std::string_view privPassword, const Bytes& engineId);

// One version-3 message in its parts.
struct Message {
  std::int64_t Version = 3;
  std::int64_t MsgId = 0;
  std::int64_t MaxSize = 65507;
  Bytes Flags{0x00};
  std::int64_t Model = 3;
  Bytes EngineId;
  std::int64_t Boots = 0;
  std::int64_t Time = 0;
  std::string User;
  Bytes AuthParams;  // as received; ignored when encoding (computed there)
  Bytes PrivParams;  // the salt: as received, or the one to encrypt with
  Bytes ContextEngineId;
  std::string ContextName;
  Bytes PduBytes;    // the encoded PDU

  // Filled when decoding a request.
  bool HmacOk = false;
  std::uint8_t PduTag = 0;
  std::int64_t RequestId = 0;
  std::int64_t NonRepeaters = 0;
  std::int64_t MaxRepetitions = 0;
  std::vector<Binding> Bindings;

  std::uint8_t FlagByte() const { return Flags.empty() ? 0 : Flags[0]; }
};

// Encrypts with PrivParams as the salt when the flags ask for privacy, writes the HMAC when they
// ask for authentication (user's keys and protocols). corruptMac flips one bit of the HMAC.
Bytes Encode(const Message& message, const AgentUser& user, bool corruptMac = false);

// Decodes a request, verifying its HMAC and decrypting it with user's keys where its flags say so.
Message Decode(const Bytes& datagram, const AgentUser& user);

// The engine a scripted agent plays.
struct Engine {
  Bytes Id;
  std::int64_t Boots = 0;
  std::int64_t Time = 0;
};

// A reply to request at its level (reportable flag off): engine ID, boots and time of engine, the
// request's msgID, user and context, a fresh salt when encrypted, and a PDU of pduTag carrying the
// request's request-id.
Message ReplyTo(const Message& request, const Engine& engine, std::uint8_t pduTag, const std::vector<Binding>& bindings,
                std::int64_t status = 0, std::int64_t index = 0);

// The usual answer to a discovery request: an unauthenticated report of usmStatsUnknownEngineIDs.
Message DiscoveryReport(const Message& request, const Engine& engine);

// A report with one counter binding, at the given flags (0x00 unauthenticated, 0x01 authenticated).
Message Report(const Message& request, const Engine& engine, const std::string& oid, std::uint8_t flags);

Bytes OctetValue(std::string_view text);
Bytes CounterValue(std::uint32_t value);

}  // namespace velorin::snmp::v3_test
