#pragma once
// The renders an intersections task works on: those a traversal around the task's node
// entered, wherever they live. Only the task's own node hands them to its snapshot;
// the other nodes they live in are remembered so that the task waits for their work.

#include <set>
#include <vector>

#include "tasks/HxSrRndSgRenderSnapshotFilter.h"

class HxSrRndSgRenderSnapshotsFilterForIntersections : public HxSrRndSgRenderSnapshotFilter {
 public:
  explicit HxSrRndSgRenderSnapshotsFilterForIntersections(HxSrRndSgRootNode* rootNode) : m_rootNode(rootNode) {}

  // Collects a render once, in the order of entrance.
  void pushEntrance(HxSrRndSgRender* render);

  bool rendersIterator(HxSrRndSgRootNode* node, Iterator& it) const override;
  bool nextRender(Iterator& it) const override;

  const std::vector<HxSrRndSgRender*>& renders() const { return m_renders; }
  const std::set<HxSrRndSgRootNode*>& otherRootNodes() const { return m_otherRootNodes; }

 private:
  std::vector<HxSrRndSgRender*> m_renders;
  std::set<const HxSrRndSgRender*> m_seen;
  HxSrRndSgRootNode* m_rootNode;
  std::set<HxSrRndSgRootNode*> m_otherRootNodes;
};
