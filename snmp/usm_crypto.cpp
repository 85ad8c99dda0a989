#include "snmp/usm_crypto.h"

#include "snmp/secure_wipe.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace velorin::snmp {

namespace {

// RFC 3414 A.2: the password is repeated to one mebibyte before it is digested.
constexpr std::size_t kExpandedPasswordLength = 1'048'576;

// Pieces fed to the digest while expanding a password; large enough that the per-call cost of
// EVP_DigestUpdate vanishes next to the hashing itself.
constexpr std::size_t kPasswordChunk = 16384;

struct TAuthInfo {
  const EVP_MD* (*Digest)();
  int Length;
  int BlockSize;
  int ParamLength;
};

// Indexed by TSnmpAuthProtocol; the first row stands for authNone and unknown values.
constexpr std::array<TAuthInfo, 7> kAuthInfo{{
    {nullptr, 0, 64, 0},
    {EVP_md5, 16, 64, 12},
    {EVP_sha1, 20, 64, 12},
    {EVP_sha224, 28, 64, 16},
    {EVP_sha256, 32, 64, 24},
    {EVP_sha384, 48, 128, 32},
    {EVP_sha512, 64, 128, 48},
}};

const TAuthInfo& AuthInfo(TSnmpAuthProtocol protocol) {
  const int i = static_cast<int>(protocol);
  return (i >= 1 && i < static_cast<int>(kAuthInfo.size())) ? kAuthInfo[i] : kAuthInfo[0];
}

// A byte buffer that holds key material and is wiped before its memory is released.
class TSecretBytes {
 public:
  explicit TSecretBytes(std::size_t size) : FBytes(size, 0) {}
  TSecretBytes(const TSecretBytes&) = delete;
  TSecretBytes& operator=(const TSecretBytes&) = delete;
  ~TSecretBytes() { SecureWipeBytes(FBytes); }
  std::span<std::uint8_t> Span() { return FBytes; }
  std::uint8_t& operator[](std::size_t i) { return FBytes[i]; }

 private:
  std::vector<std::uint8_t> FBytes;
};

[[noreturn]] void ThrowDigestFailure() { throw std::runtime_error("Hash-Berechnung fehlgeschlagen"); }

// Streaming digest over OpenSSL EVP; raises for authNone before anything is digested.
class TDigest {
 public:
  explicit TDigest(TSnmpAuthProtocol protocol) : FCtx(EVP_MD_CTX_new()) {
    const TAuthInfo& info = AuthInfo(protocol);
    if (info.Digest == nullptr) throw std::runtime_error("Kein Hash-Algorithmus gewählt");
    if (!FCtx || EVP_DigestInit_ex(FCtx.get(), info.Digest(), nullptr) != 1) ThrowDigestFailure();
  }

  void Update(std::span<const std::uint8_t> data) {
    if (!data.empty() && EVP_DigestUpdate(FCtx.get(), data.data(), data.size()) != 1) ThrowDigestFailure();
  }

  std::vector<std::uint8_t> Final() {
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(FCtx.get(), out.data(), &length) != 1) ThrowDigestFailure();
    out.resize(length);
    return out;
  }

 private:
  struct TFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD_CTX, TFree> FCtx;
};

bool IsRelocalizing(TSnmpPrivProtocol protocol) { return protocol == privAES192C || protocol == privAES256C; }

}  // namespace

std::vector<std::uint8_t> HashBytes(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> data) {
  TDigest digest(protocol);
  digest.Update(data);
  return digest.Final();
}

int HashLength(TSnmpAuthProtocol protocol) { return AuthInfo(protocol).Length; }

int HashBlockSize(TSnmpAuthProtocol protocol) { return AuthInfo(protocol).BlockSize; }

int AuthParamLength(TSnmpAuthProtocol protocol) { return AuthInfo(protocol).ParamLength; }

