#pragma once

#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/HxSkImportProgress.h"

#include <QElapsedTimer>

#include <atomic>

// The load stopwatch: importers report the times of their steps through it, and how far they
// have come, and it measures the whole load itself.
class HxSkFilerTimer : public HxSkFilerTimeProfiling, public HxSkImportProgress
{
public:
  // Set on the loading thread, read by the window's progress dialog.
  void setImportProgress(int percent) override { m_progress.value.store(percent, std::memory_order_relaxed); }
  // 0 to 100; -1 while the import has said nothing.
  int importProgress() const { return m_progress.value.load(std::memory_order_relaxed); }
  // Set on the window's thread when the load is cancelled or the window closes; the importer
  // asks it as it goes.
  void cancelImport() { m_cancelled.value.store(1, std::memory_order_relaxed); }
  bool importCancelled() const override { return m_cancelled.value.load(std::memory_order_relaxed) != 0; }

  void start() { m_clock.start(); }
  // Milliseconds since start().
  std::int64_t elapsed() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }

  std::int64_t getLoadingTime() const override { return m_loading; }
  std::int64_t getImportTime() const override { return m_import; }
  std::int64_t getTessellationTime() const override { return m_tessellation; }
  std::int64_t getPXMCreationTime() const override { return m_pxmCreation; }
  std::int64_t getComposingEntitiesTime() const override { return m_composing; }
  void setLoadingTime(std::int64_t ms) override { m_loading = ms; }
  void setImportTime(std::int64_t ms) override { m_import = ms; }
  void setTessellationTime(std::int64_t ms) override { m_tessellation = ms; }
  void setPXMCreationTime(std::int64_t ms) override { m_pxmCreation = ms; }
  void setComposingEntitiesTime(std::int64_t ms) override { m_composing = ms; }

  // Stopwatches of the steps of a conversion: each end adds the time since its start, in
  // seconds; an end without a start adds nothing.
  void startTotal() { m_total.start(); }
  void endTotal() { m_totalSeconds += lap(m_total); }
  void startMisc() { m_misc.start(); }
  void endMisc() { m_miscSeconds += lap(m_misc); }
  void startVectorizing() { m_vectorizing.start(); }
  void endVectorizing() { m_vectorizingSeconds += lap(m_vectorizing); }
  double getTotalTime() const { return m_totalSeconds; }
  double getMiscTime() const { return m_miscSeconds; }
  double getVectorizingTime() const { return m_vectorizingSeconds; }

private:
  static double lap(QElapsedTimer& clock)
  {
    if (!clock.isValid())
      return 0.0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    clock.invalidate();
    return seconds;
  }

  // A stopwatch is copied when a load takes over an earlier one's outcome.
  struct AtomicInt
  {
    AtomicInt() = default;
    explicit AtomicInt(int initial) : value(initial) {}
    AtomicInt(const AtomicInt& other) : value(other.value.load()) {}
    AtomicInt& operator=(const AtomicInt& other)
    {
      value.store(other.value.load());
      return *this;
    }
    std::atomic<int> value{-1};
  };

  AtomicInt m_progress;
  AtomicInt m_cancelled{0};
  QElapsedTimer m_clock;
  QElapsedTimer m_total;
  QElapsedTimer m_misc;
  QElapsedTimer m_vectorizing;
  double m_totalSeconds = 0.0;
  double m_miscSeconds = 0.0;
  double m_vectorizingSeconds = 0.0;
  std::int64_t m_loading = 0;
  std::int64_t m_import = 0;
  std::int64_t m_tessellation = 0;
  std::int64_t m_pxmCreation = 0;
  std::int64_t m_composing = 0;
};
