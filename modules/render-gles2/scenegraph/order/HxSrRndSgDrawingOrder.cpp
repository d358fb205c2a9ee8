// Linking renders into the play order and giving them float order values. All order
// arithmetic is single precision; a value base + k * s is computed afresh for every k,
// never accumulated.

#include "order/HxSrRndSgDrawingOrder.h"
#include "order/HxSrRndSgProtectedOrderingListIterator.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"

namespace {
// The expansion that stands for the top-level stream the render stems from: the members
// of an exploded block reference share the block's.
const HxSrRndSgExpand* managedExpand(const HxSrRndSgRender* render)
{
  const HxSrRndSgExpand* e = render->expand();
  return e ? e->pathTop() : nullptr;
}
} // namespace

bool HxSrRndSgDrawingOrder::sameGroup(const HxSrRndSgRender* a, const HxSrRndSgRender* b)
{
  return managedExpand(a) == managedExpand(b);
}

bool HxSrRndSgDrawingOrder::hasSiblings(const HxSrRndSgRender* r)
{
  return (r->m_orderPrev && sameGroup(r->m_orderPrev, r)) || (r->m_orderNext && sameGroup(r->m_orderNext, r));
}

void HxSrRndSgDrawingOrder::link(HxSrRndSgRender* prevRender, HxSrRndSgRender* render)
{
  HxSrRndSgRender* next = prevRender ? prevRender->m_orderNext : m_pFirst;
  render->m_orderPrev = prevRender;
  render->m_orderNext = next;
  (prevRender ? prevRender->m_orderNext : m_pFirst) = render;
  (next ? next->m_orderPrev : m_pLast) = render;
  ++m_nRenders;
  if (!hasSiblings(render))
    ++m_nManagedRenders;
}

void HxSrRndSgDrawingOrder::unlink(HxSrRndSgRender* render)
{
  if (!hasSiblings(render))
    --m_nManagedRenders;
  (render->m_orderPrev ? render->m_orderPrev->m_orderNext : m_pFirst) = render->m_orderNext;
  (render->m_orderNext ? render->m_orderNext->m_orderPrev : m_pLast) = render->m_orderPrev;
  render->m_orderPrev = render->m_orderNext = nullptr;
  --m_nRenders;
}

void HxSrRndSgDrawingOrder::attachRender(HxSrRndSgRender* prevRender, HxSrRndSgRender* render, bool updateNow)
{
  link(prevRender, render);
  registerInsertedRender(render);
  if (updateNow)
    updateOrdering();
}

void HxSrRndSgDrawingOrder::detachRender(HxSrRndSgRender* render, bool updateNow)
{
  uint32_t bounds =
      (render->m_orderPrev ? 0 : uint32_t(kFirstChanged)) | (render->m_orderNext ? 0 : uint32_t(kLastChanged));
  if (isPending(render)) {
    // The run stays contiguous; only its ends and count follow.
    if (m_nInserted == 1) {
      clearPending();
    } else {
      if (render == m_pFirstInserted)
        m_pFirstInserted = render->m_orderNext;
      if (render == m_pLastInserted)
        m_pLastInserted = render->m_orderPrev;
      --m_nInserted;
    }
  }
  unlink(render);
  if (bounds == (kFirstChanged | kLastChanged))
    updateBounds(bounds);
  else if (bounds && updateNow)
    updateBounds(bounds);
}

bool HxSrRndSgDrawingOrder::isPending(const HxSrRndSgRender* render) const
{
  for (const HxSrRndSgRender* r = m_pFirstInserted; r && m_nInserted; r = r->m_orderNext) {
    if (r == render)
      return true;
    if (r == m_pLastInserted)
      break;
  }
  return false;
}

void HxSrRndSgDrawingOrder::registerInsertedRender(HxSrRndSgRender* render)
{
  if (m_nInserted == 0) {
    m_pFirstInserted = m_pLastInserted = render;
  } else if (render->m_orderPrev == m_pLastInserted) {
    m_pLastInserted = render;
  } else if (render->m_orderNext == m_pFirstInserted) {
    m_pFirstInserted = render;
  } else {
    HxSrRndSgRender* prev = render->m_orderPrev;
    unlink(render);
    updateOrdering();
    link(prev, render);
    m_pFirstInserted = m_pLastInserted = render;
  }
  ++m_nInserted;
}

void HxSrRndSgDrawingOrder::clearPending()
{
  m_nInserted = 0;
  m_pFirstInserted = m_pLastInserted = nullptr;
}

void HxSrRndSgDrawingOrder::updateOrdering()
{
  if (m_nInserted == 0 || !m_pFirstInserted || !m_pLastInserted)
    return;
  if (!m_pFirstInserted->m_orderPrev && !m_pLastInserted->m_orderNext)
    reorderRenders();
  else if (!m_pFirstInserted->m_orderPrev)
    extendOrderFromStart();
  else if (!m_pLastInserted->m_orderNext)
    extendOrderFromEnd();
  else
    extendOrderBySubdivision();
  clearPending();
}

bool HxSrRndSgDrawingOrder::extendOrderFromStart()
{
  const float base = m_pLastInserted->m_orderNext->m_depthKey;
  const float s = m_fStep;
  m_fStart = base - float(m_nInserted) * s;
  if (!recomputeInterval())
    return false;
  uint32_t k = 1;
  for (HxSrRndSgRender* r = m_pLastInserted;; r = r->m_orderPrev, ++k) {
    r->m_depthKey = base - float(k) * s;
    if (r == m_pFirstInserted)
      break;
  }
  return true;
}

