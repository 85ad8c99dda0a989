#include "app/window/command_guard.h"

#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace velorin::app {

namespace {

TMessageSink* g_errorSink = nullptr;  // a test's capture; null in the program

}  // namespace

QString CommandErrorText(const char* what) {
  QString text = what != nullptr ? QString::fromUtf8(what) : QString();
  if (text.trimmed().isEmpty()) text = QStringLiteral("Unbekannter Fehler.");
  return text;
}

void ShowCommandError(QWidget* parent, const QString& text) {
  if (g_errorSink != nullptr) {
    g_errorSink->ShowMessage(parent, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Velorin"), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // device and file texts must never render as HTML
  box.exec();
}

void RunGuarded(QWidget* parent, const std::function<void()>& command) noexcept {
  QString text;
  try {
    command();
    return;
  } catch (const std::exception& e) {
    text = CommandErrorText(e.what());
  } catch (...) {
    text = CommandErrorText(nullptr);
  }
  try {
    ShowCommandError(parent, text);
  } catch (...) {
    // The box itself failed (out of memory); the command is over either way.
    std::fputs("Velorin: a command failed and its error could not be shown\n", stderr);
  }
}

ScopedCommandErrorSink::ScopedCommandErrorSink(TMessageSink& sink) : previous_(g_errorSink) { g_errorSink = &sink; }

ScopedCommandErrorSink::~ScopedCommandErrorSink() { g_errorSink = previous_; }

}  // namespace velorin::app
