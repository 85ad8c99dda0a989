/*
 * Set raises the flag under the mutex and wakes one waiter, and WaitFor clears the flag whatever
 * the outcome.
 */
#include "monitor/auto_reset_event.h"

namespace velorin::monitor {

void AutoResetEvent::Set() {
  {
    const std::lock_guard lock(FMutex);
    FSignalled = true;
  }
  FSignal.notify_one();
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  const bool signalled = FSignal.wait_for(lock, timeout, [this] { return FSignalled; });
  FSignalled = false;
  return signalled;
}

}  // namespace velorin::monitor
