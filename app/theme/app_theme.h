#pragma once
// The four colour skins, the installed skin, and the skin-dependent colours painted in code.
//
// The light skin is Fusion with its standard palette. The dark skins are one dark style from the
// program's resources, installed as Fusion + a dark palette + a style sheet: as stored (blue
// accents) or with its accents turned green or orange first. Main thread only.

#include "app/theme/hsl_color.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace velorin::app {

class StyleObject;

enum class TAppSkin : std::uint8_t { skLight, skDark, skDarkBlue, skDarkOrange };

// INI values of the skins (key "Skin" of section "Darstellung"), indexed by TAppSkin.
inline constexpr std::array<const char*, 4> SkinKeys = {"Hell", "Dunkel", "Dunkel-Blau", "Dunkel-Orange"};

// Display captions (UTF-8; the dash is U+2013 with a blank on each side), indexed by TAppSkin.
inline constexpr std::array<const char*, 4> SkinCaptions = {
    "Hell (macOS)", "Dunkel \u2013 gr\u00fcne Akzente", "Dunkel \u2013 blaue Akzente",
    "Dunkel \u2013 orange Akzente"};

// Where the dark-style description lives in the program's resources.
inline constexpr char kDarkStyleResource[] = ":/velorin/dark_style.json";

// Target hues of the recoloured dark skins.
inline constexpr float kGreenHue = 0.36f;
inline constexpr float kOrangeHue = 0.078f;

QString SkinKey(TAppSkin skin);
// The skin whose INI value equals the trimmed text, ignoring the case of ASCII letters; skLight
// when none does (an empty text included).
TAppSkin SkinFromKey(const QString& text);
QString SkinCaption(TAppSkin skin);

// Installs the skin application-wide (needs a QApplication) and records it. A dark skin whose
// style cannot be loaded, recoloured or built installs the light skin instead, silently. Every
// call loads and installs anew. Never throws. The second form takes the description from
// another file or resource (tests).
void ApplySkin(TAppSkin skin);
void ApplySkin(TAppSkin skin, const QString& styleResource);

// Makes ApplySkin(skin) take the dark-style description from `styleResource` for the life of the
// guard, so a test can make the whole window meet a broken style. Main thread only.
class ScopedDarkStyleResource {
 public:
  explicit ScopedDarkStyleResource(const QString& styleResource);
  ~ScopedDarkStyleResource();
  ScopedDarkStyleResource(const ScopedDarkStyleResource&) = delete;
  ScopedDarkStyleResource& operator=(const ScopedDarkStyleResource&) = delete;

 private:
  QString previous_;
};

// The skin actually installed: skLight after a failed dark load, whatever was asked for.
TAppSkin CurrentSkin();
// CurrentSkin() is one of the dark skins.
bool IsDarkSkin();
// The hue of the last recolouring pass (0.36 before the first); unchanged by skDarkBlue.
float TargetHue();

// A fresh copy of the dark style, recoloured for the skin (skDarkBlue: as stored); null when it
// cannot be loaded. Sets TargetHue for the recoloured skins.
std::unique_ptr<StyleObject> LoadDarkStyle(TAppSkin skin, const QString& styleResource = kDarkStyleResource);

// Colours of the installed skin (ARGB); QColor::fromRgba turns them into QColors.
TAlphaColor AccentColor();
TAlphaColor GoodColor();
TAlphaColor ChartBackColor();
TAlphaColor ChartGridColor();
TAlphaColor ChartFrameColor();
TAlphaColor ChartAxisTextColor();
TAlphaColor ChartTitleColor();
TAlphaColor ChartHintColor();
TAlphaColor InColor();
TAlphaColor OutColor();
TAlphaColor HeaderBackColor();
TAlphaColor HeaderTextColor();
TAlphaColor SecondaryTextColor();

}  // namespace velorin::app
