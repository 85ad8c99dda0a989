/*
 * Tests the skin module. It checks that skin keys are parsed and named, and that applying each
 * skin sets the application palette, style sheet, target hue and colour accessors. It also checks
 * that a broken dark style silently falls back to the light skin, and that the dark style sheet
 * really draws: a checked indicator in the skin's hue, and no Qt warnings. The skin is global
 * application state, so ThemeTest puts the light skin back after every test to keep the tests
 * independent of their order.
 */
#include "app/theme/app_theme.h"

#include "app/theme/hsl_color.h"
#include "tests/app/support/test_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "tests/app/support/case_print.h"

#include <memory>

namespace velorin::app {
namespace {

// ---- keys and captions -----------------------------------------------------------------------

struct KeyCase {
  const char* Text;
  TAppSkin Skin;
  // Lets GoogleTest print a failing case as its quoted text instead of the struct's raw bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << testing::Quoted(c.Text); }
};

class SkinFromKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SkinFromKeyTest, Matches) {
  EXPECT_EQ(SkinFromKey(QString::fromUtf8(GetParam().Text)), GetParam().Skin) << GetParam().Text;
}

// Surrounding whitespace and letter case are ignored. Any other difference, such as a space in
// place of the hyphen, an extra suffix, an empty text or an unknown word, gives skLight.
INSTANTIATE_TEST_SUITE_P(Texts, SkinFromKeyTest,
                         ::testing::Values(KeyCase{" dunkel-orange ", TAppSkin::skDarkOrange},
                                           KeyCase{"DUNKEL", TAppSkin::skDark}, KeyCase{"", TAppSkin::skLight},
                                           KeyCase{"Dunkel Blau", TAppSkin::skLight},
                                           KeyCase{"\tDunkel-BLAU\r\n", TAppSkin::skDarkBlue},
                                           KeyCase{"hell", TAppSkin::skLight}, KeyCase{"D\xC3\xBCnkel", TAppSkin::skLight},
                                           KeyCase{"Dunkel-Orange-X", TAppSkin::skLight}));

TEST(SkinKey, RoundTripsEverySkinAndHasTheCaptions) {
  // SkinKey and SkinFromKey must be inverse for all four skins, so a stored key always restores
  // the same skin.
  for (const TAppSkin skin : {TAppSkin::skLight, TAppSkin::skDark, TAppSkin::skDarkBlue, TAppSkin::skDarkOrange})
    EXPECT_EQ(SkinFromKey(SkinKey(skin)), skin);
  EXPECT_EQ(SkinKey(TAppSkin::skDarkOrange), QStringLiteral("Dunkel-Orange"));
  EXPECT_EQ(SkinCaption(TAppSkin::skDark), QStringLiteral("Dunkel \u2013 gr\u00fcne Akzente"));
  EXPECT_EQ(SkinCaption(TAppSkin::skLight), QStringLiteral("Hell (macOS)"));
}

// ---- applying skins --------------------------------------------------------------------------

QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The hue is a fraction of the colour circle in [0, 1), so tests compare it with kGreenHue or
// kOrangeHue within a small tolerance.
float HueOf(const QColor& color) { return RGBtoHSL(color.rgba()).H; }

// The reference for the light skin: a fresh Fusion style's standard palette, which the light skin
// must match exactly.
QPalette FusionStandardPalette() {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr); }
  // Without this reset, a dark skin applied by one test would still be installed when the next
  // test starts.
  void TearDown() override { ApplySkin(TAppSkin::skLight); }
};

TEST_F(ThemeTest, DarkSkinChangesThePaletteOfTheApplicationAndItsWidgets) {
  // Created before ApplySkin, to show that widgets that already exist get the new palette too, not
  // only widgets created later.
  QWidget widget;  // exists before the skin changes
  ApplySkin(TAppSkin::skDark);
  // Processing events lets the palette change reach the existing widget before its palette is
  // read.
  QCoreApplication::processEvents();
  EXPECT_EQ(CurrentSkin(), TAppSkin::skDark);
  EXPECT_TRUE(IsDarkSkin());
  EXPECT_EQ(App().palette().color(QPalette::Window), QColor(0x2B, 0x2B, 0x2B));
  EXPECT_EQ(widget.palette().color(QPalette::Window), QColor(0x2B, 0x2B, 0x2B));
  EXPECT_EQ(widget.palette().color(QPalette::Disabled, QPalette::Text), QColor(0x6E, 0x6E, 0x6E));
  EXPECT_NEAR(HueOf(App().palette().color(QPalette::Highlight)), kGreenHue, 0.005);
  EXPECT_TRUE(App().styleSheet().contains(QStringLiteral("QPushButton")));
  EXPECT_EQ(ChartBackColor(), 0xFF1E1E1Eu);

  ApplySkin(TAppSkin::skLight);
  QCoreApplication::processEvents();
  EXPECT_EQ(CurrentSkin(), TAppSkin::skLight);
  // Going back to light must remove the whole style sheet and restore the Fusion palette, so
  // nothing from the dark skin is left.
  EXPECT_TRUE(App().styleSheet().isEmpty());
  EXPECT_EQ(App().palette(), FusionStandardPalette());
  EXPECT_EQ(widget.palette().color(QPalette::Window), FusionStandardPalette().color(QPalette::Window));
}

