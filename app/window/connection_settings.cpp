/*
 * Turns the raw window fields into an SNMP settings record and checks it. List positions are
 * clamped into the enum ranges, so an absent (-1) or stray selection still yields a valid
 * protocol. The port text falls back to 161 for anything but a decimal integer. CheckSettings
 * reports only the first fault, so SettingsFaultText gives a single message.
 */
#include "app/window/connection_settings.h"

#include "snmp/text_util.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace velorin::app {

namespace {

std::string Trimmed(const QString& text) { return text::Trim(text.toStdString()); }

int ClampIndex(int index, int last) { return std::clamp(index, 0, last); }

snmp::TSnmpVersion VersionFromIndex(int index) {
  if (index == 0) return snmp::snmpV1;
  if (index == 2) return snmp::snmpV3;
  // Any other index, such as 3, also ends here.
  return snmp::snmpV2c;  // "v2c", and also no selection
}

// Counted as the user typed it: UTF-16 code units.
int Utf16Length(const std::string& utf8) { return static_cast<int>(QString::fromStdString(utf8).size()); }

}  // namespace

std::uint16_t PortFromText(const QString& text) {
  const std::string s = text.toStdString();
  std::string_view digits = s;
  const bool negative = !digits.empty() && digits.front() == '-';
  // The sign is noted and stripped first, so from_chars is given only the digits.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  // Only digits may follow the sign (from_chars would take a second minus).
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return kDefaultSnmpPort;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return kDefaultSnmpPort;
  // Some traces: "+80" gives 80, "-5" gives 1 after clamping and "70000" gives 65535. "80x", " 80"
  // and "--5" give 161, as does a digit string too long for int64, which makes from_chars fail.
  if (negative) value = -value;
  // A valid integer is a signed 32-bit one; anything beyond is no number at all.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return kDefaultSnmpPort;
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 1, 65535));
}

monitor::TSnmpSettings SettingsFromFields(const TConnectionFields& fields, const TAppOptions& options) {
  monitor::TSnmpSettings s;
  s.Host = Trimmed(fields.Host);
  s.Community = fields.Community.isEmpty() ? std::string(kDefaultCommunity) : fields.Community.toStdString();
  s.Version = VersionFromIndex(fields.VersionIndex);
  s.Port = PortFromText(fields.Port);
  s.TimeoutMs = options.TimeoutMs;
  s.Retries = options.Retries;
  s.MaxRepetitions = options.MaxRepetitions;
  s.UserName = Trimmed(fields.User);
  s.AuthProtocol = static_cast<snmp::TSnmpAuthProtocol>(ClampIndex(fields.AuthIndex, snmp::authSHA512));
  // Without authentication the privacy choice is dropped. Otherwise an index of -1 clamps to 0,
  // the first privacy protocol.
  s.PrivProtocol = s.AuthProtocol == snmp::authNone
                       ? snmp::privNone
                       : static_cast<snmp::TSnmpPrivProtocol>(ClampIndex(fields.PrivIndex, snmp::privAES256C));
  s.AuthPassword = fields.AuthPassword.toStdString();
  s.PrivPassword = fields.PrivPassword.toStdString();
  s.ContextName = Trimmed(fields.Context);
  return s;
}

TSettingsFault CheckSettings(const monitor::TSnmpSettings& settings) {
  if (settings.Host.empty()) return TSettingsFault::Host;
  // For v1 and v2c only the host is checked. In records from SettingsFromFields, an empty
  // community has already been replaced by the default.
  if (settings.Version != snmp::snmpV3) return TSettingsFault::None;
  if (settings.UserName.empty()) return TSettingsFault::UserName;
  // Lengths count UTF-16 units, so "pässwort" passes with 8 although it has 9 UTF-8 bytes. Each
  // password is checked only when its protocol is in use.
  if (settings.AuthProtocol != snmp::authNone && Utf16Length(settings.AuthPassword) < kMinUsmPasswordLength)
    return TSettingsFault::AuthPassword;
  if (settings.PrivProtocol != snmp::privNone && Utf16Length(settings.PrivPassword) < kMinUsmPasswordLength)
    return TSettingsFault::PrivPassword;
  return TSettingsFault::None;
}

QString SettingsFaultText(TSettingsFault fault) {
  switch (fault) {
    case TSettingsFault::Host:
      return QStringLiteral("Bitte Host bzw. IP-Adresse des Geräts eingeben.");
    case TSettingsFault::UserName:
      return QStringLiteral("Bitte den SNMPv3-Benutzernamen eingeben.");
    case TSettingsFault::AuthPassword:
      return QStringLiteral("Das Auth-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414).");
    case TSettingsFault::PrivPassword:
      return QStringLiteral("Das Privacy-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414).");
    case TSettingsFault::None:
      break;
  }
  // None, and any value outside the listed cases, give an empty text.
  return {};
}

}  // namespace velorin::app
