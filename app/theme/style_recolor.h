#pragma once
// The recolouring pass over a loaded style tree. Every style object is handled before its
// children; within an object, Qt's meta-object system lists the properties, so any colour,
// brush, gradient or image that a style class exposes is reached without the pass knowing it.

#include "app/theme/hsl_color.h"

class QObject;
class QVariant;

namespace velorin::app {

class StyleObject;

// What one pass needs: the hue that accent colours are moved to.
struct TRecolorContext {
  float TargetHue = 0.36f;
};

// Objects nested deeper than this through properties are left alone.
inline constexpr int kMaxRecolorDepth = 3;

// RecolorObject on the object (depth 0), then RecolorTree on each child in order.
void RecolorTree(const TRecolorContext& context, StyleObject* object);

// Recolours the object's writable QColor properties, the bitmaps it holds and, one level
// deeper each, the value objects and collection items it holds. Style objects held through a
// property are skipped (the tree walk reaches them). A failure on one property drops the rest
// of that property's work only. Does nothing for a null object or a depth above the limit.
void RecolorObject(const TRecolorContext& context, QObject* object, int depth);

// The colour held by a property value as ARGB; throws std::bad_cast when the value holds no
// valid QColor.
TAlphaColor ValueToAlphaColor(const QVariant& value);

}  // namespace velorin::app
