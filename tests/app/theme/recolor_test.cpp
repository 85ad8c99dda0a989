/*
 * Tests the hue recolouring rules. InAccentBand decides from a hue and a saturation whether a
 * colour counts as an accent. IsAccentHue reports the same for an ARGB value and hands back its
 * HSL. RecolorColor gives accent colours the target hue and keeps their saturation, lightness and
 * alpha. RecolorBitmap applies that colour rule to each pixel of a QImage. The band tests probe
 * the exact float edges, the parameterised suites list colours that must stay and colours that
 * must move, and the bitmap tests cover null, straight, premultiplied and alpha-less images.
 */
#include "app/theme/recolor.h"

#include <QImage>
#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

#include <cmath>

namespace velorin::app {
namespace {

// Target hue used by most cases; hues here are fractions of the circle in 0..1, as the 0.574 read
// back below shows.
constexpr float kGreen = 0.36f;

// The largest float that still compares <= limit in double precision, and the next one up.
std::pair<float, float> FloatsAround(double limit) {
  float inside = static_cast<float>(limit);
  // The cast rounds to the nearest float, which may land just above the limit; one step toward
  // zero then gives the largest float that still compares at or below it.
  if (static_cast<double>(inside) > limit) inside = std::nextafter(inside, 0.0f);
  // With round-to-nearest, the float one step above inside must already exceed the limit, so the
  // pair brackets the boundary exactly.
  return {inside, std::nextafter(inside, 1.0f)};
}

// The hue range is closed at both ends: 0.5 itself counts and the float just below does not, while
// the upper bound 0.695 is compared in double precision, so only floats at or below that double
// pass.
TEST(InAccentBand, BothHueBoundsBelongToTheBand) {
  EXPECT_TRUE(InAccentBand(0.5f, 1.0f));
  EXPECT_FALSE(InAccentBand(std::nextafter(0.5f, 0.0f), 1.0f));
  const auto [top, above] = FloatsAround(0.695);
  EXPECT_TRUE(InAccentBand(top, 1.0f));
  EXPECT_FALSE(InAccentBand(above, 1.0f));
}

// The saturation bound is strict and applied to the float widened to double, so the float just
// under 0.3 fails even though it prints as 0.3.
TEST(InAccentBand, SaturationMustExceedThreeTenthsInDoublePrecision) {
  // 0.3f is 0.30000001..., which is above the decimal 0.3; the float below it is not.
  EXPECT_TRUE(InAccentBand(0.6f, 0.3f));
  EXPECT_FALSE(InAccentBand(0.6f, std::nextafter(0.3f, 0.0f)));
  // Zero saturation, a pure grey, never passes, whatever the hue.
  EXPECT_FALSE(InAccentBand(0.6f, 0.0f));
}

// The out-parameter receives the HSL even on success, so callers can test and reuse the conversion
// in one call; here full saturation and a hue near 0.574 put the colour inside the band.
TEST(IsAccentHue, HandsBackTheHsl) {
  THsl hsl;
  EXPECT_TRUE(IsAccentHue(0xFF0078D7, hsl));
  EXPECT_NEAR(hsl.H, 0.574f, 1e-3);
  EXPECT_NEAR(hsl.S, 1.0f, 1e-6);
  EXPECT_NEAR(hsl.L, 0.4216f, 1e-3);
  EXPECT_FALSE(IsAccentHue(0xFF3FB950, hsl));  // green
}

// A labelled colour that RecolorColor must return bit for bit; PrintTo makes gtest show the label
// instead of the raw bytes.
struct KeptCase {
  const char* What;
  TAlphaColor Color;
  friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.What; }
};

class RecolorKeeps : public ::testing::TestWithParam<KeptCase> {};

// Exact equality, so even the colour bits under zero alpha must come back untouched.
TEST_P(RecolorKeeps, TheColour) { EXPECT_EQ(RecolorColor(GetParam().Color, kGreen), GetParam().Color) << GetParam().What; }

// The list spans zero alpha, zero and low saturation, hues outside the band on both sides, and
// white, so each reason for leaving a colour alone is exercised.
INSTANTIATE_TEST_SUITE_P(
    Colours, RecolorKeeps,
    ::testing::Values(KeptCase{"transparent accent", 0x000078D7}, KeptCase{"transparent cyan", 0x0000FFFF},
                      KeptCase{"opaque grey", 0xFF808080}, KeptCase{"blue-grey of saturation 0.1", 0xFF6E7A87},
                      KeptCase{"violet of hue 0.75", 0xFF8000FF}, KeptCase{"green", 0xFF3FB950},
                      KeptCase{"orange", 0xFFE8730C}, KeptCase{"white", 0xFFFFFFFF}));

// A colour to move and the hue it must end up with; PrintTo shows the colour in hex.
struct MovedCase {
  TAlphaColor Color;
  float Hue;
  friend void PrintTo(const MovedCase& c, std::ostream* os) { *os << testing::Hex(c.Color) << " to " << c.Hue; }
};

class RecolorMoves : public ::testing::TestWithParam<MovedCase> {};

// Only the hue may change: alpha must match exactly, hue and lightness within 0.005, and
// saturation within the wider 0.02, all read back through the same RGB-to-HSL conversion.
TEST_P(RecolorMoves, OnlyTheHue) {
  const auto [color, hue] = GetParam();
  const TAlphaColor result = RecolorColor(color, hue);
  const THsl before = RGBtoHSL(color);
  const THsl after = RGBtoHSL(result);
  EXPECT_EQ(AlphaOf(result), AlphaOf(color));
  EXPECT_NEAR(after.H, hue, 0.005);
  EXPECT_NEAR(after.S, before.S, 0.02);
  EXPECT_NEAR(after.L, before.L, 0.005);
}

// The cases include a half-opaque and an almost fully transparent accent, which must still move,
// and a second target hue.
INSTANTIATE_TEST_SUITE_P(Colours, RecolorMoves,
                         ::testing::Values(MovedCase{0xFF00FFFF, 0.36f}, MovedCase{0xFF0078D7, 0.36f},
                                           MovedCase{0x800078D7, 0.36f}, MovedCase{0xFF0078D7, 0.078f},
                                           MovedCase{0xFF3A96DD, 0.078f}, MovedCase{0xFF58A6FF, 0.36f},
                                           MovedCase{0x01B0D8F0, 0.36f}));

// The RGB part of the result does not depend on alpha: a 0x80 accent gets exactly the opaque
// accent's RGB with its own alpha, so no premultiplication enters the colour maths.
TEST(RecolorColor, HalfOpaqueAccentKeepsItsAlphaAndGetsTheOpaqueColoursRgb) {
  const TAlphaColor opaque = RecolorColor(0xFF0078D7, kGreen);
  const TAlphaColor half = RecolorColor(0x800078D7, kGreen);
  EXPECT_EQ(half, (opaque & 0x00FFFFFFu) | 0x80000000u);
  // Without this check the equality above would also hold if RecolorColor changed nothing.
  EXPECT_NE(opaque, 0xFF0078D7u);
}

// Neither a default null QImage nor a zero-sized one makes the call fail, and both stay null.
TEST(RecolorBitmap, LeavesAnEmptyImageAlone) {
  QImage empty;
  RecolorBitmap(empty, kGreen);
  EXPECT_TRUE(empty.isNull());
  QImage zero(0, 0, QImage::Format_RGB32);
  RecolorBitmap(zero, kGreen);
  EXPECT_TRUE(zero.isNull());
}

// Format_ARGB32 holds straight alpha, so each stored pixel goes through RecolorColor as it is, and
// non-accents keep their exact value.
TEST(RecolorBitmap, WorksPixelByPixelOnStraightAlpha) {
  QImage image(2, 2, QImage::Format_ARGB32);
  const TAlphaColor pixels[4] = {0x000078D7, 0x800078D7, 0xFF808080, 0xFF00FFFF};
  // Fills row by row: i = 0..3 maps to (0,0), (1,0), (0,1), (1,1).
  for (int i = 0; i < 4; ++i) image.setPixel(i % 2, i / 2, pixels[i]);
  RecolorBitmap(image, kGreen);
  // A straight-alpha image keeps its format.
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(0, 0), 0x000078D7u);  // transparent: untouched, colour bits and all
  EXPECT_EQ(image.pixel(1, 0), RecolorColor(0x800078D7, kGreen));
  EXPECT_EQ(image.pixel(0, 1), 0xFF808080u);
  EXPECT_EQ(image.pixel(1, 1), RecolorColor(0xFF00FFFF, kGreen));
}

