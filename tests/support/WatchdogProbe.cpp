// A test that outlives its time, for the watchdog's own test (CheckWatchdog.cmake).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(WatchdogProbe, OutlivesItsTime)
{
  std::this_thread::sleep_for(std::chrono::seconds(60));
}
