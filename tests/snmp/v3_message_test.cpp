// The version-3 message functions checked against messages built and read by the test's own BER
// code with OpenSSL's HMAC and ciphers (v3_wire.h), never against themselves.
#include "snmp/v3_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "crypto_test_util.h"
#include "snmp/engine_clock.h"
#include "snmp/engine_id.h"
#include "snmp/snmp_error.h"
#include "snmp/usm_report.h"
#include "v3_wire.h"

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using crypto_test::RandomBytes;
using v3_test::AgentUser;
using v3_test::Bytes;
using v3_test::Message;

const TSnmpAuthProtocol kAuths[] = {authMD5, authSHA1, authSHA224, authSHA256, authSHA384, authSHA512};
const TSnmpPrivProtocol kPrivs[] = {privDES, privAES128, privAES192, privAES256, privAES192C, privAES256C};

const Bytes kEngineId = Hex("80001F8880 5C0B9F2E 11223344");

// A user with random keys of the right lengths: the message code takes keys as given.
AgentUser RandomUser(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv, std::uint32_t seed) {
  AgentUser user{"vel-user", auth, priv, {}, {}};
  if (auth != authNone) user.AuthKey = RandomBytes(static_cast<std::size_t>(HashLength(auth)), seed);
  if (priv != privNone) user.PrivKey = RandomBytes(static_cast<std::size_t>(PrivKeyLength(priv)), seed + 1);
  return user;
}

TUsmSecurity SecurityOf(const AgentUser& user) { return {user.Auth, user.Priv, user.AuthKey, user.PrivKey}; }

std::string Name(TSnmpAuthProtocol auth, TSnmpPrivProtocol priv) {
  return "auth " + std::to_string(auth) + " priv " + std::to_string(priv);
}

class V3Message : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!v3_test::LoadLegacyProvider()) GTEST_SKIP() << "OpenSSL legacy provider not available: no DES reference";
  }
};

// ---- flags, byte helpers, report texts

TEST(V3Flags, FollowTheProtocols) {
  // Under RFC 3412 msgFlags, 0x01 is auth, 0x02 is priv and 0x04 is reportable, so a plain request
  // carries only the reportable bit.
  EXPECT_EQ(SecurityFlagsFor(authNone, privNone), 0x04);
  EXPECT_EQ(SecurityFlagsFor(authNone, privAES128), 0x04);  // priv without auth is refused before any message
  // Only whether each protocol is none changes the flags, never which algorithm: every auth
  // protocol gives 0x05, and every priv protocol paired with auth gives 0x07.
  for (TSnmpAuthProtocol auth : kAuths) {
    EXPECT_EQ(SecurityFlagsFor(auth, privNone), 0x05);
    for (TSnmpPrivProtocol priv : kPrivs) EXPECT_EQ(SecurityFlagsFor(auth, priv), 0x07);
  }
}

TEST(V3Bytes, BigEndianAndEquality) {
  // The helpers write the most significant byte first. 0xFFFFFFFF00000001 checks that the high 32
  // bits of the 64-bit value are written out and not dropped.
  EXPECT_EQ(UInt32ToBytesBE(0x01020304u), Hex("01020304"));
  EXPECT_EQ(UInt64ToBytesBE(0x0102030405060708u), Hex("0102030405060708"));
  EXPECT_EQ(UInt64ToBytesBE(0xFFFFFFFF00000001u), Hex("FFFFFFFF00000001"));
  // Equality needs equal length as well as equal content, so "01" against "0100" is unequal even
  // though one is a prefix of the other. Two empty inputs are equal.
  EXPECT_TRUE(BytesEqual({}, {}));
  EXPECT_TRUE(BytesEqual(Hex("0102"), Hex("0102")));
  EXPECT_FALSE(BytesEqual(Hex("0102"), Hex("0103")));
  EXPECT_FALSE(BytesEqual(Hex("01"), Hex("0100")));
  EXPECT_FALSE(BytesEqual({}, Hex("00")));
}

