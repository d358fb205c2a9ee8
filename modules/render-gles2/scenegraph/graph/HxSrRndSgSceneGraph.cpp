// Construction, teardown, roots and the stream operations of a scene graph.
#include "graph/HxSrRndSgSceneGraph.h"

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
HxSrRndSgStream* streamOf(uint64_t id)
{
  return id > HxSrRndSgSceneGraph::kLargestCode ? reinterpret_cast<HxSrRndSgStream*>(id) : nullptr;
}
} // namespace

HxSrRndSgSceneGraph::HxSrRndSgSceneGraph(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager)
{
  m_renderStream = new HxSrRndSgRenderStreamTraverserContainer;
  const HxSrRndSgSceneGraphGlobalSettings* settings = manager ? &manager->globalSettings() : nullptr;
  const HxSrRndSgRootConfig* config = manager ? &manager->rootsConfig() : nullptr;
  m_roots[kMainRoot].reset(HxSrRndSgRoot::createRoot(settings ? settings->m_rootTreeType0 : 2, this, 0, config));
  m_roots[kUnorderedRoot].reset(HxSrRndSgRoot::createRoot(settings ? settings->m_rootTreeType1 : 3, this, 1, config));
  m_roots[kCollectorRoot].reset(new HxSrRndSgRootCollector(this, 2, config));
}

HxSrRndSgSceneGraph::~HxSrRndSgSceneGraph()
{
  detachAll();
}

void HxSrRndSgSceneGraph::detachAll()
{
  // A failing record must not end the program: it is unlinked from the order and the
  // teardown goes on; the manager's pools reclaim what is left.
  try {
    releaseDebugHelpers();
    for (auto& root : m_roots)
      if (root)
        root->removeTreeStructureVisualization();
    destroyUnions();
    destroyAuxiliary();
  } catch (...) {
    m_unions.clear();
    m_auxiliary.clear();
  }
  for (auto& root : m_roots)
    if (root)
      try {
        root->clear();
      } catch (...) {}
  while (HxSrRndSgRender* render = m_drawingOrder.first()) {
    render->m_renderFlags |= HxSrRndSgRender::kRemovedInBulk;
    try {
      detachRender(render, false);
    } catch (...) {
      if (m_drawingOrder.first() == render)
        m_drawingOrder.detachRender(render, false);
      try {
        m_manager->detachSceneGraphRender(render); // give back what can still be given back
      } catch (...) {}
    }
  }
}

void HxSrRndSgSceneGraph::release(HxSrRndSgSceneGraphGlobal* manager)
{
  if (manager != m_manager)
    hxSrRndSgFail(kSgForeignManager);
  releaseDebugHelpers();
}

HxSrRndSgRender* HxSrRndSgSceneGraph::attachRender(HxSrRndSgRender* after, HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* attached = m_manager->attachStreamExpand(stream);
  // A block reference is drawn as the streams it is made of, unless it is kept whole.
  if ((stream->streamFlags() & HxSrRndSgStream::kBlockReference) &&
      (m_manager->globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kExplodeBlockRefs) &&
      !(attached->m_flags & HxSrRndSgExpand::kKeptWhole))
    return m_manager->pathsManager().explodeBlockRef(this, after, stream);
  HxSrRndSgRender* render = m_manager->attachSceneGraphRender(stream, this);
  // A stream drawn here on its own needs back the data it gave up to a union. Once its
  // render is listed no worker purges it any more, so the check comes after.
  m_manager->restorePurgedStream(stream);
  // A stream the scene graph made itself, not a member of an exploded path, is drawn
  // outside the drawing order.
  const HxSrRndSgExpand* expand = render->expand();
  if (expand && (expand->m_flags & HxSrRndSgExpand::kExploded) && !expand->pathParent())
    render->m_renderFlags |= HxSrRndSgRender::kUnordered;
  if (render->isOrdered())
    m_drawingOrder.attachRender(after, render, false);
  SceneRootType root = kCollectorRoot;
  HxGeExtents3d extents;
  if (!(stream->streamFlags() & HxSrRndSgStream::kUnbounded) && m_manager->getExtents(stream, extents) &&
      HxSi::properExtents(extents))
    root = render->isOrdered() ? kMainRoot : kUnorderedRoot;
  m_roots[root]->attach(render);
  return render;
}

HxSrRndSgRender* HxSrRndSgSceneGraph::appendAuxiliaryStream(HxSrRndSgStream* stream)
{
  m_manager->attachStreamExpand(stream)->m_flags |= HxSrRndSgExpand::kExploded;
  HxSrRndSgRender* render = attachRender(nullptr, stream);
  m_auxiliary.insert(render);
  return render;
}

HxSrRndSgRender* HxSrRndSgSceneGraph::renderOf(uint64_t id) const
{
  HxSrRndSgStream* stream = streamOf(id);
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_manager) : nullptr;
  return expand ? expand->renderIn(this) : nullptr;
}

