/*
 * Checks the USM cryptography functions (digests, HMAC, password-to-key, key localisation,
 * privacy-key derivation and constant-time comparison) against published test vectors and against
 * reference results computed with OpenSSL. Protocols are cast from integer ordinals, so the tables
 * also cover values outside the enumeration, which must give zero sizes or raise. Random inputs
 * come from seeded RandomBytes, so every run checks the same cases. The privacy-key tests rebuild
 * the expected keys from the public steps (PasswordToKey, LocalizeKey, HashBytes), so
 * DerivePrivKey is checked for how it combines those steps.
 */
#include "snmp/usm_crypto.h"

#include "crypto_test_util.h"
#include "error_of.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <functional>
#include <string>

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using crypto_test::OpenSslDigest;
using crypto_test::RandomBytes;
using crypto_test::Repeat;
using crypto_test::TBytes;
using crypto_test::Text;
using test_util::ErrorOf;

// Every protocol that has a digest, authNone excluded; a loop over this array reaches each hashing
// path once.
constexpr TSnmpAuthProtocol kAllDigests[] = {authMD5, authSHA1, authSHA224, authSHA256, authSHA384, authSHA512};

// Reference digest: EVP_Digest writes into a buffer of the largest digest size and reports the
// real length in n, which the buffer is then cut to.
TBytes OpenSslHash(TSnmpAuthProtocol p, std::span<const std::uint8_t> data) {
  TBytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  // EXPECT rather than ASSERT, because ASSERT cannot return a value: a failing call is recorded, n
  // stays 0 and the empty result then fails the comparison that uses it.
  EXPECT_EQ(EVP_Digest(data.data(), data.size(), out.data(), &n, OpenSslDigest(p), nullptr), 1);
  out.resize(n);
  return out;
}

// ---- protocol tables ---------------------------------------------------------------------

struct TAuthRow {
  // Cast to TSnmpAuthProtocol; -1 and 7 lie outside the six digests.
  int Ordinal;
  // Expected digest length, hash block size and authentication parameter length in bytes for that
  // ordinal.
  int Length, BlockSize, ParamLength;
};

// The block size column is 64 for every row except ordinals 5 and 6 (128), so unknown ordinals are
// expected to report 64 while their length and parameter length are 0.
TEST(UsmCryptoTables, AuthProtocolSizes) {
  const TAuthRow rows[] = {
      {0, 0, 64, 0},    {1, 16, 64, 12},  {2, 20, 64, 12}, {3, 28, 64, 16}, {4, 32, 64, 24},
      {5, 48, 128, 32}, {6, 64, 128, 48}, {7, 0, 64, 0},   {-1, 0, 64, 0},
  };
  for (const auto& r : rows) {
    const auto p = static_cast<TSnmpAuthProtocol>(r.Ordinal);
    SCOPED_TRACE(r.Ordinal);
    EXPECT_EQ(HashLength(p), r.Length);
    EXPECT_EQ(HashBlockSize(p), r.BlockSize);
    EXPECT_EQ(AuthParamLength(p), r.ParamLength);
    // HashBytes is only called where a digest exists, since the protocols without one raise (see
    // NoDigestRaisesForEveryOperation).
    if (r.Length > 0) {
      EXPECT_EQ(HashBytes(p, {}).size(), static_cast<std::size_t>(r.Length));
    }
  }
}

TEST(UsmCryptoTables, PrivKeyLengths) {
  // Ordinal 0 and out-of-range ordinals give 0; 1 and 2 give 16, 3 and 5 give 24, 4 and 6 give 32.
  const std::pair<int, int> rows[] = {{0, 0}, {1, 16}, {2, 16}, {3, 24}, {4, 32}, {5, 24}, {6, 32}, {7, 0}, {-1, 0}};
  for (const auto& [ordinal, length] : rows)
    EXPECT_EQ(PrivKeyLength(static_cast<TSnmpPrivProtocol>(ordinal)), length) << ordinal;
}

