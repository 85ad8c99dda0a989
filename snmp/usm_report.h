#pragma once
// The reports a version-3 agent answers with instead of a response (RFC 3414 usmStats, RFC 3413
// snmpUnavailableContexts/snmpUnknownContexts) and their German texts.

#include <string>
#include <string_view>

namespace velorin::snmp {

inline constexpr std::string_view kUsmStatsUnsupportedSecLevels = "1.3.6.1.6.3.15.1.1.1.0";
inline constexpr std::string_view kUsmStatsNotInTimeWindows = "1.3.6.1.6.3.15.1.1.2.0";
inline constexpr std::string_view kUsmStatsUnknownUserNames = "1.3.6.1.6.3.15.1.1.3.0";
inline constexpr std::string_view kUsmStatsUnknownEngineIDs = "1.3.6.1.6.3.15.1.1.4.0";
inline constexpr std::string_view kUsmStatsWrongDigests = "1.3.6.1.6.3.15.1.1.5.0";
inline constexpr std::string_view kUsmStatsDecryptionErrors = "1.3.6.1.6.3.15.1.1.6.0";
inline constexpr std::string_view kSnmpUnavailableContexts = "1.3.6.1.6.3.12.1.4.0";
inline constexpr std::string_view kSnmpUnknownContexts = "1.3.6.1.6.3.12.1.5.0";

// The text for the OID of a report's first binding, compared exactly (normalised, ending in
// ".0"); any other OID gives "SNMPv3: Der Agent meldet einen Fehler (Report <oid>).".
std::string UsmReportText(std::string_view oid);

}  // namespace velorin::snmp
