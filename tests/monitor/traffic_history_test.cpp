/*
 * Tests the bounded sample history. Append takes the current limit with each sample and drops the
 * oldest samples until the count fits, so the limit may shrink or grow between appends. Each
 * sample is built from one number, which becomes InBps and the time in seconds, so Numbers can
 * read back the stored order. A deque model driven by random limits checks the same rule at scale.
 * Other tests cover capacity after shrinking, memory per sample, Clear, random-access iterators
 * over a wrapped ring, and the global history limit.
 */
#include "monitor/traffic_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <vector>

namespace velorin::monitor {
namespace {

TTrafficSample Sample(int n) {
  // OutBps is the negated number, so it can be told apart from InBps.
  return {WallClockTime{std::chrono::seconds(n)}, static_cast<double>(n), -static_cast<double>(n)};
}

std::vector<int> Numbers(const TrafficHistory& h) {
  std::vector<int> out;
  for (const TTrafficSample& s : h) out.push_back(static_cast<int>(s.InBps));
  return out;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

struct LimitStep {
  std::size_t appends;
  std::size_t limit;
  std::vector<int> expected;  // sample numbers after the step, oldest first
};

// Appends continue numbering across the steps of one table.
TEST(TrafficHistory, KeepsTheNewestSamplesOldestFirst) {
  // In the second step, 4 through 7 are appended with limit 5; 6 and 7 each push out the oldest,
  // leaving 3 to 7. The fifth step appends 12 through 16 with limit 4, so only 13 to 16 remain.
  const std::vector<LimitStep> steps = {
      {3, 5, {1, 2, 3}},
      {4, 5, {3, 4, 5, 6, 7}},       // full: the oldest go one by one
      {1, 2, {7, 8}},                // lowered: the next sample leaves the newest two
      {3, 4, {8, 9, 10, 11}},        // raised: grows again, order kept
      {5, 4, {13, 14, 15, 16}},
      {1, 1, {17}},
      {1, 0, {}},                    // no room at all
      {2, 3, {19, 20}},
  };
  TrafficHistory h;
  int next = 1;
  for (const auto& step : steps) {
    for (std::size_t i = 0; i < step.appends; ++i) h.Append(Sample(next++), step.limit);
    EXPECT_EQ(Numbers(h), step.expected) << "after sample " << next - 1;
    ASSERT_EQ(h.size(), step.expected.size());
    if (!h.empty()) {
      EXPECT_EQ(h.front().InBps, step.expected.front());
      EXPECT_EQ(h.back().InBps, step.expected.back());
      // Checking Time as well shows the whole sample is stored, not only InBps.
      EXPECT_EQ(h.back().Time, WallClockTime{std::chrono::seconds(next - 1)});
    }
  }
}

TEST(TrafficHistory, LoweringTheLimitFromAFullRingKeepsTheNewest) {
  TrafficHistory h;
  // 3723 samples with limit 3600 drop the first 123, leaving 124 to 3723.
  for (int n = 1; n <= 3600 + 123; ++n) h.Append(Sample(n), 3600);  // ring wrapped
  ASSERT_EQ(Numbers(h), Range(124, 3723));
  // The new sample plus the newest 59 old ones fill the limit of 60: 3665 to 3724.
  h.Append(Sample(3724), 60);
  EXPECT_EQ(Numbers(h), Range(3665, 3724));
  EXPECT_EQ(h.capacity(), 60u);  // the memory of the dropped samples is given back
}

// Random appends and limit changes against a plain erase-at-the-front list.
TEST(TrafficHistory, MatchesTheObviousModel) {
  // A fixed seed makes a failing round reproducible. Limits may be 0 and rounds may append
  // nothing.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> appends(0, 700);
  std::uniform_int_distribution<std::size_t> limits(0, 1500);
  TrafficHistory h;
  std::deque<int> model;
  int next = 0;
  for (int round = 0; round < 200; ++round) {
    const std::size_t limit = limits(rng);
    for (int i = appends(rng); i > 0; --i) {
      h.Append(Sample(next), limit);
      model.push_back(next++);
      while (model.size() > limit) model.pop_front();
    }
    ASSERT_EQ(h.size(), model.size()) << "round " << round;
    ASSERT_TRUE(std::equal(h.begin(), h.end(), model.begin(), model.end(),
                           [](const TTrafficSample& s, int n) { return s.InBps == n; }))
        << "round " << round;
    for (std::size_t i = 0; i < h.size(); ++i) ASSERT_EQ(h[i].InBps, model[i]);
  }
}

TEST(TrafficHistory, MemoryPerSampleStaysWithin32Bytes) {
  for (const std::size_t limit : {std::size_t{3600}, std::size_t{86'400}}) {
    TrafficHistory h;
    for (std::size_t n = 1; n <= limit + 10; ++n) {
      h.Append(Sample(static_cast<int>(n)), limit);
      // Before kInitialCapacity samples are stored, the reserved slots can outnumber the samples,
      // so the bound is checked only from then on.
      if (n >= TrafficHistory::kInitialCapacity) {
        ASSERT_LE(h.capacity() * sizeof(TTrafficSample), 32 * h.size()) << n;
      }
    }
    // Once full, capacity equals the limit exactly, e.g. 3600 slots after 3610 appends.
    EXPECT_EQ(h.capacity(), limit);
  }
}

TEST(TrafficHistory, ClearEmptiesAndStartsOverInOrder) {
  TrafficHistory h;
  for (int n = 1; n <= 10; ++n) h.Append(Sample(n), 4);
  h.Clear();
  EXPECT_TRUE(h.empty());
  EXPECT_EQ(h.begin(), h.end());
  for (int n = 11; n <= 13; ++n) h.Append(Sample(n), 4);
  EXPECT_EQ(Numbers(h), Range(11, 13));
}

TEST(TrafficHistory, IteratorsWorkWithBinarySearch) {
  TrafficHistory h;
  for (int n = 1; n <= 500; ++n) h.Append(Sample(n), 300);  // wrapped ring: 201..500
  // lower_bound needs ascending times across the wrap. The ring holds 201 to 500, so 350 sits at
  // offset 350 − 201 = 149.
  const auto it = std::lower_bound(
      h.begin(), h.end(), WallClockTime{std::chrono::seconds(350)},
      [](const TTrafficSample& s, WallClockTime t) { return s.Time < t; });
  ASSERT_NE(it, h.end());
  EXPECT_EQ(it->InBps, 350);
  EXPECT_EQ(it - h.begin(), 149);
  // end()[-1] checks negative indexing on the iterator.
  EXPECT_EQ(h.end()[-1].InBps, 500);
}

TEST(HistoryLimit, StartsAt3600AndNeverGoesNegative) {
  EXPECT_EQ(HistoryLimit(), 3600);
  SetHistoryLimit(-5);
  EXPECT_EQ(HistoryLimit(), 0);
  SetHistoryLimit(86'400);
  EXPECT_EQ(HistoryLimit(), 86'400);
  // Restores the default so later tests in the same process start from 3600.
  SetHistoryLimit(3600);
}

}  // namespace
}  // namespace velorin::monitor
