#include "HxSrNoGLPlayMarkersStateProc.h"

#include "HxSrRndNoGLMetafileReaderCallback.h"
#include "base/HxSrRndMarkersAccessor.h"

namespace {
// State bits a branch drives: a highlighting branch lists highlighted markers, a visibility
// branch hidden ones.
constexpr std::uint8_t kHighlightedBit = 0x1;
constexpr std::uint8_t kHiddenBit = 0x2;
} // namespace

void HxSrNoGLPlayMarkersStateProc::initAccessors()
{
  releaseAccessors();
  if (m_branches & kHighlightBranch)
    keep(m_callback.metafileHighlightBranchMarkers(), kHighlightedBit);
  if (m_branches & kVisibilityBranch)
    keep(m_callback.metafileVisibilityBranchMarkers(), kHiddenBit);
}

void HxSrNoGLPlayMarkersStateProc::keep(HxSrRndMarkersAccessor* accessor, std::uint8_t stateBit)
{
  if (!accessor)
    return;
  Entry& entry = m_entries[m_count++];
  entry = Entry();
  entry.accessor = accessor;
  entry.stateBit = stateBit;
  if (accessor->isEmpty())
    entry.flags = kEmptySet;
  else if (accessor->bounds(entry.lowest, entry.highest))
    entry.flags = kBounded;
}

void HxSrNoGLPlayMarkersStateProc::releaseAccessors()
{
  // Cleared first: a release that throws leaves nothing to give back twice.
  while (m_count) {
    HxSrRndMarkersAccessor* accessor = m_entries[--m_count].accessor;
    m_callback.releaseMarkersAccessor(accessor);
  }
}

bool HxSrNoGLPlayMarkersStateProc::lists(const Entry& entry, std::uint64_t marker) const
{
  if (entry.flags & kEmptySet)
    return false;
  if ((entry.flags & kBounded) && (marker < entry.lowest || marker > entry.highest))
    return false;
  return entry.accessor->hasMarker(marker);
}

std::uint8_t HxSrNoGLPlayMarkersStateProc::markerState(std::uint64_t marker, std::uint8_t state) const
{
  for (unsigned i = 0; i < m_count; ++i) {
    const Entry& entry = m_entries[i];
    state = lists(entry, marker) ? std::uint8_t(state | entry.stateBit) : std::uint8_t(state & ~entry.stateBit);
  }
  return state;
}
