#pragma once

#include <ctime>

namespace hfn::test {

// Seconds of processor time the whole process has used so far. Tests that compare the cost of
// two sizes measure with it rather than with a wall clock, so that other work sharing the
// machine (a parallel test run, a build) does not count.
inline double processCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace hfn::test
