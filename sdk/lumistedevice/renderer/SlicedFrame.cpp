#include "renderer/SlicedFrame.h"

#include <utility>

namespace lumistedevice {

void SlicedFrame::ask(std::chrono::nanoseconds time, std::function<void()> startFrame)
{
  m_time = time;
  m_startFrame = std::move(startFrame);
}

bool SlicedFrame::begin(std::uint64_t key)
{
  m_broken = false;
  if (!m_active || key != m_key) {
    m_active = true;
    m_whole = false;
    m_key = key;
    m_next = 0;
  }
  if (m_whole)
    return false;
  if (m_next == 0 && m_startFrame)
    m_startFrame();
  m_slice.begin(m_next, m_time);
  return true;
}

void SlicedFrame::end()
{
  // The draws before this slice are not the ones the earlier slices drew: the scene graph
  // joined some into a union meanwhile, say.
  if (m_next > 0 && m_slice.digestBefore() != m_drawnDigest) {
    reset();
    m_broken = true;
    return;
  }
  m_drawnDigest = m_slice.digestUpToNext();
  m_next = m_slice.next();
  m_whole = m_slice.reachedEnd();
}

void SlicedFrame::reset()
{
  m_active = m_whole = m_broken = false;
  m_next = 0;
}

} // namespace lumistedevice