// Dark, then orange, then dark again must give back the very same palette and sheet, so nothing
// from the orange skin carries over.
TEST_F(ThemeTest, DarkOrangeDarkGivesTheSameGreenStyleTwice) {
  ApplySkin(TAppSkin::skDark);
  const QPalette firstPalette = App().palette();
  const QString firstSheet = App().styleSheet();
  EXPECT_EQ(TargetHue(), kGreenHue);

  ApplySkin(TAppSkin::skDarkOrange);
  EXPECT_EQ(CurrentSkin(), TAppSkin::skDarkOrange);
  EXPECT_EQ(TargetHue(), kOrangeHue);
  EXPECT_NEAR(HueOf(App().palette().color(QPalette::Highlight)), kOrangeHue, 0.005);
  EXPECT_NE(App().styleSheet(), firstSheet);

  ApplySkin(TAppSkin::skDark);
  EXPECT_EQ(App().palette(), firstPalette);
  EXPECT_EQ(App().styleSheet(), firstSheet);
}

TEST_F(ThemeTest, BlueSkinInstallsTheStoredStyleAndLeavesTheTargetHue) {
  ApplySkin(TAppSkin::skDarkOrange);
  ApplySkin(TAppSkin::skDarkBlue);
  EXPECT_EQ(CurrentSkin(), TAppSkin::skDarkBlue);
  // The blue skin leaves the target hue unchanged, so it stays orange from the previous call.
  EXPECT_EQ(TargetHue(), kOrangeHue);
  // Blue uses fixed colours, not a hue shift: Highlight and Link are exact values.
  EXPECT_EQ(App().palette().color(QPalette::Highlight), QColor(0x3A, 0x96, 0xDD));
  EXPECT_EQ(App().palette().color(QPalette::Link), QColor(0x58, 0xA6, 0xFF));
}

struct SkinColours {
  TAppSkin Skin;
  TAlphaColor Accent, In, Out, ChartBack;
};

TEST_F(ThemeTest, ColourFunctionsFollowTheInstalledSkin) {
  // One row per skin gives the expected accent, in, out and chart background colours. GoodColor is
  // a single green shared by all three dark skins.
  for (const SkinColours& c : {SkinColours{TAppSkin::skLight, 0xFF0078D7, 0xFF2E9E44, 0xFF2F6FD0, 0xFFFFFFFF},
                               SkinColours{TAppSkin::skDark, 0xFF3FB950, 0xFF3FB950, 0xFF58A6FF, 0xFF1E1E1E},
                               SkinColours{TAppSkin::skDarkBlue, 0xFF3A96DD, 0xFF58A6FF, 0xFF3FB950, 0xFF1E1E1E},
                               SkinColours{TAppSkin::skDarkOrange, 0xFFE8730C, 0xFFF0883E, 0xFF58A6FF, 0xFF1E1E1E}}) {
    ApplySkin(c.Skin);
    ASSERT_EQ(CurrentSkin(), c.Skin);
    EXPECT_EQ(AccentColor(), c.Accent);
    EXPECT_EQ(InColor(), c.In);
    EXPECT_EQ(OutColor(), c.Out);
    EXPECT_EQ(ChartBackColor(), c.ChartBack);
    EXPECT_EQ(GoodColor(), c.Skin == TAppSkin::skLight ? 0xFF2E9E44u : 0xFF3FB950u);
  }
}

// Each case installs a style that cannot be used and expects ApplySkin to fall back to the light
// skin.
class BrokenDarkStyle : public ThemeTest, public ::testing::WithParamInterface<testing::Named> {
 protected:
  // The parameter is a description to write into a file, or a resource path starting with ":".
  QString StylePath() {
    const QString param = QString::fromUtf8(GetParam().Text);
    // A parameter starting with ':' is passed on unchanged as a resource path. Any other text
    // becomes the content of style.json in a temporary folder.
    if (param.startsWith(u':')) return param;
    EXPECT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("style.json"));
    EXPECT_TRUE(testing::WriteBytes(path, param.toUtf8()));
    return path;
  }
  QTemporaryDir dir_;
};

TEST_P(BrokenDarkStyle, FallsBackToTheLightSkinSilently) {
  ApplySkin(TAppSkin::skDark);
  ASSERT_EQ(CurrentSkin(), TAppSkin::skDark);
  // The second argument replaces the default style source, so the broken style is loaded in place
  // of the real one.
  ApplySkin(TAppSkin::skDarkOrange, StylePath());
  EXPECT_EQ(CurrentSkin(), TAppSkin::skLight);
  EXPECT_FALSE(IsDarkSkin());
  EXPECT_EQ(ChartBackColor(), 0xFFFFFFFFu);
  EXPECT_EQ(AccentColor(), 0xFF0078D7u);
  EXPECT_TRUE(App().styleSheet().isEmpty());
  EXPECT_EQ(App().palette(), FusionStandardPalette());
  // An empty list of top-level widgets shows that no message box or other window was opened for
  // the failure.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "nothing is shown";
}

