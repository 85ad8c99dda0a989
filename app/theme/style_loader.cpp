/*
 * Reads a JSON style description into a tree of StyleObject, StylePalette and StyleRule objects,
 * setting their properties by name through the meta-object system. ParseStyle parses the text, and
 * LoadStyleObject recurses through it: the "class" key picks the type, the other keys set
 * properties, and "children" holds nested objects. Properties that point at QObjects (image lists,
 * collections and value objects) are filled in place. Any mismatch throws StyleError, which only
 * ParseStyle catches, so a bad description gives null and a message, never a partial tree.
 */
#include "app/theme/style_loader.h"

#include "app/theme/style_objects.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaProperty>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velorin::app {
namespace {

struct StyleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& what) { throw StyleError(what.toStdString()); }

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// "#AARRGGBB", nothing else: a style names every alpha explicitly.
QColor ParseColor(const QString& text) {
  // Exactly '#' plus eight hex digits: "#FF1E1E1E" is opaque dark grey, and "#1E1E1E" is rejected.
  if (text.size() != 9 || text[0] != u'#') Fail(QStringLiteral("bad colour \"%1\"").arg(text));
  QRgb argb = 0;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) Fail(QStringLiteral("bad colour \"%1\"").arg(text));
    // Each digit shifts in four bits, so the text's AARRGGBB order becomes the QRgb layout
    // directly.
    argb = (argb << 4) | static_cast<QRgb>(digit);
  }
  return QColor::fromRgba(argb);
}

// Declared ahead because collections and value objects recurse back into property setting.
void SetProperties(QObject& target, const QJsonObject& json, bool styleObject);

void LoadImages(StyleMultiResBitmap& images, const QJsonValue& json) {
  if (!json.isArray()) Fail(QStringLiteral("an image must be an array of scales"));
  for (const QJsonValue& item : json.toArray()) {
    const QJsonObject entry = item.toObject();
    const QJsonValue scale = entry.value(QStringLiteral("Scale"));
    const QJsonValue source = entry.value(QStringLiteral("Source"));
    // Each scale entry is exactly {"Scale": number, "Source": path}; the Source is loaded with
    // QImage, and an unreadable file fails the whole style.
    if (entry.size() != 2 || !scale.isDouble() || !source.isString())
      Fail(QStringLiteral("an image scale needs exactly Scale and Source"));
    QImage image(source.toString());
    if (image.isNull()) Fail(QStringLiteral("image \"%1\" cannot be read").arg(source.toString()));
    images.Add(std::move(image), static_cast<float>(scale.toDouble()));
  }
}

void LoadHeldObject(QObject& held, const QJsonValue& json) {
  if (auto* images = qobject_cast<StyleMultiResBitmap*>(&held)) {
    LoadImages(*images, json);
  } else if (auto* collection = qobject_cast<StyleCollection*>(&held)) {
    if (!json.isArray()) Fail(QStringLiteral("a collection must be an array"));
    for (const QJsonValue& item : json.toArray()) {
      if (!item.isObject()) Fail(QStringLiteral("a collection item must be an object"));
      // Items are objects the collection creates with Add, and every key in them is treated as a
      // plain property, with no class or children handling.
      SetProperties(collection->Add(), item.toObject(), false);
    }
  } else if (qobject_cast<StylePersistent*>(&held) != nullptr) {
    if (!json.isObject()) Fail(QStringLiteral("a value object must be a JSON object"));
    SetProperties(held, json.toObject(), false);
  } else {
    Fail(QStringLiteral("cannot load a %1").arg(QString::fromLatin1(held.metaObject()->className())));
  }
}

