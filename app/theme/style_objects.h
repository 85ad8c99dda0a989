#pragma once
// The dark style as a tree of objects. Colours, brushes and images are Qt properties, so the
// recolouring inspects them through Qt's meta-object system rather than knowing each class.
//
// Style objects (StyleObject and its subclasses) form the tree through their own children list;
// brushes, gradients and gradient points (StylePersistent), collections and bitmaps hang off
// style objects through read-only pointer properties and are owned by the object that holds them.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace velorin::app {

// A nested value object reached through a property (brush, gradient, gradient point).
class StylePersistent : public QObject {
  Q_OBJECT
 public:
  StylePersistent() = default;
};

// One picture of a style; recoloured in place, pixel by pixel.
class StyleBitmap : public QObject {
  Q_OBJECT
 public:
  StyleBitmap() = default;
  explicit StyleBitmap(QImage image, float scale = 1.0f);

  QImage Image;
  float Scale = 1.0f;
};

// The same picture at several scales (1x, 2x, ...).
class StyleMultiResBitmap : public QObject {
  Q_OBJECT
 public:
  StyleMultiResBitmap() = default;
  ~StyleMultiResBitmap() override;

  int Count() const { return static_cast<int>(items_.size()); }
  StyleBitmap* Item(int index) const;
  StyleBitmap& Add(QImage image, float scale);

 private:
  std::vector<std::unique_ptr<StyleBitmap>> items_;
};

// An ordered list of value objects of one kind, made by the collection itself.
class StyleCollection : public StylePersistent {
  Q_OBJECT
 public:
  using ItemFactory = std::function<std::unique_ptr<StylePersistent>()>;
  explicit StyleCollection(ItemFactory makeItem);
  ~StyleCollection() override;

  int Count() const { return static_cast<int>(items_.size()); }
  StylePersistent* Item(int index) const;
  StylePersistent& Add();

 private:
  ItemFactory makeItem_;
  std::vector<std::unique_ptr<StylePersistent>> items_;
};

class StyleGradientPoint : public StylePersistent {
  Q_OBJECT
  Q_PROPERTY(QColor Color MEMBER Color)
  Q_PROPERTY(double Offset MEMBER Offset)
 public:
  StyleGradientPoint() = default;

  QColor Color;
  double Offset = 0;
};

// A vertical linear gradient, top (offset 0) to bottom (offset 1).
class StyleGradient : public StylePersistent {
  Q_OBJECT
  Q_PROPERTY(velorin::app::StyleCollection* Points READ Points CONSTANT)
 public:
  StyleGradient();
  ~StyleGradient() override;

  StyleCollection* Points() const { return points_.get(); }
  StyleGradientPoint* Point(int index) const;

 private:
  std::unique_ptr<StyleCollection> points_;
};

class StyleBrush : public StylePersistent {
  Q_OBJECT
  Q_PROPERTY(Kinds Kind MEMBER Kind)
  Q_PROPERTY(QColor Color MEMBER Color)
  Q_PROPERTY(velorin::app::StyleGradient* Gradient READ Gradient CONSTANT)
 public:
  enum Kinds { bkNone, bkSolid, bkGradient };
  Q_ENUM(Kinds)

  StyleBrush();
  ~StyleBrush() override;

  StyleGradient* Gradient() const { return gradient_.get(); }

  Kinds Kind = bkNone;
  QColor Color;  // for bkSolid

 private:
  std::unique_ptr<StyleGradient> gradient_;
};

// A node of the style tree. The children list is the tree; QObject parenthood is not used.
class StyleObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString StyleName MEMBER StyleName)
 public:
  StyleObject() = default;
  ~StyleObject() override;

  int ChildrenCount() const { return static_cast<int>(children_.size()); }
  StyleObject* Child(int index) const;
  StyleObject& AddChild(std::unique_ptr<StyleObject> child);

  QString StyleName;

 private:
  std::vector<std::unique_ptr<StyleObject>> children_;
};