// The five cases: a resource that does not exist, an empty file, invalid JSON, a tree without a
// palette object, and a rule whose image file does not exist.
INSTANTIATE_TEST_SUITE_P(
    Styles, BrokenDarkStyle,
    ::testing::Values(testing::Named{"missing resource", ":/velorin/no_such_style.json"},
                      testing::Named{"empty file", ""}, testing::Named{"not JSON", "{ not json"},
                      testing::Named{"no palette",
                                     R"({"class": "StyleObject", "children": [{"class": "StyleRule", "Selector": "QWidget"}]})"},
                      testing::Named{"missing image", R"({"class": "StyleObject", "children": [{"class": "StylePalette"},
                          {"class": "StyleRule", "Selector": "QCheckBox::indicator",
                           "Image": [{"Scale": 1, "Source": "/nonexistent/check.png"}]}]})"}));

TEST_F(ThemeTest, AValueOutsideTheSkinsInstallsTheLightSkin) {
  // 9 matches none of the four skins used above, so the default branch must install the light
  // skin.
  ApplySkin(static_cast<TAppSkin>(9));
  EXPECT_EQ(CurrentSkin(), TAppSkin::skLight);
  EXPECT_TRUE(App().styleSheet().isEmpty());
}

// ---- what the style sheet really draws -------------------------------------------------------

// The hues of the clearly coloured, opaque pixels of a checked check box.
std::vector<float> IndicatorHues() {
  QCheckBox box(QStringLiteral("nur aktive Ports (up)"));
  box.setChecked(true);
  box.adjustSize();
  // Converting to ARGB32 lets qAlpha and the pixel loop read every grab the same way.
  const QImage image = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  std::vector<float> hues;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const THsl hsl = RGBtoHSL(pixel);
      // Only opaque, clearly saturated, mid-lightness pixels count. This drops the background, the
      // grey text and anti-aliased edges, leaving the indicator's coloured fill.
      if (qAlpha(pixel) == 255 && hsl.S > 0.5f && hsl.L > 0.2f && hsl.L < 0.8f) hues.push_back(hsl.H);
    }
  return hues;
}

TEST_F(ThemeTest, TheCheckedIndicatorIsDrawnFromTheRecolouredImage) {
  struct Case {
    TAppSkin Skin;
    float Hue;
  };
  for (const Case& c : {Case{TAppSkin::skDark, kGreenHue}, Case{TAppSkin::skDarkOrange, kOrangeHue},
                        Case{TAppSkin::skDarkBlue, RGBtoHSL(0xFF3A96DD).H}}) {
    ApplySkin(c.Skin);
    const std::vector<float> hues = IndicatorHues();
    // More than 50 such pixels show that the indicator image was really drawn. Each of their hues
    // must lie within 0.02 of the skin's hue.
    EXPECT_GT(hues.size(), 50u) << SkinKey(c.Skin).toStdString();
    for (const float hue : hues) EXPECT_NEAR(hue, c.Hue, 0.02) << SkinKey(c.Skin).toStdString();
  }
}

// The handler is a plain function pointer and cannot capture anything, so the warnings it collects
// go into a global.
QStringList g_warnings;

// Everything but the offscreen platform's own note about window size hints.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The offscreen platform reports size hints it cannot apply; that message is not about the style
  // sheet.
  if (message.contains(QStringLiteral("propagateSizeHints"))) return;
  g_warnings << message;
}

TEST_F(ThemeTest, TheDarkStyleSheetParsesAndDrawsWithoutWarnings) {
  g_warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
  ApplySkin(TAppSkin::skDark);
  {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);  // owned by the window, as are the widgets below
    auto* button = new QPushButton(QStringLiteral("Start"), &window);
    button->setDefault(true);
    auto* disabled = new QPushButton(QStringLiteral("Stop"), &window);
    disabled->setEnabled(false);
    auto* check = new QCheckBox(QStringLiteral("Diagramm-Skala"), &window);
    auto* radio = new QRadioButton(QStringLiteral("Hell"), &window);
    radio->setChecked(true);
    auto* model = new QStandardItemModel(3, 3, &window);
    auto* table = new QTableView(&window);
    table->setModel(model);
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    splitter->addWidget(new QWidget(splitter));
    splitter->addWidget(new QWidget(splitter));
    auto* status = new QStatusBar(&window);
    status->showMessage(QStringLiteral("Bereit."));
    for (QWidget* w : std::initializer_list<QWidget*>{button, disabled, check, radio, table, splitter, status})
      layout->addWidget(w);
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Pixel (1, 1) is the window's own background, which must be the dark Window colour.
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(0x2B, 0x2B, 0x2B));
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
}

}  // namespace
}  // namespace velorin::app
