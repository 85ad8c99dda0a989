#pragma once
// Wiping of key material before its memory is released or reused, in a form the compiler may
// not optimise away.

#include <openssl/crypto.h>

#include <cstdint>
#include <span>
#include <type_traits>

namespace velorin::snmp {

inline void SecureWipeBytes(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

template <typename T>
void SecureWipe(T& object) {
  static_assert(std::is_trivially_copyable_v<T>, "only plain data can be wiped in place");
  OPENSSL_cleanse(&object, sizeof(object));
}

}  // namespace velorin::snmp