// Only the complete OIDs ending in .0 get their own texts, and the two context OIDs share one
// text. Any other string, including empty, without the trailing .0 or with a leading dot, gets the
// generic text with the OID quoted verbatim.
TEST(V3Reports, TextsByOid) {
  const std::pair<std::string, std::string> cases[] = {
      {"1.3.6.1.6.3.15.1.1.1.0",
       "SNMPv3: Die Sicherheitsstufe wird für diesen Benutzer nicht unterstützt (Auth-/Priv-Einstellung prüfen)."},
      {"1.3.6.1.6.3.15.1.1.2.0", "SNMPv3: Zeitsynchronisation mit dem Agenten fehlgeschlagen (notInTimeWindow)."},
      {"1.3.6.1.6.3.15.1.1.3.0", "SNMPv3: Unbekannter Benutzername."},
      {"1.3.6.1.6.3.15.1.1.4.0", "SNMPv3: Engine-ID des Agenten unbekannt."},
      {"1.3.6.1.6.3.15.1.1.5.0",
       "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch."},
      {"1.3.6.1.6.3.15.1.1.6.0",
       "SNMPv3: Entschlüsselung fehlgeschlagen - Privacy-Passwort oder Privacy-Protokoll falsch."},
      {"1.3.6.1.6.3.12.1.4.0", "SNMPv3: Unbekannter oder nicht verfügbarer Kontext."},
      {"1.3.6.1.6.3.12.1.5.0", "SNMPv3: Unbekannter oder nicht verfügbarer Kontext."},
      {"", "SNMPv3: Der Agent meldet einen Fehler (Report )."},
      {"1.3.6.1.6.3.15.1.1.3", "SNMPv3: Der Agent meldet einen Fehler (Report 1.3.6.1.6.3.15.1.1.3)."},
      {".1.3.6.1.6.3.15.1.1.3.0", "SNMPv3: Der Agent meldet einen Fehler (Report .1.3.6.1.6.3.15.1.1.3.0)."},
      {"1.3.6.1.6.3.15.1.1.7.0", "SNMPv3: Der Agent meldet einen Fehler (Report 1.3.6.1.6.3.15.1.1.7.0)."},
  };
  // The OID is appended to the failure message so a mismatch names its case.
  for (const auto& [oid, text] : cases) EXPECT_EQ(UsmReportText(oid), text) << oid;
}

// ---- engine clock and time window

TEST(V3EngineClock, WholeElapsedSecondsIn32Bits) {
  // The readings count 10,000,000 units per second, as the 29,000,000 difference marked 2.9 s
  // shows. Fractions are dropped, so 1000 + 2 = 1002.
  EXPECT_EQ(EngineTimeAfter(1000, 0, 29'000'000), 1002);                // 2.9 s later
  // 5,009,999,999 − 5,000,000,000 = 9,999,999 units, which is just short of one second, so the
  // time stays at 1000.
  EXPECT_EQ(EngineTimeAfter(1000, 5'000'000'000, 5'009'999'999), 1000);  // 0.9999999 s
  // 11,000,000 − 40,000,000 gives −2.9 s. Truncating toward zero makes that −2, not −3, so the
  // result is 998.
  EXPECT_EQ(EngineTimeAfter(1000, 40'000'000, 11'000'000), 998);        // 2.9 s back: toward zero
  // 0x7FFFFFFF plus one second wraps to the most negative 32-bit value instead of staying at the
  // maximum.
  EXPECT_EQ(EngineTimeAfter(0x7FFFFFFF, 0, 10'000'000), INT32_MIN);     // 32-bit wrap, no cap
}

TEST(V3EngineId, OneToThirtyTwoOctetsAreUsable) {
  const std::pair<std::size_t, bool> cases[] = {{0, false}, {1, true},   {5, true},
                                                {32, true}, {33, false}, {40000, false}};
  // Every octet is 0x80, so only the length decides: 1 to 32 octets are usable, while 0, 33 and
  // 40000 are not.
  for (const auto& [length, usable] : cases) EXPECT_EQ(UsableEngineId(TBytes(length, 0x80)), usable) << length;
}

