/*
 * Tests the pass that recolours a style tree. RecolorObject takes a TRecolorContext holding the
 * target hue, an object and its nesting depth. It rewrites writable QColor properties, recolours
 * bitmap pixels in place, and follows value objects held by pointer properties. It handles objects
 * at depth 3 or less and leaves anything deeper alone. RecolorTree also descends through style
 * children. ChainLink, PlainHolder and ProbeStyle are built to hit each branch: read-only and
 * throwing properties, unset colours, integers, held style objects and plain QObjects, and chains
 * deeper than the limit.
 */
#include "app/theme/style_recolor.h"

#include "app/theme/recolor.h"
#include "app/theme/style_objects.h"

#include <QColor>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace velorin::app {

// A value object that can nest itself, to reach any depth through properties.
class ChainLink : public StylePersistent {
  Q_OBJECT
  Q_PROPERTY(QColor Color MEMBER Color)
  Q_PROPERTY(velorin::app::ChainLink* Next READ Next CONSTANT)
 public:
  // Exposed as the Next property, so the pass follows the chain one link per nesting level.
  ChainLink* Next() const { return next_.get(); }
  // Replaces any existing next link; calling it on the newest link builds the chain one level
  // deeper.
  ChainLink& Grow() {
    next_ = std::make_unique<ChainLink>();
    return *next_;
  }
  QColor Color;

 private:
  // Each link owns the next one, so destroying the first frees the whole chain.
  std::unique_ptr<ChainLink> next_;
};

// A plain object that is neither a style object nor a value object of a style.
class PlainHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor Color MEMBER Color)
 public:
  QColor Color;
};

// A style object with one property of every kind the pass has to tell apart.
class ProbeStyle : public StyleObject {
  Q_OBJECT
  Q_PROPERTY(QColor ReadOnly READ ReadOnly CONSTANT)
  Q_PROPERTY(QColor Failing READ Failing WRITE SetFailing)
  Q_PROPERTY(QColor After MEMBER After)
  Q_PROPERTY(QColor Unset MEMBER Unset)
  Q_PROPERTY(quint32 ArgbNumber MEMBER ArgbNumber)
  Q_PROPERTY(velorin::app::ChainLink* Chain READ Chain CONSTANT)
  Q_PROPERTY(velorin::app::StyleObject* Linked READ Linked CONSTANT)
  Q_PROPERTY(velorin::app::StyleBitmap* Picture READ Picture CONSTANT)
  Q_PROPERTY(velorin::app::StyleMultiResBitmap* Pictures READ Pictures CONSTANT)
  Q_PROPERTY(QObject* Foreign READ Foreign CONSTANT)
 public:
  // No setter, so the pass may read this colour but cannot change it.
  QColor ReadOnly() const { return readOnly_; }
  // The getter throws on every read, to show that one failing property does not abort the pass.
  QColor Failing() const { throw std::runtime_error("cannot read"); }
  // The setter exists so the property counts as writable and the pass really tries to read it.
  void SetFailing(const QColor&) {}
  ChainLink* Chain() const { return chain_.get(); }
  StyleObject* Linked() const { return linked_.get(); }
  StyleBitmap* Picture() const { return picture_.get(); }
  StyleMultiResBitmap* Pictures() const { return pictures_.get(); }
  QObject* Foreign() const { return foreign_.get(); }

  // Public so the test can check the stored value directly, since ReadOnly has no setter.
  QColor readOnly_ = QColor::fromRgba(0xFF0078D7);
  QColor After = QColor::fromRgba(0xFF0078D7);
  // Default-constructed and so invalid; it must stay invalid rather than become a recoloured
  // black.
  QColor Unset;
  // Same bits as the accent, but the property type is an integer.
  quint32 ArgbNumber = 0xFF0078D7;
  std::unique_ptr<ChainLink> chain_ = std::make_unique<ChainLink>();
  // A StyleRule reachable only through the Linked property, never as a child.
  std::unique_ptr<StyleRule> linked_ = std::make_unique<StyleRule>();
  std::unique_ptr<StyleBitmap> picture_ = std::make_unique<StyleBitmap>();
  std::unique_ptr<StyleMultiResBitmap> pictures_ = std::make_unique<StyleMultiResBitmap>();
  // A plain QObject that is neither a style object nor a StylePersistent.
  std::unique_ptr<PlainHolder> foreign_ = std::make_unique<PlainHolder>();
};

namespace {

constexpr TAlphaColor kAccent = 0xFF0078D7;
const TRecolorContext kGreen{0.36f};
// The expected result for kAccent at hue 0.36, computed with the same RecolorColor the pass uses.
const TAlphaColor kGreened = RecolorColor(kAccent, 0.36f);

// One accent pixel that must move and one grey pixel that must stay.
QImage AccentImage() {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, kAccent);
  image.setPixel(1, 0, 0xFF808080);
  return image;
}

// Only a QVariant holding a valid QColor converts; an invalid QColor, an int or an empty variant
// each throw std::bad_cast.
TEST(ValueToAlphaColor, ConvertsAColourAndRejectsEverythingElse) {
  EXPECT_EQ(ValueToAlphaColor(QVariant(QColor::fromRgba(0x80123456))), 0x80123456u);
  EXPECT_THROW(ValueToAlphaColor(QVariant(QColor())), std::bad_cast);
  EXPECT_THROW(ValueToAlphaColor(QVariant(42)), std::bad_cast);
  EXPECT_THROW(ValueToAlphaColor(QVariant()), std::bad_cast);
}

