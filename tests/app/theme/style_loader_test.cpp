/*
 * Tests turning JSON style descriptions into style trees. ParseStyle builds a StyleObject tree, or
 * returns null and fills the error text. LoadStyle does the same from a file or Qt resource.
 * LoadDarkStyle gives the stored dark style for a skin; for skDarkBlue the colours are as stored,
 * and for the other skins they are recoloured to that skin's hue. The stored-style tests use the
 * colour census from style_census.h: accents and neutrals must keep a clear gap, and recolouring
 * must change the accent colours and nothing else, image pixels included.
 */
#include "app/theme/style_loader.h"

#include "app/theme/app_theme.h"
#include "app/theme/recolor.h"
#include "app/theme/style_objects.h"
#include "style_census.h"

#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

namespace velorin::app {
namespace {

// One description holding every property kind: palette colours, integers, a gradient brush with
// points, a solid brush, a multi-resolution image list, free text and nested children.
TEST(ParseStyle, BuildsTheTreeWithEveryKindOfProperty) {
  QString error;
  // Colours are written as eight hex digits with alpha first, which the rgba() checks below read
  // back unchanged.
  const auto root = ParseStyle(R"({
    "class": "StyleObject", "StyleName": "root",
    "children": [
      {"class": "StylePalette", "Window": "#FF102030", "DisabledText": "#80FFFFFF"},
      {"class": "StyleRule", "Selector": "QPushButton", "Radius": 4, "StrokeThickness": 2,
       "Fill": {"Kind": "bkGradient", "Gradient": {"Points": [
          {"Color": "#FF3A96DD", "Offset": 0}, {"Color": "#FF1F5F8F", "Offset": 1}]}},
       "Stroke": {"Kind": "bkSolid", "Color": "#FF505050"},
       "Image": [{"Scale": 1, "Source": ":/velorin/dark/check.png"},
                 {"Scale": 2, "Source": ":/velorin/dark/check@2x.png"}],
       "Extra": "padding: 2px;",
       "children": [{"class": "StyleRule", "Selector": "QPushButton:hover"}]}
    ]})",
                               &error);
  // The error text is printed when parsing fails, so a failure names its cause.
  ASSERT_NE(root, nullptr) << error.toStdString();
  ASSERT_EQ(root->ChildrenCount(), 2);
  const auto* palette = qobject_cast<StylePalette*>(root->Child(0));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->Window.rgba(), 0xFF102030u);
  EXPECT_EQ(palette->DisabledText.rgba(), 0x80FFFFFFu);
  // A palette entry that is not given stays an invalid QColor rather than defaulting to black.
  EXPECT_FALSE(palette->Base.isValid());
  const auto* rule = qobject_cast<StyleRule*>(root->Child(1));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Selector, QStringLiteral("QPushButton"));
  EXPECT_EQ(rule->Radius, 4);
  EXPECT_EQ(rule->StrokeThickness, 2);
  EXPECT_EQ(rule->Fill()->Kind, StyleBrush::bkGradient);
  ASSERT_EQ(rule->Fill()->Gradient()->Points()->Count(), 2);
  EXPECT_EQ(rule->Fill()->Gradient()->Point(1)->Color.rgba(), 0xFF1F5F8Fu);
  EXPECT_EQ(rule->Fill()->Gradient()->Point(1)->Offset, 1.0);
  EXPECT_EQ(rule->Stroke()->Kind, StyleBrush::bkSolid);
  ASSERT_EQ(rule->Image()->Count(), 2);
  EXPECT_EQ(rule->Image()->Item(1)->Scale, 2.0f);
  // The scale-2 image is twice as wide as the scale-1 one, which shows each entry loaded its own
  // Source.
  EXPECT_EQ(rule->Image()->Item(1)->Image.width(), 2 * rule->Image()->Item(0)->Image.width());
  EXPECT_EQ(rule->Extra, QStringLiteral("padding: 2px;"));
  // The hover rule nests under the button rule, not under the root.
  EXPECT_EQ(rule->ChildrenCount(), 1);
}

class BrokenStyle : public ::testing::TestWithParam<testing::Named> {};

