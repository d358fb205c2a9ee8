#pragma once
// The traverser an intersections task collects its renders with: every render it enters
// goes to the snapshots filter; a union stands for its members, and the lines found
// earlier are never sources themselves.

#include "traversal/HxSrRndSgTraverser.h"

class HxSrRndSgRenderSnapshotsFilterForIntersections;

class HxSrRndSgTraverserForIntersections : public HxSrRndSgTraverser {
 public:
  HxSrRndSgTraverserForIntersections(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                     HxSrRndSgTraverser* parent,
                                     HxSrRndSgRenderSnapshotsFilterForIntersections* snapshotsFilter)
      : HxSrRndSgTraverser(query, filter, mode, parent), m_snapshotsFilter(snapshotsFilter) {}

  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  // Without a snapshots filter nothing is collected and the traversal stops.
  int entrance(HxSrRndSgRender* render) override;

 private:
  void take(HxSrRndSgRender* render);

  HxSrRndSgRenderSnapshotsFilterForIntersections* m_snapshotsFilter;  // not counted
};