// ---- digests -----------------------------------------------------------------------------

TEST(UsmCryptoHash, DigestOfAbcMatchesPublishedValues) {
  // Hex turns the printed digests into bytes, so the comparison is byte by byte.
  const std::pair<TSnmpAuthProtocol, const char*> rows[] = {
      {authMD5, "900150983cd24fb0d6963f7d28e17f72"},
      {authSHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {authSHA224, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {authSHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {authSHA384, "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {authSHA512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
       "454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& [p, digest] : rows) EXPECT_EQ(HashBytes(p, Text("abc")), Hex(digest)) << p;
}

// Ordinals 0, 7, 100 and -1 have no digest. Every entry point must raise the same runtime_error
// text, HmacBytes both with a short key and with a 200-byte key, which is longer than either block
// size.
TEST(UsmCryptoHash, NoDigestRaisesForEveryOperation) {
  const TBytes some = Text("maplesyrup");
  for (const int ordinal : {0, 7, 100, -1}) {
    const auto p = static_cast<TSnmpAuthProtocol>(ordinal);
    SCOPED_TRACE(ordinal);
    const std::function<void()> calls[] = {
        [&] { HashBytes(p, some); },
        [&] { HmacBytes(p, some, some); },
        [&] { HmacBytes(p, some, Repeat(1, 200)); },
        [&] { PasswordToKey(p, some); },
        [&] { LocalizeKey(p, some, some); },
        [&] { DerivePrivKey(p, privAES256C, some, some); },
    };
    // ErrorOf returns an empty string when nothing is raised, so a call that silently returns
    // fails this comparison; an exception of another type is not caught and fails the test.
    for (const auto& call : calls) EXPECT_EQ(ErrorOf<std::runtime_error>(call), "Kein Hash-Algorithmus gewählt");
  }
}

// ---- HMAC --------------------------------------------------------------------------------

struct THmacVector {
  TSnmpAuthProtocol Protocol;
  TBytes Key;
  TBytes Data;
  // The full, untruncated MAC as hex.
  const char* Mac;
};

// HmacBytes takes the data before the key.
TEST(UsmCryptoHmac, Rfc2202AndRfc4231Vectors) {
  // A 25-byte key, which no digest length in the table matches.
  const TBytes key25 = Hex("0102030405060708090a0b0c0d0e0f10111213141516171819");
  const TBytes bigKeyData = Text("Test Using Larger Than Block-Size Key - Hash Key First");
  const TBytes rfc4231Data7 = Text(
      "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
      "hashed before being used by the HMAC algorithm.");
  const TBytes jefe = Text("Jefe");
  const TBytes jefeData = Text("what do ya want for nothing?");
  const THmacVector vectors[] = {
      // RFC 2202, HMAC-MD5
      {authMD5, Repeat(0x0b, 16), Text("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d"},
      {authMD5, jefe, jefeData, "750c783e6ab0b503eaa86e310a5db738"},
      {authMD5, Repeat(0xaa, 16), Repeat(0xdd, 50), "56be34521d144c88dbb8c733f0e8b3f6"},
      {authMD5, key25, Repeat(0xcd, 50), "697eaf0aca3a3aea3a75164746ffaa79"},
      {authMD5, Repeat(0xaa, 80), bigKeyData, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {authMD5, Repeat(0xaa, 80), Text("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "6f630fad67cda0ee1fb1f562db3aa53e"},
      // RFC 2202, HMAC-SHA-1
      {authSHA1, Repeat(0x0b, 20), Text("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {authSHA1, jefe, jefeData, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {authSHA1, Repeat(0xaa, 20), Repeat(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {authSHA1, key25, Repeat(0xcd, 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {authSHA1, Repeat(0xaa, 80), bigKeyData, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {authSHA1, Repeat(0xaa, 80), Text("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
      // RFC 4231, test cases 1, 2, 4, 6 and 7
      {authSHA224, Repeat(0x0b, 20), Text("Hi There"), "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
      {authSHA256, Repeat(0x0b, 20), Text("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {authSHA384, Repeat(0x0b, 20), Text("Hi There"),
       "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
      {authSHA512, Repeat(0x0b, 20), Text("Hi There"),
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4"
       "be9d914eeb61f1702e696c203a126854"},
      {authSHA224, jefe, jefeData, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
      {authSHA256, jefe, jefeData, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {authSHA384, jefe, jefeData,
       "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
      {authSHA512, jefe, jefeData,
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fd"
       "caeab1a34d4a6b4b636e070a38bce737"},
      {authSHA224, key25, Repeat(0xcd, 50), "6c11506874013cac6a2abc1bb382627cec6a90d86efc012de7afec5a"},
      {authSHA256, key25, Repeat(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {authSHA384, key25, Repeat(0xcd, 50),
       "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb"},
      {authSHA512, key25, Repeat(0xcd, 50),
       "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063"
       "a5f19741120c4f2de2adebeb10a298dd"},
      {authSHA224, Repeat(0xaa, 131), bigKeyData, "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
      {authSHA256, Repeat(0xaa, 131), bigKeyData, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {authSHA384, Repeat(0xaa, 131), bigKeyData,
       "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
      {authSHA512, Repeat(0xaa, 131), bigKeyData,
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e52"
       "95e64f73f63f0aec8b915a985d786598"},
      {authSHA224, Repeat(0xaa, 131), rfc4231Data7, "3a854166ac5d9f023f54d517d0b39dbd946770db9c2b95c9f6f565d1"},
      {authSHA256, Repeat(0xaa, 131), rfc4231Data7, "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {authSHA384, Repeat(0xaa, 131), rfc4231Data7,
       "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e"},
      {authSHA512, Repeat(0xaa, 131), rfc4231Data7,
       "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15"
       "134676fb6de0446065c97440fa8c6a58"},
  };
  for (std::size_t i = 0; i < std::size(vectors); ++i) {
    const auto& v = vectors[i];
    // The index identifies which vector failed, since the protocol alone repeats.
    EXPECT_EQ(HmacBytes(v.Protocol, v.Data, v.Key), Hex(v.Mac)) << "vector " << i;
  }
}

// The RFC vectors use keys of 20, 25, 80 and 131 bytes, which cannot tell a 64-byte from a
// 128-byte block for SHA-384/512; keys around both block sizes can.
TEST(UsmCryptoHmac, MatchesOpenSslAroundBlockSizes) {
  // Lengths on both sides of 64 and 128, so every digest sees a key shorter than, equal to and
  // longer than its block; 0 checks the empty key.
  const std::size_t keyLengths[] = {0, 1, 20, 63, 64, 65, 100, 127, 128, 129, 200};
  const std::size_t dataLengths[] = {0, 1, 64, 300};
  // Increased once for each buffer, so every key and data buffer differs while reruns stay
  // identical.
  std::uint32_t seed = 1;
  for (const auto p : kAllDigests) {
    for (const std::size_t keyLength : keyLengths) {
      for (const std::size_t dataLength : dataLengths) {
        const TBytes key = RandomBytes(keyLength, seed++);
        const TBytes data = RandomBytes(dataLength, seed++);
        TBytes expected(EVP_MAX_MD_SIZE);
        unsigned int n = 0;
        // OpenSSL refuses a null key pointer even with length 0.
        const std::uint8_t none = 0;
        const std::uint8_t* keyPtr = key.empty() ? &none : key.data();
        // ASSERT stops the test when OpenSSL fails, rather than comparing against an unfilled
        // buffer.
        ASSERT_NE(
            HMAC(OpenSslDigest(p), keyPtr, static_cast<int>(key.size()), data.data(), data.size(), expected.data(), &n),
            nullptr);
        expected.resize(n);
        EXPECT_EQ(HmacBytes(p, data, key), expected) << p << " key " << keyLength << " data " << dataLength;
      }
    }
  }
}

// A key of exactly the block size is used as it is, one byte more is digested first: the two
// cases differ, and the digested form equals HMAC with the key's digest as key.
TEST(UsmCryptoHmac, KeyLongerThanBlockIsDigestedFirst) {
  const TBytes data = Text("payload");
  for (const auto p : kAllDigests) {
    // Taken from the code under test, so this checks HmacBytes against the code's own
    // HashBlockSize.
    const std::size_t block = static_cast<std::size_t>(HashBlockSize(p));
    const TBytes longKey = RandomBytes(block + 1, 7);
    // One byte over the block, for example 65 bytes for SHA-256: the key is first reduced to its
    // 32-byte digest, so both calls give the same MAC.
    EXPECT_EQ(HmacBytes(p, data, longKey), HmacBytes(p, data, HashBytes(p, longKey))) << p;
    const TBytes exactKey(longKey.begin(), longKey.end() - 1);
    // Exactly one block, for example 64 bytes for SHA-256: the key is used as it is, so replacing
    // it by its digest changes the MAC.
    EXPECT_NE(HmacBytes(p, data, exactKey), HmacBytes(p, data, HashBytes(p, exactKey))) << p;
  }
}

// Equal contents give true and empty against empty is true. Any difference gives false, at the
// first byte, at the last byte or in length, in either argument order.
TEST(UsmCryptoHmac, ConstantTimeEqual) {
  const TBytes mac = Hex("0102030405060708090a0b0c");
  TBytes firstDiffers = mac;
  firstDiffers.front() ^= 0x80;
  TBytes lastDiffers = mac;
  lastDiffers.back() ^= 0x01;
  const TBytes shorter(mac.begin(), mac.end() - 1);
  // A separate copy, so equality comes from the contents and not from both arguments sharing one
  // buffer.
  EXPECT_TRUE(ConstantTimeEqual(mac, TBytes(mac)));
  EXPECT_TRUE(ConstantTimeEqual({}, {}));
  EXPECT_FALSE(ConstantTimeEqual(mac, firstDiffers));
  EXPECT_FALSE(ConstantTimeEqual(mac, lastDiffers));
  EXPECT_FALSE(ConstantTimeEqual(mac, shorter));
  EXPECT_FALSE(ConstantTimeEqual(shorter, mac));
  EXPECT_FALSE(ConstantTimeEqual({}, mac));
}

// ---- password to key and localisation ------------------------------------------------------

TEST(UsmCryptoKeys, Rfc3414AppendixA3) {
  const TBytes password = Text("maplesyrup");
  // The engine ID used by RFC 3414 Appendix A.3.
  const TBytes engineId = Hex("000000000000000000000002");
  struct TRow {
    TSnmpAuthProtocol Protocol;
    const char* UserKey;
    const char* LocalKey;
  };
  const TRow rows[] = {
      {authMD5, "9faf3283884e92834ebc9847d8edd963", "526f5eed9fcce26f8964c2930787d82b"},
      {authSHA1, "9fb5cc0381497b3793528939ff788d5d79145211", "6695febc9288e36282235fc7151f128497b38f3f"},
  };
  for (const auto& r : rows) {
    // The user key from the password is the input of the localisation checked on the next lines,
    // so a wrong user key fails both expectations.
    const TBytes userKey = PasswordToKey(r.Protocol, password);
    EXPECT_EQ(userKey, Hex(r.UserKey)) << r.Protocol;
    EXPECT_EQ(LocalizeKey(r.Protocol, userKey, engineId), Hex(r.LocalKey)) << r.Protocol;
  }
}

// The streamed expansion against the plain form of RFC 3414 A.2: the whole mebibyte built and
// digested by OpenSSL. Lengths around the internal chunk size and around 1 MiB catch errors of
// the periodic feeding.
TEST(UsmCryptoKeys, PasswordToKeyEqualsDigestOfExpandedBuffer) {
  // 2^20 bytes, the amount of repeated password RFC 3414 digests.
  constexpr std::size_t kMiB = 1'048'576;
  // Lengths that do not divide 1 MiB end the buffer with a partial copy of the password; kMiB + 5
  // is longer than the buffer, so only its first MiB counts.
  const std::size_t lengths[] = {1, 3, 7, 10, 63, 64, 65, 1000, 16383, 16384, 16385, 40000, kMiB - 1, kMiB, kMiB + 5};
  std::uint32_t seed = 100;
  for (const std::size_t length : lengths) {
    const TBytes password = RandomBytes(length, seed++);
    TBytes expanded(kMiB);
    // The password repeated cyclically: for length 3, 1048576 = 3 × 349525 + 1, so the last byte
    // is password[0].
    for (std::size_t i = 0; i < kMiB; ++i) expanded[i] = password[i % length];
    for (const auto p : kAllDigests) {
      EXPECT_EQ(PasswordToKey(p, password), OpenSslHash(p, expanded)) << p << " length " << length;
    }
  }
}

TEST(UsmCryptoKeys, EmptyPasswordRaises) {
  // Ordinal 0 has no digest, yet the expected text is the empty-password message, so the password
  // is checked before the protocol.
  for (const int ordinal : {0, 1, 4, 6}) {
    const auto p = static_cast<TSnmpAuthProtocol>(ordinal);
    EXPECT_EQ(ErrorOf<std::runtime_error>([&] { PasswordToKey(p, {}); }), "Leeres SNMPv3-Passwort") << ordinal;
    // DerivePrivKey raises the same message for an empty password.
    EXPECT_EQ(ErrorOf<std::runtime_error>([&] { DerivePrivKey(p, privAES128, {}, Hex("0102")); }),
              "Leeres SNMPv3-Passwort")
        << ordinal;
  }
}

// Localisation is the digest of user key, engine ID and user key again, joined in that order.
TEST(UsmCryptoKeys, LocalizeKeyIsDigestOfKeyEngineKey) {
  const TBytes key = RandomBytes(20, 3);
  const TBytes engineId = Hex("80001f8880aabbccdd");
  TBytes joined = key;
  joined.insert(joined.end(), engineId.begin(), engineId.end());
  joined.insert(joined.end(), key.begin(), key.end());
  for (const auto p : kAllDigests) EXPECT_EQ(LocalizeKey(p, key, engineId), OpenSslHash(p, joined)) << p;
}

// ---- privacy keys ----------------------------------------------------------------------------

TBytes Concat(TBytes a, const TBytes& b) {
  // a is taken by value, so the caller's buffer is left unchanged.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// n must not exceed a.size().
TBytes Prefix(const TBytes& a, std::size_t n) { return TBytes(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n)); }

// For each auth and priv pair the derived key must have PrivKeyLength bytes. It must be a prefix
// of the localised key when that is long enough, otherwise a prefix of one of the two extensions
// built below.
TEST(UsmCryptoPrivKey, LengthsAndExtensionsForEveryCombination) {
  const TBytes password = Text("privpass123");
  const TBytes engineId = Hex("800000020109840301");
  const TSnmpPrivProtocol privs[] = {privDES, privAES128, privAES192, privAES256, privAES192C, privAES256C};
  for (const auto auth : kAllDigests) {
    const TBytes localized = LocalizeKey(auth, PasswordToKey(auth, password), engineId);
    // The two ways of extending, built from the public steps.
    const TBytes chained = Concat(localized, HashBytes(auth, localized));
    // Re-localising treats the localised key as a password and appends the localised result.
    const TBytes relocalized = Concat(localized, LocalizeKey(auth, PasswordToKey(auth, localized), engineId));
    for (const auto priv : privs) {
      const std::size_t needed = static_cast<std::size_t>(PrivKeyLength(priv));
      const TBytes key = DerivePrivKey(auth, priv, password, engineId);
      ASSERT_EQ(key.size(), needed) << auth << "/" << priv;
      // Only the two C kinds extend by re-localising; privAES192 and privAES256 chain.
      const bool relocalizing = priv == privAES192C || priv == privAES256C;
      // Example: SHA-1 gives 20 bytes, so DES (16) takes a prefix of the localised key, while
      // AES-256 (32) needs 12 more bytes from an extension.
      const TBytes& extended = needed <= localized.size() ? localized : (relocalizing ? relocalized : chained);
      EXPECT_EQ(key, Prefix(extended, needed)) << auth << "/" << priv;
    }
  }
}

// The hash-chaining and re-localising kinds agree in their first digest-length bytes and differ
// after them; a digest at least as long as the key needs no extension, so both agree entirely.
TEST(UsmCryptoPrivKey, ExtensionsAgreeOnTheDigestPart) {
  const TBytes password = Text("maplesyrup");
  const TBytes engineId = Hex("000000000000000000000002");
  const std::pair<TSnmpPrivProtocol, TSnmpPrivProtocol> pairs[] = {{privAES192, privAES192C},
                                                                   {privAES256, privAES256C}};
  for (const auto auth : kAllDigests) {
    for (const auto& [chainedKind, relocalizingKind] : pairs) {
      const TBytes a = DerivePrivKey(auth, chainedKind, password, engineId);
      const TBytes b = DerivePrivKey(auth, relocalizingKind, password, engineId);
      const std::size_t digest = static_cast<std::size_t>(HashLength(auth));
      // Example: SHA-256 gives 32 bytes, enough for AES-192 and AES-256, so both kinds agree
      // fully. MD5 gives 16, fewer than 24, so they agree only on the first 16.
      if (digest >= a.size()) {
        EXPECT_EQ(a, b) << auth;
      } else {
        EXPECT_EQ(Prefix(a, digest), Prefix(b, digest)) << auth;
        // The extension parts must differ as a whole; a single byte may still match.
        EXPECT_NE(TBytes(a.begin() + static_cast<std::ptrdiff_t>(digest), a.end()),
                  TBytes(b.begin() + static_cast<std::ptrdiff_t>(digest), b.end()))
            << auth;
      }
    }
  }
}

TEST(UsmCryptoPrivKey, Sha1Aes256FirstTwentyEqualLastTwelveDiffer) {
  const TBytes password = Text("maplesyrup");
  const TBytes engineId = Hex("000000000000000000000002");
  // SHA-1 gives 20 bytes, short of the 32 that AES-256 needs, so both kinds must extend.
  const TBytes chained = DerivePrivKey(authSHA1, privAES256, password, engineId);
  const TBytes relocalized = DerivePrivKey(authSHA1, privAES256C, password, engineId);
  // The SHA-1 localised key from the Rfc3414AppendixA3 test above.
  const TBytes localized = Hex("6695febc9288e36282235fc7151f128497b38f3f");  // RFC 3414 A.3.2
  EXPECT_EQ(Prefix(chained, 20), localized);
  EXPECT_EQ(Prefix(relocalized, 20), localized);
  // Stricter than the previous test: for these fixed inputs every one of the 12 extension bytes
  // differs.
  for (std::size_t i = 20; i < 32; ++i) EXPECT_NE(chained[i], relocalized[i]) << i;
  // RFC 3414's DES key and pre-IV are the first 16 bytes of the localised key.
  EXPECT_EQ(DerivePrivKey(authSHA1, privDES, password, engineId), Prefix(localized, 16));
}

TEST(UsmCryptoPrivKey, NoPrivacyGivesEmptyKey) {
  // Empty even though a password and an engine ID are given.
  EXPECT_TRUE(DerivePrivKey(authSHA256, privNone, Text("password"), Hex("01")).empty());
}

}  // namespace
}  // namespace velorin::snmp
