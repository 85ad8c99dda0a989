#pragma once
// A one-line label that never widens its window: a text too long for the label is shown cut at
// the right with an ellipsis ("…"), and the whole text is the label's tooltip.

#include <QLabel>
#include <QString>

class QPaintEvent;

namespace velorin::app {

class TElidedLabel final : public QLabel {
 public:
  explicit TElidedLabel(QWidget* parent);

  // Shows `text` (plain text); text() keeps the whole of it.
  void SetLineText(const QString& text);

  // What the label shows at its current width.
  QString DisplayedText() const;

 protected:
  // Elided anew on every paint, so that a resize shows as much as then fits.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velorin::app
