#pragma once
// What the program knows about its own build: version, build date, compiler and the system it
// runs on, and the date texts the About dialog shows them in.

#include <QDateTime>
#include <QString>

namespace velorin::app {

// The version compiled in from the build system; "?" when none was given.
QString GetAppVersion();
// A compiled-in version text, or "?" when it is empty.
QString VersionOrUnknown(const char* compiled);

// The date the dates show when there is none: 30.12.1899 00:00, local time.
QDateTime NoDate();

// Modification time of the program file (symbolic links followed), local time in whole seconds;
// NoDate() when the file cannot be examined.
QDateTime GetBuildDate();
QDateTime FileModificationDate(const QString& path);

// "dd.mm.yyyy" and "dd.mm.yyyy hh:nn"; the ":" is the time separator of the format settings.
QString FormatDate(const QDateTime& time);
QString FormatDateTime(const QDateTime& time);

// The toolchain of this build, e.g. "GCC 12.2.0 (Compiler 12.2) (Linux x86_64, Qt 6.4.2)".
QString CompilerDescription();
// The running system, e.g. "Debian GNU/Linux 12 (bookworm) (Version 6.1.0)".
QString OsDescription();

}  // namespace velorin::app
