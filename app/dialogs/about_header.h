#pragma once
// The About dialog's header band and the program logo, painted in code. Pure functions of the
// painter, the size and the texts, so they can be rendered into an image.

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace velorin::app {

inline constexpr int kAboutHeaderHeight = 118;

// The logo into a square: a rounded green gradient tile, three rising white bars and a white
// trend line. Its colours do not follow the colour theme.
void PaintLogo(QPainter& painter, const QRectF& rect);

// The band: theme background, accent stripe at the bottom, logo, product name, subtitle and, at
// the right, "entwickelt von" over the maker's short name (upper-cased here).
void PaintAboutHeader(QPainter& painter, const QSize& size, const QString& shortName);

}  // namespace velorin::app
