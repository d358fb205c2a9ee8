// The root base, the collector and the spatial-index root.
#include "roots/HxSrRndSgRoot.h"

#include "core/HxSrRndSgError.h"
#include "diagnostics/HxSrRndSgDiagnostics.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "roots/HxSrRndSgRootKDTree.h"
#include "roots/HxSrRndSgRootNode.h"
#include "roots/HxSrRndSgRootOctree.h"
#include "roots/HxSrRndSgSpatialIndexAdaptors.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "traversal/HxSrRndSgTraverser.h"

HxSrRndSgRoot::HxSrRndSgRoot(HxSrRndSgSceneGraph* graph, uint8_t index, const HxSrRndSgRootConfig* config)
    : m_sceneGraph(graph), m_config(config ? *config : HxSrRndSgRootConfig()), m_rootIndex(index)
{
  // The copied config may still carry change marks from its source; left set, they would look like
  // a pending change to the next applyConfig.
  m_config.m_changedFlags = m_config.m_changedValues = 0;
}

HxSrRndSgRoot::~HxSrRndSgRoot()
{
  // An exception leaving a destructor would end the program, so it stops here. The derived root is
  // already destroyed at this point, and the release sees only the base part.
  try {
    removeTreeStructureVisualization();
  } catch (...) {
    // the manager's pools reclaim a render that could not be given back
  }
}

HxGeExtents3d HxSrRndSgRoot::calculateBoundingBox(HxSrRndSgRootNode*) const
{
  return hxSrRndSgTree::invalidExtents();
}

// Overrides read the change marks first and call this last, because it wipes them.
void HxSrRndSgRoot::applyConfig()
{
  m_config.m_changedFlags = m_config.m_changedValues = 0;
}

void HxSrRndSgRoot::buildTreeStructureVisualization(const HxSrRndSgTreeVisualSettings& settings)
{
  // The new overlay is built before the old one goes, so a build that throws leaves the old one in
  // place.
  HxSrRndSgRender* overlay = sgBuildTreeStructureVisualization(this, settings);
  removeTreeStructureVisualization();
  m_treeVisualization = overlay;
}

void HxSrRndSgRoot::removeTreeStructureVisualization()
{
  if (!m_treeVisualization)
    return;
  HxSrRndSgRender* overlay = m_treeVisualization;
  // Cleared before the release, so a release that throws cannot lead to the same overlay being
  // given back twice.
  m_treeVisualization = nullptr;
  sgReleaseTreeStructureVisualization(this, overlay);
}

int HxSrRndSgRoot::renderTreeStructureVisualization(HxSrRndSgTraverser* traverser) const
{
  if (!m_treeVisualization)
    return 1;
  const HxSrRndSgQuery* query = traverser->query();
  if (!query)
    hxSrRndSgFail(kSgMissingObject);
  if (query->intersectWith(m_treeVisualization, HxSrRndSgShape::kIntersects) == HxSrRndSgShape::kOutside)
    return 1;
  return offer(traverser, m_treeVisualization);
}

void HxSrRndSgRoot::rebuildTreeVisualization(bool shown, const HxSrRndSgTreeVisualSettings& settings)
{
  removeTreeStructureVisualization();
  // The old overlay is gone by now even when nothing is to be shown; a new one needs both a scene
  // graph and its manager.
  if (shown && m_sceneGraph && m_sceneGraph->manager())
    buildTreeStructureVisualization(settings);
}

namespace hxSrRndSgTreeLook {
namespace {
// The array reference accepts tables of exactly six entries, ordered as from/to pairs for nodes,
// renders and unions.
HxSrRndSgTreeVisualSettings look(const uint32_t (&colors)[6], bool nodes, bool renders, bool unions)
{
  HxSrRndSgTreeVisualSettings s;
  s.nodeColorFrom = colors[0];
  s.nodeColorTo = colors[1];
  s.renderColorFrom = colors[2];
  s.renderColorTo = colors[3];
  s.unionColorFrom = colors[4];
  s.unionColorTo = colors[5];
  s.m_drawNodes = nodes;
  s.m_drawRenders = renders;
  s.m_drawUnions = unions;
  return s;
}
constexpr uint32_t kCollectorColors[6] = {0x40ff0000, 0xc0ff00ff, 0x80c6c6c6, 0x80c6c6c6, 0x400000ff, 0xc00000ff};
constexpr uint32_t kKdTreeColors[6] = {0xff00ff00, 0xff0000ff, 0x4000ffff, 0xc000ffff, 0x400000ff, 0xc00000ff};
constexpr uint32_t kOctreeColors[6] = {0x40ff0000, 0xc0ff00ff, 0x4000ffff, 0xc000ffff, 0x400000ff, 0xc00000ff};
} // namespace

HxSrRndSgTreeVisualSettings collector()
{
  return look(kCollectorColors, false, true, false);
}
HxSrRndSgTreeVisualSettings kdTree(uint32_t f)
{
  // Bit 2 of the tree flags shows nodes, and bit 4 shows renders and unions together: flags 2 draw
  // nodes alone, flags 6 draw all three.
  return look(kKdTreeColors, f & 2, f & 4, f & 4);
}
HxSrRndSgTreeVisualSettings octree(uint32_t f)
{
  return look(kOctreeColors, f & 2, f & 4, f & 4);
}
HxSrRndSgTreeVisualSettings spatialIndex(uint32_t f)
{
  // Built on the octree look, so a change to the octree table reaches this one too.
  HxSrRndSgTreeVisualSettings s = octree(f);
  s.remapColorScheme(0, 2, 1, 3);
  return s;
}
} // namespace hxSrRndSgTreeLook

