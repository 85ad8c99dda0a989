#pragma once
// The MIB-II and IF-MIB objects the monitor reads and writes, as dotted OID text. Scalars end in
// their ".0" instance; columns are given without an index, which the caller appends.

namespace velorin::monitor {

// system group
inline constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
inline constexpr const char* kSysUpTime = "1.3.6.1.2.1.1.3.0";
inline constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";

// ifTable
inline constexpr const char* kIfDescr = "1.3.6.1.2.1.2.2.1.2";
inline constexpr const char* kIfSpeed = "1.3.6.1.2.1.2.2.1.5";
inline constexpr const char* kIfAdminStatus = "1.3.6.1.2.1.2.2.1.7";
inline constexpr const char* kIfOperStatus = "1.3.6.1.2.1.2.2.1.8";
inline constexpr const char* kIfInOctets = "1.3.6.1.2.1.2.2.1.10";
inline constexpr const char* kIfInErrors = "1.3.6.1.2.1.2.2.1.14";
inline constexpr const char* kIfOutOctets = "1.3.6.1.2.1.2.2.1.16";
inline constexpr const char* kIfOutErrors = "1.3.6.1.2.1.2.2.1.20";

// ifXTable
inline constexpr const char* kIfName = "1.3.6.1.2.1.31.1.1.1.1";
inline constexpr const char* kIfHCInOctets = "1.3.6.1.2.1.31.1.1.1.6";
inline constexpr const char* kIfHCOutOctets = "1.3.6.1.2.1.31.1.1.1.10";
inline constexpr const char* kIfHighSpeed = "1.3.6.1.2.1.31.1.1.1.15";
inline constexpr const char* kIfAlias = "1.3.6.1.2.1.31.1.1.1.18";

// ipAddrTable (IPv4 only) and ipAddressTable (IPv4 and IPv6)
inline constexpr const char* kIpAdEntIfIndex = "1.3.6.1.2.1.4.20.1.2";
inline constexpr const char* kIpAdEntNetMask = "1.3.6.1.2.1.4.20.1.3";
inline constexpr const char* kIpAddressIfIndex = "1.3.6.1.2.1.4.34.1.3";
inline constexpr const char* kIpAddressPrefix = "1.3.6.1.2.1.4.34.1.5";

}  // namespace velorin::monitor
