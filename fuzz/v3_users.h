#pragma once
// The SNMPv3 users of the fuzz targets and of the seed capture: one per row, together covering
// every authentication and every privacy protocol, all at one fixed engine ID with the test
// fixture's passwords, so replies captured from snmpd verify and decrypt under the keys the
// targets derive.

#include <array>
#include <cstdint>
#include <string_view>

#include "snmp/ber.h"
#include "snmp/usm_crypto.h"
#include "snmp/v3_message.h"

namespace velorin::fuzz {

struct TFuzzUser {
  std::string_view NetSnmpAuth;  // protocol names as snmpd.conf spells them; "" = none
  std::string_view NetSnmpPriv;
  snmp::TSnmpAuthProtocol Auth;
  snmp::TSnmpPrivProtocol Priv;
};

inline constexpr std::array<TFuzzUser, 8> kFuzzUsers{{
    {"", "", snmp::authNone, snmp::privNone},
    {"MD5", "DES", snmp::authMD5, snmp::privDES},
    {"SHA", "AES", snmp::authSHA1, snmp::privAES128},
    {"SHA-224", "", snmp::authSHA224, snmp::privNone},
    {"SHA-256", "AES-192", snmp::authSHA256, snmp::privAES192},
    {"SHA-384", "AES-256", snmp::authSHA384, snmp::privAES256},
    {"SHA-512", "AES-192-C", snmp::authSHA512, snmp::privAES192C},
    {"SHA-256", "AES-256-C", snmp::authSHA256, snmp::privAES256C},
}};

// "velorin-fuzz" as a text-format engine ID of enterprise 8072 (Net-SNMP).
inline constexpr std::string_view kFuzzEngineIdHex = "80001F880476656C6F72696E2D66757A7A";
inline constexpr std::string_view kFuzzAuthPassword = "velorin-auth-pass";  // the fixture's passwords
inline constexpr std::string_view kFuzzPrivPassword = "velorin-priv-pass";

snmp::TBytes FuzzEngineId();

// The user's keys at the fuzz engine, derived once per process (a million-byte hash each).
const snmp::TUsmKeys& FuzzUserKeys(std::size_t user);

// The security state for DecodeV3Response; the keys live as long as the process.
snmp::TUsmSecurity FuzzUserSecurity(std::size_t user);

}  // namespace velorin::fuzz
