#pragma once
// The small rules behind the main window's options commands and its skin menu.

#include "app/settings/app_options.h"
#include "app/theme/app_theme.h"

#include <QString>

#include <cstdint>

namespace velorin::app {

// A list index limited to the skins (0..3) and to the separators (0..2); -1 (nothing chosen)
// gives the first.
TAppSkin SkinFromIndex(std::int64_t index);
TCsvSeparator CsvSeparatorFromIndex(std::int64_t index);

// The skin of a skin menu item's tag; a tag outside 0..3 selects the nearest skin.
inline TAppSkin SkinFromMenuTag(std::int64_t tag) { return SkinFromIndex(tag); }

// What the settings dialog opens on: the options, but with the skin actually installed (the light
// one when the dark style failed to load).
TAppOptions OptionsForSettingsDialog(const TAppOptions& current, TAppSkin installed);

// The status line after the settings were confirmed and saved.
QString SettingsSavedStatus(bool measuring);
// The status line after the settings were confirmed but the file could not be written: they are
// in force for this run only, and the line must not claim otherwise.
QString SettingsNotSavedStatus(bool measuring, const QString& iniFileName);
// The status line when the file could not be brought up to date before it was opened, so the
// opened file may not hold what the window shows.
QString IniNotSavedStatus(const QString& iniFileName);

}  // namespace velorin::app
