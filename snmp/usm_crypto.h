#pragma once
// Cryptography of the SNMPv3 user-based security model: the authentication and privacy
// protocol kinds, their sizes, the digests, HMAC, password-to-key, key localisation and the
// privacy key derivation. Every function is stateless and reentrant. Failures raise
// std::runtime_error with a German text that never contains a password or key.

#include <cstdint>
#include <span>
#include <vector>

namespace velorin::snmp {

// Ordinals are fixed: settings files and the message code store them as numbers.
enum TSnmpAuthProtocol : int {
  authNone = 0,
  authMD5 = 1,
  authSHA1 = 2,
  authSHA224 = 3,
  authSHA256 = 4,
  authSHA384 = 5,
  authSHA512 = 6,
};

enum TSnmpPrivProtocol : int {
  privNone = 0,
  privDES = 1,
  privAES128 = 2,
  privAES192 = 3,
  privAES256 = 4,
  privAES192C = 5,  // key extended by re-localisation
  privAES256C = 6,  // key extended by re-localisation
};

// Digest of the protocol over data. authNone or an unknown value raises
// "Kein Hash-Algorithmus gewählt".
std::vector<std::uint8_t> HashBytes(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> data);

// Digest length in bytes (16 to 64); 0 for authNone or an unknown value.
int HashLength(TSnmpAuthProtocol protocol);

// HMAC block size: 128 for SHA-384 and SHA-512, 64 for every other value (authNone included).
int HashBlockSize(TSnmpAuthProtocol protocol);

// RFC 2104 HMAC with the full digest length; truncation to AuthParamLength is the caller's.
std::vector<std::uint8_t> HmacBytes(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> data,
                                    std::span<const std::uint8_t> key);

// Length of msgAuthenticationParameters: 12, 12, 16, 24, 32, 48; 0 for authNone or unknown.
int AuthParamLength(TSnmpAuthProtocol protocol);

// Compares two byte strings (e.g. a received and a computed HMAC) in time that depends only on
// their lengths, never on where they differ.
bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// RFC 3414 A.2 (and RFC 7860 for SHA-2): the digest of the password repeated to 1,048,576
// bytes. An empty password raises "Leeres SNMPv3-Passwort".
std::vector<std::uint8_t> PasswordToKey(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> password);

// RFC 3414 key localisation: digest of key, engine ID, key.
std::vector<std::uint8_t> LocalizeKey(TSnmpAuthProtocol protocol, std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> engineId);

// Privacy key length: 16 for DES (key + pre-IV) and AES-128, 24 and 32 for the AES-192/256
// kinds, 0 for privNone or an unknown value.
int PrivKeyLength(TSnmpPrivProtocol protocol);

// The localised privacy key of PrivKeyLength bytes, extended past the digest length by hash
// chaining (privAES192, privAES256) or by re-localisation (privAES192C, privAES256C).
std::vector<std::uint8_t> DerivePrivKey(TSnmpAuthProtocol authProtocol, TSnmpPrivProtocol privProtocol,
                                        std::span<const std::uint8_t> password, std::span<const std::uint8_t> engineId);

}  // namespace velorin::snmp
