#pragma once
// A device on which every write fails with "no space left", for export tests.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velorin::app::testing {

// A node of the full device (1, 7) in `folder` when this process may make one (root), else
// /dev/full itself, or "" when neither exists. A private node keeps the system's own device safe
// from a faulty export that would put a regular file in its place, which only root could do.
inline QString FullDevicePath(const QString& folder) {
  const QString node = folder + QStringLiteral("/full");
  if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0) return node;
  if (QFileInfo::exists(QStringLiteral("/dev/full"))) return QStringLiteral("/dev/full");
  return {};
}

// Still a device (not replaced by a regular file).
inline bool IsCharDevice(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace velorin::app::testing
