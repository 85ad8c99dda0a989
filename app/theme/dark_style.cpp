/*
 * Builds a QPalette and a style-sheet string from a style tree, writing rule images as PNG files
 * named by a content hash. BuildDarkStyle finds the first palette by depth-first search and reads
 * its QColor properties through the meta-object system. It then walks the tree, appending one
 * style-sheet rule per StyleRule. Helpers report errors by throwing BuildError, which only
 * BuildDarkStyle catches, turning it into an empty result with a message.
 */
#include "app/theme/dark_style.h"

#include "app/theme/style_objects.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velorin::app {
namespace {

// A private exception type, so BuildDarkStyle catches only these failures and lets any other
// exception pass through.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& what) { throw BuildError(what.toStdString()); }

// Depth-first, each object before its children, so the first palette in tree order wins.
const StylePalette* FindPalette(const StyleObject& object) {
  if (auto* palette = qobject_cast<const StylePalette*>(&object)) return palette;
  for (int i = 0; i < object.ChildrenCount(); ++i)
    if (const StylePalette* found = FindPalette(*object.Child(i))) return found;
  return nullptr;
}

QPalette::ColorRole RoleNamed(QLatin1StringView name) {
  bool ok = false;
  // The property name must equal a QPalette::ColorRole key such as Window; NoRole and NColorRoles
  // are rejected.
  const int role = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(name.data(), &ok);
  if (!ok || role == QPalette::NoRole || role >= QPalette::NColorRoles)
    Fail(QStringLiteral("palette colour %1 names no colour role").arg(name));
  return static_cast<QPalette::ColorRole>(role);
}

// Every role first (all colour groups), then the disabled ones, so the order of the
// properties does not matter.
QPalette BuildPalette(const StylePalette& source) {
  static constexpr QLatin1StringView kDisabled("Disabled");
  QPalette palette;
  const QMetaObject* meta = source.metaObject();
  for (const bool disabledPass : {false, true}) {
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (property.metaType() != QMetaType::fromType<QColor>()) continue;
      QLatin1StringView name(property.name());
      // Properties named Disabled<Role> go only into the second pass, so DisabledText sets the
      // Disabled group's Text role. A plain name sets that role in every group, and the later
      // disabled pass overrides it.
      if (name.startsWith(kDisabled) != disabledPass) continue;
      const QColor color = property.read(&source).value<QColor>();
      // An invalid colour sets nothing, so that role keeps the default palette's value.
      if (!color.isValid()) continue;
      if (disabledPass)
        palette.setColor(QPalette::Disabled, RoleNamed(name.sliced(kDisabled.size())), color);
      else
        palette.setColor(RoleNamed(name), color);
    }
  }
  return palette;
}

QString GradientText(const StyleGradient& gradient) {
  // A vertical gradient from top to bottom; each point adds one stop at its offset.
  QString text = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1");
  for (int i = 0; i < gradient.Points()->Count(); ++i) {
    const StyleGradientPoint* point = gradient.Point(i);
    text += QStringLiteral(", stop:%1 %2").arg(QString::number(point->Offset), StyleSheetColor(point->Color));
  }
  return text + u')';
}

QString FillDeclaration(const StyleBrush& fill) {
  switch (fill.Kind) {
    case StyleBrush::bkSolid:
      return QStringLiteral("background-color: %1; ").arg(StyleSheetColor(fill.Color));
    case StyleBrush::bkGradient:
      if (fill.Gradient()->Points()->Count() == 0) Fail(QStringLiteral("a gradient without points"));
      return QStringLiteral("background: %1; ").arg(GradientText(*fill.Gradient()));
    case StyleBrush::bkNone:
      break;
  }
  return {};
}

QString StrokeDeclaration(const StyleBrush& stroke, int thickness) {
  if (stroke.Kind == StyleBrush::bkNone) return {};
  if (stroke.Kind != StyleBrush::bkSolid) Fail(QStringLiteral("a border can only be solid"));
  // Example: thickness 1 and opaque grey 0xFF4A4A4A give "border: 1px solid #4a4a4a; ".
  return QStringLiteral("border: %1px solid %2; ").arg(thickness).arg(StyleSheetColor(stroke.Color));
}

