// Allocation totals and the time and size texts of the statistics overlay.
#include "core/HxSrRndSgAllocationCounters.h"

#include <cstdio>

#include "kit/HxPerfTimer.h"

namespace {
// The format must take a double and then a string; text beyond 63 characters is cut off.
std::string formatted(const char* format, double value, const char* unit)
{
  char text[64];
  std::snprintf(text, sizeof text, format, value, unit);
  return text;
}
} // namespace

// A failed exchange reloads the current count, so the check against the amount is repeated before
// each new try. Taking 5 from a count of 3 leaves 0 and returns false.
bool HxSrRndSgAllocationCounters::decrement(unsigned value, uint64_t by)
{
  uint64_t current = m_counts[value].load(std::memory_order_relaxed);
  do {
    if (current < by) {
      m_counts[value].store(0, std::memory_order_relaxed);
      return false;
    }
  } while (!m_counts[value].compare_exchange_weak(current, current - by, std::memory_order_relaxed));
  return true;
}

// The counts are loaded one by one, so the sum is no single snapshot while other threads count. A
// kind whose unit size was not set adds nothing.
uint64_t HxSrRndSgAllocationCounters::allocationsSummary() const
{
  uint64_t sum = 0;
  for (unsigned i = 0; i < kNumValues; ++i)
    sum += count(i) * m_units[i];
  return sum;
}

std::string HxSrRndSgAllocationCounters::allocationsSummaryAsString(uint64_t bytes)
{
  if (bytes < 1024)
    return std::to_string(unsigned(bytes)) + " bytes";
  // The limit is one byte below 1025 Kb, so exactly 1,048,576 bytes still read "1024.00 Kb" and
  // 1,049,600 bytes read "1.00 Mb". The next limit does the same for Mb.
  if (bytes <= 1049599)
    return formatted("%.2f %s", double(bytes) / 1024.0, "Kb");
  if (bytes <= 1074790399)
    return formatted("%.2f %s", double(bytes) / 1048576.0, "Mb");
  if ((bytes >> 30) > 1024)
    return formatted("%.2f %s", double(bytes) / double(1ull << 40), "Tb");
  return formatted("%.2f %s", double(bytes) / double(1ull << 30), "Gb");
}

std::string HxSrRndSgPerformanceCounters::getTimeAsString(double seconds)
{
  // Milliseconds are truncated, not rounded: 0.0159 seconds read "15 msec".
  if (seconds < 0.1)
    return std::to_string(unsigned(seconds * 1000.0)) + " msec";
  // The largest unit is tested first, since a span of days would also pass the later tests. The
  // comparisons are strict: 60 seconds read "60.00 sec", 90 read "1.50 min".
  if (seconds > 60.0 && seconds / 60.0 > 60.0 && seconds / 3600.0 > 24.0)
    return formatted("%.2f %s", seconds / 86400.0, "days");
  if (seconds > 60.0 && seconds / 60.0 > 60.0)
    return formatted("%.2f %s", seconds / 3600.0, "hours");
  if (seconds > 60.0)
    return formatted("%.2f %s", seconds / 60.0, "min");
  return formatted("%.2f %s", seconds, "sec");
}

HxSrRndSgPerformanceCounters::~HxSrRndSgPerformanceCounters()
{
  for (unsigned i = kNumCounters; i-- > 0;)
    if (m_counters[i].timer)
      HxPerfTimerBase::destroyTiming(m_counters[i].timer);
}

void HxSrRndSgPerformanceCounters::startTiming(CounterType type)
{
  Counter& c = m_counters[type];
  if (!c.timer)
    c.timer = HxPerfTimerBase::createTiming();
  // Without the clear, the stop would add earlier runs to the accumulated time again.
  c.timer->clear();
  c.timer->start();
}

void HxSrRndSgPerformanceCounters::stopTiming(CounterType type)
{
  Counter& c = m_counters[type];
  // A stop without a running timer changes nothing, so a repeated stop cannot add the same run
  // twice.
  if (!c.timer || !c.timer->isRunning())
    return;
  c.timer->stop();
  c.accumulated += c.timer->countedSec();
  c.shown = c.accumulated;
}
