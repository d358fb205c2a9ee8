// Solving a scene graph: the roots find what the query keeps, the drawing order puts
// it in play order, and a traverser writes it out.
#include <chrono>
#include <unordered_set>

#include "core/HxSrRndSgError.h"
#include "order/HxSrRndSgProtectedOrderingListIterator.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"

namespace {
// Times one solve into the manager's traverse counter.
class TraverseTimer
{
public:
  // A null manager is accepted and simply leaves the solve untimed, so both ends of the timer test
  // for it.
  explicit TraverseTimer(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager)
  {
    if (m_manager)
      m_manager->performanceCounters().startTiming(HxSrRndSgPerformanceCounters::kTraverse);
  }
  ~TraverseTimer()
  {
    if (m_manager)
      m_manager->performanceCounters().stopTiming(HxSrRndSgPerformanceCounters::kTraverse);
  }

private:
  HxSrRndSgSceneGraphGlobal* m_manager;
};
} // namespace

// Empty root slots are skipped. The first root that answers 0 ends the walk, and the roots after
// it are not visited.
int HxSrRndSgSceneGraph::traverseRoots(HxSrRndSgTraverser* traverser)
{
  for (auto& root : m_roots)
    if (root && root->traverse(traverser) == 0)
      return 0;
  return 1;
}

// Once beginTraversing has succeeded, completeTraversing runs even when a root or overlay failed,
// so the traverser can close what it opened. Its own failure turns the result into 0. The overlays
// are entered after the roots, and only when no root answered 0.
int HxSrRndSgSceneGraph::solveSceneGraph(HxSrRndSgTraverser* traverser)
{
  if (!traverser || !traverser->beginTraversing(this))
    return 0;
  const int result = traverseRoots(traverser) ? renderDebugHelpers(traverser) : 0;
  if (!traverser->completeTraversing(this))
    return 0;
  return result;
}

int HxSrRndSgSceneGraph::solveSceneGraph(HxSrRndSgTraverserImpl* traverser, uint32_t flags)
{
  TraverseTimer timer(m_manager);
  // Both branches write the traverser's state, because the same traverser can come back from an
  // earlier solve with other flags. The same holds for the unions flag below, which
  // traverseOrderingList reads.
  if (flags & kInjectDrawOrders)
    traverser->setDefaultDrawOrder(m_drawingOrder.defaultDrawOrder());
  else
    traverser->clearFlags(HxSrRndSgTraverser::kInjectDrawOrder);
  if (flags & kRebuildOverlays)
    updateDebugHelpers();
  if (m_manager && (m_manager->globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped))
    traverser->setFlags(HxSrRndSgTraverser::kUnionsAsUnions);
  else
    traverser->clearFlags(HxSrRndSgTraverser::kUnionsAsUnions);

  // An ordered solve takes two passes. The marker goes through the roots and overlays with the
  // traverser's query, filter and mode, then the drawing order is walked and only the marked
  // renders reach the real traverser. Marks are cleared first, since one left by an earlier solve
  // would let its render through.
  if (flags & kOrderingQuery) {
    initializeOrderingQuery(false);
    if (!traverser->query())
      hxSrRndSgFail(kSgMissingObject);
    HxSrRndSgOrderingTraverser marker(traverser->query(), traverser->filter(), traverser->traverseMode(), traverser);
    marker.addRef(); // lives on the stack: never deleted through its count
    // renderDebugHelpers hands back any result other than 1 unchanged, so it is compared with 1
    // instead of being tested for nonzero.
    const int found = traverseRoots(&marker) && renderDebugHelpers(&marker) == 1 && marker.completeTraversing(this);
    return found ? traverseOrderingList(traverser, true, false) : 0;
  }
  // The mode is kept and put back after the solve, so kSingleRenders holds for this call alone.
  const HxSrRndSgTraverser::TraverseMode mode = traverser->traverseMode();
  if (flags & kSingleRenders)
    traverser->setTraverseMode(HxSrRndSgTraverser::kModeSingle);
  const int result = solveSceneGraph(static_cast<HxSrRndSgTraverser*>(traverser));
  traverser->setTraverseMode(mode);
  return result;
}

// Solves into the scene graph's own render stream. It is emptied first, so getRenderStream
// afterwards gives the words of this solve only.
int HxSrRndSgSceneGraph::solveSceneGraph(HxSrRndSgQuery* query, uint32_t flags, HxSrRndSgTraverseFilter* filter)
{
  m_renderStream->clearStream();
  m_renderStream->setQuery(query);
  m_renderStream->setFilter(filter);
  return solveSceneGraph(m_renderStream.get(), flags);
}

