#pragma once
// The connection fields of the main window turned into a settings record, and the check that
// tells whether the record may be used for a request.

#include <QString>

#include "app/settings/app_options.h"
#include "monitor/snmp_settings.h"

namespace velorin::app {

// The connection fields as the window holds them: texts as typed, list positions as selected
// (-1 for no selection).
struct TConnectionFields {
  QString Host;
  QString Community;
  QString Port;
  int VersionIndex = -1;
  QString User;
  int AuthIndex = -1;
  QString AuthPassword;
  int PrivIndex = -1;
  QString PrivPassword;
  QString Context;
};

// The community sent when the field is empty.
inline constexpr char kDefaultCommunity[] = "kivrel";
inline constexpr std::uint16_t kDefaultSnmpPort = 161;
// RFC 3414 asks for passwords of at least this many characters (UTF-16 code units).
inline constexpr int kMinUsmPasswordLength = 8;

// The record for these fields: host, user and context trimmed, community and passwords as typed,
// the time-out, retries and bulk size from the options. The version-3 fields and the community
// are filled whatever the version.
monitor::TSnmpSettings SettingsFromFields(const TConnectionFields& fields, const TAppOptions& options);

// The port field as a number: a decimal integer (optional sign) clamped to 1..65535, 161 for any
// other text.
std::uint16_t PortFromText(const QString& text);

// The first fault of a record, in the order the user is asked to mend them.
enum class TSettingsFault { None, Host, UserName, AuthPassword, PrivPassword };

TSettingsFault CheckSettings(const monitor::TSnmpSettings& settings);

// The message shown for a fault; empty for None.
QString SettingsFaultText(TSettingsFault fault);

}  // namespace velorin::app
