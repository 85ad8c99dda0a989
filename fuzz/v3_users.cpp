/*
 * Converts the fixed hex engine ID into bytes, derives every fuzz user's keys on first use, and
 * hands out security state whose keys live in a function-local static for the whole process.
 */
#include "fuzz/v3_users.h"

#include <vector>

namespace velorin::fuzz {

snmp::TBytes FuzzEngineId() {
  snmp::TBytes id;
  // Reads two hex digits per byte, and a trailing odd digit is dropped; the nibble lambda handles
  // only digits and upper-case letters.
  for (std::size_t i = 0; i + 1 < kFuzzEngineIdHex.size(); i += 2) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    id.push_back(static_cast<std::uint8_t>(nibble(kFuzzEngineIdHex[i]) << 4 | nibble(kFuzzEngineIdHex[i + 1])));
  }
  return id;
}

const snmp::TUsmKeys& FuzzUserKeys(std::size_t user) {
  static const std::vector<snmp::TUsmKeys> keys = [] {
    std::vector<snmp::TUsmKeys> all;
    const snmp::TBytes engineId = FuzzEngineId();
    for (const TFuzzUser& u : kFuzzUsers)
      all.push_back(snmp::DeriveUsmKeys(u.Auth, u.Priv, kFuzzAuthPassword, kFuzzPrivPassword, engineId));
    return all;
  }();
  // at() throws std::out_of_range for a user beyond the table.
  return keys.at(user);
}

snmp::TUsmSecurity FuzzUserSecurity(std::size_t user) {
  const snmp::TUsmKeys& keys = FuzzUserKeys(user);
  return {kFuzzUsers.at(user).Auth, kFuzzUsers.at(user).Priv, keys.AuthKey, keys.PrivKey};
}

}  // namespace velorin::fuzz