int HxSrRndSgRoot::offer(HxSrRndSgTraverser* traverser, HxSrRndSgRender* render)
{
  // A filtered render answers 1, the same as an accepted one that lets the traversal go on, so a
  // refusal skips the render without stopping the walk.
  if (!traverser->filtersAccept(render))
    return 1;
  return traverser->entrance(render);
}

// The caller owns the returned root and has to check for null.
HxSrRndSgRoot* HxSrRndSgRoot::createRoot(uint32_t kind, HxSrRndSgSceneGraph* graph, uint8_t index,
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
  // Bit 4 decides whether updateStatistics draws the overlay. Without the forced update,
  // updateStats would see no added or removed render and the overlay would stay as it was. This
  // must come before the base call clears the marks.
  if (m_config.m_changedFlags & 4)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

void HxSrRndSgRootCollector::attach(HxSrRndSgRender* render)
{
  render->m_treeId = m_rootIndex;
  const int list = (render->m_stream && (render->m_stream->streamFlags() & HxSrRndSgStream::kUnbounded)) ? 1 : 0;
  // The list number is kept in the render itself, so detach unlinks from the list used here even
  // if the stream's flags have changed since.
  render->m_rootData = reinterpret_cast<void*>(intptr_t(list));
  // Appends at the tail, so each list keeps attach order. In an empty list the render becomes the
  // head as well.
  render->m_nodePrev = m_tail[list];
  render->m_nodeNext = nullptr;
  (m_tail[list] ? m_tail[list]->m_nodeNext : m_head[list]) = render;
  m_tail[list] = render;
  ++m_changes.added;
}

void HxSrRndSgRootCollector::detach(HxSrRndSgRender* render)
{
  // Each missing neighbour is replaced by the list's own end pointer below. For a sole render both
  // neighbours are null, so head and tail both become null.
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
      // Any answer of zero or less skips the render, whereas the overlay test skips on kOutside
      // alone.
      if (query->intersectWith(r, HxSrRndSgShape::kIntersects) <= 0)
        continue;
      if (offer(traverser, r) != 1)
        return 0;
    }
  return 1;
}

void HxSrRndSgRootCollector::updateStats()
{
  // Skipping the unchanged case also spares an overlay rebuild on each call.
  if (m_changes.any())
    updateStatistics();
}

void HxSrRndSgRootCollector::updateStatistics()
{
  // Folding comes first because the overlay condition below reads the new render count.
  m_changes.foldInto(m_stats);
  m_stats.levels = 1;
  m_stats.nodes = m_stats.unions = 0;
  rebuildTreeVisualization(m_stats.renders != 0 && (m_config.m_treeFlags & 4), hxSrRndSgTreeLook::collector());
}

// ---- spatial index

void HxSrRndSgRootSpatialIndex::applyConfig()
{
  // Both bits count here, 2 and 4, since either one makes this root show an overlay.
  if (m_config.m_changedFlags & 6)
    m_changes.forceUpdate();
  HxSrRndSgRoot::applyConfig();
}

void HxSrRndSgRootSpatialIndex::attach(HxSrRndSgRender* render)
{
  // The index is made on the first attach, with the depth limit and node capacity the config holds
  // at that moment.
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

// A render the index did not hold is not inserted, as insertion depends on a successful remove.
// The change counters stay untouched because the number of renders is the same.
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
  HxSrRndSgSpatialIndexQueryAdaptor shape(traverser->query());
  HxSrRndSgSpatialIndexTraverserAdaptor visitor(traverser, m_sceneGraph);
  // The query call's own return is not used; the visitor keeps the traversal's answer, so it is
  // read only after the query ends.
  m_index->query(shape, visitor);
  return visitor.result();
}

void HxSrRndSgRootSpatialIndex::updateStats()
{
  if (m_changes.any())
    updateStatistics();
}

void HxSrRndSgRootSpatialIndex::updateStatistics()
{
  m_changes.foldInto(m_stats);
  m_stats.levels = m_index ? m_index->depth() : 0;
  m_stats.nodes = 0;
  const uint32_t flags = m_config.m_treeFlags;
  rebuildTreeVisualization(m_index && m_stats.renders != 0 && (flags & 6), hxSrRndSgTreeLook::spatialIndex(flags));
}

void HxSrRndSgRoot::attachUnion(HxSrRndSgRootNode* node, HxSrRndSgUnion* u)
{
  if (!keepsNodes())
    return;
  u->m_treeId = m_rootIndex;
  u->m_rootData = nullptr;
  if (node)
    node->attachUnionToNode(u);
  ++m_unionChanges.added;
}

void HxSrRndSgRoot::detachUnion(HxSrRndSgUnion* u)
{
  if (!keepsNodes())
    return;
  // The node has to be looked up before the root data is wiped below, since that data is what
  // leads to it.
  if (HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(u)) {
    node->detachUnionFromNode(u);
    ++m_unionChanges.removed;
  }
  u->m_treeId = HxSrRndSgRender::kNoTree;
  u->m_rootData = nullptr;
}
