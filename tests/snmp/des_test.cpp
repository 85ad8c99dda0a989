/*
 * Checks DesCbcEncrypt and DesCbcDecrypt against published single-block and CBC vectors and
 * against OpenSSL's DES-CBC on random data. It also covers zero padding of partial blocks, output
 * lengths, which key bits and bytes matter, and the exact error messages. The OpenSSL comparisons
 * run in a fixture that loads the legacy and default providers once per suite and skips its tests
 * when either cannot be loaded.
 */
#include "snmp/des.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using crypto_test::OpenSslCrypt;
using crypto_test::RandomBytes;
using crypto_test::TBytes;
using crypto_test::TProvider;

// With a zero IV the first plaintext block is XORed with zeros, so a one-block CBC result equals
// the plain DES block.
const TBytes kZeroIv(8, 0);

// Single blocks through CBC with a zero IV are plain DES blocks.
TEST(DesCipher, PublishedBlockVectors) {
  struct TRow {
    const char *Key, *Plain, *Cipher;
  };
  // Each row is checked in both directions, so decryption is tested against the same published
  // values.
  const TRow rows[] = {
      {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},  // the classic worked example
      {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},  // FIPS 81 ECB, "Now is t"
      {"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
      {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},  // SP 800-17 variable plaintext
      {"0101010101010101", "0000000000000001", "166b40b44aba4bd6"},
      {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},  // SP 800-17 variable key
  };
  for (const auto& r : rows) {
    EXPECT_EQ(DesCbcEncrypt(Hex(r.Key), kZeroIv, Hex(r.Plain)), Hex(r.Cipher)) << r.Key << " " << r.Plain;
    EXPECT_EQ(DesCbcDecrypt(Hex(r.Key), kZeroIv, Hex(r.Cipher)), Hex(r.Plain)) << r.Key << " " << r.Plain;
  }
}

TEST(DesCipher, Fips81CbcExample) {
  const TBytes key = Hex("0123456789abcdef");
  const TBytes iv = Hex("1234567890abcdef");
  // Three blocks, so the chaining of each ciphertext block into the next block is checked.
  const TBytes plain = Hex("4e6f772069732074 68652074696d6520 666f7220616c6c20");  // "Now is the time for all "
  const TBytes cipher = Hex("e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6");
  EXPECT_EQ(DesCbcEncrypt(key, iv, plain), cipher);
  EXPECT_EQ(DesCbcDecrypt(key, iv, cipher), plain);
}

// The providers live in function-local statics shared by every test of the suite, loaded before
// the first test and released through TProvider after the last.
class DesAgainstOpenSsl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // DES lives in OpenSSL 3's legacy provider; loading it disables the implicit default one.
    Legacy().reset(OSSL_PROVIDER_load(nullptr, "legacy"));
    // Both providers must load; SetUp skips every test of the suite when either is missing.
    Default().reset(OSSL_PROVIDER_load(nullptr, "default"));
  }
  // Unloaded while OpenSSL is still initialised; this binary holds no other test that needs them.
  static void TearDownTestSuite() {
    Legacy().reset();
    Default().reset();
  }
  void SetUp() override {
    // A skip rather than a failure: without the legacy provider there is no reference to compare
    // with.
    if (!Legacy() || !Default()) GTEST_SKIP() << "OpenSSL legacy provider not available: no DES reference";
  }
  static TProvider& Legacy() {
    static TProvider p;
    return p;
  }
  static TProvider& Default() {
    static TProvider p;
    return p;
  }
};

TEST_F(DesAgainstOpenSsl, RandomDataBothDirections) {
  std::uint32_t seed = 1;
  // Whole-block lengths only, 0 included, so OpenSSL without padding accepts them; 1504 bytes is
  // 188 blocks.
  for (const std::size_t length : {0, 8, 16, 24, 64, 1504}) {
    for (int round = 0; round < 4; ++round) {
      const TBytes key = RandomBytes(8, seed++);
      const TBytes iv = RandomBytes(8, seed++);
      const TBytes data = RandomBytes(length, seed++);
      EXPECT_EQ(DesCbcEncrypt(key, iv, data), OpenSslCrypt(EVP_des_cbc(), key, iv, data, true)) << length;
      // Random data is decrypted as it is: CBC decryption is defined for any whole-block input, so
      // no ciphertext is needed.
      EXPECT_EQ(DesCbcDecrypt(key, iv, data), OpenSslCrypt(EVP_des_cbc(), key, iv, data, false)) << length;
    }
  }
}

