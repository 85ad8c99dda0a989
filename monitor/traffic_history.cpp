#include "monitor/traffic_history.h"

#include <algorithm>
#include <atomic>

namespace velorin::monitor {
namespace {

std::atomic<int> g_historyLimit{3600};

}  // namespace

int HistoryLimit() { return g_historyLimit.load(std::memory_order_relaxed); }

void SetHistoryLimit(int limit) {
  g_historyLimit.store(std::max(limit, 0), std::memory_order_relaxed);
}

void TrafficHistory::Append(const TTrafficSample& sample, std::size_t limit) {
  if (limit == 0) {
    Clear();
    return;
  }
  if (count_ == limit && ring_.size() == limit) {
    // Full: the new sample takes the place of the oldest.
    ring_[start_] = sample;
    start_ = Physical(1);
    return;
  }
  if (count_ >= limit) {
    // The limit was lowered (or storage is larger than the limit): keep the newest limit - 1.
    Rebuild(limit - 1, limit);
  } else if (count_ == ring_.size()) {
    Rebuild(count_, GrownCapacity(limit));
  }
  ring_[Physical(count_)] = sample;
  ++count_;
}

void TrafficHistory::Clear() {
  start_ = 0;
  count_ = 0;
}

// Grows by a third: the spare room stays within a third of the samples held, which keeps the
// memory per sample at or below 32 bytes, and the copying stays amortised constant.
std::size_t TrafficHistory::GrownCapacity(std::size_t limit) const {
  const std::size_t grown = std::max(kInitialCapacity, ring_.size() + ring_.size() / 3);
  return std::min(grown, limit);
}

// Moves the newest `keep` samples, oldest first, to the front of a new storage.
void TrafficHistory::Rebuild(std::size_t keep, std::size_t newCapacity) {
  std::vector<TTrafficSample> fresh(newCapacity);
  const std::size_t skip = count_ - keep;
  for (std::size_t i = 0; i < keep; ++i) fresh[i] = (*this)[skip + i];
  ring_.swap(fresh);
  start_ = 0;
  count_ = keep;
}

}  // namespace velorin::monitor
