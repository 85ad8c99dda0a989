/*
 * Builds the connection key. KeyText writes the identifying fields into one clear-text string,
 * which is hashed with SHA-256, turned into lower-case hex and then wiped in place. For example,
 * host "Switch", port 161, v2c and community "public" give the text "switch|161|1|public".
 */
#include "app/window/connection_key.h"

#include "snmp/secure_wipe.h"
#include "snmp/usm_crypto.h"

#include <cstdint>
#include <cstdio>
#include <span>

namespace velorin::app {

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// This is a view onto the string's own buffer, so the wipe clears the very bytes the hash read.
std::span<std::uint8_t> Bytes(std::string& text) {
  return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

// "host|port|version" and then "|user|auth|authpwd|priv|privpwd|context" for v3 or
// "|community" otherwise; host letters lowered, numbers in decimal, texts as they stand.
std::string KeyText(const monitor::TSnmpSettings& s) {
  std::string key;
  // The 64 spare characters cover the separators and numbers, so the appends fit without
  // reallocating and no earlier buffer holding a password is freed unwiped.
  key.reserve(64 + s.Host.size() + s.Community.size() + s.UserName.size() + s.AuthPassword.size() +
              s.PrivPassword.size() + s.ContextName.size());
  key += LowerAscii(s.Host);
  key += '|' + std::to_string(s.Port) + '|' + std::to_string(static_cast<int>(s.Version));
  if (s.Version == snmp::snmpV3) {
    key += '|';
    key += s.UserName;
    key += '|' + std::to_string(static_cast<int>(s.AuthProtocol)) + '|';
    key += s.AuthPassword;
    key += '|' + std::to_string(static_cast<int>(s.PrivProtocol)) + '|';
    key += s.PrivPassword;
    key += '|';
    key += s.ContextName;
  } else {
    key += '|';
    key += s.Community;
  }
  return key;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  char pair[3];
  for (const std::uint8_t b : bytes) {
    // Each byte gives two zero-padded digits: 0x0a gives "0a", so 32 digest bytes make 64
    // characters.
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(b));
    out += pair;
  }
  return out;
}

}  // namespace

std::string ConnectionKeyDigest(const monitor::TSnmpSettings& settings) {
  std::string text = KeyText(settings);
  const std::string digest = Hex(snmp::HashBytes(snmp::authSHA256, Bytes(text)));
  snmp::SecureWipeBytes(Bytes(text));  // the clear text holds the passwords
  return digest;
}

}  // namespace velorin::app