QVariant PlainValue(const QMetaProperty& property, const QJsonValue& json) {
  const QMetaType type = property.metaType();
  if (type == QMetaType::fromType<QColor>() && json.isString()) return ParseColor(json.toString());
  if (type == QMetaType::fromType<QString>() && json.isString()) return json.toString();
  if (type == QMetaType::fromType<bool>() && json.isBool()) return json.toBool();
  if (type == QMetaType::fromType<double>() && json.isDouble()) return json.toDouble();
  // Ints arrive as JSON doubles and must be whole and within int range in magnitude: 3.0 is
  // accepted, 2.5 fails.
  if (type == QMetaType::fromType<int>() && json.isDouble()) {
    const double v = json.toDouble();
    if (v == std::floor(v) && std::abs(v) <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  if (property.isEnumType() && json.isString()) {
    bool ok = false;
    const int v = property.enumerator().keyToValue(json.toString().toLatin1().constData(), &ok);
    // The enum value is wrapped in a QVariant of the property's own type so that write accepts it;
    // the JSON gives the enumerator's name.
    if (ok) return QVariant(type, &v);
  }
  Fail(QStringLiteral("property %1 has a value of the wrong type").arg(QString::fromLatin1(property.name())));
}

void SetProperty(QObject& target, const QString& name, const QJsonValue& json) {
  const QMetaObject* meta = target.metaObject();
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) Fail(QStringLiteral("%1 has no property %2").arg(QString::fromLatin1(meta->className()), name));
  const QMetaProperty property = meta->property(index);
  // Object-valued properties are never replaced: the object already held is read and loaded in
  // place.
  if (property.metaType().flags() & QMetaType::PointerToQObject) {
    QObject* held = property.read(&target).value<QObject*>();
    if (held == nullptr) Fail(QStringLiteral("property %1 holds nothing").arg(name));
    LoadHeldObject(*held, json);
    return;
  }
  // write also fails for read-only properties, which are reported rather than skipped.
  if (!property.write(&target, PlainValue(property, json)))
    Fail(QStringLiteral("property %1 cannot be written").arg(name));
}

void SetProperties(QObject& target, const QJsonObject& json, bool styleObject) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    // On style objects the class and children keys describe structure and are handled by
    // LoadStyleObject, not set as properties.
    if (styleObject && (it.key() == u"class" || it.key() == u"children")) continue;
    SetProperty(target, it.key(), it.value());
  }
}

std::unique_ptr<StyleObject> MakeStyleObject(const QString& className) {
  if (className == u"StyleObject") return std::make_unique<StyleObject>();
  if (className == u"StylePalette") return std::make_unique<StylePalette>();
  if (className == u"StyleRule") return std::make_unique<StyleRule>();
  Fail(QStringLiteral("unknown style class \"%1\"").arg(className));
}

std::unique_ptr<StyleObject> LoadStyleObject(const QJsonValue& json) {
  if (!json.isObject()) Fail(QStringLiteral("a style object must be a JSON object"));
  const QJsonObject object = json.toObject();
  // A missing class key gives the empty text, which MakeStyleObject rejects as unknown.
  auto result = MakeStyleObject(object.value(QStringLiteral("class")).toString());
  SetProperties(*result, object, true);
  const QJsonValue children = object.value(QStringLiteral("children"));
  if (!children.isUndefined()) {
    if (!children.isArray()) Fail(QStringLiteral("children must be an array"));
    // Children load depth first, and each one becomes owned by its parent through AddChild.
    for (const QJsonValue& child : children.toArray()) result->AddChild(LoadStyleObject(child));
  }
  return result;
}

}  // namespace

std::unique_ptr<StyleObject> ParseStyle(QByteArrayView json, QString* error) {
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &parseError);
  try {
    if (parseError.error != QJsonParseError::NoError) Fail(parseError.errorString());
    // document.object() is empty when the top level is an array, which then fails for lack of a
    // class.
    return LoadStyleObject(document.object());
  } catch (const StyleError& e) {
    if (error != nullptr) *error = QString::fromStdString(e.what());
    return nullptr;
  }
}

std::unique_ptr<StyleObject> LoadStyle(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr) *error = file.errorString();
    return nullptr;
  }
  // Reads the whole file before parsing; a failure to open gives the file's error text instead of
  // a parse message.
  return ParseStyle(file.readAll(), error);
}

}  // namespace velorin::app
