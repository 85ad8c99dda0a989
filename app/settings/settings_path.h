#pragma once
// Where the settings file lives, and the small file-system steps around it.

#include <QString>

namespace velorin::app {

inline constexpr char kIniFileName[] = "Velorin.ini";

// The environment variable HOME, or, when it is unset or empty, the home folder of the
// account entry of the process's user; empty when neither is known.
QString HomePath();

// Joins two paths with "/" unless the first ends with one; gives the second alone when it is
// absolute or the first is empty.
QString CombinePath(const QString& first, const QString& second);

// Creates the folder and its missing parents, each new one readable, writable and searchable by
// its owner only (0700); gives whether the folder exists afterwards.
bool ForceDirectories(const QString& folder);

// An existing file that is not a folder (symbolic links followed).
bool FileExists(const QString& path);

// The settings folder: Linux ${XDG_CONFIG_HOME:-$HOME/.config}/Velorin (a relative
// XDG_CONFIG_HOME is ignored), macOS $HOME/Library/Application Support/Velorin.
QString SettingsFolder();

// The full path of "Velorin.ini" in the settings folder. Creates the folder on every call;
// whether that worked is not looked at (the later read or write fails instead).
QString GetIniFileName();

}  // namespace velorin::app