// ---- keys

TEST(V3Keys, SignatureChangesWithEveryInputAndHoldsNoPassword) {
  // The lambda only shortens the calls below. Each entry in "others" differs from the base in
  // exactly one input.
  const auto sig = [](TSnmpAuthProtocol a, TSnmpPrivProtocol p, std::string_view ap, std::string_view pp,
                      const Bytes& e) { return KeySignature(a, p, ap, pp, e); };
  const std::string base = sig(authSHA256, privAES128, "auth-secret", "priv-secret", kEngineId);
  // Identical inputs must give an identical signature, so it can be compared between calls.
  EXPECT_EQ(base, sig(authSHA256, privAES128, "auth-secret", "priv-secret", kEngineId));
  EXPECT_FALSE(base.empty());
  // Searching for "secret" catches either password if it appears verbatim in the signature.
  EXPECT_EQ(base.find("secret"), std::string::npos);
  const std::string others[] = {
      sig(authSHA1, privAES128, "auth-secret", "priv-secret", kEngineId),
      sig(authSHA256, privDES, "auth-secret", "priv-secret", kEngineId),
      sig(authSHA256, privAES128, "auth-secreT", "priv-secret", kEngineId),
      sig(authSHA256, privAES128, "auth-secret", "priv-secreT", kEngineId),
      sig(authSHA256, privAES128, "auth-secret", "priv-secret", Hex("80001F8880")),
      // The same bytes split differently between the fields.
      sig(authSHA256, privAES128, "auth-secretp", "riv-secret", kEngineId),
  };
  // The last "others" entry moves the "p" between the two passwords, so the concatenated bytes are
  // unchanged. The signature must therefore keep the field boundaries.
  for (const std::string& other : others) EXPECT_NE(base, other);
  // Even with no protocols, no passwords and an empty engine ID, the signature is not empty.
  EXPECT_NE(sig(authNone, privNone, "", "", {}), std::string());
}

TEST(V3Keys, DerivedAsRfc3414ByOpenSsl) {
  const std::pair<TSnmpAuthProtocol, TSnmpPrivProtocol> cases[] = {
      {authMD5, privDES}, {authSHA1, privAES128}, {authSHA256, privAES128}, {authSHA512, privDES}};
  for (const auto& [auth, priv] : cases) {
    // The privacy password contains a non-ASCII character, so its bytes go through the derivation
    // exactly as the source literal stores them.
    const TUsmKeys keys = DeriveUsmKeys(auth, priv, "maplesyrup", "Kühlschrank-42", kEngineId);
    EXPECT_EQ(keys.AuthKey, v3_test::LocalizedKey(auth, "maplesyrup", kEngineId)) << Name(auth, priv);
    // The reference takes the auth protocol, not the priv protocol, so the privacy key is compared
    // with a 16-byte key localized with the auth hash, for DES pairs too.
    EXPECT_EQ(keys.PrivKey, v3_test::PrivKey16(auth, "Kühlschrank-42", kEngineId)) << Name(auth, priv);
  }
  // RFC 3414 A.3.1: "maplesyrup" at engine 00..02 with MD5.
  EXPECT_EQ(DeriveUsmKeys(authMD5, privNone, "maplesyrup", "", Hex("000000000000000000000002")).AuthKey,
            Hex("526f5eed9fcce26f8964c2930787d82b"));
  // authNone gives two empty keys and raises nothing, even with empty passwords.
  const TUsmKeys none = DeriveUsmKeys(authNone, privNone, "", "", kEngineId);
  EXPECT_TRUE(none.AuthKey.empty());
  EXPECT_TRUE(none.PrivKey.empty());
  // With auth but privNone, the privacy key stays empty and the empty privacy password raises
  // nothing.
  EXPECT_TRUE(DeriveUsmKeys(authSHA1, privNone, "maplesyrup", "", kEngineId).PrivKey.empty());
}