void HxSrRndSgSceneGraph::updateDebugHelpers()
{
  // The old overlays go before anything is built, as the pointers are about to be overwritten.
  // Without a manager the scene graph therefore ends up with no overlays of its own.
  releaseDebugHelpers();
  if (!m_manager)
    return;
  const uint32_t flags = m_manager->globalSettings().m_flags;
  if (flags & 0x1)
    m_fpsRender = sgBuildFPSVisualization(this, {0xffc8ffc8, 0});
  if (flags & 0x2)
    m_statsRender = sgBuildStatisticsVisualization(this, {0xffffffff, 0x80000000});
  for (auto& root : m_roots)
    if (root)
      root->updateDebugHelpers();
}

void HxSrRndSgSceneGraph::releaseDebugHelpers()
{
  sgReleaseFPSVisualization(this, m_fpsRender);
  sgReleaseStatisticsVisualization(this, m_statsRender);
  m_fpsRender = m_statsRender = nullptr;
}

// Answers 1 when everything was entered. Any other result stops the walk at once and goes back to
// the caller as it is.
int HxSrRndSgSceneGraph::renderDebugHelpers(HxSrRndSgTraverser* traverser)
{
  for (auto& root : m_roots)
    if (root) {
      const int result = root->renderDebugHelpers(traverser);
      if (result != 1)
        return result;
    }
  for (HxSrRndSgRender* overlay : {m_fpsRender, m_statsRender}) {
    if (!overlay)
      continue;
    // The query is needed only once an overlay exists; a scene graph without overlays gets through
    // here with none set.
    if (!traverser->query())
      hxSrRndSgFail(kSgMissingObject);
    // An overlay outside the query or refused by the filters is passed over and does not count as
    // a failure.
    if (!traverser->query()->intersectWith(overlay, HxSrRndSgShape::kIntersects) || !traverser->filtersAccept(overlay))
      continue;
    const int result = traverser->entrance(overlay);
    if (result != 1)
      return result;
  }
  return 1;
}

const uint64_t* HxSrRndSgSceneGraph::getRenderStream(uint32_t* count) const
{
  // The count is optional and is written for an empty stream too, as 0 beside the null pointer.
  if (count)
    *count = uint32_t(m_renderStream->words().size());
  return m_renderStream->words().empty() ? nullptr : m_renderStream->words().data();
}

void HxSrRndSgSceneGraph::initializeOrderingQuery(bool mark)
{
  for (HxSrRndSgProtectedOrderingListIterator it(m_drawingOrder.first()); HxSrRndSgRender* r = it.current(); it.next())
    if (mark)
      r->m_renderFlags |= HxSrRndSgRender::kMarked;
    else
      r->m_renderFlags &= uint16_t(~HxSrRndSgRender::kMarked);
}

// The two switches choose by mark: true and false walks the marked renders, false and true the
// unmarked ones, both true walks all, and both false none.
int HxSrRndSgSceneGraph::traverseOrderingList(HxSrRndSgTraverser* traverser, bool marked, bool unmarked)
{
  if (!traverser || !traverser->beginTraversing(this))
    return 0;
  int result = 1;
  // A union stands for all its members: it is drawn once, in the place of the first of them.
  std::unordered_set<const HxSrRndSgRender*> enteredUnions;
  { // the walk's tree lock ends before the traverser completes
    for (HxSrRndSgProtectedOrderingListIterator it(m_drawingOrder.first()); HxSrRndSgRender* r = it.current();
         it.next()) {
      const bool isMarked = r->m_renderFlags & HxSrRndSgRender::kMarked;
      if (!(marked ? (isMarked || unmarked) : (!isMarked && unmarked)))
        continue;
      HxSrRndSgRender* drawn = r;
      if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && r->m_union &&
          traverser->traverseMode() == HxSrRndSgTraverser::kModeUnions) {
        const HxSrRndSgUnion* u = r->m_union;
        // A grouped render is replaced by its union if the traverser asks for unions as unions, or
        // if the union is neither exploded nor modified. Otherwise the member is drawn by itself.
        if ((traverser->flags() & HxSrRndSgTraverser::kUnionsAsUnions) ||
            (!(u->m_renderFlags & HxSrRndSgRender::kExplodedUnion) && !u->m_modifiers))
          drawn = r->m_union;
      }
      // The filters judge what will be drawn, so for a replaced member they see the union and not
      // the member.
      if (!traverser->filtersAccept(drawn))
        continue;
      // With the order A, B, C, D and B and C in union U, the traverser gets A, U, D. If B is left
      // out by its mark, U takes the place of C.
      if (drawn != r && !enteredUnions.insert(drawn).second)
        continue;
      if (!traverser->entrance(drawn)) {
        result = 0;
        break;
      }
    }
  }
  // Reached after a refused entrance as well, so a walk that began is completed either way.
  if (!traverser->completeTraversing(this))
    return 0;
  return result;
}
