#pragma once
// The program's default exception display: every command started from the user interface (a
// button, a menu item, a delivery from another thread) runs through RunGuarded, so that an
// exception never crosses the Qt event loop but ends in a critical message box in plain text.

#include <QString>
#include <functional>

#include "app/dialogs/message_box.h"

class QWidget;

namespace velorin::app {

// The text shown for an exception: its message, or a fallback when it has none.
QString CommandErrorText(const char* what);

// A critical box with an OK button, or the sink installed by a test.
void ShowCommandError(QWidget* parent, const QString& text);

// Runs `command`; any exception that leaves it is shown with ShowCommandError. Never throws.
void RunGuarded(QWidget* parent, const std::function<void()>& command) noexcept;

// Routes ShowCommandError to `sink` for the life of the guard (tests). Main thread only.
class ScopedCommandErrorSink {
 public:
  explicit ScopedCommandErrorSink(TMessageSink& sink);
  ~ScopedCommandErrorSink();
  ScopedCommandErrorSink(const ScopedCommandErrorSink&) = delete;
  ScopedCommandErrorSink& operator=(const ScopedCommandErrorSink&) = delete;

 private:
  TMessageSink* previous_;
};

}  // namespace velorin::app
