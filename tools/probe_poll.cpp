/*
 * Runs the monitor's polling thread from the command line after one interface discovery, and
 * prints each delivery. RunPoll wraps every requester the thread creates in TTimedRequester, which
 * adds the time of each GET to a shared atomic counter. The delivery callback reads and zeroes
 * that counter, so each cycle line reports the request time since the previous delivery.
 * Deliveries are posted to a MainThreadQueue whose wake function signals TMainLoop, and the
 * calling thread waits on it and runs the queued work until enough cycles are printed.
 */
#include "probe_poll.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "monitor/discovery.h"
#include "monitor/display_format.h"
#include "monitor/poll_thread.h"
#include "probe_discover.h"

namespace velorin::probe {
namespace {

using Clock = std::chrono::steady_clock;

// The program's requester with a stopwatch around each GET, so a delivery can be told how long
// the requests of its cycle took. The sum is taken at each delivery; the thread waits at least
// 50 ms after posting before its next request, so the sums of two cycles do not mix.
class TTimedRequester final : public monitor::IPollRequester {
 public:
  TTimedRequester(std::unique_ptr<monitor::IPollRequester> inner, std::atomic<std::int64_t>& spentUs)
      : FInner(std::move(inner)), FSpentUs(spentUs) {}

  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) override {
    const auto start = Clock::now();
    // The guard adds the elapsed time in its destructor, so a GET that throws is still counted.
    struct TAddOnExit {
      Clock::time_point start;
      std::atomic<std::int64_t>& spentUs;
      ~TAddOnExit() {
        spentUs += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      }
    } add{start, FSpentUs};
    return FInner->Get(Oids);
  }

 private:
  std::unique_ptr<monitor::IPollRequester> FInner;
  std::atomic<std::int64_t>& FSpentUs;
};

// The probe's main thread: woken by the queue, it runs the deliveries.
class TMainLoop {
 public:
  std::function<void()> Wake() {
    return [this] {
      {
        const std::lock_guard lock(FMutex);
        FWoken = true;
      }
      FCond.notify_one();
    };
  }
  void WaitForWake() {
    std::unique_lock lock(FMutex);
    // The one-second timeout bounds each wait even if no wake comes. FWoken is reset under the
    // lock, so a wake arriving afterwards sets it again and the next wait returns at once.
    FCond.wait_for(lock, std::chrono::seconds(1), [this] { return FWoken; });
    FWoken = false;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FCond;
  bool FWoken = false;
};

}  // namespace

std::string FormatCycleLine(int cycle, std::int64_t requestMs, const std::string& error) {
  std::string line = "cycle " + std::to_string(cycle) + ": " + std::to_string(requestMs) + " ms";
  if (cycle == 1) line += " (first reading only primes the counters)";
  if (!error.empty()) line += "\n   error: " + error;
  return line;
}

std::string FormatRateLine(const monitor::TPortInfo& port) {
  return std::to_string(port.IfIndex) + "\t" + port.DisplayName() + "\t" + monitor::FormatBps(port.InBps) + "\t" +
         monitor::FormatBps(port.OutBps) + "\t" + monitor::OperStatusText(port.OperStatus);
}

void RunPoll(const TProbeArgs& args, std::ostream& out) {
  const monitor::TSnmpSettings settings = ProbeSettings(args);
  monitor::TDeviceInfo device;
  const monitor::TPortList ports = monitor::DiscoverInterfaces(settings, device);
  out << FormatDeviceLine(device) << "\n" << ports.size() << " interfaces, every " << args.IntervalS << " s\n";
  out.flush();

  std::vector<monitor::TPollTarget> targets;
  for (const auto& port : ports) targets.push_back({port->IfIndex, port->Use64});

  std::atomic<std::int64_t> spentUs{0};
  monitor::TPollRequesterFactory timed = [&spentUs](const monitor::TSnmpSettings& s) {
    return std::unique_ptr<monitor::IPollRequester>(
        std::make_unique<TTimedRequester>(monitor::CreateClientRequester(s), spentUs));
  };
  int cycle = 0;
  monitor::TPollDataEvent show = [&](std::vector<monitor::TPollResult> results, const std::string& error) {
    ++cycle;
    // exchange(0) reads and clears the sum in one step; integer division gives whole milliseconds,
    // so 1999 µs prints as 1 ms.
    out << FormatCycleLine(cycle, spentUs.exchange(0) / 1000, error) << "\n";
    for (std::size_t k = 0; k < results.size() && k < ports.size(); ++k) {
      // Results are matched to ports by position; an entry whose IfIndex differs from the port at
      // that position is skipped, not searched for.
      if (results[k].IfIndex != ports[k]->IfIndex) continue;
      ports[k]->ApplyResult(results[k]);
      if (cycle > 1) out << FormatRateLine(*ports[k]) << "\n";
    }
    out.flush();
  };

  TMainLoop loop;
  monitor::MainThreadQueue queue(loop.Wake());
  // The interval is passed in milliseconds, so --interval 5 gives 5000.
  monitor::TPollThread thread(settings, targets, args.IntervalS * 1000, show, queue, timed);
  // The loop stops once show has counted args.Cycles deliveries.
  while (cycle < args.Cycles) {
    loop.WaitForWake();
    queue.RunPending();
  }
}

}  // namespace velorin::probe
