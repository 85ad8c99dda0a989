#pragma once
// Section and key names of the settings file, and the defaults of the connection keys. The
// options' own keys are read and written by TAppOptions; "Hersteller" is only ever read.

#include <QStringView>

#include <cstdint>

namespace velorin::app::ini {

inline constexpr QStringView kSectionSnmp = u"SNMP";
inline constexpr QStringView kSectionSnmpV3 = u"SNMPv3";
inline constexpr QStringView kSectionView = u"View";
inline constexpr QStringView kSectionOptions = u"Optionen";
inline constexpr QStringView kSectionLook = u"Darstellung";
inline constexpr QStringView kSectionMaker = u"Hersteller";

// SNMP
inline constexpr QStringView kHost = u"Host";
inline constexpr QStringView kCommunity = u"Community";
inline constexpr QStringView kVersion = u"Version";
inline constexpr QStringView kPort = u"Port";
inline constexpr QStringView kInterval = u"Interval";

// SNMPv3
inline constexpr QStringView kUser = u"User";
inline constexpr QStringView kAuthProtocol = u"AuthProtocol";
inline constexpr QStringView kPrivProtocol = u"PrivProtocol";
inline constexpr QStringView kContext = u"Context";
inline constexpr QStringView kSavePasswords = u"SavePasswords";
inline constexpr QStringView kAuthPassword = u"AuthPassword";
inline constexpr QStringView kPrivPassword = u"PrivPassword";

// View
inline constexpr QStringView kOnlyUp = u"OnlyUp";
inline constexpr QStringView kScaleSpeed = u"ScaleSpeed";

// Optionen
inline constexpr QStringView kTimeoutMs = u"TimeoutMs";
inline constexpr QStringView kRetries = u"Wiederholungen";
inline constexpr QStringView kMaxRepetitions = u"BulkMaxEintraege";
inline constexpr QStringView kHistorySize = u"VerlaufMesspunkte";
inline constexpr QStringView kWarnPct = u"GelbAbProzent";
inline constexpr QStringView kAlarmPct = u"RotAbProzent";
inline constexpr QStringView kAutoStart = u"AutoStart";
inline constexpr QStringView kCsvSeparator = u"CsvTrennzeichen";

// Darstellung
inline constexpr QStringView kSkin = u"Skin";

// Hersteller (never written by the program)
inline constexpr QStringView kMakerWeb = u"Web";
inline constexpr QStringView kMakerEMail = u"EMail";
inline constexpr QStringView kMakerPhone = u"Telefon";
inline constexpr QStringView kMakerFax = u"Fax";
inline constexpr QStringView kMakerAddress = u"Anschrift";  // lines joined by "|"
inline constexpr QStringView kMakerName = u"Name";
inline constexpr QStringView kMakerShortName = u"Kurzname";

// Defaults of the connection and view keys when they are missing.
inline constexpr QStringView kDefaultCommunity = u"kivrel";
inline constexpr std::int32_t kDefaultVersion = 1;       // SNMPv2c; read limited to 0..2
inline constexpr std::int32_t kDefaultPort = 161;        // not limited
inline constexpr std::int32_t kDefaultInterval = 2;      // 5 s; read limited to 0..5
inline constexpr std::int32_t kDefaultAuthProtocol = 2;  // authSHA1; read limited to 0..6
inline constexpr std::int32_t kDefaultPrivProtocol = 2;  // privAES128; read limited to 0..6

}  // namespace velorin::app::ini