bool HxSrRndSgSceneGraph::madeStream(uint64_t id) const
{
  const auto draws = [id](const HxSrRndSgRender* r) { return r && reinterpret_cast<uint64_t>(r->m_stream) == id; };
  if (id <= kLargestCode)
    return false;
  for (const HxSrRndSgUnion* u : m_unions)
    if (draws(u))
      return true;
  for (const HxSrRndSgRender* r : m_auxiliary)
    if (draws(r))
      return true;
  return draws(m_fpsRender) || draws(m_statsRender);
}

void HxSrRndSgSceneGraph::memberStreams(uint64_t id, std::vector<uint64_t>& out) const
{
  for (const HxSrRndSgUnion* u : m_unions)
    if (reinterpret_cast<uint64_t>(u->m_stream) == id) {
      for (const HxSrRndSgRender* m = u->m_firstMember; m; m = m->m_unionNext)
        out.push_back(reinterpret_cast<uint64_t>(m->m_stream));
      return;
    }
  out.push_back(id);
}

HxSrRndSgRender* HxSrRndSgSceneGraph::openLastRender(uint64_t id, bool first) const
{
  HxSrRndSgStream* stream = streamOf(id);
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_manager) : nullptr;
  if (!expand)
    return nullptr;
  if (HxSrRndSgRender* render = expand->renderIn(this))
    return render;
  if (!(expand->m_flags & HxSrRndSgExpand::kIntermediate))
    return nullptr;
  // An exploded block reference stands at the place of its members.
  HxSrRndSgPathsManager& paths = m_manager->pathsManager();
  return first ? paths.firstVisualRender(expand, this) : paths.lastVisualRender(expand, this);
}

HxSrRndSgRender* HxSrRndSgSceneGraph::attachRun(HxSrRndSgRender* after, const uint64_t* ids, uint32_t count)
{
  for (uint32_t i = 0; i < count; ++i)
    if (HxSrRndSgStream* stream = streamOf(ids[i]))
      after = attachRender(after, stream);
  m_drawingOrder.updateOrdering();
  return after;
}

void HxSrRndSgSceneGraph::appendStreams(const uint64_t* ids, uint32_t count)
{
  attachRun(m_drawingOrder.last(), ids, count);
}

void HxSrRndSgSceneGraph::insertStreams(uint64_t afterId, const uint64_t* ids, uint32_t count)
{
  attachRun(openLastRender(afterId, false), ids, count);
}

void HxSrRndSgSceneGraph::insertStreams(const uint64_t* ids, uint32_t count, uint64_t beforeId)
{
  HxSrRndSgRender* anchor = openLastRender(beforeId, true);
  attachRun(anchor ? anchor->m_orderPrev : nullptr, ids, count);
}

void HxSrRndSgSceneGraph::removeStreams(uint64_t afterId, uint32_t count)
{
  HxSrRndSgRender* anchor = openLastRender(afterId, false);
  for (uint32_t i = 0; i < count; ++i) {
    HxSrRndSgRender* next = anchor ? anchor->m_orderNext : m_drawingOrder.first();
    if (!next)
      break;
    detachEntireExplodedRenderBranch(next);
  }
}

void HxSrRndSgSceneGraph::removeStreams(uint32_t count, uint64_t beforeId)
{
  HxSrRndSgRender* anchor = openLastRender(beforeId, true);
  for (uint32_t i = 0; anchor && i < count; ++i) {
    if (!anchor->m_orderPrev)
      break;
    detachEntireExplodedRenderBranch(anchor->m_orderPrev);
  }
}

void HxSrRndSgSceneGraph::removeStreams(const uint64_t* ids, uint32_t count)
{
  for (uint32_t i = 0; i < count; ++i)
    if (HxSrRndSgStream* stream = streamOf(ids[i]))
      detachRender(stream);
}

void HxSrRndSgSceneGraph::detachRender(HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_manager);
  if (!expand)
    return;
  if (expand->m_flags & HxSrRndSgExpand::kIntermediate)
    m_manager->pathsManager().detachExplodedStream(stream, this);
  else
    detachRender(expand->renderIn(this), true);
}

void HxSrRndSgSceneGraph::detachEntireExplodedRenderBranch(HxSrRndSgRender* render)
{
  HxSrRndSgExpand* expand = render ? render->expand() : nullptr;
  if (!expand || !expand->pathParent()) {
    detachRender(render, true);
    return;
  }
  // A member goes with the whole block reference it was exploded from.
  HxSrRndSgStream* top = HxSrRndSgPathsManager::unwindToParentStream(expand);
  HxSrRndSgExpand* topExpand = top ? hxSrRndSgFindExpand(top, m_manager) : nullptr;
  if (!topExpand)
    return;
  if (topExpand->m_flags & HxSrRndSgExpand::kIntermediate)
    m_manager->pathsManager().detachExplodedStream(top, this);
  else
    detachRender(topExpand->renderIn(this), true);
}

