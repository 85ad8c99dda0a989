#pragma once
// The application options that the settings dialog edits, with their defaults, valid ranges and
// their place in the settings file (sections "Optionen" and "Darstellung").

#include "app/theme/app_theme.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace velorin::app {

class IniFile;

enum class TCsvSeparator : std::uint8_t { csvSemicolon, csvComma, csvTab };

// INI values (key "CsvTrennzeichen"), indexed by TCsvSeparator.
inline constexpr std::array<const char*, 3> CsvSeparatorKeys = {"Semikolon", "Komma", "Tabulator"};
// Captions in the settings dialog, indexed by TCsvSeparator.
inline constexpr std::array<const char*, 3> CsvSeparatorCaptions = {"Semikolon ( ; )", "Komma ( , )", "Tabulator"};

struct TAppOptions {
  std::int32_t TimeoutMs = 1500;      // 200..30000
  std::int32_t Retries = 1;           // 0..5
  std::int32_t MaxRepetitions = 25;   // 5..100
  std::int32_t HistorySize = 3600;    // 60..86400
  std::int32_t WarnPct = 50;          // 1..100
  std::int32_t AlarmPct = 80;         // WarnPct..100
  bool AutoStart = false;
  TCsvSeparator CsvSeparator = TCsvSeparator::csvSemicolon;
  TAppSkin Skin = TAppSkin::skDark;

  static TAppOptions Defaults();

  // Replaces the whole record by the defaults, then by what the file holds, then Validate().
  void Load(const IniFile& Ini);
  // Writes the record as it is (not limited) into the file object; the caller saves the file.
  void Save(IniFile& Ini) const;
  // Limits the six integers to their ranges, AlarmPct to [WarnPct, 100] after WarnPct's own.
  void Validate();
  // Comma, tab, or semicolon (also for any value out of the enumeration).
  QChar CsvSeparatorChar() const;

  friend bool operator==(const TAppOptions&, const TAppOptions&) = default;
};

QString CsvSeparatorKey(TCsvSeparator separator);
QString CsvSeparatorCaption(TCsvSeparator separator);

// The options for the program's start: the defaults, read from the settings file when it
// exists. A file that cannot be read or decoded leaves the defaults.
TAppOptions LoadOptionsFromFile(const QString& path);

}  // namespace velorin::app
