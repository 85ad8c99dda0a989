#pragma once
// Helpers shared by the cipher and digest tests: hex literals, random bytes and the OpenSSL
// reference computations the own code is checked against.

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "snmp/usm_crypto.h"

namespace velorin::snmp::crypto_test {

using TBytes = std::vector<std::uint8_t>;

// Hex digits with optional blanks between them, as the published vectors print them.
inline TBytes Hex(std::string_view text) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("bad hex digit");
  };
  TBytes out;
  int high = -1;
  for (const char c : text) {
    if (c == ' ') continue;
    const int v = nibble(c);
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return out;
}

inline TBytes Text(std::string_view text) { return TBytes(text.begin(), text.end()); }

inline TBytes Repeat(std::uint8_t byte, std::size_t count) { return TBytes(count, byte); }

// Deterministic per seed, so a failure can be reproduced.
inline TBytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> dist(0, 255);
  TBytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(dist(gen));
  return out;
}

// OpenSSL's digest of a USM authentication protocol; there is none for authNone.
inline const EVP_MD* OpenSslDigest(TSnmpAuthProtocol auth) {
  switch (auth) {
    case authMD5: return EVP_md5();
    case authSHA1: return EVP_sha1();
    case authSHA224: return EVP_sha224();
    case authSHA256: return EVP_sha256();
    case authSHA384: return EVP_sha384();
    case authSHA512: return EVP_sha512();
    default: throw std::invalid_argument("no digest for this protocol");
  }
}

struct TCipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// OpenSSL's own run of a cipher without padding. Failures raise, so a broken reference never
// lets a comparison pass silently.
inline TBytes OpenSslCrypt(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                           std::span<const std::uint8_t> iv, std::span<const std::uint8_t> data, bool encrypt) {
  if (cipher == nullptr) throw std::runtime_error("cipher not available in OpenSSL");
  std::unique_ptr<EVP_CIPHER_CTX, TCipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    throw std::runtime_error("EVP_CipherInit_ex failed");
  TBytes out(data.size() + 32);
  int n = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
    throw std::runtime_error("EVP_Cipher failed");
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

struct TProviderUnload {
  void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
};
using TProvider = std::unique_ptr<OSSL_PROVIDER, TProviderUnload>;

}  // namespace velorin::snmp::crypto_test
