/*
 * Maps the settings dialog's list indexes to enum values, prepares the options record the dialog
 * opens with, and picks the German status text shown after saving.
 */
#include "app/options_commands.h"

#include <algorithm>

namespace velorin::app {

TAppSkin SkinFromIndex(std::int64_t index) {
  // An index outside the table is held to its first or last entry, so -1 gives the first skin.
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

QString SettingsSavedStatus(bool measuring) {
  return measuring ? QStringLiteral(
                         "Einstellungen gespeichert. Verbindungswerte gelten ab dem n\u00e4chsten Start der Messung.")
                   : QStringLiteral("Einstellungen gespeichert.");
}

}  // namespace velorin::app
