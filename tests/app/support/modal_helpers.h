#pragma once
// Acting on a modal dialog from inside its own event loop, and recorders for the message and
// opener hooks.

#include "app/dialogs/message_box.h"
#include "app/dialogs/url_opener.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

namespace velorin::app::testing {

// Runs `act` on the modal dialog once it is shown. A dialog still open after a few seconds is
// rejected, so a broken test fails instead of hanging.
inline void WhenModal(std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr) act(*dialog);
  });
  QTimer::singleShot(5000, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
}

class RecordingSink final : public TMessageSink {
 public:
  void ShowMessage(QWidget*, const QString& text) override { Texts << text; }
  QStringList Texts;
};

class RecordingOpener final : public TUrlOpener {
 public:
  void Open(const QUrl& url) override { Urls.push_back(url); }
  std::vector<QUrl> Urls;
};

}  // namespace velorin::app::testing
