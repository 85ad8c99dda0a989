#include "app/window/main_thread_pump.h"

#include <QMetaObject>

#include "app/window/command_guard.h"

namespace velorin::app {

TMainThreadPump::TMainThreadPump() : FQueue([this] { Wake(); }) {}

void TMainThreadPump::Wake() {
  // Called from the posting thread; the queued call runs on the context's (the main) thread.
  QMetaObject::invokeMethod(
      &FContext, [this] { RunGuarded(nullptr, [this] { FQueue.RunPending(); }); }, Qt::QueuedConnection);
}

}  // namespace velorin::app
