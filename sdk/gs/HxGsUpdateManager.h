#pragma once

#include <atomic>
#include <cstdint>

// Keeps account of the recordings a device's views keep for later passes: how many ended on
// the device and the bytes they hold, as each one reports its size. Views of one device may
// end recordings on several threads at once.
class HxGsUpdateManager
{
public:
  // A recording of that many bytes ended; a size below 0 counts as 0.
  void recordingEnded(std::int64_t bytes);
  std::int64_t numRecordings() const { return m_recordings.load(); }
  // The bytes the recordings reported, held at the largest 64-bit value.
  std::int64_t memoryUsage() const { return m_bytes.load(); }
  // Forgets what was counted, as when the recordings are dropped.
  void reset();

private:
  std::atomic<std::int64_t> m_recordings{0};
  std::atomic<std::int64_t> m_bytes{0};
};
