/*
 * Tests BuildDarkStyle, which turns a StyleObject tree into a QPalette and a Qt style-sheet text
 * and writes any rule images into a given folder. Tree builds a small valid tree: a palette, a
 * QPushButton rule with a gradient, a border and extras, and a nested QTableView rule. The tests
 * check the exact sheet text and the image files written. They also check that an incomplete tree,
 * an image set without a scale-1 picture or with an unsupported scale, or a target that is not a
 * folder gives no style. StyleSheetColor's colour format is checked on its own.
 */
#include "app/theme/dark_style.h"

#include "app/theme/style_objects.h"
#include "tests/app/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velorin::app {
namespace {

QImage Filled(int size, QRgb color) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Palette, Rule and Child point into objects that Root owns, so they stay valid for as long as the
// Tree does.
struct Tree {
  StyleObject Root;
  StylePalette* Palette = nullptr;
  StyleRule* Rule = nullptr;
  StyleRule* Child = nullptr;

  Tree() {
    // AddChild returns a reference to the base type, so the new child is cast back to the type it
    // was made as.
    Palette = &static_cast<StylePalette&>(Root.AddChild(std::make_unique<StylePalette>()));
    Rule = &static_cast<StyleRule&>(Root.AddChild(std::make_unique<StyleRule>()));
    Child = &static_cast<StyleRule&>(Rule->AddChild(std::make_unique<StyleRule>()));
    Palette->Window = QColor::fromRgba(0xFF2B2B2B);
    Palette->Text = QColor::fromRgba(0xFFEDEDED);
    Palette->DisabledText = QColor::fromRgba(0xFF6E6E6E);
    Rule->Selector = QStringLiteral("QPushButton");
    Rule->Fill()->Kind = StyleBrush::bkGradient;
    auto& top = static_cast<StyleGradientPoint&>(Rule->Fill()->Gradient()->Points()->Add());
    top.Color = QColor::fromRgba(0xFF3E3E3E);
    auto& bottom = static_cast<StyleGradientPoint&>(Rule->Fill()->Gradient()->Points()->Add());
    // The half-transparent end stop is there so the expected sheet also contains the rgba() form.
    bottom.Color = QColor::fromRgba(0x80343434);
    bottom.Offset = 1;
    Rule->Stroke()->Kind = StyleBrush::bkSolid;
    Rule->Stroke()->Color = QColor::fromRgba(0xFF505050);
    Rule->TextColor = QColor::fromRgba(0xFFEDEDED);
    Rule->Radius = 4;
    Rule->Extra = QStringLiteral("padding: 2px;");
    Child->Selector = QStringLiteral("QTableView");
    Child->Fill()->Kind = StyleBrush::bkSolid;
    Child->Fill()->Color = QColor::fromRgba(0xFF1E1E1E);
    Child->GridLineColor = QColor::fromRgba(0xFF333333);
  }
};

class BuildDarkStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }
  QTemporaryDir dir_;
};

