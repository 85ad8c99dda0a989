#pragma once
// Paints the translucent utilisation bar over the cells that have one (after the normal cell
// drawing, so the text shows through the bar).

#include <QStyledItemDelegate>

namespace velorin::app {

class UtilBarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The bar for one cell whose PortGridModel::kBarPercentRole holds `pct`, painted into `cell`.
void PaintUtilBar(QPainter& painter, const QRectF& cell, double pct);

}  // namespace velorin::app
