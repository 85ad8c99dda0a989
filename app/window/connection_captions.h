#pragma once
// Captions of the main window's version and protocol lists. An item's index is the ordinal of
// TSnmpVersion, TSnmpAuthProtocol or TSnmpPrivProtocol.

#include <array>

namespace velorin::app {

inline constexpr std::array<const char*, 3> VersionCaptions = {"v1", "v2c", "v3"};
inline constexpr std::array<const char*, 7> AuthProtocolCaptions = {"keine",   "MD5",     "SHA-1",  "SHA-224",
                                                                    "SHA-256", "SHA-384", "SHA-512"};
inline constexpr std::array<const char*, 7> PrivProtocolCaptions = {
    "keine", "DES", "AES-128", "AES-192", "AES-256", "AES-192-C (Cisco)", "AES-256-C (Cisco)"};

}  // namespace velorin::app
