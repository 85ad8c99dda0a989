#pragma once
// Tests play the main thread's event loop: run what is pending in the queue until a condition holds.

#include <chrono>
#include <functional>
#include <thread>

#include "monitor/main_thread_queue.h"

namespace velorin::monitor::test {

// True as soon as done() holds after running the pending closures; false when limit passed first.
inline bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    queue.RunPending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The same without running anything: waits for a condition that another thread makes true.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace velorin::monitor::test