bool HxSrRndSgDrawingOrder::extendOrderFromEnd()
{
  const float base = m_pFirstInserted->m_orderPrev->m_depthKey;
  const float s = m_fStep;
  m_fEnd = base + float(m_nInserted + 1) * s;
  if (!recomputeInterval())
    return false;
  uint32_t k = 1;
  for (HxSrRndSgRender* r = m_pFirstInserted;; r = r->m_orderNext, ++k) {
    r->m_depthKey = base + float(k) * s;
    if (r == m_pLastInserted)
      break;
  }
  return true;
}

bool HxSrRndSgDrawingOrder::extendOrderBySubdivision()
{
  const float lo = m_pFirstInserted->m_orderPrev->m_depthKey;
  const float hi = m_pLastInserted->m_orderNext->m_depthKey;
  const float delta = (hi - lo) / float(m_nInserted + 1);
  if (!checkDelta(delta))
    return false;
  uint32_t k = 1;
  for (HxSrRndSgRender* r = m_pFirstInserted;; r = r->m_orderNext, ++k) {
    r->m_depthKey = lo + float(k) * delta;
    if (r == m_pLastInserted)
      break;
  }
  return true;
}

bool HxSrRndSgDrawingOrder::checkDelta(float delta)
{
  if (delta < m_fMinDelta) {
    reorderRenders();
    return false;
  }
  if (delta < m_fMinStep)
    m_fMinStep = delta;
  return true;
}

bool HxSrRndSgDrawingOrder::recomputeInterval()
{
  m_fInterval = m_fEnd - m_fStart;
  if (m_fEnd > m_fOrderBound || m_fInterval > m_fOrderBound || m_fStart < -m_fOrderBound ||
      (m_fStep < 1.0f && m_fInterval < m_fOrderBound * 0.33333334f)) {
    reorderRenders();
    return false;
  }
  return true;
}

void HxSrRndSgDrawingOrder::reorderRenders()
{
  const float limit = m_fOrderBound * 0.6666667f;
  const float step = m_nRenders <= uint32_t(limit) ? 1.0f : limit / float(m_nRenders);
  m_fStart = 0.0f;
  m_fEnd = m_fInterval = float(m_nRenders) * step;
  m_fMinStep = m_fStep = step;
  m_fMinDelta = m_fDeltaFactor * step;
  uint32_t k = 0;
  for (HxSrRndSgProtectedOrderingListIterator it(m_pFirst); HxSrRndSgRender* r = it.current(); it.next(), ++k) {
    r->m_depthKey = float(k) * step;
    // The draw orders a union stamped on its members' vertices are stale now.
    if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && r->m_union)
      sgRequestStreamPostprocessing(r->m_union, HxSrRndSgRootData::kReorder);
  }
}

void HxSrRndSgDrawingOrder::updateBounds(uint32_t bounds)
{
  if (bounds == (kFirstChanged | kLastChanged)) {
    m_fStart = 0.0f;
    m_fEnd = 1.0f;
    m_fInterval = 0.0f;
    m_fMinStep = m_fStep = 1.0f;
    m_fMinDelta = m_fDeltaFactor;
    return;
  }
  if (bounds & kFirstChanged)
    m_fStart = m_pFirst->m_depthKey;
  if (bounds & kLastChanged)
    m_fEnd = m_pLast->m_depthKey + m_fStep;
  recomputeInterval();
}

std::vector<HxSrRndSgRender*> HxSrRndSgDrawingOrder::managedRenders() const
{
  std::vector<HxSrRndSgRender*> runs;
  runs.reserve(m_nManagedRenders);
  for (HxSrRndSgRender *r = m_pFirst, *prev = nullptr; r; prev = r, r = r->m_orderNext)
    if (!prev || !sameGroup(prev, r))
      runs.push_back(r);
  return runs;
}

HxSrRndSgRender* HxSrRndSgDrawingOrder::getManagedRenderByIndex(uint32_t index) const
{
  if (index >= m_nManagedRenders)
    return nullptr;
  if (index <= (m_nManagedRenders >> 1)) {
    HxSrRndSgRender* r = m_pFirst;
    while (index) {
      HxSrRndSgRender* next = r->m_orderNext;
      if (!sameGroup(r, next) && --index == 0)
        return next;
      r = next;
    }
    return r;
  }
  uint32_t k = m_nManagedRenders - 1 - index;
  HxSrRndSgRender* r = m_pLast;
  while (k) {
    HxSrRndSgRender* prev = r->m_orderPrev;
    if (!sameGroup(r, prev) && --k == 0)
      return prev;
    r = prev;
  }
  return r;
}

HxSrRndSgRender* HxSrRndSgDrawingOrder::firstSubRender(HxSrRndSgRender* render) const
{
  while (render->m_orderPrev && sameGroup(render->m_orderPrev, render))
    render = render->m_orderPrev;
  return render;
}

HxSrRndSgRender* HxSrRndSgDrawingOrder::lastSubRender(HxSrRndSgRender* render) const
{
  while (render->m_orderNext && sameGroup(render->m_orderNext, render))
    render = render->m_orderNext;
  return render;
}

const HxSrVisMutexImpl* HxSrRndSgDrawingOrder::getRootMutex(const HxSrRndSgRender* render)
{
  return sgGetInformationalMutex(render);
}
