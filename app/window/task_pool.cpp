#include "app/window/task_pool.h"

#include <cstdio>
#include <utility>

namespace velorin::app {

TTaskPool::TTaskPool() {
  // Idle threads go away after a while; a program that loads once keeps no thread for it.
  FPool.setExpiryTimeout(30000);
}

TTaskPool::~TTaskPool() { FPool.waitForDone(); }

void TTaskPool::Run(std::function<void()> task) {
  FPool.start([task = std::move(task)] {
    try {
      task();
    } catch (...) {
      // An exception escaping a pool thread would end the process.
      std::fputs("Velorin: a background task ended with an unexpected error\n", stderr);
    }
  });
}

void TTaskPool::WaitForDone() { FPool.waitForDone(); }

}  // namespace velorin::app
