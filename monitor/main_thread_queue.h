#pragma once
// Closures handed from worker threads to the main thread. Any thread may Post; the main thread runs
// what is pending with RunPending, and a worker's owner withdraws the worker's undelivered closures
// with RemovePending before the objects they reach are freed, so a late delivery never runs.
//
// The wake callback tells the main thread that there is something to run. The program wires it to
// a queued call of RunPending in its event loop; tests leave it empty and call RunPending by hand.
// It is called outside the queue's lock, from the posting thread, at most once per RunPending.
//
// The queue must outlive every worker that posts to it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace velorin::monitor {

// Tells the posts of one worker apart from all others. Counted, never an address: a freed
// worker's address may come back for the next one.
using TPostTag = std::uint64_t;

class MainThreadQueue {
 public:
  explicit MainThreadQueue(std::function<void()> wake = {});
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // A tag no other caller of this queue receives (never 0).
  TPostTag NewTag() noexcept;

  // Any thread. Queues fn behind everything already pending; it runs later on the main thread.
  void Post(TPostTag tag, std::function<void()> fn);
  // Main thread. Drops every pending closure with this tag; none of them will run.
  void RemovePending(TPostTag tag);
  // Main thread. Runs, in posting order, the closures that were pending when it was called, one
  // at a time and outside the lock, so a closure may post, or remove pending closures (which then
  // do not run), without deadlock. Returns how many ran. An exception from a closure passes to the
  // caller; the closures behind it stay pending and a new wake is sent for them.
  std::size_t RunPending();

  std::size_t PendingCount() const;

 private:
  struct TEntry {
    std::uint64_t Seq = 0;
    TPostTag Tag = 0;
    std::function<void()> Fn;
  };

  // The oldest entry posted no later than lastSeq, removed from the queue; false when none.
  bool TakeNext(std::uint64_t lastSeq, std::function<void()>& fn);
  void WakeAgainIfPending();

  const std::function<void()> FWake;
  std::atomic<TPostTag> FNextTag{1};
  mutable std::mutex FMutex;
  std::deque<TEntry> FPending;
  std::uint64_t FNextSeq = 1;
  bool FWakePending = false;  // a wake was sent and RunPending has not begun since
};

}  // namespace velorin::monitor
