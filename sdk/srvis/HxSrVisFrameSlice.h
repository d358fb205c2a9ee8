#pragma once

#include "kit/HxByteHash.h"

#include <chrono>
#include <cstdint>
#include <limits>

// One slice of a frame drawn in several: the frame is walked from its start each time, and of
// its draws, counted from its start, only those from `first` on are drawn, until about the
// budget's time is spent; the slice stops after the draw that spent it, and its walk may stop
// there too (a slice that spent its budget on the frame's last draw leaves the next slice
// nothing to draw). A clear between two draws is made by the slice that draws the draw after
// it, so that each draw and each clear of the frame is made once, by one slice, in the frame's
// order. Slices drawn one after the other into the same buffers, with nothing else drawn
// between, leave the frame's picture, as long as the frame's draws before each slice's first
// are the ones the earlier slices drew: each draw is told with what identifies it (its buffer,
// range and mode), and the slice keeps a digest of those before its first and of those it drew
// up to.
class HxSrVisFrameSlice
{
public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();

  // Starts a slice at the frame's draw `first`; a zero budget draws to the frame's end. The
  // budget is the slice's draws': it counts from its first, not from the walk up to it.
  void begin(std::uint64_t first, std::chrono::nanoseconds budget)
  {
    m_first = first;
    m_seen = 0;
    m_stoppedAt = kToTheEnd;
    m_budget = budget;
    m_started = Clock::time_point();
    m_digest = m_before = m_upToNext = kDigestStart;
  }

  // Answers whether this slice draws the frame's next draw; `drawn` counts it, once made, and
  // ends the slice when the budget is spent.
  bool takesDraw()
  {
    const bool taken = inShare();
    if (taken && m_started == Clock::time_point())
      m_started = Clock::now();
    return taken;
  }
  void drawn(std::uint64_t identity)
  {
    const bool taken = inShare();
    m_digest = hxDigestBytes(m_digest, &identity, sizeof identity);
    ++m_seen;
    if (m_seen == m_first)
      m_before = m_digest;
    if (taken && m_budget.count() > 0 && Clock::now() - m_started >= m_budget)
      m_stoppedAt = m_seen;
    if (m_seen == m_stoppedAt || m_stoppedAt == kToTheEnd)
      m_upToNext = m_digest;
  }
  // Whether a clear made now, before the frame's next draw, is this slice's.
  bool takesClear() const { return inShare(); }

  // Whether the slice has drawn its share: the rest of its walk draws nothing, and may stop.
  bool spent() const { return m_stoppedAt != kToTheEnd; }
  // The frame's draws this slice's walk counted, and whether it drew up to the frame's end.
  std::uint64_t drawsSeen() const { return m_seen; }
  bool reachedEnd() const { return !spent(); }
  // Where the next slice starts.
  std::uint64_t next() const { return reachedEnd() ? m_seen : m_stoppedAt; }
  // The digests of the draws before the slice's first, and up to the next slice's first.
  std::uint64_t digestBefore() const { return m_first == 0 ? kDigestStart : m_before; }
  std::uint64_t digestUpToNext() const { return m_upToNext; }
  static constexpr std::uint64_t kDigestStart = kHxDigestStart;

private:
  // Whether the frame's next draw, or a clear before it, is this slice's to make.
  bool inShare() const { return m_seen >= m_first && m_seen < m_stoppedAt; }

  std::uint64_t m_first = 0;
  std::uint64_t m_seen = 0;
  std::uint64_t m_stoppedAt = kToTheEnd;
  std::chrono::nanoseconds m_budget{0};
  Clock::time_point m_started;
  std::uint64_t m_digest = kDigestStart;
  std::uint64_t m_before = kDigestStart;
  std::uint64_t m_upToNext = kDigestStart;
};
