#pragma once
// Hands a web address, a mail link or a file to the desktop's "open" service. No shell is
// involved: the target travels as one URL argument, so blanks, quotes, "&" or ";" in it are
// never interpreted. Failures are not reported (the desktop shows its own, if any).

#include <QString>
#include <QUrl>

namespace velorin::app {

class TUrlOpener {
 public:
  virtual ~TUrlOpener() = default;
  virtual void Open(const QUrl& url) = 0;
};

// A target with a scheme of two or more letters ("https:", "mailto:") as a URL; anything else as
// a local file (a relative path is taken from the current folder).
QUrl UrlForTarget(const QString& target);

// UrlForTarget of the target, opened with QDesktopServices (or the opener a test installed);
// returns at once and ignores the outcome.
void OpenURL(const QString& target);

// Routes OpenURL to `opener` for the life of the guard (tests). Main thread only.
class ScopedUrlOpener {
 public:
  explicit ScopedUrlOpener(TUrlOpener& opener);
  ~ScopedUrlOpener();
  ScopedUrlOpener(const ScopedUrlOpener&) = delete;
  ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

 private:
  TUrlOpener* previous_;
};

}  // namespace velorin::app
