#pragma once
// DES (FIPS 46-3) in CBC mode, as RFC 3414 prescribes for usmDESPrivProtocol.

#include <cstdint>
#include <span>
#include <vector>

namespace velorin::snmp {

// key: at least 8 bytes, the first 8 used (parity bits ignored), else "DES-Schlüssel zu kurz".
// iv: 8 bytes (the caller's obligation). Data is padded with zero bytes to a multiple of 8.
std::vector<std::uint8_t> DesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data);

// data must be a multiple of 8 bytes, else "DES: Länge ist kein Vielfaches von 8" (checked
// before the key). Padding is kept.
std::vector<std::uint8_t> DesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data);

}  // namespace velorin::snmp