TEST_P(BrokenStyle, GivesNothing) {
  // This way the "missing image" case fails because its file is absent, not because no resources
  // are reachable at all.
  LoadDarkStyle(TAppSkin::skDarkBlue);  // makes sure the resources are registered
  QString error;
  // Each broken input gives no tree at all, never a partial one, together with a non-empty error
  // text.
  EXPECT_EQ(ParseStyle(GetParam().Text, &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
}

// The inputs cover bad JSON, a non-object top level, missing or unknown classes, unknown
// properties, wrong value types, integers given as fractions, colours without alpha or with
// non-hex digits, unknown brush kinds, objects where collections need arrays, images that are
// missing or have no Source, and malformed or unknown children.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BrokenStyle,
    ::testing::Values(
        testing::Named{"empty", ""}, testing::Named{"cut short", "{"}, testing::Named{"an array", "[]"},
        testing::Named{"unknown class", R"({"class": "StyleWidget"})"},
        testing::Named{"no class", R"({"StyleName": "no class"})"},
        testing::Named{"unknown property", R"({"class": "StyleRule", "Colour": "#FF000000"})"},
        testing::Named{"text for a number", R"({"class": "StyleRule", "Radius": "4"})"},
        testing::Named{"fraction for an integer", R"({"class": "StyleRule", "Radius": 4.5})"},
        testing::Named{"colour without alpha", R"({"class": "StyleRule", "TextColor": "#123456"})"},
        testing::Named{"colour not hex", R"({"class": "StyleRule", "TextColor": "#GG123456"})"},
        testing::Named{"unknown brush kind", R"({"class": "StyleRule", "Fill": {"Kind": "bkPlaid"}})"},
        testing::Named{"colour for a brush", R"({"class": "StyleRule", "Fill": "#FF000000"})"},
        testing::Named{"object for a collection",
                       R"({"class": "StyleRule", "Fill": {"Gradient": {"Points": {"Color": "#FF000000"}}}})"},
        testing::Named{"missing image",
                       R"({"class": "StyleRule", "Image": [{"Scale": 1, "Source": ":/velorin/dark/missing.png"}]})"},
        testing::Named{"image without source", R"({"class": "StyleRule", "Image": [{"Scale": 1}]})"},
        testing::Named{"children not an array", R"({"class": "StyleObject", "children": {"class": "StyleRule"}})"},
        testing::Named{"unknown child class", R"({"class": "StyleObject", "children": [{"class": "Nope"}]})"}));

TEST(LoadStyle, GivesNothingForAMissingFile) {
  QString error;
  EXPECT_EQ(LoadStyle(QStringLiteral(":/velorin/no_such_style.json"), &error), nullptr);
  // The error pointer is optional: this call passes none and must still return null.
  EXPECT_EQ(LoadStyle(QStringLiteral("/nonexistent/style.json")), nullptr);
}

// The stored style keeps its accents clearly inside the band and everything else clearly
// outside it, so that only the accents move and nothing sits on the edge of the rule.
TEST(StoredDarkStyle, HoldsClearAccentsAndClearNeutrals) {
  // skDarkBlue gives the style with its stored colours, so this checks the data as shipped.
  const auto root = LoadDarkStyle(TAppSkin::skDarkBlue);
  ASSERT_NE(root, nullptr);
  int accents = 0, imageAccents = 0;
  for (const auto& [color, fromImage] : testing::AllColours(*root)) {
    // Fully transparent colours are skipped, just as recolouring skips them.
    if (AlphaOf(color) == 0) continue;
    THsl hsl;
    if (IsAccentHue(color, hsl)) {
      ++accents;
      imageAccents += fromImage ? 1 : 0;
      // Accents must sit well inside the band (saturation over 0.3, hue 0.5 to 0.695): at least
      // 0.45 saturation and hue 0.52 to 0.67, so rounding can never carry one out.
      EXPECT_GE(hsl.S, 0.45f) << std::hex << color;
      EXPECT_GE(hsl.H, 0.52f) << std::hex << color;
      EXPECT_LE(hsl.H, 0.67f) << std::hex << color;
    } else {
      // Every non-accent must stay at or below 0.15 saturation, so it fails the saturation test
      // whatever its hue.
      EXPECT_LE(hsl.S, 0.15f) << "a neutral colour close to the accent rule: " << std::hex << color;
    }
  }
  // The lower counts make sure the census really found colour properties and image pixels, instead
  // of passing vacuously on an empty list.
  EXPECT_GT(accents, 10);
  EXPECT_GT(imageAccents, 100);
}

// Loading the green skin first must not change a later blue load, so each call builds its own
// tree.
TEST(StoredDarkStyle, LoadsAFreshCopyEveryTime) {
  const auto green = LoadDarkStyle(TAppSkin::skDark);
  const auto blue = LoadDarkStyle(TAppSkin::skDarkBlue);
  ASSERT_TRUE(green && blue);
  const auto* greenPalette = qobject_cast<StylePalette*>(green->Child(0));
  const auto* bluePalette = qobject_cast<StylePalette*>(blue->Child(0));
  ASSERT_TRUE(greenPalette && bluePalette);
  // The blue skin keeps the stored highlight.
  EXPECT_EQ(bluePalette->Highlight.rgba(), 0xFF3A96DDu);
  // The green skin's highlight is exactly the stored one moved to kGreenHue.
  EXPECT_EQ(greenPalette->Highlight.rgba(), RecolorColor(0xFF3A96DD, kGreenHue));
}

// For each recoloured skin, a stored and a recoloured tree are collected and compared index by
// index; this relies on recolouring never adding or removing a colour, which the size check
// guards.
TEST(StoredDarkStyle, RecolouringMovesEveryAccentAndNothingElse) {
  for (const TAppSkin skin : {TAppSkin::skDark, TAppSkin::skDarkOrange}) {
    const auto stored = LoadDarkStyle(TAppSkin::skDarkBlue);
    const auto recoloured = LoadDarkStyle(skin);
    ASSERT_TRUE(stored && recoloured);
    const float hue = skin == TAppSkin::skDarkOrange ? kOrangeHue : kGreenHue;
    // After a skin is loaded, TargetHue reports that skin's hue.
    EXPECT_EQ(TargetHue(), hue);
    const auto before = testing::AllColours(*stored);
    const auto after = testing::AllColours(*recoloured);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      THsl hsl;
      // Uses the same accent rule as recolouring: non-zero alpha and IsAccentHue.
      const bool accent = AlphaOf(before[i].Color) != 0 && IsAccentHue(before[i].Color, hsl);
      if (accent) {
        EXPECT_EQ(after[i].Color, RecolorColor(before[i].Color, hue));
        // Moved accents land outside the band, so a second recolouring pass would leave them
        // alone.
        EXPECT_FALSE(IsAccentHue(after[i].Color, hsl));
      } else {
        EXPECT_EQ(after[i].Color, before[i].Color);
      }
    }
  }
}

}  // namespace
}  // namespace velorin::app
