/*
 * Tests AES in 128-bit CFB mode through AesCfbEncrypt and AesCfbDecrypt. It covers known
 * single-block and multi-block vectors for all three key sizes and agreement with OpenSSL's CFB
 * ciphers on random data of many lengths. It also checks a partial last segment and the errors for
 * a wrong IV or key length. Keys, IVs and data come from seeded RandomBytes, so every case is
 * reproducible.
 */
#include "snmp/aes.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using crypto_test::OpenSslCrypt;
using crypto_test::RandomBytes;
using crypto_test::TBytes;

// Any length other than 16 or 24 maps to AES-256; only 16, 24 and 32 are passed here.
const EVP_CIPHER* OpenSslCfb(std::size_t keyLength) {
  switch (keyLength) {
    case 16: return EVP_aes_128_cfb128();
    case 24: return EVP_aes_192_cfb128();
    default: return EVP_aes_256_cfb128();
  }
}

// CFB over a first segment of zeros yields the keystream, that is the forward cipher of the IV;
// so the single-block samples of FIPS 197 Appendix C run through the public operation.
TEST(AesCipher, Fips197AppendixC) {
  const TBytes plain = Hex("00112233445566778899aabbccddeeff");
  const std::pair<const char*, const char*> rows[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
  };
  // The arguments are key, IV and data. Here the sample plaintext is the IV and 16 zero bytes are
  // the data, so the output equals the block cipher of that plaintext.
  for (const auto& [key, cipher] : rows) EXPECT_EQ(AesCfbEncrypt(Hex(key), plain, TBytes(16, 0)), Hex(cipher)) << key;
}

TEST(AesCipher, Sp800_38aCfb128) {
  const TBytes iv = Hex("000102030405060708090a0b0c0d0e0f");
  const TBytes plain =
      Hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
          "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
  const std::pair<const char*, const char*> rows[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "3b3fd92eb72dad20333449f8e83cfb4a c8a64537a0b3a93fcde3cdad9f1ce58b"
       "26751f67a3cbb140b1808cf187a4f4df c04b05357c5d1c0eeac4c66f9ff7f2e6"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "cdc80d6fddf18cab34c25909c99a4174 67ce7f7f81173621961a2b70171d3d7a"
       "2e1e8a1dd59b88b1c8e60fed1efac4c9 c05f9f9ca9834fa042ae8fba584b09ff"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "dc7e84bfda79164b7ecd8486985d3860 39ffed143b28b1c832113c6331e5407b"
       "df10132415e54b92a13ed0a8267ae2f9 75a385741ab9cef82031623d55b1e471"},
  };
  for (const auto& [key, cipher] : rows) {
    // Each key is checked in both directions, with decryption recovering the plaintext from the
    // expected ciphertext.
    EXPECT_EQ(AesCfbEncrypt(Hex(key), iv, plain), Hex(cipher)) << key;
    EXPECT_EQ(AesCfbDecrypt(Hex(key), iv, Hex(cipher)), plain) << key;
  }
}

// Random keys, IVs and data of every length class: empty, short, block-aligned, one past a block
// and message-sized, in both directions.
TEST(AesCipher, MatchesOpenSslCfb128) {
  // Lengths sit around the 16-byte block: none, partial, exact, one over, two blocks and longer.
  const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 100, 1500};
  std::uint32_t seed = 1;
  // The seed advances on every draw, so each key, IV and data differs from the others.
  for (const std::size_t keyLength : {16, 24, 32}) {
    for (const std::size_t length : lengths) {
      const TBytes key = RandomBytes(keyLength, seed++);
      const TBytes iv = RandomBytes(16, seed++);
      const TBytes data = RandomBytes(length, seed++);
      const TBytes cipher = OpenSslCrypt(OpenSslCfb(keyLength), key, iv, data, true);
      // CFB decryption accepts any bytes, so decrypting the random data with OpenSSL gives a
      // reference for AesCfbDecrypt on input that was never encrypted.
      const TBytes plain = OpenSslCrypt(OpenSslCfb(keyLength), key, iv, data, false);
      EXPECT_EQ(AesCfbEncrypt(key, iv, data), cipher) << keyLength << "/" << length;
      EXPECT_EQ(AesCfbDecrypt(key, iv, data), plain) << keyLength << "/" << length;
      // Round trip: decrypting OpenSSL's ciphertext must give the original data back.
      EXPECT_EQ(AesCfbDecrypt(key, iv, cipher), data) << keyLength << "/" << length;
    }
  }
}

// A 17-byte message uses one keystream byte of the second block: its first 16 bytes equal the
// encryption of the first block alone.
TEST(AesCipher, ShortLastSegmentUsesLeadingKeystream) {
  const TBytes key = RandomBytes(16, 11);
  const TBytes iv = RandomBytes(16, 12);
  const TBytes data = RandomBytes(17, 13);
  const TBytes whole = AesCfbEncrypt(key, iv, data);
  ASSERT_EQ(whole.size(), 17u);
  // In CFB a ciphertext byte depends only on earlier bytes and the keystream, so a longer message
  // must not change its first 16 bytes.
  EXPECT_EQ(TBytes(whole.begin(), whole.begin() + 16), AesCfbEncrypt(key, iv, TBytes(data.begin(), data.begin() + 16)));
}

TEST(AesCipher, InvalidKeyAndIvRaise) {
  struct TRow {
    std::size_t KeyLength, IvLength;
    const char* Text;
  };
  // Only 16, 24 and 32 byte keys are accepted. Because the IV is checked first, key 20 with IV 15
  // reports the IV message.
  const TRow rows[] = {
      {16, 15, "AES-CFB: IV muss 16 Byte lang sein"}, {16, 17, "AES-CFB: IV muss 16 Byte lang sein"},
      {20, 15, "AES-CFB: IV muss 16 Byte lang sein"},  // the IV is checked before the key
      {20, 16, "Ungültige AES-Schlüssellänge"},       {0, 16, "Ungültige AES-Schlüssellänge"},
      {15, 16, "Ungültige AES-Schlüssellänge"},       {33, 16, "Ungültige AES-Schlüssellänge"},
  };
  for (const auto& r : rows) {
    const TBytes key(r.KeyLength, 1);
    const TBytes iv(r.IvLength, 2);
    // Both directions must raise the same errors.
    for (const bool decrypt : {false, true}) {
      try {
        decrypt ? AesCfbDecrypt(key, iv, TBytes(5, 3)) : AesCfbEncrypt(key, iv, TBytes(5, 3));
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "no error for key " << r.KeyLength << " iv " << r.IvLength;
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), r.Text) << r.KeyLength << "/" << r.IvLength;
      }
    }
  }
}

}  // namespace
}  // namespace velorin::snmp
