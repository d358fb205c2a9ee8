// Collecting the renders of an intersections task and handing them to its snapshot.
#include "intersections/HxSrRndSgRenderSnapshotsFilterForIntersections.h"

#include "graph/HxSrRndSgSceneGraph.h"

void HxSrRndSgRenderSnapshotsFilterForIntersections::pushEntrance(HxSrRndSgRender* render) {
  if (!render || !m_seen.insert(render).second) return;
  m_renders.push_back(render);
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(render);
  if (node && node != m_rootNode) m_otherRootNodes.insert(node);
}

bool HxSrRndSgRenderSnapshotsFilterForIntersections::rendersIterator(HxSrRndSgRootNode* node, Iterator& it) const {
  if (node != m_rootNode || m_renders.empty()) return false;
  it.index = 0;
  it.current = m_renders.front();
  return true;
}

bool HxSrRndSgRenderSnapshotsFilterForIntersections::nextRender(Iterator& it) const {
  if (++it.index >= m_renders.size()) return false;
  it.current = m_renders[it.index];
  return true;
}