// The colours of the application palette. A property named after a QPalette::ColorRole sets
// that role in every colour group; one named "Disabled" + role sets it for disabled widgets.
// An invalid (unset) colour leaves the role alone.
class StylePalette : public StyleObject {
  Q_OBJECT
  Q_PROPERTY(QColor Window MEMBER Window)
  Q_PROPERTY(QColor WindowText MEMBER WindowText)
  Q_PROPERTY(QColor Base MEMBER Base)
  Q_PROPERTY(QColor AlternateBase MEMBER AlternateBase)
  Q_PROPERTY(QColor ToolTipBase MEMBER ToolTipBase)
  Q_PROPERTY(QColor ToolTipText MEMBER ToolTipText)
  Q_PROPERTY(QColor PlaceholderText MEMBER PlaceholderText)
  Q_PROPERTY(QColor Text MEMBER Text)
  Q_PROPERTY(QColor Button MEMBER Button)
  Q_PROPERTY(QColor ButtonText MEMBER ButtonText)
  Q_PROPERTY(QColor BrightText MEMBER BrightText)
  Q_PROPERTY(QColor Light MEMBER Light)
  Q_PROPERTY(QColor Midlight MEMBER Midlight)
  Q_PROPERTY(QColor Mid MEMBER Mid)
  Q_PROPERTY(QColor Dark MEMBER Dark)
  Q_PROPERTY(QColor Shadow MEMBER Shadow)
  Q_PROPERTY(QColor Highlight MEMBER Highlight)
  Q_PROPERTY(QColor HighlightedText MEMBER HighlightedText)
  Q_PROPERTY(QColor Link MEMBER Link)
  Q_PROPERTY(QColor LinkVisited MEMBER LinkVisited)
  Q_PROPERTY(QColor DisabledWindowText MEMBER DisabledWindowText)
  Q_PROPERTY(QColor DisabledText MEMBER DisabledText)
  Q_PROPERTY(QColor DisabledButtonText MEMBER DisabledButtonText)
  Q_PROPERTY(QColor DisabledHighlight MEMBER DisabledHighlight)
  Q_PROPERTY(QColor DisabledHighlightedText MEMBER DisabledHighlightedText)
 public:
  StylePalette() = default;

  QColor Window, WindowText, Base, AlternateBase, ToolTipBase, ToolTipText, PlaceholderText;
  QColor Text, Button, ButtonText, BrightText, Light, Midlight, Mid, Dark, Shadow;
  QColor Highlight, HighlightedText, Link, LinkVisited;
  QColor DisabledWindowText, DisabledText, DisabledButtonText, DisabledHighlight,
      DisabledHighlightedText;
};

// One style-sheet rule: "Selector { ... }" with declarations made from the properties below.
// Extra holds further declarations as written; it is not recoloured, so it holds no colours.
class StyleRule : public StyleObject {
  Q_OBJECT
  Q_PROPERTY(QString Selector MEMBER Selector)
  Q_PROPERTY(velorin::app::StyleBrush* Fill READ Fill CONSTANT)
  Q_PROPERTY(velorin::app::StyleBrush* Stroke READ Stroke CONSTANT)
  Q_PROPERTY(int StrokeThickness MEMBER StrokeThickness)
  Q_PROPERTY(QColor TextColor MEMBER TextColor)
  Q_PROPERTY(QColor GridLineColor MEMBER GridLineColor)
  Q_PROPERTY(int Radius MEMBER Radius)
  Q_PROPERTY(velorin::app::StyleMultiResBitmap* Image READ Image CONSTANT)
  Q_PROPERTY(QString Extra MEMBER Extra)
 public:
  StyleRule();
  ~StyleRule() override;

  StyleBrush* Fill() const { return fill_.get(); }
  StyleBrush* Stroke() const { return stroke_.get(); }
  StyleMultiResBitmap* Image() const { return image_.get(); }

  QString Selector;
  int StrokeThickness = 1;
  QColor TextColor;
  QColor GridLineColor;
  int Radius = 0;
  QString Extra;

 private:
  std::unique_ptr<StyleBrush> fill_;
  std::unique_ptr<StyleBrush> stroke_;
  std::unique_ptr<StyleMultiResBitmap> image_;
};

}  // namespace velorin::app
