/*
 * Checks that RandomBelow(n) stays under n, returns 0 for n of 0 or 1, and hits all five values of
 * n = 5 within 2000 draws.
 */
#include "snmp/random.h"

#include <gtest/gtest.h>

#include <set>

namespace velorin::snmp {
namespace {

TEST(Random, DrawsStayBelowTheBound) {
  EXPECT_EQ(RandomBelow(0), 0u);
  EXPECT_EQ(RandomBelow(1), 0u);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t v = RandomBelow(5);
    EXPECT_LT(v, 5u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);  // every value turns up
  EXPECT_LT(RandomBelow(2147483647u), 2147483647u);
}

}  // namespace
}  // namespace velorin::snmp