QString ScaleSuffix(float scale) {
  // Scales become @Nx file suffixes: 1 gives none and 2 gives @2x; fractional scales and scales
  // below 1 are rejected.
  if (scale == 1.0f) return {};
  if (scale < 1.0f || scale != std::floor(scale)) Fail(QStringLiteral("image scales must be whole numbers"));
  return QStringLiteral("@%1x").arg(static_cast<int>(scale));
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) Fail(QStringLiteral("cannot encode an image"));
  return bytes;
}

void WriteFile(const QByteArray& bytes, const QString& path) {
  // Equal names imply equal content, so an existing file is reused and not rewritten. QSaveFile
  // commits only a complete write, so a failed write leaves no partial file under the final name.
  if (QFileInfo::exists(path)) return;  // the name comes from the content
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    Fail(QStringLiteral("cannot write %1").arg(path));
}

// Writes every scale of the image and gives the path of the 1x file.
QString WriteImages(const StyleMultiResBitmap& images, const QString& imageDir) {
  std::vector<std::pair<QString, QByteArray>> files;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  bool hasBase = false;
  for (int i = 0; i < images.Count(); ++i) {
    const QString suffix = ScaleSuffix(images.Item(i)->Scale);
    hasBase = hasBase || suffix.isEmpty();
    files.emplace_back(suffix, PngBytes(images.Item(i)->Image));
    // Each scale's suffix and byte length go into the hash ahead of its bytes, so the same pixels
    // under another scale give another name.
    hash.addData(suffix.toUtf8() + ':' + QByteArray::number(files.back().second.size()) + ':');
    hash.addData(files.back().second);
  }
  if (!hasBase) Fail(QStringLiteral("an image needs a 1x scale"));
  // The name is img- plus the first 24 hex digits of the SHA-256, shared by every scale with its
  // own suffix: img-<hash>.png, img-<hash>@2x.png.
  const QString base = QDir(imageDir).filePath(QStringLiteral("img-") +
                                               QString::fromLatin1(hash.result().toHex().left(24)));
  for (const auto& [suffix, bytes] : files) WriteFile(bytes, base + suffix + QStringLiteral(".png"));
  return base + QStringLiteral(".png");
}

QString RuleText(const StyleRule& rule, const QString& imageDir) {
  if (rule.Selector.trimmed().isEmpty()) Fail(QStringLiteral("a rule without selector"));
  QString body = FillDeclaration(*rule.Fill()) + StrokeDeclaration(*rule.Stroke(), rule.StrokeThickness);
  if (rule.TextColor.isValid()) body += QStringLiteral("color: %1; ").arg(StyleSheetColor(rule.TextColor));
  if (rule.GridLineColor.isValid())
    body += QStringLiteral("gridline-color: %1; ").arg(StyleSheetColor(rule.GridLineColor));
  if (rule.Radius > 0) body += QStringLiteral("border-radius: %1px; ").arg(rule.Radius);
  if (rule.Image()->Count() > 0)
    body += QStringLiteral("image: url(\"%1\"); ").arg(WriteImages(*rule.Image(), imageDir));
  if (!rule.Extra.isEmpty()) body += rule.Extra + u' ';
  // Each rule becomes one line, "selector { declarations}", with every declaration ending in "; ".
  return QStringLiteral("%1 { %2}\n").arg(rule.Selector, body);
}

void AppendRules(const StyleObject& object, const QString& imageDir, QString& sheet) {
  if (auto* rule = qobject_cast<const StyleRule*>(&object)) sheet += RuleText(*rule, imageDir);
  for (int i = 0; i < object.ChildrenCount(); ++i) AppendRules(*object.Child(i), imageDir, sheet);
}

}  // namespace

QString StyleSheetColor(const QColor& color) {
  // Opaque colours use the hex form, for example #1e1e1e; otherwise alpha is written as 0..255,
  // for example rgba(0, 120, 215, 128).
  if (color.alpha() == 255) return color.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

std::optional<TDarkStyle> BuildDarkStyle(const StyleObject& root, const QString& imageDir, QString* error) {
  try {
    const StylePalette* palette = FindPalette(root);
    if (palette == nullptr) Fail(QStringLiteral("the style has no palette"));
    TDarkStyle style;
    style.Palette = BuildPalette(*palette);
    // Rules are appended directly into the result's sheet; a throw partway through discards the
    // partial style, but image files already written stay in imageDir.
    AppendRules(root, imageDir, style.StyleSheet);
    return style;
  } catch (const BuildError& e) {
    if (error != nullptr) *error = QString::fromStdString(e.what());
    return std::nullopt;
  }
}

}  // namespace velorin::app
