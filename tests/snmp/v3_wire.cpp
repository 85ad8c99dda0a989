/*
 * BER encoding and decoding helpers for a scripted SNMPv3 test agent. The public builders (Tlv,
 * Int, ObjectId, Seq, Pdu) produce complete TLVs, and ReadElement and Children walk them back by
 * offsets into one buffer. MakeAgentUser localizes the keys to an engine ID, so a user must be
 * rebuilt for each engine it serves. Encode assembles the message, encrypts the scoped PDU when
 * the flags ask for privacy, then writes the truncated HMAC into a zeroed placeholder. Decode
 * reverses this, checking the HMAC over a copy whose authentication parameters are zeroed. ReplyTo
 * and Report build the agent's answers to a decoded request.
 */
#include "v3_wire.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "crypto_test_util.h"

namespace velorin::snmp::v3_test {
namespace {

// Every parse failure throws, so a bad message aborts the decode instead of yielding a half-filled
// Message.
[[noreturn]] void Malformed(const char* what) { throw std::runtime_error(std::string("malformed BER: ") + what); }

// Short form below 128; otherwise big-endian digits behind 0x80 plus their count, e.g. 300 gives
// 82 01 2C.
Bytes Length(std::size_t n) {
  if (n < 0x80) return {static_cast<std::uint8_t>(n)};
  Bytes digits;
  for (; n != 0; n >>= 8) digits.insert(digits.begin(), static_cast<std::uint8_t>(n));
  digits.insert(digits.begin(), static_cast<std::uint8_t>(0x80 | digits.size()));
  return digits;
}

// Big-endian 7-bit groups with the high bit set on all but the last, e.g. 840 gives 86 48; zero
// gives one 00 byte.
void Base128(Bytes& out, std::uint64_t value) {
  Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
  for (value >>= 7; value != 0; value >>= 7) groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  out.insert(out.end(), groups.begin(), groups.end());
}

// Reads consecutive elements inside the parent's content and throws if one overruns the parent;
// empty content gives an empty list.
std::vector<Element> Children(const Bytes& data, const Element& parent) {
  std::vector<Element> out;
  for (std::size_t pos = parent.Start; pos < parent.End;) {
    const Element e = ReadElement(data, pos);
    if (e.End > parent.End) Malformed("child beyond its parent");
    out.push_back(e);
    pos = e.End;
  }
  return out;
}

Bytes Content(const Bytes& data, const Element& e) {
  return Bytes(data.begin() + static_cast<std::ptrdiff_t>(e.Start), data.begin() + static_cast<std::ptrdiff_t>(e.End));
}

// Starts from all ones when the first content byte is negative, which sign-extends, e.g. FF 7F
// gives -129; empty content gives 0.
std::int64_t IntegerOf(const Bytes& data, const Element& e) {
  if (e.Tag != 0x02) Malformed("INTEGER expected");
  std::uint64_t v = (e.End > e.Start && (data[e.Start] & 0x80)) ? ~std::uint64_t{0} : 0;
  for (std::size_t i = e.Start; i < e.End; ++i) v = (v << 8) | data[i];
  return static_cast<std::int64_t>(v);
}

// The first subidentifier holds two arcs: below 80 it splits by 40, otherwise the top arc is 2,
// e.g. 0x2B (43) gives 1.3.
std::string OidOf(const Bytes& data, const Element& e) {
  if (e.Tag != 0x06) Malformed("OID expected");
  std::string text;
  std::uint64_t sub = 0;
  bool first = true;
  for (std::size_t i = e.Start; i < e.End; ++i) {
    sub = (sub << 7) | (data[i] & 0x7F);
    if (data[i] & 0x80) continue;
    if (first) {
      const std::uint64_t top = sub < 80 ? sub / 40 : 2;
      text = std::to_string(top) + "." + std::to_string(sub - top * 40);
      first = false;
    } else {
      text += "." + std::to_string(sub);
    }
    sub = 0;
  }
  return text;
}

// One-shot hash with the digest chosen for the auth protocol, cut to that digest's real length.
Bytes Digest(TSnmpAuthProtocol auth, const Bytes& data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &n, crypto_test::OpenSslDigest(auth), nullptr) != 1) throw std::runtime_error("EVP_Digest");
  out.resize(n);
  return out;
}

