/*
 * Counts recordings and sums their sizes with atomics instead of a lock.
 */
#include "gs/HxGsUpdateManager.h"

#include <limits>

void HxGsUpdateManager::recordingEnded(std::int64_t bytes)
{
  ++m_recordings;
  if (bytes <= 0)
    return;
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  std::int64_t held = m_bytes.load();
  // A failed exchange reloads held, so the capped sum is recomputed.
  while (!m_bytes.compare_exchange_weak(held, held > kMost - bytes ? kMost : held + bytes)) {}
}

void HxGsUpdateManager::reset()
{
  m_recordings = 0;
  m_bytes = 0;
}