// Lengths that are not whole blocks are zero-padded; OpenSSL gets the padded data.
TEST_F(DesAgainstOpenSsl, ZeroPaddingOfPartialBlocks) {
  std::uint32_t seed = 500;
  for (const std::size_t length : {1, 7, 9, 15, 17, 1500}) {
    const TBytes key = RandomBytes(8, seed++);
    const TBytes iv = RandomBytes(8, seed++);
    const TBytes data = RandomBytes(length, seed++);
    TBytes padded = data;
    // Rounded up to whole blocks with zero bytes, for example 9 → 16 and 1500 → 1504.
    padded.resize((length + 7) / 8 * 8, 0);
    const TBytes cipher = DesCbcEncrypt(key, iv, data);
    EXPECT_EQ(cipher, OpenSslCrypt(EVP_des_cbc(), key, iv, padded, true)) << length;
    EXPECT_EQ(DesCbcDecrypt(key, iv, cipher), padded) << length;
  }
}

TEST(DesCipher, OutputLengths) {
  const TBytes key = RandomBytes(8, 1);
  const TBytes iv = RandomBytes(8, 2);
  // The output is the input rounded up to a multiple of 8, with 0 staying 0.
  const std::pair<std::size_t, std::size_t> rows[] = {{0, 0}, {1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
  for (const auto& [in, out] : rows) EXPECT_EQ(DesCbcEncrypt(key, iv, RandomBytes(in, 3)).size(), out) << in;
  EXPECT_TRUE(DesCbcDecrypt(key, iv, {}).empty());
}

// The low bit of each key byte is a parity bit and a ninth byte is ignored, while bit 0x02 of the
// first byte is a real key bit.
TEST(DesCipher, ParityBitsAndBytesAfterTheEighthAreIgnored) {
  const TBytes key = RandomBytes(8, 21);
  const TBytes iv = RandomBytes(8, 22);
  const TBytes data = RandomBytes(40, 23);
  const TBytes expected = DesCbcEncrypt(key, iv, data);
  TBytes otherParity = key;
  // Flips only the parity bit of all eight bytes, so the effective key stays the same.
  for (auto& b : otherParity) b ^= 0x01;
  TBytes longer = key;
  longer.push_back(0xEE);
  TBytes otherKey = key;
  otherKey[0] ^= 0x02;
  EXPECT_EQ(DesCbcEncrypt(otherParity, iv, data), expected);
  EXPECT_EQ(DesCbcEncrypt(longer, iv, data), expected);
  EXPECT_EQ(DesCbcDecrypt(longer, iv, expected), data);
  EXPECT_NE(DesCbcEncrypt(otherKey, iv, data), expected);
}

TEST(DesCipher, InvalidInputRaises) {
  struct TRow {
    bool Decrypt;
    std::size_t KeyLength, IvLength, DataLength;
    const char* Text;
  };
  // An empty key raises even with empty data. The IV must be exactly 8 bytes, since 7 and 0 both
  // raise.
  const TRow rows[] = {
      {false, 7, 8, 8, "DES-Schlüssel zu kurz"},
      {true, 7, 8, 8, "DES-Schlüssel zu kurz"},
      {false, 0, 8, 0, "DES-Schlüssel zu kurz"},
      {true, 8, 8, 12, "DES: Länge ist kein Vielfaches von 8"},
      {true, 7, 8, 12, "DES: Länge ist kein Vielfaches von 8"},  // the length is checked before the key
      {false, 8, 7, 8, "DES: IV muss 8 Byte lang sein"},
      {true, 8, 0, 8, "DES: IV muss 8 Byte lang sein"},
  };
  for (const auto& r : rows) {
    const TBytes key(r.KeyLength, 0x31);
    const TBytes iv(r.IvLength, 0x32);
    const TBytes data(r.DataLength, 0x33);
    try {
      // The result is discarded; only whether and what it raises matters.
      r.Decrypt ? DesCbcDecrypt(key, iv, data) : DesCbcEncrypt(key, iv, data);
      // Reached only when nothing was raised; an exception of another type is not caught and fails
      // the test.
      ADD_FAILURE() << "no error: " << r.Text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), r.Text);
    }
  }
}

}  // namespace
}  // namespace velorin::snmp
