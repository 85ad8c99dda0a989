#pragma once
// One poll cycle's reading, without any thread: the OIDs of a target, the GET of a batch of up to
// eight targets with its one-by-one re-reading after an error status, and the run of batches over
// all targets with the cycle's error text.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "monitor/poll_requester.h"
#include "monitor/poll_types.h"

namespace velorin::monitor {

// Targets per GET: five objects each, so at most 40 bindings in one request.
inline constexpr std::size_t kPollBatchSize = 8;
inline constexpr std::size_t kOidsPerTarget = 5;

// In-octets, out-octets (64-bit or 32-bit as the target asks), ifInErrors, ifOutErrors,
// ifOperStatus, each with "." and the target's ifIndex.
std::vector<std::string> PollOids(const TPollTarget& target);

// The requests of every cycle over the same targets, prepared once per polling thread: one per
// batch of kPollBatchSize targets and one per target for the one-by-one re-reading.
class TPollPlan {
 public:
  explicit TPollPlan(std::span<const TPollTarget> targets);

  std::size_t TargetCount() const noexcept { return FSingles.size(); }
  // The batch that begins at target `first` (a multiple of kPollBatchSize).
  const TPollOids& Batch(std::size_t first) const { return FBatches[first / kPollBatchSize]; }
  // One request for each of the targets [first, first + count).
  std::span<const TPollOids> Singles(std::size_t first, std::size_t count) const {
    return std::span(FSingles).subspan(first, count);
  }

 private:
  std::vector<TPollOids> FBatches;
  std::vector<TPollOids> FSingles;
};

// Reads the targets with one GET and fills their entries of results (same length, same order).
// When the GET of two or more targets is answered with an error status, reads them again one by
// one: a target whose own request gets an error status stays unread; a time-out or an
// authentication failure ends that re-reading and passes on. Every other failure passes on.
void PollBatch(IPollRequester& requester, std::span<const TPollTarget> targets, std::span<TPollResult> results);

// Fresh results of one cycle: one zeroed entry per target with its IfIndex.
std::vector<TPollResult> EmptyPollResults(std::span<const TPollTarget> targets);

// Reads all targets in batches of kPollBatchSize into results (from EmptyPollResults) until they are
// done, stop() is true (tested before each batch) or a batch timed out. A failed batch leaves its
// entries unread and the next batch is tried. Returns the message of the cycle's last error, empty
// when there was none; nothing escapes.
std::string PollCycle(IPollRequester& requester, std::span<const TPollTarget> targets,
                      std::span<TPollResult> results, const std::function<bool()>& stop);
// The same with the requests prepared beforehand (results has plan.TargetCount() entries).
std::string PollCycle(IPollRequester& requester, const TPollPlan& plan, std::span<TPollResult> results,
                      const std::function<bool()>& stop);

}  // namespace velorin::monitor
