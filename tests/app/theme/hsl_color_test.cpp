/*
 * Tests RGBtoHSL and HSLtoRGB. H, S and L are each in [0, 1], with hue as a fraction of the colour
 * circle. The input's alpha plays no part, and HSLtoRGB always returns an opaque colour. The
 * parameterised cases check the standard model, including both saturation formulas. Round trips
 * check that converting there and back returns the same colour, and a separate case checks that
 * hues outside [0, 1) wrap around.
 */
#include "app/theme/hsl_color.h"

#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

namespace velorin::app {
namespace {

struct HslCase {
  TAlphaColor Color;
  float H, S, L;
  // Prints a failing case as the hex value of its colour.
  friend void PrintTo(const HslCase& c, std::ostream* os) { *os << testing::Hex(c.Color); }
};

class RgbToHsl : public ::testing::TestWithParam<HslCase> {};

TEST_P(RgbToHsl, GivesTheStandardModel) {
  const HslCase& c = GetParam();
  const THsl hsl = RGBtoHSL(c.Color);
  EXPECT_NEAR(hsl.H, c.H, 1e-3);
  EXPECT_NEAR(hsl.S, c.S, 1e-3);
  EXPECT_NEAR(hsl.L, c.L, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, RgbToHsl,
    ::testing::Values(HslCase{0xFFFF0000, 0.0f, 1.0f, 0.5f}, HslCase{0xFF00FF00, 1.0f / 3, 1.0f, 0.5f},
                      HslCase{0xFF0000FF, 2.0f / 3, 1.0f, 0.5f}, HslCase{0xFFFF00FF, 5.0f / 6, 1.0f, 0.5f},
                      HslCase{0xFF808080, 0.0f, 0.0f, 0.502f},  // grey: no hue, no saturation
                      HslCase{0x00808080, 0.0f, 0.0f, 0.502f},  // alpha plays no part
                      HslCase{0xFF000000, 0.0f, 0.0f, 0.0f}, HslCase{0xFFFFFFFF, 0.0f, 0.0f, 1.0f},
                      HslCase{0xFF0078D7, 0.5736f, 1.0f, 0.4216f},
                      // L above 0.5 takes (max - min) / (2 - max - min): 0.337, not 0.2
                      HslCase{0xFFC08080, 0.0f, 0.3368f, 0.6275f},
                      // L below 0.5 takes (max - min) / (max + min)
                      HslCase{0xFF6E7A87, 0.5867f, 0.1020f, 0.4804f}));

TEST(RgbToHsl, CyanHasHueExactlyOneHalf) {
  const THsl hsl = RGBtoHSL(0xFF00FFFF);
  // Exact equality: cyan's hue must land on 0.5 with no rounding error.
  EXPECT_EQ(hsl.H, 0.5f);
  EXPECT_EQ(hsl.S, 1.0f);
}

class HslRoundTrip : public ::testing::TestWithParam<TAlphaColor> {};

TEST_P(HslRoundTrip, GivesTheOpaqueColourBack) {
  const TAlphaColor color = GetParam();
  const THsl hsl = RGBtoHSL(color);
  // The result always has alpha 0xFF, so 0x800078D7u must come back as 0xFF0078D7u.
  EXPECT_EQ(HSLtoRGB(hsl.H, hsl.S, hsl.L), color | 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Colours, HslRoundTrip,
                         ::testing::Values(0xFF0078D7u, 0x800078D7u, 0xFF3A96DDu, 0xFF58A6FFu, 0xFF1F5F8Fu,
                                           0xFFE8730Cu, 0xFF3FB950u, 0xFF2B2B2Bu, 0xFFEDEDEDu, 0xFF123456u,
                                           0xFFFEDCBAu, 0xFF010203u, 0xFFFF00FFu, 0xFF00FFFFu));

TEST(HslToRgb, WrapsHuesOutsideTheUnitRange) {
  // 4/3 and −2/3 both wrap to 1/3 and must give the same green as 1/3 itself.
  EXPECT_EQ(HSLtoRGB(1.0f + 1.0f / 3, 1.0f, 0.5f), HSLtoRGB(1.0f / 3, 1.0f, 0.5f));
  EXPECT_EQ(HSLtoRGB(-2.0f / 3, 1.0f, 0.5f), HSLtoRGB(1.0f / 3, 1.0f, 0.5f));
}

}  // namespace
}  // namespace velorin::app
