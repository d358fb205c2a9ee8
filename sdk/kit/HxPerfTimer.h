#pragma once

#include <chrono>
#include <cstdint>

#include "kit/HxKitExport.h"

// A stopwatch for performance counters: start and stop it any number of times; it
// sums the time between each start and the following stop.
class HXKIT_EXPORT HxPerfTimerBase {
public:
  static HxPerfTimerBase* createTiming();
  static void destroyTiming(HxPerfTimerBase* pTimer);

  void start();
  void stop();
  void clear();
  bool isRunning() const { return m_running; }
  // Time summed so far, including a run in progress.
  double countedSec() const;
  uint32_t countedMSec() const;

private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point m_started;
  Clock::duration m_counted{};
  bool m_running = false;
};
