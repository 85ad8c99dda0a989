#pragma once
// Reads a style description (JSON) into a tree of style objects.
//
// Each style object is a JSON object with "class" (StyleObject, StylePalette or StyleRule), its
// properties by name and optionally "children" (an array of style objects). Colours are
// "#AARRGGBB". A brush, gradient or other value object is a JSON object of its properties; a
// collection is an array of such objects; a multi-resolution image is an array of
// {"Scale": n, "Source": "image path"}. Anything unknown or of the wrong type makes the whole
// description broken: the loader then gives nothing.

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace velorin::app {

class StyleObject;

// The tree described by the JSON text; null when it is broken (error, when given, says why).
std::unique_ptr<StyleObject> ParseStyle(QByteArrayView json, QString* error = nullptr);

// ParseStyle of a file or Qt resource (":/..."); null when it cannot be read or is broken.
std::unique_ptr<StyleObject> LoadStyle(const QString& path, QString* error = nullptr);

}  // namespace velorin::app
