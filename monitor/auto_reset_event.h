#pragma once
// An event that releases one waiter and then falls back to "not signalled" by itself. A signal
// given while nobody waits is kept for the next wait, so a wake-up can never be lost.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velorin::monitor {

class AutoResetEvent {
 public:
  AutoResetEvent() = default;
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  void Set();
  // True when the event was signalled within the time (the signal is used up); false after the
  // full time without a signal. Spurious wake-ups of the condition variable are not passed on.
  bool WaitFor(std::chrono::milliseconds timeout);

 private:
  std::mutex FMutex;
  std::condition_variable FSignal;
  bool FSignalled = false;
};

}  // namespace velorin::monitor
