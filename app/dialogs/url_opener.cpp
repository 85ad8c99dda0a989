#include "app/dialogs/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace velorin::app {
namespace {

class TDesktopOpener final : public TUrlOpener {
 public:
  // QDesktopServices starts the platform's opener (xdg-open on Linux) detached, with the URL as
  // a single argument.
  void Open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

TDesktopOpener& DesktopOpener() {
  static TDesktopOpener opener;
  return opener;
}

TUrlOpener*& ActiveOpener() {
  static TUrlOpener* opener = &DesktopOpener();
  return opener;
}

// "scheme:" at the start; one letter would be a drive letter, not a scheme.
bool HasScheme(const QString& target) {
  const qsizetype colon = target.indexOf(u':');
  if (colon < 2) return false;
  for (qsizetype i = 0; i < colon; ++i) {
    const QChar c = target.at(i);
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!letter && (i == 0 || !other)) return false;
  }
  return true;
}

}  // namespace

QUrl UrlForTarget(const QString& target) {
  if (HasScheme(target)) return QUrl(target, QUrl::TolerantMode);
  return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

void OpenURL(const QString& target) { ActiveOpener()->Open(UrlForTarget(target)); }

ScopedUrlOpener::ScopedUrlOpener(TUrlOpener& opener) : previous_(ActiveOpener()) { ActiveOpener() = &opener; }

ScopedUrlOpener::~ScopedUrlOpener() { ActiveOpener() = previous_; }

}  // namespace velorin::app
