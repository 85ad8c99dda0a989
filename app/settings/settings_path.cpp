/*
 * Works out the settings file's path from environment variables and the account database, and
 * creates its folder along the way. GetIniFileName asks SettingsFolder for the folder, which joins
 * XDG_CONFIG_HOME, or HOME (falling back to the account's home folder), with fixed names through
 * CombinePath. ForceDirectories then makes each missing folder with mode 0700 before the file name
 * is appended.
 */
#include "app/settings/settings_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace velorin::app {
namespace {

QString AccountHome() {
  // sysconf gives -1 when the system sets no limit; 16384 bytes is then the starting size.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r reports a buffer that is too small as ERANGE, so the buffer doubles until the entry
  // fits, another error occurs or no entry is found.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (result == nullptr || result->pw_dir == nullptr) return {};
  return QFile::decodeName(result->pw_dir);
}

QString EnvironmentPath(const char* name) { return QFile::decodeName(qgetenv(name)); }

bool MakeFolder(const QString& folder) {
  if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) return true;
  // A folder that already exists counts as made, but a file of that name does not.
  return errno == EEXIST && QFileInfo(folder).isDir();
}

}  // namespace

QString HomePath() {
  const QString home = EnvironmentPath("HOME");
  return home.isEmpty() ? AccountHome() : home;
}

QString CombinePath(const QString& first, const QString& second) {
  if (first.isEmpty() || second.startsWith(u'/')) return second;
  if (first.endsWith(u'/')) return first + second;
  return first + u'/' + second;
}

bool ForceDirectories(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  const QString clean = QDir::cleanPath(folder);
  // Every prefix that ends before a "/" is a parent; create the missing ones top down.
  for (qsizetype slash = clean.indexOf(u'/', 1); slash > 0; slash = clean.indexOf(u'/', slash + 1)) {
    // Example: for /a/b/c the loop sees /a and then /a/b, and /a/b/c itself is made after the
    // loop; the search starts at index 1 so a leading slash yields no empty prefix.
    const QString parent = clean.left(slash);
    if (!QFileInfo(parent).isDir() && !MakeFolder(parent)) return false;
  }
  return MakeFolder(clean);
}

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }

QString SettingsFolder() {
#ifdef __APPLE__
  return CombinePath(HomePath(), QStringLiteral("Library/Application Support/Velorin"));
#else
  QString config = EnvironmentPath("XDG_CONFIG_HOME");
  if (!config.startsWith(u'/')) config = CombinePath(HomePath(), QStringLiteral(".config"));
  return CombinePath(config, QStringLiteral("Velorin"));
#endif
}

QString GetIniFileName() {
  const QString folder = SettingsFolder();
  ForceDirectories(folder);
  return CombinePath(folder, QString::fromLatin1(kIniFileName));
}

}  // namespace velorin::app
