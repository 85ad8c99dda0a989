#pragma once
// Base of a worker that runs one method on its own std::thread: a termination request with a hook
// for subclasses, a finished flag and a wait for the end. The thread never frees its object; the
// owner does.
//
// Because a base-class destructor runs after the subclass's members are gone, the most derived
// class calls Start() as the last step of its constructor and TerminateAndWait() as the first step
// of its destructor.

#include <atomic>
#include <thread>

namespace velorin::monitor {

class WorkerThread {
 public:
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Asks Execute to stop and runs TerminatedSet on the calling thread. Does not wait.
  void Terminate();
  bool Terminated() const noexcept { return FTerminated.load(); }
  // Execute has returned: the object can be freed without blocking.
  bool Finished() const noexcept { return FFinished.load(); }

 protected:
  WorkerThread() = default;

  void Start();
  // Terminate, then wait until Execute has returned. Safe to call more than once.
  void TerminateAndWait();

  // The work; it should test Terminated() often enough to end promptly. An exception that leaves
  // it ends the thread quietly instead of the process, but subclasses are meant to catch their own.
  virtual void Execute() = 0;
  // Runs when termination is requested, on the requesting thread: the place to wake a waiting
  // Execute.
  virtual void TerminatedSet() {}

 private:
  void Run() noexcept;

  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::thread FThread;
};

}  // namespace velorin::monitor
