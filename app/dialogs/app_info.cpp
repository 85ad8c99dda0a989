/*
 * Gathers what the program reports about itself: the version from the VELORIN_VERSION macro, the
 * build date as the program file's modification time, the compiler from its predefined macros and
 * the running system from Qt. Dates are formatted by hand; the time separator comes from the
 * monitor's format settings.
 */
#include "app/dialogs/app_info.h"

#include "monitor/number_format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QtGlobal>

#ifndef VELORIN_VERSION
// Without a version from the build the text is empty, which GetAppVersion shows as "?".
#define VELORIN_VERSION ""
#endif

namespace velorin::app {
namespace {

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString BuildPlatform() {
#if defined(Q_OS_MACOS)
  const QString os = QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
  const QString os = QStringLiteral("Linux");
#else
  const QString os = QSysInfo::kernelType();
#endif
  return os + u' ' + QSysInfo::buildCpuArchitecture() + QStringLiteral(", Qt ") + QString::fromLatin1(qVersion());
}

}  // namespace

QString VersionOrUnknown(const char* compiled) {
  // A null pointer is treated like an empty text.
  const QString version = QString::fromUtf8(compiled == nullptr ? "" : compiled);
  return version.isEmpty() ? QStringLiteral("?") : version;
}

QString GetAppVersion() { return VersionOrUnknown(VELORIN_VERSION); }

QDateTime NoDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime FileModificationDate(const QString& path) {
  const QFileInfo info(path);  // QFileInfo reports on the target of a symbolic link
  if (path.isEmpty() || !info.exists()) return NoDate();
  const QDateTime time = info.lastModified();
  if (!time.isValid()) return NoDate();
  // The round trip through whole seconds drops milliseconds; the result is in local time.
  return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch());
}

QDateTime GetBuildDate() { return FileModificationDate(QCoreApplication::applicationFilePath()); }

QString FormatDate(const QDateTime& time) {
  const QDate date = time.date();
  // Day and month are padded to two digits, the year is written as its plain number.
  return TwoDigits(date.day()) + u'.' + TwoDigits(date.month()) + u'.' + QString::number(date.year());
}

QString FormatDateTime(const QDateTime& time) {
  const QString separator = QString::fromStdString(monitor::CurrentFormatSettings().TimeSeparator);
  // The separator is inserted as a whole text, so it may have more than one character.
  return FormatDate(time) + u' ' + TwoDigits(time.time().hour()) + separator + TwoDigits(time.time().minute());
}

QString CompilerDescription() {
#if defined(__clang__)
  const QString name = QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
  const int major = __clang_major__, minor = __clang_minor__;
#elif defined(__GNUC__)
  const QString name = QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
  const int major = __GNUC__, minor = __GNUC_MINOR__;
#else
  const QString name = QStringLiteral("unbekannter Compiler");
  const int major = 0, minor = 0;
#endif
  // Major and minor come from separate macros; an unknown compiler shows 0.0.
  return QStringLiteral("%1 (Compiler %2.%3) (%4)").arg(name).arg(major).arg(minor).arg(BuildPlatform());
}

QString OsDescription() {
  const QOperatingSystemVersion os = QOperatingSystemVersion::current();
  // A known system type with a non-negative major version gives "major.minor.micro", negative
  // parts shown as 0, e.g. 14, −1, −1 gives "14.0.0"; otherwise the kernel version stands in.
  const QString version = os.type() != QOperatingSystemVersion::Unknown && os.majorVersion() >= 0
                              ? QStringLiteral("%1.%2.%3")
                                    .arg(os.majorVersion())
                                    .arg(qMax(os.minorVersion(), 0))
                                    .arg(qMax(os.microVersion(), 0))
                              : QSysInfo::kernelVersion();
  return QSysInfo::prettyProductName() + QStringLiteral(" (Version ") + version + u')';
}

}  // namespace velorin::app