// The position of msgAuthenticationParameters: the fifth field of the USM SEQUENCE inside the
// third element of the message.
Element AuthParamsElement(const Bytes& message) {
  // parts[2] is an OCTET STRING, so reading at its content start yields the USM SEQUENCE nested
  // inside it.
  const auto parts = Children(message, ReadElement(message, 0));
  if (parts.size() < 3) Malformed("message parts");
  const auto usm = Children(message, ReadElement(message, parts[2].Start));
  if (usm.size() < 6) Malformed("USM parameters");
  return usm[4];
}

// The salt is padded or cut to 8 bytes. DES XORs it with bytes 8 to 15 of the privacy key. AES
// uses boots and time as 4 big-endian bytes each plus the salt, e.g. boots 1 and time 2 give
// 00000001 00000002 followed by the salt.
Bytes Iv(const Message& m, const AgentUser& user) {
  Bytes salt = m.PrivParams;
  salt.resize(8, 0);
  if (user.Priv == privDES) {
    Bytes iv(user.PrivKey.begin() + 8, user.PrivKey.begin() + 16);
    for (std::size_t i = 0; i < 8; ++i) iv[i] ^= salt[i];
    return iv;
  }
  Bytes iv;
  for (std::int64_t v : {m.Boots, m.Time})
    for (int shift = 24; shift >= 0; shift -= 8) iv.push_back(static_cast<std::uint8_t>(v >> shift));
  iv.insert(iv.end(), salt.begin(), salt.end());
  return iv;
}

// DES keys on the first 8 bytes, AES on the whole key, which is 16 bytes from PrivKey16 and so
// selects AES-128 in Crypt.
Bytes PrivCipherKey(const AgentUser& user) {
  return user.Priv == privDES ? Bytes(user.PrivKey.begin(), user.PrivKey.begin() + 8) : user.PrivKey;
}

// The second and third PDU fields are stored as NonRepeaters and MaxRepetitions whatever the PDU
// type; for a GET they hold error status and index.
void DecodeScopedPdu(const Bytes& scoped, Message& m) {
  const auto parts = Children(scoped, ReadElement(scoped, 0));
  if (parts.size() < 3) Malformed("scopedPDU");
  m.ContextEngineId = Content(scoped, parts[0]);
  const Bytes context = Content(scoped, parts[1]);
  m.ContextName.assign(context.begin(), context.end());
  m.PduTag = parts[2].Tag;
  const auto pdu = Children(scoped, parts[2]);
  if (pdu.size() != 4) Malformed("PDU");
  m.RequestId = IntegerOf(scoped, pdu[0]);
  m.NonRepeaters = IntegerOf(scoped, pdu[1]);
  m.MaxRepetitions = IntegerOf(scoped, pdu[2]);
  for (const Element& bind : Children(scoped, pdu[3])) {
    const auto fields = Children(scoped, bind);
    if (fields.size() != 2) Malformed("binding");
    // The value is taken from its tag position, so each binding keeps its complete TLV, the form
    // Pdu expects back.
    m.Bindings.emplace_back(OidOf(scoped, fields[0]),
                            Bytes(scoped.begin() + static_cast<std::ptrdiff_t>(fields[1].Pos),
                                  scoped.begin() + static_cast<std::ptrdiff_t>(fields[1].End)));
  }
}

}  // namespace

Bytes Tlv(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const Bytes length = Length(content.size());
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// Drops redundant leading 00 or FF bytes while the next byte keeps the sign, and always keeps at
// least one byte: 128 gives 00 80, -1 gives FF, 0 gives 00.
Bytes Int(std::int64_t value) {
  Bytes be;
  for (int shift = 56; shift >= 0; shift -= 8) be.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> shift));
  std::size_t first = 0;
  while (first < 7 && ((be[first] == 0 && !(be[first + 1] & 0x80)) || (be[first] == 0xFF && (be[first + 1] & 0x80))))
    ++first;
  return Tlv(0x02, Bytes(be.begin() + static_cast<std::ptrdiff_t>(first), be.end()));
}