TEST(V3Keys, MissingPasswordsRaiseTheirTexts) {
  // Returns the text of the ESnmpAuthError that f throws, or a marker if none is thrown. Any other
  // exception escapes and fails the test.
  const auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ESnmpAuthError& e) {
      return std::string(e.what());
    }
    return std::string("no ESnmpAuthError");
  };
  EXPECT_EQ(message([] { DeriveUsmKeys(authSHA1, privNone, "", "", kEngineId); }),
            "SNMPv3: Kein Auth-Passwort angegeben.");
  // With both passwords empty, the auth password is reported first.
  EXPECT_EQ(message([] { DeriveUsmKeys(authSHA1, privAES128, "", "", kEngineId); }),
            "SNMPv3: Kein Auth-Passwort angegeben.");
  EXPECT_EQ(message([] { DeriveUsmKeys(authSHA1, privAES128, "maplesyrup", "", kEngineId); }),
            "SNMPv3: Kein Privacy-Passwort angegeben.");
}

// ---- building requests

const Bytes kGetPdu = v3_test::Pdu(0xA0, 99, 0, 0, {{"1.3.6.1.2.1.1.1.0", v3_test::Tlv(0x05, {})}});

// The field values match the ones Expected writes into the reference message; the context name
// holds a non-ASCII character.
TV3MessageHeader Header(std::uint8_t flags) {
  return TV3MessageHeader{4711, flags, kEngineId, 7, 123456, "vel-user", "ctx-Ä"};
}

// The same message as the test builds it, with the salt the rules give.
Bytes Expected(const AgentUser& user, std::uint8_t flags, const Bytes& salt) {
  Message m;
  m.MsgId = 4711;
  m.Flags = {flags};
  m.EngineId = kEngineId;
  m.Boots = 7;
  m.Time = 123456;
  m.User = "vel-user";
  // The salt goes into the privacy parameters. Callers pass it empty when there is no privacy.
  m.PrivParams = salt;
  // The context engine ID is the authoritative engine ID itself.
  m.ContextEngineId = kEngineId;
  m.ContextName = "ctx-Ä";
  m.PduBytes = kGetPdu;
  // The reference computes the HMAC and the encryption with the user's keys through OpenSSL.
  return v3_test::Encode(m, user);
}

TEST_F(V3Message, RequestsMatchTheReferenceAtEveryLevel) {
  // For AES the salt is this counter written big-endian. For DES it is the Header's boots (7)
  // followed by the counter's low 32 bits: 00000007 89ABCDEF.
  const std::uint64_t salt = 0x0123456789ABCDEFu;
  const AgentUser none = RandomUser(authNone, privNone, 1);
  // Without privacy the salt argument is ignored and the privacy parameters stay empty.
  EXPECT_EQ(EncodeV3Message(SecurityOf(none), Header(0x04), salt, kGetPdu), Expected(none, 0x04, {}));
  // RandomUser uses both seed and seed+1, so stepping by 2 gives every user keys that no other
  // user shares.
  std::uint32_t seed = 10;
  for (TSnmpAuthProtocol auth : kAuths) {
    const AgentUser authOnly = RandomUser(auth, privNone, seed += 2);
    EXPECT_EQ(EncodeV3Message(SecurityOf(authOnly), Header(0x05), salt, kGetPdu), Expected(authOnly, 0x05, {}))
        << Name(auth, privNone);
    for (TSnmpPrivProtocol priv : kPrivs) {
      const AgentUser user = RandomUser(auth, priv, seed += 2);
      const Bytes saltBytes = priv == privDES ? Hex("00000007 89ABCDEF") : Hex("0123456789ABCDEF");
      EXPECT_EQ(EncodeV3Message(SecurityOf(user), Header(0x07), salt, kGetPdu), Expected(user, 0x07, saltBytes))
          << Name(auth, priv);
    }
  }
}

