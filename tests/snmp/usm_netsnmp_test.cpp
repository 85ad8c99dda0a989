// The key derivation checked against Net-SNMP's own (the library that snmpd uses), including
// both ways of extending a privacy key: Blumenthal hash chaining for AES-192/AES-256 and the
// Reeder re-localisation for AES-192-C/AES-256-C.
#include "snmp/usm_crypto.h"

#include "crypto_test_util.h"

#include <gtest/gtest.h>

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/keytools.h>
#include <net-snmp/library/scapi.h>
#include <net-snmp/library/transform_oids.h>
// clang-format on

#include <array>

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using crypto_test::TBytes;
using crypto_test::Text;

// Pairs a client auth protocol with the Net-SNMP OID array for the same algorithm.
struct TNetSnmpAuth {
  TSnmpAuthProtocol Protocol;
  oid* Oid;
};

// As TNetSnmpAuth for privacy, with the length of each OID array, which differs between entries.
struct TNetSnmpPriv {
  TSnmpPrivProtocol Protocol;
  oid* Oid;
  u_int OidLength;
};

const TNetSnmpAuth kAuths[] = {
    {authMD5, usmHMACMD5AuthProtocol},          {authSHA1, usmHMACSHA1AuthProtocol},
    {authSHA224, usmHMAC128SHA224AuthProtocol}, {authSHA256, usmHMAC192SHA256AuthProtocol},
    {authSHA384, usmHMAC256SHA384AuthProtocol}, {authSHA512, usmHMAC384SHA512AuthProtocol},
};

const TNetSnmpPriv kPrivs[] = {
    {privDES, usmDESPrivProtocol, 10},
    {privAES128, usmAESPrivProtocol, 10},
    {privAES192, usmAES192PrivProtocol, 9},
    {privAES256, usmAES256PrivProtocol, 9},
    {privAES192C, usmAES192CiscoPrivProtocol, 11},
    {privAES256C, usmAES256CiscoPrivProtocol, 11},
};

// Passed as the length of every auth OID in kAuths.
constexpr u_int kAuthOidLength = 10;

TBytes NetSnmpLocalizedKey(oid* auth, const TBytes& password, const TBytes& engineId) {
  // Ku from the password, then Kul localised to engineId; the 64-byte buffers fit SHA-512's
  // digest, and each length goes in as capacity and comes back as the size written.
  std::array<u_char, 64> ku{};
  size_t kuLength = ku.size();
  EXPECT_EQ(generate_Ku(auth, kAuthOidLength, password.data(), password.size(), ku.data(), &kuLength), SNMPERR_SUCCESS);
  std::array<u_char, 64> kul{};
  size_t kulLength = kul.size();
  EXPECT_EQ(
      generate_kul(auth, kAuthOidLength, engineId.data(), engineId.size(), ku.data(), kuLength, kul.data(), &kulLength),
      SNMPERR_SUCCESS);
  // Only the written bytes are returned, e.g. 20 for SHA-1.
  return TBytes(kul.begin(), kul.begin() + static_cast<std::ptrdiff_t>(kulLength));
}

TBytes NetSnmpPrivKey(const TNetSnmpAuth& auth, const TNetSnmpPriv& priv, const TBytes& password,
                      const TBytes& engineId) {
  TBytes key = NetSnmpLocalizedKey(auth.Oid, password, engineId);
  // Example: SHA-1's 20-byte key is shorter than AES-256's 32, so the extension runs; SHA-512's 64
  // bytes need none.
  const std::size_t needed = static_cast<std::size_t>(PrivKeyLength(priv.Protocol));
  if (key.size() < needed) {
    std::array<u_char, 128> buffer{};
    std::copy(key.begin(), key.end(), buffer.begin());
    u_char* bufferPtr = buffer.data();
    size_t length = key.size();
    // The privacy type decides which extension Net-SNMP applies.
    const int privType = sc_get_privtype(priv.Oid, priv.OidLength);
    // bufferPtr is passed by address and read back afterwards, so the key is taken from wherever
    // it points after the call.
    EXPECT_EQ(netsnmp_extend_kul(static_cast<u_int>(needed), auth.Oid, kAuthOidLength, privType,
                                 const_cast<u_char*>(engineId.data()), static_cast<u_int>(engineId.size()), &bufferPtr,
                                 &length, static_cast<u_int>(buffer.size())),
              SNMPERR_SUCCESS);
    key.assign(bufferPtr, bufferPtr + length);
  }
  // Cuts a longer key to the protocol's length, e.g. SHA-512's 64 bytes down to AES-128's 16.
  key.resize(needed);
  return key;
}

TEST(UsmKeysAgainstNetSnmp, AuthenticationKeys) {
  const TBytes password = Text("authpass-1234");
  const TBytes engineId = Hex("80001f88804f2f2b5a3c9d7e11");
  for (const auto& auth : kAuths) {
    // The client's two steps, password to key and then localisation, against Net-SNMP's for each
    // of the six auth protocols.
    EXPECT_EQ(LocalizeKey(auth.Protocol, PasswordToKey(auth.Protocol, password), engineId),
              NetSnmpLocalizedKey(auth.Oid, password, engineId))
        << auth.Protocol;
  }
}

TEST(UsmKeysAgainstNetSnmp, PrivacyKeysForEveryCombination) {
  // Two password and engine-ID pairs, the second password with non-ASCII UTF-8 bytes, each run
  // through all six auth and all six priv protocols.
  const std::pair<TBytes, TBytes> inputs[] = {
      {Text("maplesyrup"), Hex("000000000000000000000002")},
      {Text("Privacy-Pass\xc3\xa4\xc3\xb6 with UTF-8"), Hex("80001f8803525400123456")},
  };
  for (const auto& [password, engineId] : inputs) {
    for (const auto& auth : kAuths) {
      for (const auto& priv : kPrivs) {
        EXPECT_EQ(DerivePrivKey(auth.Protocol, priv.Protocol, password, engineId),
                  NetSnmpPrivKey(auth, priv, password, engineId))
            << "auth " << auth.Protocol << " priv " << priv.Protocol;
      }
    }
  }
}

}  // namespace
}  // namespace velorin::snmp
