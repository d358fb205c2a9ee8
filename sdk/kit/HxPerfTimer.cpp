/*
 * Sums steady-clock time over separate runs; starting a running timer or stopping a stopped one
 * changes nothing.
 */
#include "kit/HxPerfTimer.h"

HxPerfTimerBase* HxPerfTimerBase::createTiming()
{
  return new HxPerfTimerBase;
}

void HxPerfTimerBase::destroyTiming(HxPerfTimerBase* pTimer)
{
  delete pTimer;
}

void HxPerfTimerBase::start()
{
  if (!m_running) {
    m_started = Clock::now();
    m_running = true;
  }
}

void HxPerfTimerBase::stop()
{
  if (m_running) {
    m_counted += Clock::now() - m_started;
    m_running = false;
  }
}

void HxPerfTimerBase::clear()
{
  // Also ends a run in progress and drops its time, so counting needs a new start.
  m_counted = Clock::duration::zero();
  m_running = false;
}

double HxPerfTimerBase::countedSec() const
{
  Clock::duration total = m_counted + (m_running ? Clock::now() - m_started : Clock::duration::zero());
  return std::chrono::duration<double>(total).count();
}

uint32_t HxPerfTimerBase::countedMSec() const
{
  // The fraction is cut off: 1.9996 s gives 1999.
  return uint32_t(countedSec() * 1000.0);
}