Bytes Octets(const Bytes& bytes) { return Tlv(0x04, bytes); }

Bytes Octets(std::string_view text) { return Tlv(0x04, Bytes(text.begin(), text.end())); }

// Needs at least two arcs (at() throws otherwise), and stoull throws on an empty arc such as a
// trailing dot. For example, "1.3.6" gives content 2B 06.
Bytes ObjectId(std::string_view dotted) {
  std::vector<std::uint64_t> arcs;
  std::size_t start = 0;
  while (start <= dotted.size()) {
    const std::size_t dot = std::min(dotted.find('.', start), dotted.size());
    arcs.push_back(std::stoull(std::string(dotted.substr(start, dot - start))));
    start = dot + 1;
  }
  Bytes content;
  Base128(content, arcs.at(0) * 40 + arcs.at(1));
  for (std::size_t i = 2; i < arcs.size(); ++i) Base128(content, arcs[i]);
  return Tlv(0x06, content);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Seq(std::initializer_list<Bytes> parts) { return Tlv(0x30, Cat(parts)); }

// Binding values must already be encoded TLVs; status and index fill the second and third fields.
Bytes Pdu(std::uint8_t tag, std::int64_t requestId, std::int64_t status, std::int64_t index,
          const std::vector<Binding>& bindings) {
  Bytes list;
  for (const auto& [oid, value] : bindings) {
    const Bytes bind = Seq({ObjectId(oid), value});
    list.insert(list.end(), bind.begin(), bind.end());
  }
  return Tlv(tag, Cat({Int(requestId), Int(status), Int(index), Tlv(0x30, list)}));
}

// Single-byte tags and definite lengths only. The long form allows 1 to 4 length bytes, so 0x80
// (indefinite) is rejected as count 0. Pos marks the tag; Start and End bound the content.
Element ReadElement(const Bytes& data, std::size_t pos) {
  if (pos + 2 > data.size()) Malformed("header beyond the data");
  Element e;
  e.Pos = pos;
  e.Tag = data[pos];
  std::size_t length = data[pos + 1];
  pos += 2;
  if (length & 0x80) {
    const std::size_t count = length & 0x7F;
    if (count == 0 || count > 4 || pos + count > data.size()) Malformed("length field");
    length = 0;
    for (std::size_t i = 0; i < count; ++i) length = (length << 8) | data[pos++];
  }
  // Comparing against the remaining size avoids overflowing pos + length.
  if (length > data.size() - pos) Malformed("content beyond the data");
  e.Start = pos;
  e.End = pos + length;
  return e;
}

bool LoadLegacyProvider() {
  using crypto_test::TProvider;
  // Loading the legacy provider turns off the implicit default one, so both are loaded, once.
  static const TProvider legacy(OSSL_PROVIDER_load(nullptr, "legacy"));
  static const TProvider defaults(OSSL_PROVIDER_load(nullptr, "default"));
  // The statics load on the first call only; later calls return the same result without retrying.
  return legacy && defaults;
}

// Authentication parameters carry the HMAC cut to these lengths; authNone gives 0, i.e. an empty
// placeholder.
int MacLength(TSnmpAuthProtocol auth) {
  switch (auth) {
    case authMD5:
    case authSHA1: return 12;
    case authSHA224: return 16;
    case authSHA256: return 24;
    case authSHA384: return 32;
    case authSHA512: return 48;
    default: return 0;
  }
}

// Returns the full HMAC; Encode copies only the placeholder's length, and Decode truncates with
// MacLength.
Bytes Hmac(TSnmpAuthProtocol auth, const Bytes& key, const Bytes& data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  if (!HMAC(crypto_test::OpenSslDigest(auth), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &n))
    throw std::runtime_error("HMAC");
  out.resize(n);
  return out;
}

// The password repeated to fill 1 MiB is hashed to Ku, then hash(Ku | engineId | Ku) ties the key
// to one engine; the key is as long as the digest.
Bytes LocalizedKey(TSnmpAuthProtocol auth, std::string_view password, const Bytes& engineId) {
  Bytes expanded(1048576);
  for (std::size_t i = 0; i < expanded.size(); ++i) expanded[i] = static_cast<std::uint8_t>(password[i % password.size()]);
  const Bytes ku = Digest(auth, expanded);
  return Digest(auth, Cat({ku, engineId, ku}));
}

// The privacy key uses the auth protocol's hash, cut to 16 bytes: all of an MD5 digest, the first
// 16 of SHA-1's 20.
Bytes PrivKey16(TSnmpAuthProtocol auth, std::string_view password, const Bytes& engineId) {
  Bytes key = LocalizedKey(auth, password, engineId);
  key.resize(16);
  return key;
}

// DES uses CBC; otherwise AES in CFB128 is chosen by key length, which is always 16 here.
Bytes Crypt(TSnmpPrivProtocol priv, const Bytes& key, const Bytes& iv, const Bytes& data, bool encrypt) {
  const EVP_CIPHER* cipher = priv == privDES       ? EVP_des_cbc()
                             : key.size() == 16    ? EVP_aes_128_cfb128()
                             : key.size() == 24    ? EVP_aes_192_cfb128()
                                                   : EVP_aes_256_cfb128();
  return crypto_test::OpenSslCrypt(cipher, key, iv, data, encrypt);
}

// Keys stay empty for authNone or privNone; only DES and AES-128 privacy are accepted.
AgentUser MakeAgentUser(const std::string& name, TSnmpAuthProtocol auth, std::string_view authPassword,
                        TSnmpPrivProtocol priv, std::string_view privPassword, const Bytes& engineId) {
  AgentUser user{name, auth, priv, {}, {}};
  if (auth != authNone) user.AuthKey = LocalizedKey(auth, authPassword, engineId);
  if (priv != privNone) {
    if (priv != privDES && priv != privAES128) throw std::invalid_argument("the test agent knows DES and AES-128 only");
    user.PrivKey = PrivKey16(auth, privPassword, engineId);
  }
  return user;
}

// Flag bit 0x01 means authentication, bit 0x02 privacy.
Bytes Encode(const Message& m, const AgentUser& user, bool corruptMac) {
  const bool auth = m.FlagByte() & 0x01;
  const bool priv = m.FlagByte() & 0x02;
  Bytes msgData = Seq({Octets(m.ContextEngineId), Octets(m.ContextName), m.PduBytes});
  if (priv) {
    Bytes plain = msgData;
    // DES-CBC needs whole 8-byte blocks, so 61 bytes are zero-padded to 64; CFB needs no padding.
    if (user.Priv == privDES) plain.resize((plain.size() + 7) / 8 * 8, 0);
    msgData = Octets(Crypt(user.Priv, PrivCipherKey(user), Iv(m, user), plain, true));
  }
  // A zero placeholder of the MAC length is hashed first and overwritten later; equal lengths keep
  // every offset valid.
  const Bytes usm = Seq({Octets(m.EngineId), Int(m.Boots), Int(m.Time), Octets(m.User),
                         Octets(Bytes(auth ? static_cast<std::size_t>(MacLength(user.Auth)) : 0, 0)),
                         Octets(priv ? m.PrivParams : Bytes{})});
  Bytes message = Seq({Int(m.Version), Seq({Int(m.MsgId), Int(m.MaxSize), Octets(m.Flags), Int(m.Model)}),
                       Octets(usm), msgData});
  if (auth) {
    const Element params = AuthParamsElement(message);
    const Bytes mac = Hmac(user.Auth, user.AuthKey, message);
    std::copy_n(mac.begin(), params.End - params.Start, message.begin() + static_cast<std::ptrdiff_t>(params.Start));
    // Flipping one bit makes a message that fails MAC verification.
    if (corruptMac) message[params.Start] ^= 0x01;
  }
  return message;
}

// Requires exactly four message parts, four global fields and six USM fields. Privacy is undone
// with the IV built from this message's boots, time and salt.
Message Decode(const Bytes& d, const AgentUser& user) {
  Message m;
  const auto parts = Children(d, ReadElement(d, 0));
  if (parts.size() != 4) Malformed("message parts");
  m.Version = IntegerOf(d, parts[0]);
  const auto global = Children(d, parts[1]);
  if (global.size() != 4) Malformed("msgGlobalData");
  m.MsgId = IntegerOf(d, global[0]);
  m.MaxSize = IntegerOf(d, global[1]);
  m.Flags = Content(d, global[2]);
  m.Model = IntegerOf(d, global[3]);
  const auto usm = Children(d, ReadElement(d, parts[2].Start));
  if (usm.size() != 6) Malformed("USM parameters");
  m.EngineId = Content(d, usm[0]);
  m.Boots = IntegerOf(d, usm[1]);
  m.Time = IntegerOf(d, usm[2]);
  const Bytes name = Content(d, usm[3]);
  m.User.assign(name.begin(), name.end());
  m.AuthParams = Content(d, usm[4]);
  m.PrivParams = Content(d, usm[5]);
  if (m.FlagByte() & 0x01) {
    Bytes zeroed = d;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(usm[4].Start), zeroed.begin() + static_cast<std::ptrdiff_t>(usm[4].End), 0);
    Bytes mac = Hmac(user.Auth, user.AuthKey, zeroed);
    // After truncation, received parameters of any other length fail the comparison; a user
    // without an auth key never verifies.
    mac.resize(static_cast<std::size_t>(MacLength(user.Auth)));
    m.HmacOk = !user.AuthKey.empty() && mac == m.AuthParams;
  }
  if (m.FlagByte() & 0x02) {
    DecodeScopedPdu(Crypt(user.Priv, PrivCipherKey(user), Iv(m, user), Content(d, parts[3]), false), m);
  } else {
    // The plaintext scoped PDU is passed from its tag position, so DecodeScopedPdu reads it at
    // offset 0.
    DecodeScopedPdu(Bytes(d.begin() + static_cast<std::ptrdiff_t>(parts[3].Pos), d.end()), m);
  }
  return m;
}

