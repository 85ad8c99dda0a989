#pragma once
// The background thread of one measurement: once per interval it reads the octet counters, error
// counters and status of every target, eight interfaces per GET, and posts the cycle's results to
// the main thread's queue. It keeps one client for its whole life, so an SNMPv3 engine is
// discovered once per measurement. A termination request also cancels the request under way, so
// the thread ends at once even while a silent device keeps it waiting.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "monitor/auto_reset_event.h"
#include "monitor/main_thread_queue.h"
#include "monitor/poll_batch.h"
#include "monitor/poll_requester.h"
#include "monitor/poll_types.h"
#include "monitor/snmp_settings.h"
#include "monitor/worker_thread.h"

namespace velorin::monitor {

// Receives one cycle's results (one entry per target, in target order; the array now belongs to
// the receiver) and the message of the cycle's last error (empty when there was none). Called on
// the main thread only, from MainThreadQueue::RunPending.
using TPollDataEvent = std::function<void(std::vector<TPollResult> results, const std::string& error)>;

inline constexpr std::int32_t kMinPollIntervalMs = 500;
inline constexpr std::int32_t kMinPollWaitMs = 50;

// The interval the thread works with: the requested one, raised to kMinPollIntervalMs.
std::int32_t PollIntervalMs(std::int32_t requestedMs);
// The wait after a cycle: what is left of the interval, but at least kMinPollWaitMs.
std::int32_t PollWaitMs(std::int32_t intervalMs, std::int64_t cycleElapsedMs);

class TPollThread final : public WorkerThread {
 public:
  // Starts polling at once on copies of the settings and targets. Deliveries go through queue,
  // which must outlive this object. requesterFactory exists for tests; the program keeps the
  // default (empty): a client that the termination request cancels.
  TPollThread(const TSnmpSettings& ASettings, std::span<const TPollTarget> ATargets, std::int32_t AIntervalMs,
              TPollDataEvent AOnData, MainThreadQueue& AQueue, TPollRequesterFactory ARequesterFactory = {});
  // Requests termination, waits until the request under way has been cancelled, then withdraws the
  // deliveries still pending in the queue. Main thread.
  ~TPollThread() override;

  std::int32_t IntervalMs() const noexcept { return FIntervalMs; }

 protected:
  void TerminatedSet() override;
  void Execute() override;

 private:
  // Reads every target once and posts the results, unless termination cut the cycle short. The
  // requester and the plan of the requests are made by the first cycle and kept for the next.
  void RunCycle(std::unique_ptr<IPollRequester>& requester, std::unique_ptr<TPollPlan>& plan);
  void PostResults(std::vector<TPollResult> results, std::string error);

  const TSnmpSettings FSettings;
  const std::vector<TPollTarget> FTargets;
  const std::int32_t FIntervalMs;
  AutoResetEvent FWake;  // ends the wait between cycles early
  const TPollDataEvent FOnData;
  MainThreadQueue& FQueue;
  const TPostTag FTag;
  const std::shared_ptr<snmp::TCancelSignal> FCancel;  // ends a request's wait early
  const TPollRequesterFactory FRequesterFactory;
};

}  // namespace velorin::monitor