// Only After is both writable and set, so it is the only value that moves; the read-only colour,
// the integer and the unset colour stay as they were.
TEST(RecolorObject, ChangesWritableColoursOnly) {
  ProbeStyle probe;
  RecolorObject(kGreen, &probe, 0);
  EXPECT_EQ(probe.After.rgba(), kGreened);
  EXPECT_EQ(probe.readOnly_.rgba(), kAccent) << "a colour without setter keeps its value";
  EXPECT_EQ(probe.ArgbNumber, kAccent) << "an integer is never a colour";
  EXPECT_FALSE(probe.Unset.isValid());
}

// Failing comes before After in meta order, so After changing shows the exception was absorbed and
// the loop went on.
TEST(RecolorObject, APropertyThatCannotBeReadDoesNotStopTheOthers) {
  ProbeStyle probe;  // "Failing" is declared before "After"
  RecolorObject(kGreen, &probe, 0);
  EXPECT_EQ(probe.After.rgba(), kGreened);
}

// Bitmap properties have no setters, yet their images change in place; in each image the accent
// pixel moves and the grey pixel stays.
TEST(RecolorObject, RecoloursBitmapsInPlaceWithoutSetters) {
  ProbeStyle probe;
  probe.picture_->Image = AccentImage();
  probe.pictures_->Add(AccentImage(), 1.0f);
  probe.pictures_->Add(AccentImage(), 2.0f);
  RecolorObject(kGreen, &probe, 0);
  EXPECT_EQ(probe.picture_->Image.pixel(0, 0), kGreened);
  EXPECT_EQ(probe.picture_->Image.pixel(1, 0), 0xFF808080u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(probe.pictures_->Item(i)->Image.pixel(0, 0), kGreened);
}

// Neither the held StyleRule nor the plain QObject is recoloured through a property.
TEST(RecolorObject, SkipsStyleObjectsAndForeignObjectsHeldByProperties) {
  ProbeStyle probe;
  probe.linked_->TextColor = QColor::fromRgba(kAccent);
  probe.foreign_->Color = QColor::fromRgba(kAccent);
  RecolorObject(kGreen, &probe, 0);
  EXPECT_EQ(probe.linked_->TextColor.rgba(), kAccent) << "style objects are reached as children";
  EXPECT_EQ(probe.foreign_->Color.rgba(), kAccent);
}

// Depth trace: probe is 0, Chain() is 1, each Grow adds one, so links[0..2] sit at 1 to 3 and
// change, while links[3] at depth 4 and everything deeper stay.
TEST(RecolorObject, StopsBelowThreeLevelsOfNesting) {
  ProbeStyle probe;
  ChainLink* link = probe.Chain();  // depth 1
  std::vector<ChainLink*> links{link};
  for (int depth = 2; depth <= 5; ++depth) links.push_back(&links.back()->Grow());
  for (ChainLink* l : links) l->Color = QColor::fromRgba(kAccent);
  RecolorObject(kGreen, &probe, 0);
  EXPECT_EQ(links[0]->Color.rgba(), kGreened);  // depth 1
  EXPECT_EQ(links[1]->Color.rgba(), kGreened);  // depth 2
  EXPECT_EQ(links[2]->Color.rgba(), kGreened);  // depth 3
  EXPECT_EQ(links[3]->Color.rgba(), kAccent);   // depth 4
  EXPECT_EQ(links[4]->Color.rgba(), kAccent);
}

// Starting at depth 4 changes nothing, not even the object's own colours.
TEST(RecolorObject, DepthFourChangesNothingAndNullIsFine) {
  ProbeStyle probe;
  RecolorObject(kGreen, &probe, 4);
  EXPECT_EQ(probe.After.rgba(), kAccent);
  // A null object is accepted and does nothing.
  RecolorObject(kGreen, nullptr, 0);
}

// Gradient points sit three levels below their rule, at the deepest level the pass still handles,
// so the depth limit still covers this real brush structure.
TEST(RecolorObject, ReachesAGradientPointThreeLevelsBelowARule) {
  StyleRule rule;
  rule.Fill()->Kind = StyleBrush::bkGradient;
  for (int i = 0; i < 2; ++i)
    static_cast<StyleGradientPoint&>(rule.Fill()->Gradient()->Points()->Add()).Color = QColor::fromRgba(kAccent);
  rule.Stroke()->Color = QColor::fromRgba(0x800078D7);
  RecolorObject(kGreen, &rule, 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(rule.Fill()->Gradient()->Point(i)->Color.rgba(), kGreened);
  // The half-opaque stroke colour is recoloured and keeps its alpha.
  EXPECT_EQ(rule.Stroke()->Color.rgba(), RecolorColor(0x800078D7, 0.36f));
}

// RecolorTree walks the child lists, so the grandchild two levels down is recoloured too.
TEST(RecolorTree, ReachesChildrenAndGrandchildren) {
  StyleObject root;
  auto child = std::make_unique<StyleRule>();
  child->TextColor = QColor::fromRgba(kAccent);
  auto grandChild = std::make_unique<StyleRule>();
  grandChild->TextColor = QColor::fromRgba(0xFF00FFFF);
  // The raw pointer is taken before the move, since ownership passes into the child.
  StyleRule* grand = grandChild.get();
  child->AddChild(std::move(grandChild));
  StyleRule& first = static_cast<StyleRule&>(root.AddChild(std::move(child)));
  RecolorTree(kGreen, &root);
  EXPECT_EQ(first.TextColor.rgba(), kGreened);
  EXPECT_EQ(grand->TextColor.rgba(), RecolorColor(0xFF00FFFF, 0.36f));
}

}  // namespace
}  // namespace velorin::app

#include "style_recolor_test.moc"