TEST_F(BuildDarkStyleTest, MakesThePaletteAndOneRulePerRuleObject) {
  Tree tree;
  const std::optional<TDarkStyle> style = BuildDarkStyle(tree.Root, dir_.path());
  ASSERT_TRUE(style.has_value());
  // Window and Text are the same in every colour group; only the Disabled group uses DisabledText
  // for Text.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(style->Palette.color(group, QPalette::Window), QColor::fromRgba(0xFF2B2B2B));
  EXPECT_EQ(style->Palette.color(QPalette::Active, QPalette::Text), QColor::fromRgba(0xFFEDEDED));
  EXPECT_EQ(style->Palette.color(QPalette::Inactive, QPalette::Text), QColor::fromRgba(0xFFEDEDED));
  EXPECT_EQ(style->Palette.color(QPalette::Disabled, QPalette::Text), QColor::fromRgba(0xFF6E6E6E));
  // Each rule object gives one line, with the nested rule after its parent and without its
  // parent's selector in front.
  EXPECT_EQ(style->StyleSheet,
            QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3e3e3e, "
                           "stop:1 rgba(52, 52, 52, 128)); border: 1px solid #505050; color: #ededed; "
                           "border-radius: 4px; padding: 2px; }\n"
                           "QTableView { background-color: #1e1e1e; gridline-color: #333333; }\n"));
  // A tree without images writes no files.
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(BuildDarkStyleTest, WritesImagesNamedAfterTheirPixels) {
  Tree tree;
  tree.Child->Image()->Add(Filled(14, 0xFF3A96DD), 1);
  tree.Child->Image()->Add(Filled(28, 0xFF3A96DD), 2);
  // Building twice from the same pixels must give the same sheet and must not add files, because
  // the names come from the picture content.
  const auto first = BuildDarkStyle(tree.Root, dir_.path());
  const auto again = BuildDarkStyle(tree.Root, dir_.path());
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->StyleSheet, again->StyleSheet);
  ASSERT_EQ(Files().size(), 2);
  QString base;
  for (const QString& file : Files())
    if (!file.contains(QStringLiteral("@2x"))) base = file;
  ASSERT_TRUE(base.startsWith(QStringLiteral("img-"))) << base.toStdString();
  EXPECT_TRUE(first->StyleSheet.contains(QStringLiteral("image: url(\"%1\");").arg(dir_.filePath(base))))
      << first->StyleSheet.toStdString();
  EXPECT_EQ(QImage(dir_.filePath(base)).pixel(3, 3), 0xFF3A96DDu);

  // Changing one pixel gives a new sheet text; the count of four files shows that a new pair is
  // written and the earlier pair is left in place.
  tree.Child->Image()->Item(0)->Image.setPixel(0, 0, 0xFF3FB950);
  const auto changed = BuildDarkStyle(tree.Root, dir_.path());
  ASSERT_TRUE(changed);
  EXPECT_NE(changed->StyleSheet, first->StyleSheet);
  EXPECT_EQ(Files().size(), 4);
}

TEST_F(BuildDarkStyleTest, GivesNothingForAnIncompleteTree) {
  {
    StyleObject noPalette;
    // A root without a palette child gives no style.
    EXPECT_FALSE(BuildDarkStyle(noPalette, dir_.path()).has_value());
  }
  {
    Tree tree;
    // A selector of blanks only counts as missing.
    tree.Child->Selector = QStringLiteral("  ");
    EXPECT_FALSE(BuildDarkStyle(tree.Root, dir_.path()).has_value());
  }
  {
    Tree tree;
    // Only a scale-2 picture, with no scale-1 picture to go with it, is rejected.
    tree.Child->Image()->Add(Filled(28, 0xFF3A96DD), 2);  // no 1x picture
    EXPECT_FALSE(BuildDarkStyle(tree.Root, dir_.path()).has_value());
  }
  {
    Tree tree;
    // Scale 1.5 is rejected; the working cases use only scales 1 and 2.
    tree.Child->Image()->Add(Filled(14, 0xFF3A96DD), 1.5f);
    EXPECT_FALSE(BuildDarkStyle(tree.Root, dir_.path()).has_value());
  }
  {
    Tree tree;
    tree.Child->Image()->Add(Filled(14, 0xFF3A96DD), 1);
    ASSERT_TRUE(testing::WriteBytes(dir_.filePath(QStringLiteral("file")), "x"));
    // The target path is an existing ordinary file, so no images can be written into it as a
    // folder.
    EXPECT_FALSE(BuildDarkStyle(tree.Root, dir_.filePath(QStringLiteral("file"))).has_value());
  }
}

TEST(StyleSheetColor, WritesOpaqueColoursAsHexAndOthersWithTheirAlpha) {
  // Opaque colours come out as lowercase #rrggbb. Any other alpha gives rgba() with alpha in
  // 0..255, e.g. 0x80 gives 128 and 0x00 gives 0.
  EXPECT_EQ(StyleSheetColor(QColor::fromRgba(0xFF3A96DD)), QStringLiteral("#3a96dd"));
  EXPECT_EQ(StyleSheetColor(QColor::fromRgba(0x803A96DD)), QStringLiteral("rgba(58, 150, 221, 128)"));
  EXPECT_EQ(StyleSheetColor(QColor::fromRgba(0x00000000)), QStringLiteral("rgba(0, 0, 0, 0)"));
}

}  // namespace
}  // namespace velorin::app
