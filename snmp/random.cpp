/*
 * Draws uniform random numbers below a bound from one process-wide mt19937 seeded by
 * random_device, with a mutex around each draw.
 */
#include "snmp/random.h"

#include <mutex>
#include <random>

namespace velorin::snmp {
namespace {

struct TSharedGenerator {
  std::mutex Lock;
  std::mt19937 Engine{std::random_device{}()};
};

TSharedGenerator& Generator() {
  static TSharedGenerator generator;  // seeded once, on first use, thread-safely
  return generator;
}

}  // namespace

std::uint32_t RandomBelow(std::uint32_t bound) {
  // A zero bound returns 0, since bound - 1 would wrap to the whole 32-bit range.
  if (bound == 0) return 0;
  TSharedGenerator& g = Generator();
  std::uniform_int_distribution<std::uint32_t> dist(0, bound - 1);
  std::lock_guard<std::mutex> lock(g.Lock);
  return dist(g.Engine);
}

}  // namespace velorin::snmp