TEST_F(V3Message, NoAuthRequestHasEmptySecurityParameters) {
  const Bytes message = EncodeV3Message(SecurityOf(RandomUser(authNone, privNone, 1)), Header(0x04), 0, kGetPdu);
  // Decoding with an empty user skips the HMAC check and the decryption and reads the fields as
  // sent.
  const Message m = v3_test::Decode(message, {});
  EXPECT_EQ(m.Flags, Hex("04"));
  // The encoder announces a maximum size of 65507 and uses security model 3, the USM.
  EXPECT_EQ(m.MaxSize, 65507);
  EXPECT_EQ(m.Model, 3);
  EXPECT_TRUE(m.AuthParams.empty());
  EXPECT_TRUE(m.PrivParams.empty());
  EXPECT_EQ(m.ContextName, "ctx-Ä");
  // The request ID 99 from kGetPdu reaches the wire unchanged.
  EXPECT_EQ(m.RequestId, 99);
}

TEST_F(V3Message, DesSaltTakesTheCounterLowHalfAndWraps) {
  const AgentUser user = RandomUser(authSHA1, privDES, 3);
  // The two counters sit on either side of a 2^32 boundary. Only the low half reaches the salt, so
  // it goes from FFFFFFFF to 00000000 while the boots half stays 7.
  const std::pair<std::uint64_t, Bytes> cases[] = {
      {0x00000001FFFFFFFFu, Hex("00000007 FFFFFFFF")},
      {0x0000000200000000u, Hex("00000007 00000000")},
  };
  for (const auto& [counter, expected] : cases) {
    // Decoding with the user checks the HMAC and decrypts with the salt found in the message.
    const Message m = v3_test::Decode(EncodeV3Message(SecurityOf(user), Header(0x07), counter, kGetPdu), user);
    EXPECT_EQ(m.PrivParams, expected);
    EXPECT_TRUE(m.HmacOk);
    EXPECT_EQ(m.RequestId, 99);  // decrypted by OpenSSL with that salt
  }
}

// ---- reading replies

constexpr std::int32_t kMsgId = 4711;

// Only msgID, flags, user and request ID are set here; ReplyTo and Report take the rest from the
// engine.
Message Request(std::uint8_t flags) {
  Message r;
  r.MsgId = kMsgId;
  r.Flags = {flags};
  r.User = "vel-user";
  r.RequestId = 555;
  return r;
}

// Accepted replies must report this engine's boots 5 and time 1000 in the record.
const v3_test::Engine kEngine{kEngineId, 5, 1000};

// The Counter32 value 4,000,000,000 is above the signed 32-bit maximum, so the decoder must keep
// it unsigned.
Message Response(std::uint8_t requestFlags) {
  return v3_test::ReplyTo(Request(requestFlags), kEngine, 0xA2,
                          {{"1.3.6.1.2.1.1.5.0", v3_test::OctetValue("core-sw")},
                           {"1.3.6.1.2.1.2.2.1.10.3", v3_test::CounterValue(4000000000u)}},
                          0, 0);
}

// Treats "returned false" and "threw" alike as refusal, so a refusal case need not know which path
// the decoder takes. *out is written only when nothing was thrown.
bool Accepts(const Bytes& datagram, std::uint8_t requestFlags, const AgentUser& client,
             TSnmpClient::TV3Response* out = nullptr) {
  TSnmpClient::TV3Response reply;
  try {
    // The arguments are the expected msgID, the flags of the request, the client's keys and the
    // expected engine ID.
    const bool accepted = DecodeV3Response(datagram, kMsgId, requestFlags, SecurityOf(client), kEngineId, reply);
    if (out) *out = reply;
    return accepted;
  } catch (const std::exception&) {
    return false;  // malformed: not accepted either
  }
}

