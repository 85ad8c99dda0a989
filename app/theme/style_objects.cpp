/*
 * Implements the ownership side of the style tree. Each container keeps its members in a vector of
 * unique_ptr and hands out raw pointers or references that stay valid until the container is
 * destroyed. Index lookups return null outside 0..Count()-1 instead of failing. Each Add appends
 * at the end and returns the new member, so members keep the order they were added in.
 */
#include "app/theme/style_objects.h"

#include <utility>

namespace velorin::app {

StyleBitmap::StyleBitmap(QImage image, float scale) : Image(std::move(image)), Scale(scale) {}

StyleMultiResBitmap::~StyleMultiResBitmap() = default;

StyleBitmap* StyleMultiResBitmap::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

StyleBitmap& StyleMultiResBitmap::Add(QImage image, float scale) {
  items_.push_back(std::make_unique<StyleBitmap>(std::move(image), scale));
  return *items_.back();
}

StyleCollection::StyleCollection(ItemFactory makeItem) : makeItem_(std::move(makeItem)) {}

StyleCollection::~StyleCollection() = default;

StylePersistent* StyleCollection::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

StylePersistent& StyleCollection::Add() {
  items_.push_back(makeItem_());
  return *items_.back();
}

// Every gradient owns one collection whose factory makes only StyleGradientPoint objects, so Point
// can cast the items back without checking their type.
StyleGradient::StyleGradient()
    : points_(std::make_unique<StyleCollection>([] { return std::make_unique<StyleGradientPoint>(); })) {}

StyleGradient::~StyleGradient() = default;

StyleGradientPoint* StyleGradient::Point(int index) const {
  return static_cast<StyleGradientPoint*>(points_->Item(index));
}

StyleBrush::StyleBrush() : gradient_(std::make_unique<StyleGradient>()) {}

StyleBrush::~StyleBrush() = default;

StyleObject::~StyleObject() = default;

StyleObject* StyleObject::Child(int index) const {
  if (index < 0 || index >= ChildrenCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

StyleObject& StyleObject::AddChild(std::unique_ptr<StyleObject> child) {
  children_.push_back(std::move(child));
  return *children_.back();
}

// Fill, stroke and image are made here, so the read-only pointer properties of a rule never return
// null.
StyleRule::StyleRule()
    : fill_(std::make_unique<StyleBrush>()),
      stroke_(std::make_unique<StyleBrush>()),
      image_(std::make_unique<StyleMultiResBitmap>()) {}

StyleRule::~StyleRule() = default;

}  // namespace velorin::app
