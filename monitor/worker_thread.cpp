#include "monitor/worker_thread.h"

namespace velorin::monitor {

WorkerThread::~WorkerThread() {
  // Only reached with a running thread when a subclass skipped TerminateAndWait; joining still
  // beats std::terminate, though the hook can no longer be called.
  FTerminated.store(true);
  if (FThread.joinable()) FThread.join();
}

void WorkerThread::Terminate() {
  FTerminated.store(true);
  TerminatedSet();
}

void WorkerThread::Start() { FThread = std::thread([this] { Run(); }); }

void WorkerThread::TerminateAndWait() {
  Terminate();
  if (FThread.joinable()) FThread.join();
}

void WorkerThread::Run() noexcept {
  try {
    Execute();
  } catch (...) {
    // Nothing may cross the thread boundary; Execute reports its own failures.
  }
  FFinished.store(true);
}

}  // namespace velorin::monitor
