// Speed of the USM cryptography against OpenSSL in the same run. Each pair prints a ratio (ours
// divided by OpenSSL's time per operation) at the end; absolute times on shared machines are
// noise, the ratios are what to compare.
//
// Run it a second time with OPENSSL_ia32cap="~0x200000200000000" to compare against OpenSSL
// with AES-NI (and PCLMULQDQ) switched off, which is the fair yardstick for a portable cipher.

#include "snmp/aes.h"
#include "snmp/des.h"
#include "snmp/usm_crypto.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "best_time_reporter.h"

namespace {

using velorin::snmp::TSnmpAuthProtocol;
using TBytes = std::vector<std::uint8_t>;

constexpr std::size_t kExpandedLength = 1'048'576;
constexpr std::size_t kMessageLength = 1504;  // a 1.5 KB scoped PDU, whole DES blocks

TBytes Pattern(std::size_t length, std::uint8_t seed) {
  TBytes out(length);
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 131);
  return out;
}

// ---- password to key ------------------------------------------------------------------------

struct TDigestCase {
  const char* Name;
  TSnmpAuthProtocol Protocol;
  const EVP_MD* (*Md)();
};

constexpr TDigestCase kDigests[] = {
    {"MD5", velorin::snmp::authMD5, EVP_md5},          {"SHA1", velorin::snmp::authSHA1, EVP_sha1},
    {"SHA224", velorin::snmp::authSHA224, EVP_sha224}, {"SHA256", velorin::snmp::authSHA256, EVP_sha256},
    {"SHA384", velorin::snmp::authSHA384, EVP_sha384}, {"SHA512", velorin::snmp::authSHA512, EVP_sha512},
};

const TBytes kPassword = {'m', 'a', 'p', 'l', 'e', 's', 'y', 'r', 'u', 'p'};

void PasswordToKeyBench(benchmark::State& state, TDigestCase c) {
  for (auto _ : state) benchmark::DoNotOptimize(velorin::snmp::PasswordToKey(c.Protocol, kPassword));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kExpandedLength));
}

// The same mebibyte, already built, in one plain OpenSSL digest call.
void OpenSslDigestBench(benchmark::State& state, TDigestCase c) {
  TBytes expanded(kExpandedLength);
  for (std::size_t i = 0; i < kExpandedLength; ++i) expanded[i] = kPassword[i % kPassword.size()];
  unsigned char out[EVP_MAX_MD_SIZE];
  for (auto _ : state) {
    unsigned int n = 0;
    EVP_Digest(expanded.data(), expanded.size(), out, &n, c.Md(), nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kExpandedLength));
}

// ---- ciphers --------------------------------------------------------------------------------

struct TCipherCase {
  const char* Name;
  const char* OpenSslName;
  std::size_t KeyLength, IvLength;
  bool Encrypt;
  TBytes (*Ours)(std::span<const std::uint8_t>, std::span<const std::uint8_t>, std::span<const std::uint8_t>);
};

const TCipherCase kCiphers[] = {
    {"AES128CfbEncrypt", "AES-128-CFB", 16, 16, true, velorin::snmp::AesCfbEncrypt},
    {"AES128CfbDecrypt", "AES-128-CFB", 16, 16, false, velorin::snmp::AesCfbDecrypt},
    {"AES256CfbEncrypt", "AES-256-CFB", 32, 16, true, velorin::snmp::AesCfbEncrypt},
    {"DesCbcEncrypt", "DES-CBC", 8, 8, true, velorin::snmp::DesCbcEncrypt},
    {"DesCbcDecrypt", "DES-CBC", 8, 8, false, velorin::snmp::DesCbcDecrypt},
};

// One message per iteration, key and IV set afresh as for every SNMP message.
void OurCipherBench(benchmark::State& state, TCipherCase c) {
  const TBytes key = Pattern(c.KeyLength, 1);
  const TBytes iv = Pattern(c.IvLength, 2);
  const TBytes data = Pattern(kMessageLength, 3);
  for (auto _ : state) benchmark::DoNotOptimize(c.Ours(key, iv, data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMessageLength));
}

struct TCipherFree {
  void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct TCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// OpenSSL at its best: cipher fetched once and the context reused, only key and IV set per
// message; the output vector is allocated per message as ours is.
void OpenSslCipherBench(benchmark::State& state, TCipherCase c) {
  std::unique_ptr<EVP_CIPHER, TCipherFree> cipher(EVP_CIPHER_fetch(nullptr, c.OpenSslName, nullptr));
  std::unique_ptr<EVP_CIPHER_CTX, TCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!cipher || !ctx) {
    state.SkipWithError("cipher not available in OpenSSL");
    return;
  }
  const TBytes key = Pattern(c.KeyLength, 1);
  const TBytes iv = Pattern(c.IvLength, 2);
  const TBytes data = Pattern(kMessageLength, 3);
  for (auto _ : state) {
    TBytes out(kMessageLength);
    int n = 0;
    int tail = 0;
    EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, key.data(), iv.data(), c.Encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMessageLength));
}

struct TProviderUnload {
  void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
};

}  // namespace

int main(int argc, char** argv) {
  // DES is only in OpenSSL 3's legacy provider; loading it explicitly needs the default one too.
  std::unique_ptr<OSSL_PROVIDER, TProviderUnload> legacy(OSSL_PROVIDER_load(nullptr, "legacy"));
  std::unique_ptr<OSSL_PROVIDER, TProviderUnload> defaults(OSSL_PROVIDER_load(nullptr, "default"));

  for (const auto& c : kDigests) {
    benchmark::RegisterBenchmark((std::string("PasswordToKey/") + c.Name).c_str(), PasswordToKeyBench, c)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("OpenSslDigest1MiB/") + c.Name).c_str(), OpenSslDigestBench, c)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const auto& c : kCiphers) {
    benchmark::RegisterBenchmark((std::string("Ours/") + c.Name).c_str(), OurCipherBench, c)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("OpenSsl/") + c.Name).c_str(), OpenSslCipherBench, c)
        ->Unit(benchmark::kMicrosecond);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Pure computation: CPU time, which other load on a shared machine disturbs least.
  velorin::bench::TRatioReporter reporter(velorin::bench::TBestOf::CpuTime);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const char* mask = std::getenv("OPENSSL_ia32cap");
  std::printf("\nRatios (time per operation, ours / OpenSSL; OPENSSL_ia32cap=%s):\n", mask ? mask : "(unset)");
  for (const auto& c : kDigests)
    reporter.PrintRatio(std::string("PasswordToKey/") + c.Name, std::string("OpenSslDigest1MiB/") + c.Name);
  for (const auto& c : kCiphers) reporter.PrintRatio(std::string("Ours/") + c.Name, std::string("OpenSsl/") + c.Name);
  benchmark::Shutdown();
  return 0;
}
