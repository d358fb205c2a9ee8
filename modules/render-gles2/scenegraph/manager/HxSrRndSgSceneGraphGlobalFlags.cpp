// Stream flags switched by the device, counted by the unions that hold the renders.
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// The stream flags bit of a flag and the union counter that follows it.
struct FlagSlot {
  uint16_t bit;
  HxSrRndSgUnion::Counter counter;
};
constexpr FlagSlot kSlots[] = {{HxSrRndSgStream::kVisible, HxSrRndSgUnion::kVisible},
                               {HxSrRndSgStream::kHighlighted, HxSrRndSgUnion::kHighlighted},
                               {HxSrRndSgStream::kFaded, HxSrRndSgUnion::kFaded}};
}  // namespace

bool HxSrRndSgSceneGraphGlobal::toggleStreamFlag(HxSrRndSgStream* stream, HxSrRndSgStreamFlag flag, bool state)
{
  if (flag > kSgFlagFading || !stream)
    return false;
  const FlagSlot slot = kSlots[flag];
  if (bool(stream->streamFlags() & slot.bit) == state) return false;
  HxSrVisAutoLock lock(m_streamsLock);
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, this);
  if (expand && (expand->m_flags & HxSrRndSgExpand::kIntermediate)) {
    // An exploded block reference draws through its members: each takes the state it
    // now inherits along its path.
    stream->setDisplayFlags(uint16_t(state ? stream->streamFlags() | slot.bit : stream->streamFlags() & ~slot.bit));
    HxSrRndSgPathsManager::visitLeaves(expand, [&](HxSrRndSgExpand* leaf) {
      HxSrRndSgStream* member = leaf->m_pathData->m_stream;
      if (!member) return;
      const bool inherited = m_pathsManager.loadParentMetafileFlags(member, true) & slot.bit;
      if (bool(member->streamFlags() & slot.bit) != inherited) toggleStreamFlag(member, flag, inherited);
    });
    return true;
  }
  if (expand)
    for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext) {
      if (!(r->m_renderFlags & HxSrRndSgRender::kGrouped) || !r->m_union) continue;
      HxSrRndSgOptionalLocker treeLock(sgGetInformationalMutex(r));
      HxSrRndSgUnion* u = r->m_union;
      uint16_t& count = u->m_counters[slot.counter];
      count = uint16_t(state ? count + 1 : (count ? count - 1 : 0));
      if (slot.bit == HxSrRndSgStream::kHighlighted && !(r->m_renderFlags & HxSrRndSgRender::kStub)) {
        if (state)
          u->m_selectionStyles |= 1u << (HxSrRndSgUnion::getSelectionStyle(r) % 32);
        else
          u->recalcSelectionStyles(r);
      }
      u->updateUnionFlags();
    }
  stream->setDisplayFlags(uint16_t(state ? stream->streamFlags() | slot.bit : stream->streamFlags() & ~slot.bit));
  return true;
}
