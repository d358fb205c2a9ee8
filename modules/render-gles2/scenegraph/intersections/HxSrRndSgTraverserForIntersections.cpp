// Collecting the renders of an intersections task.
#include "intersections/HxSrRndSgTraverserForIntersections.h"

#include "intersections/HxSrRndSgRenderSnapshotsFilterForIntersections.h"
#include "streams/HxSrRndSgRecords.h"

HxSrRndSgTraverser* HxSrRndSgTraverserForIntersections::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                             HxSrRndSgTraverser* parent) const {
  return new HxSrRndSgTraverserForIntersections(query, filter, traverseMode(), parent, m_snapshotsFilter);
}

int HxSrRndSgTraverserForIntersections::entrance(HxSrRndSgRender* render) {
  if (!m_snapshotsFilter) return 0;
  if (!render->isUnion()) {
    take(render);
    return 1;
  }
  for (HxSrRndSgRender* m = static_cast<HxSrRndSgUnion*>(render)->m_firstMember; m; m = m->m_unionNext)
    if (!(m->m_renderFlags & HxSrRndSgRender::kStub) && filtersAccept(m)) take(m);
  return 1;
}

void HxSrRndSgTraverserForIntersections::take(HxSrRndSgRender* render) {
  if (render->m_intersections && render->m_intersections->m_lines) return;
  m_snapshotsFilter->pushEntrance(render);
}
