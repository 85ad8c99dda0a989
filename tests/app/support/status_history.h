#pragma once
// The texts a status line has shown, in order, noted before every event the main thread delivers. The text
// each event leaves behind is never missed, even when the next event replaces it before a test looks (a
// delivery that arrives while the loop is busy); only a text replaced within the same event is.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

namespace velorin::app::testing {

class StatusHistory final : public QObject {
 public:
  // `read` gives the current text, or a null string while there is none.
  explicit StatusHistory(std::function<QString()> read) : read_(std::move(read)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Clear() { texts_.clear(); }
  void Note() {
    const QString text = read_();
    if (!text.isNull() && (texts_.isEmpty() || texts_.back() != text)) texts_.push_back(text);
  }
  bool Shown(const std::function<bool(const QString&)>& test) {
    Note();
    return std::any_of(texts_.begin(), texts_.end(), test);
  }
  const QStringList& Texts() const { return texts_; }

  bool eventFilter(QObject*, QEvent*) override {
    Note();
    return false;
  }

 private:
  std::function<QString()> read_;
  QStringList texts_;
};

}  // namespace velorin::app::testing
