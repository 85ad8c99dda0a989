#pragma once
// Turns a loaded (and possibly recoloured) style tree into what Qt installs: an application
// palette and a style sheet on top of the Fusion style.

#include <QPalette>
#include <QString>

#include <optional>

namespace velorin::app {

class StyleObject;

struct TDarkStyle {
  QPalette Palette;
  QString StyleSheet;
};

// The palette comes from the tree's first StylePalette, the style sheet from every StyleRule
// in tree order (each object before its children). The rules' images are written as PNG files
// into imageDir, named after their pixels, so the same colours always give the same style
// sheet text. Nothing (error says why) when the tree has no palette, a palette property names
// no colour role, a rule has no selector or an image cannot be written.
std::optional<TDarkStyle> BuildDarkStyle(const StyleObject& root, const QString& imageDir,
                                         QString* error = nullptr);

// A colour as style-sheet text: "#rrggbb" when opaque, else "rgba(r, g, b, a)" with a in 0..255.
QString StyleSheetColor(const QColor& color);

}  // namespace velorin::app
