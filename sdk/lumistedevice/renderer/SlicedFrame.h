#pragma once

#include "srvis/HxSrVisFrameSlice.h"

#include <chrono>
#include <cstdint>
#include <functional>

// A device's frame drawn a slice at a time into its output's buffers, each slice a fraction of
// a second, so that a frame of a large model is no one long piece of work: between the slices
// the window answers its user. The frame is whole once a slice reaches its end. A frame whose
// key (its cameras, its output, its lists) changed since its last slice, or whose draws before
// the slice are not those the earlier slices drew, starts again, its earlier slices given up.
namespace lumistedevice {

class SlicedFrame
{
public:
  // The next slice, of about `time` (0: the rest of the frame); `startFrame` makes the buffers
  // ready for the frame's first slice (clears them).
  void ask(std::chrono::nanoseconds time, std::function<void()> startFrame);
  // Before the frame's walk, with its key: false when the frame is whole already (nothing to
  // draw); else the slice to draw with.
  bool begin(std::uint64_t key);
  HxSrVisFrameSlice& slice() { return m_slice; }
  // After the walk.
  void end();

  bool whole() const { return m_active && m_whole; }
  // The last slice's walk met other draws before it than the earlier slices drew: the
  // buffers hold no frame, and the next slice starts it again.
  bool broken() const { return m_broken; }
  // Forgets the frame: another drew into the buffers, or it was shown.
  void reset();
  bool started() const { return m_active; }

private:
  HxSrVisFrameSlice m_slice;
  std::function<void()> m_startFrame;
  std::chrono::nanoseconds m_time{0};
  bool m_active = false;
  bool m_whole = false;
  bool m_broken = false;
  std::uint64_t m_key = 0;
  std::uint64_t m_next = 0;
  std::uint64_t m_drawnDigest = HxSrVisFrameSlice::kDigestStart;
};

} // namespace lumistedevice