// Only the auth and priv flag bits are echoed, which clears the reportable bit. The salt's last
// four bytes are the request's msgID big-endian, so distinct msgIDs give distinct IVs.
Message ReplyTo(const Message& request, const Engine& engine, std::uint8_t pduTag, const std::vector<Binding>& bindings,
                std::int64_t status, std::int64_t index) {
  Message r;
  r.MsgId = request.MsgId;
  r.Flags = {static_cast<std::uint8_t>(request.FlagByte() & 0x03)};
  r.EngineId = engine.Id;
  r.Boots = engine.Boots;
  r.Time = engine.Time;
  r.User = request.User;
  r.PrivParams = {0x5A, 0x17, 0x00, 0x00, static_cast<std::uint8_t>(request.MsgId >> 24),
                  static_cast<std::uint8_t>(request.MsgId >> 16), static_cast<std::uint8_t>(request.MsgId >> 8),
                  static_cast<std::uint8_t>(request.MsgId)};
  r.ContextEngineId = engine.Id;
  r.ContextName = request.ContextName;
  r.PduBytes = Pdu(pduTag, request.RequestId, status, index, bindings);
  return r;
}

// One Counter binding with value 1 in a Report PDU (0xA8); the caller's flags replace the echoed
// ones.
Message Report(const Message& request, const Engine& engine, const std::string& oid, std::uint8_t flags) {
  Message r = ReplyTo(request, engine, 0xA8, {{oid, CounterValue(1)}});
  r.Flags = {flags};
  return r;
}

// usmStatsUnknownEngineIDs with flags 0: unauthenticated and unencrypted, since the client has no
// keys for this engine yet.
Message DiscoveryReport(const Message& request, const Engine& engine) {
  return Report(request, engine, "1.3.6.1.6.3.15.1.1.4.0", 0x00);
}

Bytes OctetValue(std::string_view text) { return Octets(text); }

// Minimal unsigned content with a 00 prefix when the high bit is set: 1 gives 41 01 01, 0x80 gives
// 41 02 00 80.
Bytes CounterValue(std::uint32_t value) {
  Bytes content;
  for (int shift = 24; shift >= 0; shift -= 8) content.push_back(static_cast<std::uint8_t>(value >> shift));
  while (content.size() > 1 && content[0] == 0 && !(content[1] & 0x80)) content.erase(content.begin());
  if (content[0] & 0x80) content.insert(content.begin(), 0);
  return Tlv(0x41, content);
}

}  // namespace velorin::snmp::v3_test
