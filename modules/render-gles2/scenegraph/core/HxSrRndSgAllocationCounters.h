#pragma once
// How many records of each kind the scene graph holds, with their unit sizes, and the
// texts in which the statistics overlay shows times and byte totals.

#include <atomic>
#include <cstdint>
#include <string>

class HxPerfTimerBase;

class HxSrRndSgAllocationCounters
{
public:
  enum CountedValue : unsigned
  {
    kExpands = 0,
    kRenders = 1,
    kUnions = 2,
    kSceneGraphs = 3,
    kIntersections = 4,
    kPathData = 5,
    kTransferStreams = 6,
    kPropValueBytes = 7,
    kPropGroupBytes = 8,
    kRenderStreams = 9,
    kRenderStreamBytes = 10,
    kTransitionStreams = 11,
    kStreamConnections = 12,
    kOctreeLevels = 17,
    kNumValues = 20
  };

  uint64_t count(unsigned value) const { return m_counts[value].load(std::memory_order_relaxed); }
  uint64_t unitSize(unsigned value) const { return m_units[value]; }
  void setUnitSize(unsigned value, uint64_t size) { m_units[value] = size; }
  void setCount(unsigned value, uint64_t count) { m_counts[value].store(count, std::memory_order_relaxed); }
  void increment(unsigned value, uint64_t by = 1) { m_counts[value].fetch_add(by, std::memory_order_relaxed); }
  // False (and the count left at 0) when the count was already below `by`.
  bool decrement(unsigned value, uint64_t by = 1);

  // Sum over all values of count times unit size.
  uint64_t allocationsSummary() const;
  std::string allocationsSummaryAsString() const { return allocationsSummaryAsString(allocationsSummary()); }
  static std::string allocationsSummaryAsString(uint64_t bytes);

private:
  std::atomic<uint64_t> m_counts[kNumValues] = {};
  uint64_t m_units[kNumValues] = {};
};

class HxSrRndSgPerformanceCounters
{
public:
  enum CounterType : unsigned
  {
    kRendering = 0,
    kTraverse = 1,
    kBalancing = 2,
    kReserved = 3,
    kNumCounters = 4
  };
  struct Counter
  {
    HxPerfTimerBase* timer = nullptr; // created on first use, by startTiming
    double shown = 0.0;
    double accumulated = 0.0;
  };
  HxSrRndSgPerformanceCounters() = default;
  ~HxSrRndSgPerformanceCounters();
  HxSrRndSgPerformanceCounters(const HxSrRndSgPerformanceCounters&) = delete;
  HxSrRndSgPerformanceCounters& operator=(const HxSrRndSgPerformanceCounters&) = delete;

  Counter& counter(CounterType type) { return m_counters[type]; }
  const Counter& counter(CounterType type) const { return m_counters[type]; }
  // Times one run of the counter's work: its timer restarts from zero, and the stop adds
  // the run to the accumulated time, which is then shown.
  void startTiming(CounterType type);
  void stopTiming(CounterType type);
  std::string getTimeAsString(CounterType type) const { return getTimeAsString(m_counters[type].shown); }
  static std::string getTimeAsString(double seconds);

private:
  Counter m_counters[kNumCounters];
};
