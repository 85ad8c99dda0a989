/*
 * Keeps the installed skin in one function-local state object and installs skins through the
 * application's style, palette and style sheet. ApplySkin loads the dark-style tree through
 * LoadDarkStyle, which registers the resources once and recolours the tree unless the skin is dark
 * blue. BuildDarkStyle then turns the tree into a palette and a style sheet, using a temporary
 * image folder, and the result is installed on Fusion; any failure installs the light skin
 * instead. The colour getters read the table row of the recorded skin, so they follow the last
 * ApplySkin.
 */
#include "app/theme/app_theme.h"

#include "app/theme/dark_style.h"
#include "app/theme/style_loader.h"
#include "app/theme/style_objects.h"
#include "app/theme/style_recolor.h"
#include "snmp/text_util.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <optional>
#include <utility>

// The resources live in a static library, so their registration has to be pulled in by hand;
// Q_INIT_RESOURCE only works outside a namespace.
static void InitVelorinResources() { Q_INIT_RESOURCE(velorin); }

namespace velorin::app {
namespace {

// One row of painted colours per skin; the field order matches the columns of the kSkinColors
// rows.
struct TSkinColors {
  TAlphaColor Accent, Good, ChartBack, ChartGrid, ChartFrame, ChartAxisText, ChartTitle, ChartHint;
  TAlphaColor In, Out, HeaderBack, HeaderText, SecondaryText;
};

// Indexed by TAppSkin. Blue swaps in and out against green; orange draws incoming orange.
constexpr std::array<TSkinColors, 4> kSkinColors = {{
    {0xFF0078D7, 0xFF2E9E44, 0xFFFFFFFF, 0xFFE4E4E4, 0xFFB0B0B0, 0xFF606060, 0xFF202020, 0xFF808080,
     0xFF2E9E44, 0xFF2F6FD0, 0xFFF4F4F4, 0xFF202020, 0xFF707070},
    {0xFF3FB950, 0xFF3FB950, 0xFF1E1E1E, 0xFF333333, 0xFF4A4A4A, 0xFFA8A8A8, 0xFFEDEDED, 0xFF8A8A8A,
     0xFF3FB950, 0xFF58A6FF, 0xFF262626, 0xFFEDEDED, 0xFF9A9A9A},
    {0xFF3A96DD, 0xFF3FB950, 0xFF1E1E1E, 0xFF333333, 0xFF4A4A4A, 0xFFA8A8A8, 0xFFEDEDED, 0xFF8A8A8A,
     0xFF58A6FF, 0xFF3FB950, 0xFF262626, 0xFFEDEDED, 0xFF9A9A9A},
    {0xFFE8730C, 0xFF3FB950, 0xFF1E1E1E, 0xFF333333, 0xFF4A4A4A, 0xFFA8A8A8, 0xFFEDEDED, 0xFF8A8A8A,
     0xFFF0883E, 0xFF58A6FF, 0xFF262626, 0xFFEDEDED, 0xFF9A9A9A},
}};

// The installed skin and the hue of the last recolouring pass. The image folder belongs to the
// installed dark style: its style sheet points at the files in it.
struct ThemeState {
  TAppSkin ActiveSkin = TAppSkin::skLight;
  float TargetHue = kGreenHue;
  // Created lazily by ImageDirPath and never replaced, so the images named by an installed style
  // sheet stay until the state is destroyed.
  std::unique_ptr<QTemporaryDir> ImageDir;
  QString StyleResource = QString::fromLatin1(kDarkStyleResource);  // what ApplySkin(skin) loads
};

ThemeState& State() {
  static ThemeState state;
  return state;
}

// Out-of-range values map to 0, the light skin, so the four-entry arrays are never indexed past
// their end.
std::size_t IndexOf(TAppSkin skin) {
  const auto index = static_cast<std::size_t>(skin);
  return index < SkinKeys.size() ? index : 0;
}

const TSkinColors& Colors() { return kSkinColors[IndexOf(State().ActiveSkin)]; }

// The folder for the installed dark style's images, made on first use; empty when none can be made.
QString ImageDirPath() {
  ThemeState& state = State();
  if (!state.ImageDir) {
    // QTemporaryDir fills the XXXXXX with a unique name; when creation fails nothing is kept, so
    // the next call tries again.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Velorin-style-XXXXXX"));
    if (!dir->isValid()) return {};
    state.ImageDir = std::move(dir);
  }
  return state.ImageDir->path();
}

std::optional<TDarkStyle> BuildStyleFor(TAppSkin skin, const QString& styleResource) {
  const std::unique_ptr<StyleObject> root = LoadDarkStyle(skin, styleResource);
  if (!root) return std::nullopt;
  const QString imageDir = ImageDirPath();
  if (imageDir.isEmpty()) return std::nullopt;
  return BuildDarkStyle(*root, imageDir);
}

QStyle* NewFusion() { return QStyleFactory::create(QStringLiteral("Fusion")); }

void InstallDark(QApplication& app, const TDarkStyle& style) {
  // Each install creates a fresh Fusion object, and QApplication::setStyle takes ownership of it.
  app.setStyle(NewFusion());
  app.setPalette(style.Palette);
  app.setStyleSheet(style.StyleSheet);
}

void InstallLight(QApplication& app) {
  // The dark skin's style sheet is removed first, and the palette becomes Fusion's own standard
  // one, replacing the dark palette.
  app.setStyleSheet(QString());
  app.setStyle(NewFusion());
  app.setPalette(app.style()->standardPalette());
}

}  // namespace

QString SkinKey(TAppSkin skin) { return QString::fromUtf8(SkinKeys[IndexOf(skin)]); }

QString SkinCaption(TAppSkin skin) { return QString::fromUtf8(SkinCaptions[IndexOf(skin)]); }

TAppSkin SkinFromKey(const QString& text) {
  const std::string key = text::Trim(text.toStdString());
  for (std::size_t i = 0; i < SkinKeys.size(); ++i)
    if (text::SameTextAscii(key, SkinKeys[i])) return static_cast<TAppSkin>(i);
  return TAppSkin::skLight;
}

std::unique_ptr<StyleObject> LoadDarkStyle(TAppSkin skin, const QString& styleResource) {
  // The static initialiser runs the resource registration once, on the first load, before any
  // resource path is opened.
  static const bool registered = (InitVelorinResources(), true);
  (void)registered;
  std::unique_ptr<StyleObject> root = LoadStyle(styleResource);
  // skDarkBlue keeps the stored blue accents and leaves TargetHue as it was; the other skins
  // record their hue before the tree is recoloured in place.
  if (root && skin != TAppSkin::skDarkBlue) {
    State().TargetHue = skin == TAppSkin::skDarkOrange ? kOrangeHue : kGreenHue;
    RecolorTree(TRecolorContext{State().TargetHue}, root.get());
  }
  return root;
}

void ApplySkin(TAppSkin skin) { ApplySkin(skin, State().StyleResource); }

// The guard swaps in the new resource and keeps the old one to restore on destruction, so nested
// guards unwind correctly when destroyed in reverse order.
ScopedDarkStyleResource::ScopedDarkStyleResource(const QString& styleResource)
    : previous_(std::exchange(State().StyleResource, styleResource)) {}

ScopedDarkStyleResource::~ScopedDarkStyleResource() { State().StyleResource = previous_; }

void ApplySkin(TAppSkin skin, const QString& styleResource) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) {  // nothing can be installed without one
    State().ActiveSkin = TAppSkin::skLight;
    return;
  }
  // IndexOf(skin) is 0 for skLight and for out-of-range values, both of which go straight to the
  // light install.
  if (IndexOf(skin) != 0) {
    std::optional<TDarkStyle> style;
    try {
      style = BuildStyleFor(skin, styleResource);
    } catch (...) {
      style.reset();  // any failure of the dark style means the light one
    }
    if (style) {
      InstallDark(*app, *style);
      // The skin is recorded only after the install, so CurrentSkin and the colour getters never
      // name a dark skin whose style failed.
      State().ActiveSkin = skin;
      return;
    }
  }
  InstallLight(*app);
  State().ActiveSkin = TAppSkin::skLight;
}

TAppSkin CurrentSkin() { return State().ActiveSkin; }
bool IsDarkSkin() { return State().ActiveSkin != TAppSkin::skLight; }
float TargetHue() { return State().TargetHue; }

TAlphaColor AccentColor() { return Colors().Accent; }
TAlphaColor GoodColor() { return Colors().Good; }
TAlphaColor ChartBackColor() { return Colors().ChartBack; }
TAlphaColor ChartGridColor() { return Colors().ChartGrid; }
TAlphaColor ChartFrameColor() { return Colors().ChartFrame; }
TAlphaColor ChartAxisTextColor() { return Colors().ChartAxisText; }
TAlphaColor ChartTitleColor() { return Colors().ChartTitle; }
TAlphaColor ChartHintColor() { return Colors().ChartHint; }
TAlphaColor InColor() { return Colors().In; }
TAlphaColor OutColor() { return Colors().Out; }
TAlphaColor HeaderBackColor() { return Colors().HeaderBack; }
TAlphaColor HeaderTextColor() { return Colors().HeaderText; }
TAlphaColor SecondaryTextColor() { return Colors().SecondaryText; }

}  // namespace velorin::app
