/*
 * Paints the label's text cut at the right to the current content width, while text() and the
 * tooltip keep the whole string. The cut is recomputed from the font metrics on every paint.
 */
#include "app/window/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSizePolicy>
#include <QStyle>

namespace velorin::app {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  // An Ignored horizontal policy lets the layout give the label less width than its text needs, so
  // a long text is elided instead of widening the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);  // device texts must never render as rich text
}

void TElidedLabel::SetLineText(const QString& text) {
  setText(text);
  setToolTip(text);
}

QString TElidedLabel::DisplayedText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TElidedLabel::paintEvent(QPaintEvent* event) {
  // Only the frame is drawn here; QLabel::paintEvent is skipped, so the full text is never drawn
  // under the elided one.
  QFrame::paintEvent(event);
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), DisplayedText(), foregroundRole());
}

}  // namespace velorin::app
