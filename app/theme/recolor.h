#pragma once
// The accent recolouring rules: which colours count as accents (cyan to blue, clearly saturated)
// and how they are moved to another hue while saturation, lightness and alpha stay.

#include "app/theme/hsl_color.h"

class QImage;

namespace velorin::app {

// Saturation above 0.3 and hue from 0.5 to 0.695, both bounds included. The single-precision
// values are compared with the decimal constants in double precision.
bool InAccentBand(float H, float S);

// RGBtoHSL of the colour, handed back in hsl, and whether it lies in the accent band.
bool IsAccentHue(TAlphaColor color, THsl& hsl);

// A fully transparent colour and a colour outside the accent band come back unchanged; an
// accent colour gets targetHue with its own saturation, lightness and alpha.
TAlphaColor RecolorColor(TAlphaColor color, float targetHue);

// RecolorColor on every pixel that is not fully transparent, in place. Works on straight
// (not premultiplied) ARGB, so an image in another format is converted to
// QImage::Format_ARGB32 first. A null or empty image is left alone.
void RecolorBitmap(QImage& bitmap, float targetHue);

}  // namespace velorin::app
