/*
 * Ends a fuzz run on a broken property by printing it and aborting.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace velorin::fuzz {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property violated: %s\n", what);
  std::abort();
}

}  // namespace velorin::fuzz