std::vector<std::uint8_t> HmacBytes(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> data,
                                    std::span<const std::uint8_t> key) {
  TDigest inner(protocol);
  TDigest outer(protocol);
  const std::size_t blockSize = static_cast<std::size_t>(HashBlockSize(protocol));

  // K: the key, or its digest when longer than a block, zero-extended to one block.
  TSecretBytes padded(blockSize);
  if (key.size() > blockSize) {
    std::vector<std::uint8_t> digested = HashBytes(protocol, key);
    std::copy(digested.begin(), digested.end(), padded.Span().begin());
    SecureWipeBytes(digested);
  } else {
    std::copy(key.begin(), key.end(), padded.Span().begin());
  }

  TSecretBytes pad(blockSize);
  for (std::size_t i = 0; i < blockSize; ++i) pad[i] = padded[i] ^ 0x36;
  inner.Update(pad.Span());
  inner.Update(data);
  const std::vector<std::uint8_t> innerDigest = inner.Final();

  for (std::size_t i = 0; i < blockSize; ++i) pad[i] = padded[i] ^ 0x5C;
  outer.Update(pad.Span());
  outer.Update(innerDigest);
  return outer.Final();
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<std::uint8_t> PasswordToKey(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> password) {
  if (password.empty()) throw std::runtime_error("Leeres SNMPv3-Passwort");
  TDigest digest(protocol);

  // The expanded password is periodic, so a source holding whole repetitions of it (the password
  // itself when long, else a buffer of repetitions of at least one chunk) can be fed over and
  // over instead of building the whole mebibyte.
  const std::size_t length = password.size();
  const std::size_t repeats = length >= kPasswordChunk ? 1 : (kPasswordChunk + length - 1) / length;
  TSecretBytes repeated(repeats > 1 ? repeats * length : 0);
  std::span<const std::uint8_t> source = password;
  if (repeats > 1) {
    for (std::size_t r = 0; r < repeats; ++r)
      std::copy(password.begin(), password.end(), repeated.Span().begin() + r * length);
    source = repeated.Span();
  }

  for (std::size_t fed = 0; fed < kExpandedPasswordLength;) {
    const std::size_t n = std::min(source.size(), kExpandedPasswordLength - fed);
    digest.Update(source.first(n));
    fed += n;
  }
  return digest.Final();
}

std::vector<std::uint8_t> LocalizeKey(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> engineId) {
  TDigest digest(protocol);
  digest.Update(key);
  digest.Update(engineId);
  digest.Update(key);
  return digest.Final();
}

int PrivKeyLength(TSnmpPrivProtocol protocol) {
  switch (protocol) {
    case privDES:
    case privAES128: return 16;
    case privAES192:
    case privAES192C: return 24;
    case privAES256:
    case privAES256C: return 32;
    default: return 0;
  }
}

std::vector<std::uint8_t> DerivePrivKey(TSnmpAuthProtocol authProtocol, TSnmpPrivProtocol privProtocol,
                                        std::span<const std::uint8_t> password,
                                        std::span<const std::uint8_t> engineId) {
  const std::size_t needed = static_cast<std::size_t>(PrivKeyLength(privProtocol));
  std::vector<std::uint8_t> userKey = PasswordToKey(authProtocol, password);
  std::vector<std::uint8_t> key = LocalizeKey(authProtocol, userKey, engineId);
  SecureWipeBytes(userKey);

  std::vector<std::uint8_t> piece = key;
  while (key.size() < needed) {
    if (IsRelocalizing(privProtocol)) {
      // The previous piece taken as a password, expanded and localised again.
      std::vector<std::uint8_t> pieceKey = PasswordToKey(authProtocol, piece);
      SecureWipeBytes(piece);
      piece = LocalizeKey(authProtocol, pieceKey, engineId);
      SecureWipeBytes(pieceKey);
    } else {
      // Hash chaining: the digest of the whole key built so far.
      SecureWipeBytes(piece);
      piece = HashBytes(authProtocol, key);
    }
    // Reserve up front so the insertion never leaves an unwiped copy behind in freed memory.
    std::vector<std::uint8_t> longer;
    longer.reserve(key.size() + piece.size());
    longer.insert(longer.end(), key.begin(), key.end());
    longer.insert(longer.end(), piece.begin(), piece.end());
    SecureWipeBytes(key);
    key = std::move(longer);
  }
  SecureWipeBytes(piece);
  SecureWipeBytes(std::span(key).subspan(std::min(needed, key.size())));
  key.resize(needed);
  return key;
}

}  // namespace velorin::snmp
