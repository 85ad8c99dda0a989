/*
 * Moves cyan-to-blue accent colours to another hue, either for a single colour or for every pixel
 * of an image.
 */
#include "app/theme/recolor.h"

#include <QImage>

#include <utility>

namespace velorin::app {

bool InAccentBand(float H, float S) {
  const double h = H;
  const double s = S;
  return s > 0.3 && h >= 0.5 && h <= 0.695;
}

bool IsAccentHue(TAlphaColor color, THsl& hsl) {
  hsl = RGBtoHSL(color);
  return InAccentBand(hsl.H, hsl.S);
}

TAlphaColor RecolorColor(TAlphaColor color, float targetHue) {
  if (AlphaOf(color) == 0) return color;
  THsl hsl;
  if (!IsAccentHue(color, hsl)) return color;
  // Only red, green and blue come from the new hue, and the original alpha byte is kept; for
  // example, 0x800078D7 at hue 0.36 keeps alpha 0x80.
  const TAlphaColor rgb = HSLtoRGB(targetHue, hsl.S, hsl.L) & 0x00FFFFFFu;
  return (color & 0xFF000000u) | rgb;
}

void RecolorBitmap(QImage& bitmap, float targetHue) {
  if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return;
  if (bitmap.format() != QImage::Format_ARGB32) {
    QImage straight = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull()) return;
    bitmap = std::move(straight);
  }
  const int width = bitmap.width();
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const TAlphaColor pixel = row[x];
      // Transparent pixels are skipped, and only pixels that changed are written back.
      if (AlphaOf(pixel) == 0) continue;
      const TAlphaColor recoloured = RecolorColor(pixel, targetHue);
      if (recoloured != pixel) row[x] = recoloured;
    }
  }
}

}  // namespace velorin::app
