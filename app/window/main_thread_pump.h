#pragma once
// The main-thread hand-over queue wired to the Qt event loop: a post from any thread queues one
// call of RunPending on the main thread, and that call runs as a command (an exception from a
// delivery goes to the default exception display).

#include <QObject>

#include "monitor/main_thread_queue.h"

namespace velorin::app {

class TMainThreadPump {
 public:
  // Needs the QApplication; create it on the main thread.
  TMainThreadPump();
  TMainThreadPump(const TMainThreadPump&) = delete;
  TMainThreadPump& operator=(const TMainThreadPump&) = delete;

  monitor::MainThreadQueue& Queue() { return FQueue; }

 private:
  void Wake();

  QObject FContext;  // lives on the main thread; queued calls die with it
  monitor::MainThreadQueue FQueue;
};

}  // namespace velorin::app
