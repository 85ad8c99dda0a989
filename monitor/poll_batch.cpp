/*
 * Builds the requests of a poll cycle and turns replies into results. PollCycle walks the targets
 * in batches of kPollBatchSize. ReadBatch sends a batch's prepared GET and, when the agent answers
 * with an error status for two or more targets, falls back to RereadOneByOne, which calls
 * ReadBatch again once per target. FillBatch splits the reply into five bindings per target, so
 * the order of PollOids and the indices in FillEntry must stay in step. TPollPlan prepares the
 * batch and single requests once, while PollBatch prepares them for one call.
 */
#include "monitor/poll_batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>

#include "monitor/error_text.h"
#include "monitor/mib_oids.h"
#include "monitor/time_stamp.h"
#include "snmp/snmp_error.h"

namespace velorin::monitor {
namespace {

using snmp::TSnmpVarBind;

std::string Instance(const char* column, std::int32_t ifIndex) {
  char suffix[16];
  // Signed decimal with a leading dot; 16 bytes hold any int32 with its sign. Column kIfDescr with
  // ifIndex 7 gives "1.3.6.1.2.1.2.2.1.2.7".
  std::snprintf(suffix, sizeof suffix, ".%d", static_cast<int>(ifIndex));
  return std::string(column) + suffix;
}

// The bindings of one target, taken by position.
void FillEntry(std::span<const TSnmpVarBind, kOidsPerTarget> binds, std::int64_t tick, WallClockTime time,
               TPollResult& entry) {
  const TSnmpVarBind& in = binds[0];
  const TSnmpVarBind& out = binds[1];
  const TSnmpVarBind& inErr = binds[2];
  const TSnmpVarBind& outErr = binds[3];
  const TSnmpVarBind& status = binds[4];
  // Without both octet counters the entry stays invalid and keeps what EmptyPollResults put there;
  // the error counters and the status are optional.
  if (in.IsException() || out.IsException()) return;
  entry.InOctets = in.UIntValue;
  entry.OutOctets = out.UIntValue;
  // A missing error counter reads as 0, and ErrValid false tells the reader that neither error
  // counter can be used.
  entry.ErrValid = !inErr.IsException() && !outErr.IsException();
  entry.InErrors = inErr.IsException() ? 0 : inErr.UIntValue;
  entry.OutErrors = outErr.IsException() ? 0 : outErr.UIntValue;
  // An unreadable status leaves OperStatus as it was.
  if (!status.IsException()) entry.OperStatus = static_cast<std::int32_t>(status.IntValue);
  entry.Tick = tick;
  entry.Time = time;
  entry.Valid = true;
}

// A reply of any other length cannot be matched to the targets: the batch stays unread.
void FillBatch(std::span<const TSnmpVarBind> binds, std::span<TPollResult> results) {
  // With 3 targets the reply must hold exactly 15 bindings; 14 or 16 leaves all three unread
  // rather than shifting values onto the wrong interface.
  if (binds.size() != results.size() * kOidsPerTarget) return;
  // One clock reading for the whole batch, so all its targets share one timestamp.
  const std::int64_t tick = MonotonicTicks();
  const WallClockTime time = std::chrono::system_clock::now();
  for (std::size_t k = 0; k < results.size(); ++k)
    FillEntry(binds.subspan(k * kOidsPerTarget).first<kOidsPerTarget>(), tick, time, results[k]);
}

std::vector<std::string> BatchOids(std::span<const TPollTarget> targets) {
  std::vector<std::string> oids;
  oids.reserve(targets.size() * kOidsPerTarget);
  for (const TPollTarget& target : targets) {
    std::vector<std::string> own = PollOids(target);
    std::move(own.begin(), own.end(), std::back_inserter(oids));
  }
  return oids;
}

std::vector<TPollOids> SingleRequests(std::span<const TPollTarget> targets) {
  std::vector<TPollOids> singles;
  singles.reserve(targets.size());
  // Prepared up front, so the fallback never has to encode a request while recovering.
  for (const TPollTarget& target : targets) singles.push_back(PreparePollOids(PollOids(target)));
  return singles;
}

void ReadBatch(IPollRequester& requester, const TPollOids& oids, std::span<const TPollOids> singles,
               std::span<TPollResult> results);

void RereadOneByOne(IPollRequester& requester, std::span<const TPollOids> singles, std::span<TPollResult> results) {
  for (std::size_t k = 0; k < singles.size(); ++k) {
    try {
      // A one-element results span: an error status on this target's own request is then rethrown
      // by ReadBatch instead of splitting again.
      ReadBatch(requester, singles[k], singles.subspan(k, 1), results.subspan(k, 1));
    } catch (const snmp::ESnmpTimeout&) {
      throw;
    } catch (const snmp::ESnmpAuthError&) {
      throw;
    } catch (const snmp::ESnmpError&) {
      // This interface is not readable on its own either: it stays unread, the others go on.
    }
  }
}

// oids: the whole batch's request; singles: one request per target of the batch.
void ReadBatch(IPollRequester& requester, const TPollOids& oids, std::span<const TPollOids> singles,
               std::span<TPollResult> results) {
  std::vector<TSnmpVarBind> binds;
  try {
    binds = requester.GetPrepared(oids);
  } catch (const snmp::ESnmpError& e) {
    // One missing interface fails the whole GET; alone, each of the others can still be read.
    if (e.ErrorStatus() == 0 || results.size() < 2) throw;
    RereadOneByOne(requester, singles, results);
    return;
  }
  FillBatch(binds, results);
}

}  // namespace

std::vector<std::string> PollOids(const TPollTarget& target) {
  return {Instance(target.Use64 ? kIfHCInOctets : kIfInOctets, target.IfIndex),
          Instance(target.Use64 ? kIfHCOutOctets : kIfOutOctets, target.IfIndex),
          Instance(kIfInErrors, target.IfIndex), Instance(kIfOutErrors, target.IfIndex),
          Instance(kIfOperStatus, target.IfIndex)};
}

TPollPlan::TPollPlan(std::span<const TPollTarget> targets) : FSingles(SingleRequests(targets)) {
  for (std::size_t first = 0; first < targets.size(); first += kPollBatchSize) {
    // With 19 targets the batches start at 0, 8 and 16 and hold 8, 8 and 3 targets, matching
    // Batch(first / kPollBatchSize).
    const std::size_t count = std::min(kPollBatchSize, targets.size() - first);
    FBatches.push_back(PreparePollOids(BatchOids(targets.subspan(first, count))));
  }
}

void PollBatch(IPollRequester& requester, std::span<const TPollTarget> targets, std::span<TPollResult> results) {
  // Prepared anew on every call, whereas TPollPlan keeps them across cycles.
  const std::vector<TPollOids> singles = SingleRequests(targets);
  ReadBatch(requester, PreparePollOids(BatchOids(targets)), singles, results);
}

std::vector<TPollResult> EmptyPollResults(std::span<const TPollTarget> targets) {
  std::vector<TPollResult> results(targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) results[k].IfIndex = targets[k].IfIndex;
  return results;
}

std::string PollCycle(IPollRequester& requester, std::span<const TPollTarget> targets,
                      std::span<TPollResult> results, const std::function<bool()>& stop) {
  return PollCycle(requester, TPollPlan(targets), results, stop);
}

std::string PollCycle(IPollRequester& requester, const TPollPlan& plan, std::span<TPollResult> results,
                      const std::function<bool()>& stop) {
  std::string error;
  const std::size_t total = plan.TargetCount();
  for (std::size_t pos = 0; pos < total && !stop();) {
    const std::size_t count = std::min(kPollBatchSize, total - pos);
    try {
      // pos is always a multiple of kPollBatchSize here, as Batch requires, since every batch but
      // the last has kPollBatchSize targets.
      ReadBatch(requester, plan.Batch(pos), plan.Singles(pos, count), results.subspan(pos, count));
    } catch (const snmp::ESnmpTimeout& e) {
      // The device is not answering: further batches would only block for as long again.
      return ErrorText(e);
    } catch (...) {
      // Only the last failure's text is kept; each one overwrites the one before.
      error = ErrorText(std::current_exception());
    }
    // Placed after the try, so a failed batch still moves the loop on to the next one.
    pos += count;
  }
  return error;
}

}  // namespace velorin::monitor
