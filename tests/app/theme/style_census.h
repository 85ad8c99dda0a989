/*
 * Walks a QObject tree through Qt's meta-object system. CollectColours reads each QColor property
 * and hands each QObject-pointer property to CollectHeld, then descends into a StyleObject's
 * children. CollectHeld turns bitmaps and multi-resolution bitmaps into their pixels, scans the
 * items of a collection, and scans any other held object like a node. Because the order is fixed
 * (properties in meta order, then children), two trees of the same shape yield lists that can be
 * compared index by index.
 */
#pragma once
// Collects every colour a style tree holds (colour properties, gradient points, image pixels),
// for tests that check what the recolouring may and may not change.

#include "app/theme/hsl_color.h"
#include "app/theme/style_objects.h"

#include <QMetaProperty>

#include <vector>

namespace velorin::app::testing {

// One collected colour; FromImage tells pixels apart from colour properties.
struct StyleColour {
  TAlphaColor Color;
  bool FromImage;
};

// Declared ahead because CollectHeld and CollectColours call each other.
inline void CollectColours(const QObject* object, std::vector<StyleColour>& out);

inline void CollectHeld(const QObject* held, std::vector<StyleColour>& out) {
  // Held style objects are skipped because they are reached through their parent's child list;
  // counting them here as well would list them twice.
  if (held == nullptr || qobject_cast<const StyleObject*>(held) != nullptr) return;
  auto image = [&](const QImage& picture) {
    // Converting gives straight alpha whatever format the picture is stored in, so collected
    // pixels compare like for like with RecolorColor results.
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
      for (int x = 0; x < straight.width(); ++x) out.push_back({straight.pixel(x, y), true});
  };
  if (auto* bitmap = qobject_cast<const StyleBitmap*>(held)) {
    image(bitmap->Image);
  } else if (auto* multi = qobject_cast<const StyleMultiResBitmap*>(held)) {
    for (int i = 0; i < multi->Count(); ++i) image(multi->Item(i)->Image);
  } else if (auto* collection = qobject_cast<const StyleCollection*>(held)) {
    // Collection items, such as gradient points, are scanned as full objects, properties and all.
    for (int i = 0; i < collection->Count(); ++i) CollectColours(collection->Item(i), out);
  } else {
    CollectColours(held, out);
  }
}

inline void CollectColours(const QObject* object, std::vector<StyleColour>& out) {
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (property.metaType() == QMetaType::fromType<QColor>()) {
      const QColor color = property.read(object).value<QColor>();
      // An unset (invalid) QColor is left out, while a valid colour with zero alpha is still
      // listed.
      if (color.isValid()) out.push_back({color.rgba(), false});
    } else if (property.metaType().flags() & QMetaType::PointerToQObject) {
      CollectHeld(property.read(object).value<QObject*>(), out);
    }
  }
  // Children come after the node's own properties, which keeps the order depth-first.
  if (auto* node = qobject_cast<const StyleObject*>(object))
    for (int i = 0; i < node->ChildrenCount(); ++i) CollectColours(node->Child(i), out);
}

inline std::vector<StyleColour> AllColours(const StyleObject& root) {
  std::vector<StyleColour> out;
  CollectColours(&root, out);
  return out;
}

}  // namespace velorin::app::testing
