/*
 * Implements the queue with one mutex guarding the pending deque, the sequence counter and the
 * wake flag. Post stamps each closure with a rising sequence number and sends a wake only when
 * none is outstanding. RunPending clears that flag first, then takes entries one at a time up to
 * the sequence it saw at its start, so closures posted meanwhile wait for their own wake.
 */
#include "monitor/main_thread_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velorin::monitor {

MainThreadQueue::MainThreadQueue(std::function<void()> wake) : FWake(std::move(wake)) {}

TPostTag MainThreadQueue::NewTag() noexcept { return FNextTag.fetch_add(1); }

void MainThreadQueue::Post(TPostTag tag, std::function<void()> fn) {
  bool wake = false;
  {
    const std::lock_guard lock(FMutex);
    FPending.push_back(TEntry{FNextSeq++, tag, std::move(fn)});
    // Only the first post after a wake was taken sends another: three posts before RunPending
    // begins give one wake.
    wake = !FWakePending;
    FWakePending = true;
  }
  if (wake && FWake) FWake();
}

void MainThreadQueue::RemovePending(TPostTag tag) {
  std::deque<TEntry> removed;  // destroyed after the lock is released: captures may be large
  const std::lock_guard lock(FMutex);
  const auto keep = std::stable_partition(FPending.begin(), FPending.end(),
                                          [tag](const TEntry& e) { return e.Tag != tag; });
  // stable_partition keeps the remaining entries in posting order, which TakeNext's front check
  // relies on.
  std::move(keep, FPending.end(), std::back_inserter(removed));
  FPending.erase(keep, FPending.end());
}

std::size_t MainThreadQueue::RunPending() {
  std::uint64_t lastSeq = 0;
  {
    const std::lock_guard lock(FMutex);
    FWakePending = false;  // from here on a new post needs a new wake
    // With FNextSeq at 8, this call runs entries 1 to 7 at most, and anything posted later waits
    // for the next call.
    lastSeq = FNextSeq - 1;
  }
  std::size_t ran = 0;
  std::function<void()> fn;
  while (TakeNext(lastSeq, fn)) {
    try {
      std::exchange(fn, nullptr)();
    } catch (...) {
      WakeAgainIfPending();  // what is left must not wait for an unrelated post
      throw;
    }
    ++ran;
  }
  return ran;
}

void MainThreadQueue::WakeAgainIfPending() {
  bool wake = false;
  {
    const std::lock_guard lock(FMutex);
    wake = !FPending.empty() && !FWakePending;
    if (wake) FWakePending = true;
  }
  if (wake && FWake) FWake();
}

bool MainThreadQueue::TakeNext(std::uint64_t lastSeq, std::function<void()>& fn) {
  const std::lock_guard lock(FMutex);
  if (FPending.empty() || FPending.front().Seq > lastSeq) return false;
  fn = std::move(FPending.front().Fn);
  FPending.pop_front();
  return true;
}

std::size_t MainThreadQueue::PendingCount() const {
  const std::lock_guard lock(FMutex);
  return FPending.size();
}

}  // namespace velorin::monitor