// A premultiplied image is first converted to straight Format_ARGB32, and it stays in that format
// afterwards, with each pixel equal to the recoloured straight value.
TEST(RecolorBitmap, ConvertsPremultipliedImagesToStraightAlphaFirst) {
  QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
  image.setPixel(0, 0, qPremultiply(0x800078D7));
  image.setPixel(1, 0, qPremultiply(0x40808080));
  image.setPixel(2, 0, 0);
  // The reference is converted from the same premultiplied data before the call, so both sides
  // share the rounding of un-premultiplying.
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  RecolorBitmap(image, kGreen);
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(0, 0), RecolorColor(straight.pixel(0, 0), kGreen));
  EXPECT_EQ(AlphaOf(image.pixel(0, 0)), 0x80);
  // The quarter-opaque grey is not an accent, yet it comes back in its straight form, not as the
  // premultiplied value that was stored.
  EXPECT_EQ(image.pixel(1, 0), straight.pixel(1, 0));
  // A fully transparent pixel is zero in both forms and stays zero.
  EXPECT_EQ(image.pixel(2, 0), 0u);
}

// Format_RGB32 has no alpha channel and pixel() reads it back with full alpha, so the pixel is
// recoloured like an opaque accent.
TEST(RecolorBitmap, RecoloursAnOpaqueImageWithoutAlphaChannel) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, 0xFF0078D7);
  RecolorBitmap(image, kGreen);
  EXPECT_EQ(image.pixel(0, 0), RecolorColor(0xFF0078D7, kGreen));
}

}  // namespace
}  // namespace velorin::app
