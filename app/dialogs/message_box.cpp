/*
 * Routes ShowMessage through a replaceable sink. By default it is a modal information box with
 * plain text; ScopedMessageSink puts another sink in place for its lifetime and restores the
 * previous one, so nested scopes unwind in order.
 */
#include "app/dialogs/message_box.h"

#include <QMessageBox>

namespace velorin::app {
namespace {

class TBoxSink final : public TMessageSink {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velorin"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
};

TBoxSink& BoxSink() {
  static TBoxSink sink;
  return sink;
}

TMessageSink*& ActiveSink() {
  // Set once on first use to the box sink.
  static TMessageSink* sink = &BoxSink();
  return sink;
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) { ActiveSink()->ShowMessage(parent, text); }

ScopedMessageSink::ScopedMessageSink(TMessageSink& sink) : previous_(ActiveSink()) { ActiveSink() = &sink; }

ScopedMessageSink::~ScopedMessageSink() { ActiveSink() = previous_; }

}  // namespace velorin::app
