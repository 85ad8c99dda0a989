#pragma once
// Plain information boxes. Device and settings texts must never render as rich text, so every box
// shows plain text. The boxes go through one replaceable sink so that tests can capture them
// instead of blocking on a modal box.

#include <QString>

class QWidget;

namespace velorin::app {

class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
};

// A modal information box with an OK button, or the sink installed by a test.
void ShowMessage(QWidget* parent, const QString& text);

// Routes every box to `sink` for the life of the guard (tests). Not nestable across threads;
// main thread only like every box.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(TMessageSink& sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  TMessageSink* previous_;
};

}  // namespace velorin::app