TEST_F(V3Message, AcceptsRepliesAtEveryLevelAndFillsTheRecord) {
  // One noAuthNoPriv user, then for each of the six auth protocols one auth-only user and six priv
  // users: 43 in all.
  std::vector<AgentUser> users{RandomUser(authNone, privNone, 1)};
  std::uint32_t seed = 100;
  for (TSnmpAuthProtocol auth : kAuths) {
    users.push_back(RandomUser(auth, privNone, seed += 2));
    for (TSnmpPrivProtocol priv : kPrivs) users.push_back(RandomUser(auth, priv, seed += 2));
  }
  for (const AgentUser& user : users) {
    const std::uint8_t flags = SecurityFlagsFor(user.Auth, user.Priv);
    TSnmpClient::TV3Response reply;
    ASSERT_TRUE(Accepts(v3_test::Encode(Response(flags), user), flags, user, &reply)) << Name(user.Auth, user.Priv);
    // The record keeps only the auth and priv bits (0x03); the reportable bit is masked off.
    EXPECT_EQ(reply.Flags, flags & 0x03);
    EXPECT_EQ(reply.EngineId, kEngineId);
    EXPECT_EQ(reply.Boots, 5);
    EXPECT_EQ(reply.Time, 1000);
    // Authentic is true exactly when the user has an auth protocol.
    EXPECT_EQ(reply.Authentic, user.Auth != authNone);
    EXPECT_EQ(reply.PduTag, 0xA2);
    EXPECT_EQ(reply.ReqId, 555);
    ASSERT_EQ(reply.Binds.size(), 2u);
    EXPECT_EQ(reply.Binds[0].StrValue, "core-sw");
    EXPECT_EQ(reply.Binds[1].Oid, "1.3.6.1.2.1.2.2.1.10.3");
    EXPECT_EQ(reply.Binds[1].UIntValue, 4000000000u);
  }
}

