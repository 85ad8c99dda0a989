#pragma once
// AES (FIPS 197), forward cipher only, in CFB mode with 128-bit segments (SP 800-38A), as
// RFC 3826 prescribes for SNMPv3 privacy. Decryption in CFB uses the forward cipher too.

#include <cstdint>
#include <span>
#include <vector>

namespace velorin::snmp {

// key: 16, 24 or 32 bytes, else "Ungültige AES-Schlüssellänge"; iv: exactly 16 bytes, else
// "AES-CFB: IV muss 16 Byte lang sein" (checked first). The result is as long as data; no
// padding.
std::vector<std::uint8_t> AesCfbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data);
std::vector<std::uint8_t> AesCfbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data);

}  // namespace velorin::snmp
