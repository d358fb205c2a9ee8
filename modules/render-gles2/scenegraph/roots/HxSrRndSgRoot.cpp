// The root base, the collector and the spatial-index root.
#include "roots/HxSrRndSgRoot.h"

#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "roots/HxSrRndSgRootKDTree.h"
#include "roots/HxSrRndSgRootOctree.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "traversal/HxSrRndSgTraverser.h"

HxSrRndSgRoot::HxSrRndSgRoot(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config)
    : m_sceneGraph(graph), m_config(config ? *config : HxSrRndSgRootConfig()), m_rootIndex(index)
{
  m_config.m_changedFlags = m_config.m_changedValues = 0;
}

void HxSrRndSgRoot::applyConfig()
{
  m_config.m_changedFlags = m_config.m_changedValues = 0;
}

int HxSrRndSgRoot::offer(HxSrRndSgTraverser* traverser, HxSrRndSgRender* render)
{
  if (!traverser->filtersAccept(render))
    return 1;
  return traverser->entrance(render);
}

HxSrRndSgRoot* hxSrRndSgCreateRoot(uint32_t kind, HxSrRndSgSceneGraph* graph, uint8_t index,
                                   const HxSrRndSgRootConfig* config)
{
  switch (kind) {
  case HxSrRndSgSceneGraphGlobalSettings::kCollector: return new HxSrRndSgRootCollector(graph, index, config);
  case HxSrRndSgSceneGraphGlobalSettings::kSpatialIndex: return new HxSrRndSgRootSpatialIndex(graph, index, config);
  case HxSrRndSgSceneGraphGlobalSettings::kOctree: return new HxSrRndSgRootOctree(graph, index, config);
  case HxSrRndSgSceneGraphGlobalSettings::kKdTree: return new HxSrRndSgRootKDTree(graph, index, config);
  default: return nullptr;
  }
}

// ---- collector

void HxSrRndSgRootCollector::applyConfig()
{
  if (m_config.m_changedFlags & 4)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

void HxSrRndSgRootCollector::attach(HxSrRndSgRender* render)
{
  render->m_treeId = m_rootIndex;
  const int list = (render->m_stream && (render->m_stream->streamFlags() & HxSrRndSgStream::kUnbounded)) ? 1 : 0;
  render->m_rootData = reinterpret_cast<void*>(intptr_t(list));
  render->m_nodePrev = m_tail[list];
  render->m_nodeNext = nullptr;
  (m_tail[list] ? m_tail[list]->m_nodeNext : m_head[list]) = render;
  m_tail[list] = render;
  ++m_changes.added;
}

void HxSrRndSgRootCollector::detach(HxSrRndSgRender* render)
{
  const int list = int(reinterpret_cast<intptr_t>(render->m_rootData)) & 1;
  (render->m_nodePrev ? render->m_nodePrev->m_nodeNext : m_head[list]) = render->m_nodeNext;
  (render->m_nodeNext ? render->m_nodeNext->m_nodePrev : m_tail[list]) = render->m_nodePrev;
  render->m_nodePrev = render->m_nodeNext = nullptr;
  render->m_rootData = nullptr;
  render->m_treeId = HxSrRndSgRender::kNoTree;
  ++m_changes.removed;
}

int HxSrRndSgRootCollector::traverse(HxSrRndSgTraverser* traverser) const
{
  if (!isTraversed())
    return 1;
  const HxSrRndSgQuery* query = traverser->query();
  if (!query)
    hxSrRndSgFail(kSgMissingObject);
  for (HxSrRndSgRender* head : m_head)
    for (HxSrRndSgRender* r = head; r; r = r->m_nodeNext) {
      if (query->intersectWith(r, HxSrRndSgShape::kIntersects) <= 0)
        continue;
      if (offer(traverser, r) != 1)
        return 0;
    }
  return 1;
}

void HxSrRndSgRootCollector::updateStats()
{
  if (!m_changes.any())
    return;
  m_changes.foldInto(m_stats.renders);
  m_stats.levels = 1;
  m_stats.nodes = m_stats.unions = 0;
}

// ---- spatial index

namespace {
class QueryAdaptor : public HxSiShape
{
public:
  explicit QueryAdaptor(const HxSrRndSgQuery* query) : m_query(query) {}
  bool intersects(const HxGeExtents3d& box, bool, double) const override
  {
    return m_query->intersectWith(box, HxSrRndSgShape::kIntersects) == HxSrRndSgShape::kIntersects;
  }

private:
  const HxSrRndSgQuery* m_query;
};

class TraverserAdaptor : public HxSiVisitor
{
public:
  TraverserAdaptor(HxSrRndSgTraverser* traverser, const HxSrRndSgSceneGraph* graph)
      : m_traverser(traverser), m_graph(graph)
  {}
  void visit(HxSiEntity* entity, bool) override
  {
    if (m_result == 0)
      return;
    HxSrRndSgRender* render = static_cast<HxSrRndSgExpand*>(entity)->renderIn(m_graph);
    if (!render)
      return;
    if (!m_traverser->filtersAccept(render)) {
      m_result = 1;
      return;
    }
    m_result = m_traverser->entrance(render);
  }
  int result() const { return m_result; }

private:
  HxSrRndSgTraverser* m_traverser;
  const HxSrRndSgSceneGraph* m_graph;
  int m_result = 1;
};
} // namespace

void HxSrRndSgRootSpatialIndex::applyConfig()
{
  if (m_config.m_changedFlags & 6)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

void HxSrRndSgRootSpatialIndex::attach(HxSrRndSgRender* render)
{
  if (!m_index)
    m_index = HxSiSpatialIndex::createObject(0, 0, m_config.m_depthLimit, m_config.m_nodeCapacity, 1e-10);
  render->m_treeId = m_rootIndex;
  render->m_rootData = nullptr;
  m_index->insert(render->expand());
  ++m_changes.added;
}

void HxSrRndSgRootSpatialIndex::detach(HxSrRndSgRender* render)
{
  if (!m_index)
    hxSrRndSgFail(kSgMissingObject);
  m_index->remove(render->expand());
  render->m_treeId = HxSrRndSgRender::kNoTree;
  render->m_rootData = nullptr;
  ++m_changes.removed;
}

void HxSrRndSgRootSpatialIndex::update(HxSrRndSgRender* render)
{
  // The index reads extents when it rebuilds; taking the entity out and in again makes
  // it rebuild with the new ones.
  if (m_index && m_index->remove(render->expand()))
    m_index->insert(render->expand());
}

int HxSrRndSgRootSpatialIndex::traverse(HxSrRndSgTraverser* traverser) const
{
  if (!m_index || !isTraversed())
    return 1;
  if (!traverser->query())
    hxSrRndSgFail(kSgMissingObject);
  QueryAdaptor shape(traverser->query());
  TraverserAdaptor visitor(traverser, m_sceneGraph);
  m_index->query(shape, visitor);
  return visitor.result();
}

void HxSrRndSgRootSpatialIndex::updateStats()
{
  if (!m_changes.any())
    return;
  m_changes.foldInto(m_stats.renders);
  m_stats.levels = m_index ? m_index->depth() : 0;
  m_stats.nodes = 0;
}
