/*
 * Paints grid cells in the normal way, then lays a translucent rounded bar over each cell whose
 * model supplies a bar percentage. The bar's rectangle and colour come from UtilBarRect and
 * UtilColor.
 */
#include "app/grid/util_bar_delegate.h"

#include <QPainter>

#include "app/grid/port_grid_model.h"
#include "app/grid/util_color.h"

namespace velorin::app {

void UtilBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QVariant pct = index.data(PortGridModel::kBarPercentRole);
  // A cell without the bar role gives an invalid QVariant and is left as plain text.
  if (pct.isValid()) PaintUtilBar(*painter, QRectF(option.rect), pct.toDouble());
}

void PaintUtilBar(QPainter& painter, const QRectF& cell, double pct) {
  const std::optional<QRectF> bar = UtilBarRect(cell, pct);
  if (!bar) return;
  // save and restore keep the opacity, pen and brush changes from reaching the painting of later
  // cells.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setOpacity(kUtilBarOpacity);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(UtilColor(pct)));
  painter.drawRoundedRect(*bar, kUtilBarRadius, kUtilBarRadius);
  painter.restore();
}

}  // namespace velorin::app
