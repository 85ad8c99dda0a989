/*
 * Paints the About header band and the logo at fixed positions. PaintAboutHeader fills the
 * background and a 3 px accent stripe, draws the logo in a 96 px square at (20, 11), then the
 * product name, the subtitle and "entwickelt von" through DrawLine, and finally the short name
 * upper-cased and right-aligned. The logo's geometry is in fractions of its width s, so it scales
 * with the square. Both painting functions save and restore the painter state around their work.
 */
#include "app/dialogs/about_header.h"

#include "app/dialogs/about_content.h"
#include "app/theme/app_theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace velorin::app {
namespace {

constexpr QRgb kLogoTop = 0xFF3FB950;
constexpr QRgb kLogoBottom = 0xFF238636;
constexpr QRgb kLogoBars = 0xEBFFFFFF;
constexpr QRgb kLogoLine = 0xFFFFFFFF;

QColor ThemeColor(TAlphaColor color) { return QColor::fromRgba(color); }

// The platform's sans-serif at a pixel size, as the header's texts use it.
QFont HeaderFont(int pixelSize, bool bold) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// One line, vertically centred in the rectangle; Qt draws text with the pen.
void DrawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, TAlphaColor color,
              Qt::Alignment horizontal) {
  painter.setFont(font);
  painter.setPen(ThemeColor(color));
  painter.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

}  // namespace

void PaintLogo(QPainter& painter, const QRectF& rect) {
  // All logo geometry derives from the width; the height only spans the gradient.
  const qreal s = rect.width();
  const qreal x = rect.left();
  const qreal y = rect.top();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, QColor::fromRgba(kLogoTop));
  gradient.setColorAt(1, QColor::fromRgba(kLogoBottom));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  // The corner radius is 0.18 s, about 17.3 px for the 96 px header logo.
  painter.drawRoundedRect(rect, 0.18 * s, 0.18 * s);

  constexpr std::array<qreal, 3> kBarHeights = {0.22, 0.38, 0.54};
  painter.setBrush(QColor::fromRgba(kLogoBars));
  for (std::size_t i = 0; i < kBarHeights.size(); ++i) {
    // For s = 96 the bars start at 19.2, 40.3 and 61.4 px, each 14.4 px wide, all ending at 76.8
    // px, with heights 21.1, 36.5 and 51.8 px.
    const qreal left = x + (0.20 + 0.22 * static_cast<qreal>(i)) * s;
    const qreal height = kBarHeights[i] * s;
    painter.drawRect(QRectF(left, y + 0.80 * s - height, 0.15 * s, height));
  }

  const QPolygonF trend = {QPointF(x + 0.14 * s, y + 0.44 * s), QPointF(x + 0.38 * s, y + 0.30 * s),
                           QPointF(x + 0.58 * s, y + 0.36 * s), QPointF(x + 0.86 * s, y + 0.14 * s)};
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor::fromRgba(kLogoLine), 0.05 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(trend);
  painter.restore();
}

void PaintAboutHeader(QPainter& painter, const QSize& size, const QString& shortName) {
  const qreal w = size.width();
  const qreal h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(0, 0, w, h), ThemeColor(HeaderBackColor()));
  painter.fillRect(QRectF(0, h - 3, w, 3), ThemeColor(AccentColor()));
  PaintLogo(painter, QRectF(20, 11, 96, 96));

  // The text rectangles run from x 132 to 20 px before the right edge.
  DrawLine(painter, QRectF(132, 14, w - 20 - 132, 40), QStringLiteral("Velorin"), HeaderFont(26, true),
           HeaderTextColor(), Qt::AlignLeft);
  DrawLine(painter, QRectF(134, 54, w - 20 - 134, 20), QStringLiteral("Netzwerkauslastung per SNMP v1 / v2c / v3"),
           HeaderFont(13, false), SecondaryTextColor(), Qt::AlignLeft);
  DrawLine(painter, QRectF(0, 74, w - 20, 16), QStringLiteral("entwickelt von"), HeaderFont(12, false),
           SecondaryTextColor(), Qt::AlignRight);

  const QFont shortFont = HeaderFont(21, true);
  const QString shown = UpperAsciiText(shortName);
  // The rectangle is sized to the measured text, so its right edge is w − 20, e.g. for w = 580 and
  // text 150 px wide it spans 406 to 560 px, in line with "entwickelt von".
  const qreal textWidth = QFontMetricsF(shortFont).horizontalAdvance(shown);
  DrawLine(painter, QRectF(w - 24 - textWidth, 86, textWidth + 4, 26), shown, shortFont, AccentColor(),
           Qt::AlignRight);
  painter.restore();
}

}  // namespace velorin::app
