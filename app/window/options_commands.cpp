/*
 * Maps list indices and menu tags onto skins and CSV separators by clamping, gives the options the
 * settings dialog opens on, and builds the status lines shown after saving. The status builders
 * share two helpers, so every failure line names the file and lines after a confirmed change add a
 * note when a measurement runs.
 */
#include "app/window/options_commands.h"

#include <algorithm>

namespace velorin::app {

TAppSkin SkinFromIndex(std::int64_t index) {
  // Clamping before the cast keeps any tag in range: with four skins, 7 becomes 3 and -1 becomes
  // 0.
  return static_cast<TAppSkin>(std::clamp<std::int64_t>(index, 0, SkinKeys.size() - 1));
}

TCsvSeparator CsvSeparatorFromIndex(std::int64_t index) {
  return static_cast<TCsvSeparator>(std::clamp<std::int64_t>(index, 0, CsvSeparatorKeys.size() - 1));
}

TAppOptions OptionsForSettingsDialog(const TAppOptions& current, TAppSkin installed) {
  TAppOptions options = current;
  options.Skin = installed;
  return options;
}

namespace {

// A running measurement keeps the connection values it started with.
QString MeasuringNote(bool measuring) {
  return measuring ? QStringLiteral(" Verbindungswerte gelten ab dem n\u00e4chsten Start der Messung.") : QString();
}

QString NotWritten(const QString& iniFileName) {
  return iniFileName + QStringLiteral(" konnte nicht geschrieben werden.");
}

}  // namespace

QString SettingsSavedStatus(bool measuring) {
  return QStringLiteral("Einstellungen gespeichert.") + MeasuringNote(measuring);
}

QString SettingsNotSavedStatus(bool measuring, const QString& iniFileName) {
  return QStringLiteral("Einstellungen \u00fcbernommen, aber nicht gespeichert: ") + NotWritten(iniFileName) +
         MeasuringNote(measuring);
}

QString IniNotSavedStatus(const QString& iniFileName) {
  return QStringLiteral("Einstellungen nicht gespeichert: ") + NotWritten(iniFileName);
}

}  // namespace velorin::app
