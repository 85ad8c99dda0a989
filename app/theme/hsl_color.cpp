/*
 * Converts between packed ARGB and HSL with the usual hexcone formulas, all in single precision.
 */
#include "app/theme/hsl_color.h"

#include <algorithm>
#include <cmath>

namespace velorin::app {

THsl RGBtoHSL(TAlphaColor color) {
  const float r = static_cast<float>(RedOf(color)) / 255.0f;
  const float g = static_cast<float>(GreenOf(color)) / 255.0f;
  const float b = static_cast<float>(BlueOf(color)) / 255.0f;
  const float cmax = std::max({r, g, b});
  const float cmin = std::min({r, g, b});
  THsl hsl;
  hsl.L = (cmax + cmin) / 2.0f;
  if (cmax == cmin) return hsl;  // grey: no hue, no saturation

  const float d = cmax - cmin;
  // Saturation depends on which half the lightness lies in. Example, pure blue 0xFF0000FF: cmax 1,
  // cmin 0, L 0.5, S 1; blue is the maximum, so h = 4 + 0 = 4, and dividing by 6 gives H 0.667.
  hsl.S = hsl.L <= 0.5f ? d / (cmax + cmin) : d / (2.0f - cmax - cmin);
  float h;
  if (r == cmax)
    h = (g - b) / d;
  else if (g == cmax)
    h = 2.0f + (b - r) / d;
  else
    h = 4.0f + (r - g) / d;
  h /= 6.0f;
  // Red-maximum hues with g < b come out negative and wrap to the top of the range.
  if (h < 0.0f) h += 1.0f;
  hsl.H = h;
  return hsl;
}

namespace {

float HueToChannel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
  return p;
}

std::uint32_t ToByte(float v) {
  const float scaled = std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f);
  return static_cast<std::uint32_t>(scaled);
}

}  // namespace

TAlphaColor HSLtoRGB(float H, float S, float L) {
  // Keeps only the fractional part, so both 1.25 and -0.75 become 0.25.
  H -= std::floor(H);
  float r = L, g = L, b = L;
  if (S != 0.0f) {
    const float q = L < 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float p = 2.0f * L - q;
    r = HueToChannel(p, q, H + 1.0f / 3.0f);
    g = HueToChannel(p, q, H);
    b = HueToChannel(p, q, H - 1.0f / 3.0f);
  }
  return 0xFF000000u | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

}  // namespace velorin::app
