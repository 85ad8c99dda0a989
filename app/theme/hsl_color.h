#pragma once
// ARGB colours as the themes store them, and the HSL model the accent recolouring works in.

#include <cstdint>

namespace velorin::app {

// 0xAARRGGBB: alpha in the top byte, 0 fully transparent, 0xFF opaque. Same layout as QRgb.
using TAlphaColor = std::uint32_t;

constexpr std::uint8_t AlphaOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TAlphaColor c) { return static_cast<std::uint8_t>(c); }

// Hue, saturation and lightness, each 0..1; hue 0 red, 1/3 green, 2/3 blue.
struct THsl {
  float H = 0;
  float S = 0;
  float L = 0;
};

// Standard HSL from the red, green and blue bytes (alpha ignored); a grey has H = S = 0.
THsl RGBtoHSL(TAlphaColor color);

// The inverse of RGBtoHSL; always gives an opaque colour. A hue outside 0..1 wraps around.
TAlphaColor HSLtoRGB(float H, float S, float L);

}  // namespace velorin::app
