/*
 * Reads, limits and writes the application options through an IniFile, and maps the CSV separator
 * enum to its stored key, caption and character. Load overlays the file's values on the defaults
 * and then calls Validate, so a missing or malformed entry keeps its default and an out-of-range
 * value is clamped. Save writes the fields unchanged. LoadOptionsFromFile joins Open and Load for
 * the program's start.
 */
#include "app/settings/app_options.h"

#include "app/settings/ini_file.h"
#include "app/settings/settings_keys.h"
#include "snmp/text_util.h"

#include <QFileInfo>

#include <algorithm>

namespace velorin::app {
namespace {

std::size_t CsvIndex(TCsvSeparator separator) {
  // An enum value beyond the key table falls back to index 0, the semicolon, so the array lookups
  // in CsvSeparatorKey and CsvSeparatorCaption stay in range.
  const auto index = static_cast<std::size_t>(separator);
  return index < CsvSeparatorKeys.size() ? index : 0;
}

TCsvSeparator CsvSeparatorFromKey(const QString& text) {
  const std::string key = text.toStdString();
  // The first key that SameTextAscii accepts wins; a text that matches none gives the semicolon.
  for (std::size_t i = 0; i < CsvSeparatorKeys.size(); ++i)
    if (text::SameTextAscii(key, CsvSeparatorKeys[i])) return static_cast<TCsvSeparator>(i);
  return TCsvSeparator::csvSemicolon;
}

}  // namespace

TAppOptions TAppOptions::Defaults() { return TAppOptions{}; }

void TAppOptions::Validate() {
  TimeoutMs = std::clamp(TimeoutMs, 200, 30000);
  Retries = std::clamp(Retries, 0, 5);
  MaxRepetitions = std::clamp(MaxRepetitions, 5, 100);
  HistorySize = std::clamp(HistorySize, 60, 86400);
  WarnPct = std::clamp(WarnPct, 1, 100);
  // Example: WarnPct 90 with AlarmPct 70 gives AlarmPct 90; WarnPct 0 is first raised to 1, and
  // that 1 is the floor for AlarmPct.
  AlarmPct = std::clamp(AlarmPct, WarnPct, 100);
}

void TAppOptions::Load(const IniFile& Ini) {
  using namespace ini;
  *this = Defaults();
  // Each field's default doubles as the fallback, so a missing key or a non-integer value leaves
  // it unchanged; only Validate, at the end, applies the ranges.
  TimeoutMs = Ini.ReadInteger(kSectionOptions, kTimeoutMs, TimeoutMs);
  Retries = Ini.ReadInteger(kSectionOptions, kRetries, Retries);
  MaxRepetitions = Ini.ReadInteger(kSectionOptions, kMaxRepetitions, MaxRepetitions);
  HistorySize = Ini.ReadInteger(kSectionOptions, kHistorySize, HistorySize);
  WarnPct = Ini.ReadInteger(kSectionOptions, kWarnPct, WarnPct);
  AlarmPct = Ini.ReadInteger(kSectionOptions, kAlarmPct, AlarmPct);
  AutoStart = Ini.ReadBool(kSectionOptions, kAutoStart, AutoStart);
  CsvSeparator = CsvSeparatorFromKey(Ini.ReadString(kSectionOptions, kCsvSeparator, CsvSeparatorKey(CsvSeparator)));
  Skin = SkinFromKey(Ini.ReadString(kSectionLook, kSkin, SkinKey(Skin)));
  Validate();
}

void TAppOptions::Save(IniFile& Ini) const {
  using namespace ini;
  Ini.WriteInteger(kSectionOptions, kTimeoutMs, TimeoutMs);
  Ini.WriteInteger(kSectionOptions, kRetries, Retries);
  Ini.WriteInteger(kSectionOptions, kMaxRepetitions, MaxRepetitions);
  Ini.WriteInteger(kSectionOptions, kHistorySize, HistorySize);
  Ini.WriteInteger(kSectionOptions, kWarnPct, WarnPct);
  Ini.WriteInteger(kSectionOptions, kAlarmPct, AlarmPct);
  Ini.WriteBool(kSectionOptions, kAutoStart, AutoStart);
  Ini.WriteString(kSectionOptions, kCsvSeparator, CsvSeparatorKey(CsvSeparator));
  Ini.WriteString(kSectionLook, kSkin, SkinKey(Skin));
}

QChar TAppOptions::CsvSeparatorChar() const {
  switch (CsvSeparator) {
    case TCsvSeparator::csvComma:
      return u',';
    case TCsvSeparator::csvTab:
      return u'\t';
    default:
      return u';';
  }
}

QString CsvSeparatorKey(TCsvSeparator separator) { return QString::fromUtf8(CsvSeparatorKeys[CsvIndex(separator)]); }

QString CsvSeparatorCaption(TCsvSeparator separator) {
  return QString::fromUtf8(CsvSeparatorCaptions[CsvIndex(separator)]);
}

TAppOptions LoadOptionsFromFile(const QString& path) {
  TAppOptions options = TAppOptions::Defaults();
  // A path that is not a regular file, such as a directory, never reaches Open.
  if (!QFileInfo(path).isFile()) return options;
  if (const std::optional<IniFile> ini = IniFile::Open(path)) options.Load(*ini);
  return options;
}

}  // namespace velorin::app
