#pragma once
// The program's pool for blocking background work (interface loads, description changes).
// Nothing on the main thread ever waits for a task: results come back as closures posted to the
// main window. Only the pool's own end, after the last window is gone, waits for running tasks.

#include <QThreadPool>
#include <functional>

namespace velorin::app {

class TTaskPool {
 public:
  TTaskPool();
  // Waits for the tasks still running; queued ones that have not begun still run first.
  ~TTaskPool();
  TTaskPool(const TTaskPool&) = delete;
  TTaskPool& operator=(const TTaskPool&) = delete;

  // Starts `task` on a pool thread. An exception that leaves it is swallowed there: tasks catch
  // their own errors and report them by posting, so nothing reaches the pool.
  void Run(std::function<void()> task);

  // Blocks until every task has ended (tests).
  void WaitForDone();

 private:
  QThreadPool FPool;
};

}  // namespace velorin::app