TEST_F(V3Message, RefusesWhatIsNoAcceptableReply) {
  const AgentUser authPriv = RandomUser(authSHA256, privAES128, 7);
  const AgentUser authDes = RandomUser(authSHA1, privDES, 9);
  const AgentUser authOnly = RandomUser(authSHA1, privNone, 11);
  const AgentUser none = RandomUser(authNone, privNone, 13);
  // Datagram is a function, so each case builds its bytes only when the loop runs it.
  struct TCase {
    const char* What;
    const AgentUser& Client;
    std::uint8_t RequestFlags;
    std::function<Bytes()> Datagram;
  };
  // Changes one field of a valid response and then encodes it with the user's keys. The HMAC
  // covers the change, so the refusal must come from the field itself.
  const auto encoded = [](const AgentUser& user, std::uint8_t flags, const std::function<void(Message&)>& change) {
    Message m = Response(flags);
    change(m);
    return v3_test::Encode(m, user);
  };
  // The last case adds 2^32 to the msgID, so only a comparison of the whole value tells it apart
  // from kMsgId.
  const TCase cases[] = {
      {"another msgID", authPriv, 0x07, [&] { return encoded(authPriv, 0x07, [](Message& m) { m.MsgId = kMsgId + 1; }); }},
      {"version 1", none, 0x04, [&] { return encoded(none, 0x04, [](Message& m) { m.Version = 1; }); }},
      {"empty msgFlags", none, 0x04, [&] { return encoded(none, 0x04, [](Message& m) { m.Flags.clear(); }); }},
      {"security model 2", authOnly, 0x05, [&] { return encoded(authOnly, 0x05, [](Message& m) { m.Model = 2; }); }},
      {"wrong HMAC", authPriv, 0x07, [&] { return v3_test::Encode(Response(0x07), authPriv, true); }},
      {"bytes after an authenticated message", authOnly, 0x05,
       [&] {
         // A valid authenticated message followed by one extra byte.
         Bytes d = v3_test::Encode(Response(0x05), authOnly);
         d.push_back(0x00);
         return d;
       }},
      {"another engine ID", authOnly, 0x05,
       [&] { return encoded(authOnly, 0x05, [](Message& m) { m.EngineId = Hex("80001F8880 0000"); }); }},
      {"HMAC of another length", authOnly, 0x05,
       [&] {
         // Signed with SHA-256, whose HMAC is longer than the one the SHA-1 client expects.
         AgentUser longer = authOnly;
         longer.Auth = authSHA256;
         return v3_test::Encode(Response(0x05), longer);
       }},
      {"authenticated reply to a client without key", none, 0x04, [&] { return v3_test::Encode(Response(0x05), authOnly); }},
      {"privacy without authentication", authPriv, 0x07,
       [&] { return encoded(authPriv, 0x07, [](Message& m) { m.Flags = {0x02}; }); }},
      {"7-byte salt", authPriv, 0x07, [&] { return encoded(authPriv, 0x07, [](Message& m) { m.PrivParams.pop_back(); }); }},
      {"DES ciphertext not a multiple of 8", authDes, 0x07,
       [&] {
         AgentUser aes = authDes;  // AES-CFB does not pad: 16-byte key, any length
         aes.Priv = privAES128;
         Message m = Response(0x07);
         // Grows the context name until the scoped PDU is not a multiple of 8 bytes. CFB keeps the
         // ciphertext the same length as the plaintext, so its length is one that DES decryption
         // must refuse.
         while (v3_test::Seq({v3_test::Octets(m.ContextEngineId), v3_test::Octets(m.ContextName), m.PduBytes}).size() % 8 == 0)
           m.ContextName += "c";
         return v3_test::Encode(m, aes);
       }},
      {"response without privacy to an encrypted request", authPriv, 0x07,
       [&] { return v3_test::Encode(Response(0x05), authPriv); }},
      {"response without authentication to an authenticated request", authOnly, 0x05,
       [&] { return v3_test::Encode(Response(0x04), authOnly); }},
      {"encrypted response to an authNoPriv request", authPriv, 0x05, [&] { return v3_test::Encode(Response(0x07), authPriv); }},
      {"authenticated report to an unauthenticated request", authOnly, 0x04,
       [&] { return v3_test::Encode(v3_test::Report(Request(0x04), kEngine, "1.3.6.1.6.3.15.1.1.2.0", 0x01), authOnly); }},
      {"a long msgID that matches in its low 32 bits", none, 0x04,
       [&] { return encoded(none, 0x04, [](Message& m) { m.MsgId = kMsgId + 0x100000000; }); }},
  };
  for (const TCase& c : cases) {
    // c.What names the failing case.
    EXPECT_FALSE(Accepts(c.Datagram(), c.RequestFlags, c.Client)) << c.What;
  }
}

TEST_F(V3Message, AcceptsUnauthenticatedReports) {
  const AgentUser authPriv = RandomUser(authSHA384, privDES, 21);
  // The report's flags are 0x00, neither auth nor priv, yet it answers an authPriv request and
  // must still be accepted.
  const Bytes unauthReport = v3_test::Encode(v3_test::Report(Request(0x07), kEngine, "1.3.6.1.6.3.15.1.1.3.0", 0x00), authPriv);
  TSnmpClient::TV3Response reply;
  ASSERT_TRUE(Accepts(unauthReport, 0x07, authPriv, &reply));
  // Accepted, but it is not marked authentic.
  EXPECT_FALSE(reply.Authentic);
  EXPECT_EQ(reply.PduTag, 0xA8);
  ASSERT_EQ(reply.Binds.size(), 1u);
  EXPECT_EQ(reply.Binds[0].Oid, "1.3.6.1.6.3.15.1.1.3.0");
  // A report signed with the user's keys (flags 0x01) is also accepted for an authPriv request.
  // The refusal cases reject it only when the request itself was unauthenticated.
  EXPECT_TRUE(Accepts(v3_test::Encode(v3_test::Report(Request(0x07), kEngine, "1.3.6.1.6.3.15.1.1.2.0", 0x01), authPriv),
                      0x07, authPriv));
}

