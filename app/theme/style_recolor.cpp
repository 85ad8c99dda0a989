/*
 * Moves a style tree's colours to a target hue through Qt's meta-object system. RecolorTree visits
 * style objects parent first, and RecolorObject goes over one object's readable properties.
 * RecolorProperty sends each property either to the colour path or, for QObject pointers, to
 * RecolorHeldObject, which recurses with the depth raised by one. Colour failures are thrown as
 * std::bad_cast and caught per property in RecolorObject.
 */
#include "app/theme/style_recolor.h"

#include "app/theme/recolor.h"
#include "app/theme/style_objects.h"

#include <QColor>
#include <QMetaProperty>
#include <QVariant>

#include <typeinfo>

namespace velorin::app {

TAlphaColor ValueToAlphaColor(const QVariant& value) {
  // Unset colours end here too: an invalid QColor throws, so RecolorObject skips the property and
  // the colour stays unset.
  if (value.metaType() != QMetaType::fromType<QColor>()) throw std::bad_cast();
  const QColor color = value.value<QColor>();
  if (!color.isValid()) throw std::bad_cast();
  return color.rgba();
}

namespace {

void RecolorColorProperty(const TRecolorContext& context, QObject* object, const QMetaProperty& property) {
  if (!property.isWritable()) return;
  const TAlphaColor before = ValueToAlphaColor(property.read(object));
  const TAlphaColor after = RecolorColor(before, context.TargetHue);
  if (after != before) property.write(object, QColor::fromRgba(after));
}

void RecolorHeldObject(const TRecolorContext& context, QObject* held, int depth) {
  if (held == nullptr) return;
  if (qobject_cast<StyleObject*>(held) != nullptr) return;  // reached as a child instead
  // The order of the tests matters because StyleCollection derives from StylePersistent. If the
  // generic value-object branch came first, it would walk the collection's own properties and
  // never reach its items.
  if (auto* bitmap = qobject_cast<StyleBitmap*>(held)) {
    RecolorBitmap(bitmap->Image, context.TargetHue);
  } else if (auto* multi = qobject_cast<StyleMultiResBitmap*>(held)) {
    for (int i = 0; i < multi->Count(); ++i) RecolorBitmap(multi->Item(i)->Image, context.TargetHue);
  } else if (auto* collection = qobject_cast<StyleCollection*>(held)) {
    // Items count one level below their holder. For a rule at depth 0, the path fill brush (1),
    // gradient (2), point (3) still reaches the point colours, since only depths above 3 are cut
    // off.
    for (int i = 0; i < collection->Count(); ++i) RecolorObject(context, collection->Item(i), depth + 1);
  } else if (auto* persistent = qobject_cast<StylePersistent*>(held)) {
    RecolorObject(context, persistent, depth + 1);
  }
}

void RecolorProperty(const TRecolorContext& context, QObject* object, const QMetaProperty& property,
                     int depth) {
  const QMetaType type = property.metaType();
  if (type == QMetaType::fromType<QColor>()) {
    RecolorColorProperty(context, object, property);
  } else if (type.flags() & QMetaType::PointerToQObject) {
    RecolorHeldObject(context, property.read(object).value<QObject*>(), depth);
  }
  // Any other type, integers holding colours included, is not a colour: left alone.
}

}  // namespace

void RecolorObject(const TRecolorContext& context, QObject* object, int depth) {
  if (object == nullptr || depth > kMaxRecolorDepth) return;
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.isReadable()) continue;
    try {
      RecolorProperty(context, object, property, depth);
    } catch (...) {
      // One property that cannot be read, converted or written does not stop the others.
    }
  }
}

void RecolorTree(const TRecolorContext& context, StyleObject* object) {
  if (object == nullptr) return;
  RecolorObject(context, object, 0);
  for (int i = 0; i < object->ChildrenCount(); ++i) RecolorTree(context, object->Child(i));
}

}  // namespace velorin::app
