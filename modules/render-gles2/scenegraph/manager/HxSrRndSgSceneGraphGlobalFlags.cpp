// Stream flags switched by the device, counted by the unions that hold the renders.
#include "core/HxSrRndSgOptionalLock.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// The stream flags bit of a flag and the union counter that follows it.
struct FlagSlot {
  uint16_t bit;
  int counter;
};
constexpr FlagSlot kSlots[] = {{HxSrRndSgStream::kVisible, 2}, {HxSrRndSgStream::kHighlighted, 3},
                               {HxSrRndSgStream::kFaded, 4}};
}  // namespace

bool HxSrRndSgSceneGraphGlobal::toggleStreamFlag(HxSrRndSgStream* stream, StreamFlag flag, bool state) {
  if (flag > kFlagFading || !stream) return false;
  const FlagSlot slot = kSlots[flag];
  if (bool(stream->streamFlags() & slot.bit) == state) return false;
  HxSrVisAutoLock lock(m_streamsLock);
  if (HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this))
    for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext) {
      if (!(r->m_renderFlags & HxSrRndSgRender::kGrouped) || !r->m_union) continue;
      HxSrRndSgOptionalLock treeLock(hxSrRndSgInformationalMutex(r));
      uint16_t& count = r->m_union->m_counters[slot.counter];
      count = uint16_t(state ? count + 1 : (count ? count - 1 : 0));
    }
  stream->setDisplayFlags(uint16_t(state ? stream->streamFlags() | slot.bit : stream->streamFlags() & ~slot.bit));
  return true;
}