// The msgID ties an authentic reply to the message just sent, so whatever clock it carries is the
// agent's: after a reset that is fewer boots. The values reach the record, decrypted with them.
TEST_F(V3Message, AuthenticReplyIsAcceptedWhateverItsBootsAndTime) {
  const AgentUser authPriv = RandomUser(authSHA256, privAES128, 23);
  // The boots values include some below the engine's 5, zero, and the 32-bit maximum, and none of
  // them is refused.
  const std::pair<std::int64_t, std::int64_t> clocks[] = {{1, 3}, {5, 0}, {0, 0}, {0x7FFFFFFF, 7}};
  for (const auto& [boots, time] : clocks) {
    Message m = Response(0x07);
    m.Boots = boots;
    m.Time = time;
    TSnmpClient::TV3Response reply;
    ASSERT_TRUE(Accepts(v3_test::Encode(m, authPriv), 0x07, authPriv, &reply)) << boots << "/" << time;
    EXPECT_TRUE(reply.Authentic);
    EXPECT_EQ(reply.Boots, boots);
    EXPECT_EQ(reply.Time, time);
    ASSERT_EQ(reply.Binds.size(), 2u);
    EXPECT_EQ(reply.Binds[0].StrValue, "core-sw");
  }
}

// A caller that reads only numbers still learns which report arrived.
TEST_F(V3Message, WithoutTextsResponsesLoseTheirTextsButReportsKeepTheirOid) {
  const AgentUser user = RandomUser(authSHA256, privAES128, 31);
  TSnmpClient::TV3Response reply;
  ASSERT_TRUE(DecodeV3Response(v3_test::Encode(Response(0x07), user), kMsgId, 0x07, SecurityOf(user), kEngineId,
                               reply, TBindTexts::Skip));
  ASSERT_EQ(reply.Binds.size(), 2u);
  EXPECT_EQ(reply.Binds[1].ValueType, TagCounter32);
  EXPECT_EQ(reply.Binds[1].UIntValue, 4000000000u);
  // An empty concatenation shows that all three strings are empty at once.
  EXPECT_EQ(reply.Binds[0].Oid + reply.Binds[0].StrValue + reply.Binds[1].Oid, "");

  const Bytes report = v3_test::Encode(v3_test::Report(Request(0x07), kEngine, "1.3.6.1.6.3.15.1.1.2.0", 0x00), user);
  // The report uses the same Skip mode, but its single OID is still filled in.
  ASSERT_TRUE(DecodeV3Response(report, kMsgId, 0x07, SecurityOf(user), kEngineId, reply, TBindTexts::Skip));
  ASSERT_EQ(reply.Binds.size(), 1u);
  EXPECT_EQ(reply.Binds[0].Oid, "1.3.6.1.6.3.15.1.1.2.0");
}

TEST_F(V3Message, TruncatedAndCorruptedRepliesAreNeverAccepted) {
  // One user has AES-256 with SHA-256 and the other DES with MD5, so both the padded and the
  // unpadded cipher path get truncated and flipped.
  for (const AgentUser& user : {RandomUser(authSHA256, privAES256, 31), RandomUser(authMD5, privDES, 33)}) {
    const Bytes valid = v3_test::Encode(Response(0x07), user);
    ASSERT_TRUE(Accepts(valid, 0x07, user));
    // Every proper prefix, from zero bytes up to one byte short, must be refused.
    for (std::size_t n = 0; n < valid.size(); ++n) {
      EXPECT_FALSE(Accepts(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n)), 0x07, user)) << n;
    }
    // Every byte is covered by the HMAC, so no change of one byte gets through.
    std::mt19937 gen(5);
    // The fixed seed 5 makes the 3000 mutations the same on every run.
    for (int i = 0; i < 3000; ++i) {
      Bytes changed = valid;
      // XOR with a value from 1 to 255 is never zero, so the chosen byte always changes.
      changed[gen() % changed.size()] ^= static_cast<std::uint8_t>(1 + gen() % 255);
      EXPECT_FALSE(Accepts(changed, 0x07, user)) << i;
    }
  }
}

}  // namespace
}  // namespace velorin::snmp