void HxSrRndSgSceneGraph::detachRender(HxSrRndSgRender* render, bool update)
{
  if (!render)
    hxSrRndSgFail(kSgNoSuchRender);
  // Workers apply their results to the render's tree under its locks; the render leaves
  // under them as well.
  HxSrRndSgRoot* root = rootAt(render->m_treeId);
  const TreeChangeLocks locks(*this, render->m_treeId);
  // A union must not keep a member that is gone, nor a partner its lines.
  HxSrRndSgUnion* shrunk = nullptr;
  if (HxSrRndSgUnion* u = unionLeftBy(render)) {
    // Work planned on the union's own node counted on the member as well.
    HxSrRndSgRootNode* unionNode = hxSrRndSgTreeNodeOf(u);
    if (unionNode && unionNode != hxSrRndSgTreeNodeOf(render))
      m_manager->tasksQueue().dequeueTasks(unionNode, -1, HxSrRndSgTasksQueue::kCancel, HxSrRndSgTaskDep::kStreams);
    shrunk = leaveUnion(render);
  }
  dropIntersections(render);
  m_auxiliary.erase(render);
  if (root)
    root->detach(render);
  // Queued after the leaving render cancelled its node's tasks.
  if (HxSrRndSgRootNode* node = shrunk ? hxSrRndSgTreeNodeOf(shrunk) : nullptr)
    node->requestBalancing(shrunk);
  if (render->isOrdered())
    m_drawingOrder.detachRender(render, update);
  if (const HxSrRndSgExpand* expand = render->expand())
    if (expand->pathParent())
      m_manager->pathsManager().detachSubStream(render, false);
  m_manager->detachSceneGraphRender(render);
}

void HxSrRndSgSceneGraph::clearStreams()
{
  // No worker may balance what is cleared while it goes: one that took its task between the
  // unions' going and their members' could join members whose data was just given back. The
  // graph's running tasks are aborted, which gives up the unions they write at once, and the
  // workers are waited for.
  HxSrRndSgTasksQueue& queue = m_manager->tasksQueue();
  queue.dequeueTasks(this, HxSrRndSgTasksQueue::kRemove, HxSrRndSgTaskDep::kAny);
  queue.stopQueueProcessing(false);
  destroyUnions();
  destroyAuxiliary();
  while (HxSrRndSgRender* render = m_drawingOrder.first()) {
    const TreeChangeLocks locks(*this, render->m_treeId);
    render->m_renderFlags |= HxSrRndSgRender::kRemovedInBulk;
    detachRender(render, false);
  }
}

HxSrRndSgSceneGraph::TreeChangeLocks::TreeChangeLocks(const HxSrRndSgSceneGraph& graph, uint32_t treeIndex)
    : m_streams(&graph.m_manager->streamsLock()),
      m_structural(graph.rootAt(treeIndex) ? graph.rootAt(treeIndex)->mtSyncObject(HxSrRndSgRoot::kStructural)
                                           : nullptr),
      m_informational(graph.rootAt(treeIndex) ? graph.rootAt(treeIndex)->mtSyncObject(HxSrRndSgRoot::kInformational)
                                              : nullptr)
{}

uint64_t HxSrRndSgSceneGraph::getManagedStream(uint32_t index) const
{
  HxSrRndSgRender* render = m_drawingOrder.getManagedRenderByIndex(index);
  if (!render)
    return 0;
  const HxSrRndSgExpand* expand = render->expand();
  if (expand && expand->pathParent())
    return reinterpret_cast<uint64_t>(HxSrRndSgPathsManager::unwindToParentStream(expand));
  return reinterpret_cast<uint64_t>(render->m_stream);
}

void HxSrRndSgSceneGraph::applyRootConfig(SceneRootType type, const HxSrRndSgRootConfig& config)
{
  if (HxSrRndSgRoot* r = root(type)) {
    config.applyTo(r->config());
    r->applyConfig();
  }
}

void HxSrRndSgSceneGraph::applyRootsConfig(const HxSrRndSgRootConfig& config)
{
  for (uint32_t type = 0; type < kNumRoots; ++type)
    applyRootConfig(SceneRootType(type), config);
}

void HxSrRndSgSceneGraph::rootStats(HxSrRndSgRootStats& stats) const
{
  for (const auto& root : m_roots)
    if (root) {
      root->updateStats();
      const HxSrRndSgRootStats& s = root->stats();
      stats.renders += s.renders;
      stats.nodes += s.nodes;
      stats.unions += s.unions;
      if (s.levels > stats.levels)
        stats.levels = s.levels;
    }
}

const HxSrVisMutexImpl* sgGetInformationalMutex(const HxSrRndSgRender* render)
{
  const HxSrRndSgRoot* root = sgGetRoot(render);
  return root ? root->mtSyncObject(HxSrRndSgRoot::kInformational) : nullptr;
}
