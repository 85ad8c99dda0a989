#include "monitor/poll_thread.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "monitor/error_text.h"
#include "monitor/poll_batch.h"

namespace velorin::monitor {
namespace {

std::int64_t ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::int32_t PollIntervalMs(std::int32_t requestedMs) { return std::max(requestedMs, kMinPollIntervalMs); }

std::int32_t PollWaitMs(std::int32_t intervalMs, std::int64_t cycleElapsedMs) {
  const std::int64_t rest = static_cast<std::int64_t>(intervalMs) - std::max<std::int64_t>(cycleElapsedMs, 0);
  return static_cast<std::int32_t>(std::max<std::int64_t>(rest, kMinPollWaitMs));
}

TPollThread::TPollThread(const TSnmpSettings& ASettings, std::span<const TPollTarget> ATargets,
                         std::int32_t AIntervalMs, TPollDataEvent AOnData, MainThreadQueue& AQueue,
                         TPollRequesterFactory ARequesterFactory)
    : FSettings(ASettings),
      FTargets(ATargets.begin(), ATargets.end()),
      FIntervalMs(PollIntervalMs(AIntervalMs)),
      FOnData(std::move(AOnData)),
      FQueue(AQueue),
      FTag(AQueue.NewTag()),
      FCancel(std::make_shared<snmp::TCancelSignal>()),
      FRequesterFactory(ARequesterFactory ? std::move(ARequesterFactory)
                                          : [cancel = FCancel](const TSnmpSettings& settings) {
                                              return CreateClientRequester(settings, cancel);
                                            }) {
  Start();
}

TPollThread::~TPollThread() {
  TerminateAndWait();
  // Only now can nothing be posted any more; what is still queued must never run.
  FQueue.RemovePending(FTag);
}

void TPollThread::TerminatedSet() {
  FWake.Set();
  FCancel->Signal();  // the cycle cut short is dropped anyway: no need to wait for its reply
}

void TPollThread::Execute() {
  std::unique_ptr<IPollRequester> requester;  // freed when the run method ends, however it ends
  std::unique_ptr<TPollPlan> plan;             // the same OIDs every cycle: encoded once
  while (!Terminated()) {
    const auto start = std::chrono::steady_clock::now();
    RunCycle(requester, plan);
    if (Terminated()) break;
    FWake.WaitFor(std::chrono::milliseconds(PollWaitMs(FIntervalMs, ElapsedMs(start))));
  }
}

void TPollThread::RunCycle(std::unique_ptr<IPollRequester>& requester, std::unique_ptr<TPollPlan>& plan) {
  std::vector<TPollResult> results;  // new every cycle: the last one belongs to the main thread now
  std::string error;
  try {
    results = EmptyPollResults(FTargets);
    // Made here rather than before the loop, so a failure to make it is reported each cycle like
    // any other error, and the next cycle tries again.
    if (!requester) requester = FRequesterFactory(FSettings);
    if (!plan) plan = std::make_unique<TPollPlan>(FTargets);
    error = requester ? PollCycle(*requester, *plan, results, [this] { return Terminated(); })
                      : std::string(kUnknownErrorText);
  } catch (...) {
    error = ErrorText(std::current_exception());
  }
  if (Terminated()) return;  // a cycle cut short is never delivered
  PostResults(std::move(results), std::move(error));
}

void TPollThread::PostResults(std::vector<TPollResult> results, std::string error) {
  if (!FOnData) return;
  try {
    FQueue.Post(FTag, [onData = FOnData, results = std::move(results), error = std::move(error)]() mutable {
      onData(std::move(results), error);
    });
  } catch (...) {
    // Out of memory for the closure: this cycle is lost, the next one tries again.
  }
}

}  // namespace velorin::monitor
