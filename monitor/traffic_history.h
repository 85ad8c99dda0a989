#pragma once
// The bounded per-interface rate history behind the chart and the CSV export: the newest samples,
// oldest first, kept in a ring so that a full history costs the same per new sample however long
// it is.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "monitor/time_stamp.h"

namespace velorin::monitor {

// One history point.
struct TTrafficSample {
  WallClockTime Time{};  // when the reply carrying the reading arrived
  double InBps = 0.0;
  double OutBps = 0.0;
};
static_assert(sizeof(TTrafficSample) <= 24, "a history sample must stay compact");

// Process-wide bound on the samples kept per interface, set by the main window from its options
// (initially 3600). A value below 0 counts as 0.
int HistoryLimit();
void SetHistoryLimit(int limit);

class TrafficHistory {
 public:
  class const_iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TTrafficSample;
    using difference_type = std::ptrdiff_t;
    using pointer = const TTrafficSample*;
    using reference = const TTrafficSample&;

    const_iterator() = default;
    reference operator*() const { return (*owner_)[pos_]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }

    const_iterator& operator++() { ++pos_; return *this; }
    const_iterator operator++(int) { auto old = *this; ++pos_; return old; }
    const_iterator& operator--() { --pos_; return *this; }
    const_iterator operator--(int) { auto old = *this; --pos_; return old; }
    const_iterator& operator+=(difference_type n) { pos_ = Offset(n); return *this; }
    const_iterator& operator-=(difference_type n) { pos_ = Offset(-n); return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.pos_) - static_cast<difference_type>(b.pos_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.pos_ == b.pos_;
    }
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.pos_ <=> b.pos_;
    }

   private:
    friend class TrafficHistory;
    const_iterator(const TrafficHistory* owner, std::size_t pos) : owner_(owner), pos_(pos) {}
    std::size_t Offset(difference_type n) const {
      return static_cast<std::size_t>(static_cast<difference_type>(pos_) + n);
    }
    const TrafficHistory* owner_ = nullptr;
    std::size_t pos_ = 0;
  };

  // Storage is taken on the first sample, with room for this many.
  static constexpr std::size_t kInitialCapacity = 256;

  // Appends a sample, then drops the oldest entries beyond `limit` (all of them for 0). Once the
  // history is full at the limit this overwrites the oldest entry in place.
  void Append(const TTrafficSample& sample, std::size_t limit);
  void Clear();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Samples the storage holds room for.
  std::size_t capacity() const { return ring_.size(); }

  // i = 0 is the oldest sample.
  const TTrafficSample& operator[](std::size_t i) const { return ring_[Physical(i)]; }
  const TTrafficSample& front() const { return (*this)[0]; }
  const TTrafficSample& back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  std::size_t Physical(std::size_t i) const {
    const std::size_t p = start_ + i;
    return p < ring_.size() ? p : p - ring_.size();
  }
  void Rebuild(std::size_t keep, std::size_t newCapacity);
  std::size_t GrownCapacity(std::size_t limit) const;

  std::vector<TTrafficSample> ring_;  // ring_.size() is the capacity
  std::size_t start_ = 0;             // physical index of the oldest sample
  std::size_t count_ = 0;
};

static_assert(std::random_access_iterator<TrafficHistory::const_iterator>);

}  // namespace velorin::monitor
