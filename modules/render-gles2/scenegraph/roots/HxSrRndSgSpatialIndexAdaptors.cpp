/*
 * Lets a spatial index drive a traversal of one scene graph: its boxes are tested against the
 * query's shape, and an entity it reports is resolved to its render, filtered and offered to the
 * traverser.
 */
#include "roots/HxSrRndSgSpatialIndexAdaptors.h"

#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverser.h"

HxSrRndSgSpatialIndexQueryAdaptor::HxSrRndSgSpatialIndexQueryAdaptor(const HxSrRndSgQuery* query)
    : HxSrRndSgQuery(const_cast<HxSrRndSgQuery*>(query), nullptr)
{}

bool HxSrRndSgSpatialIndexQueryAdaptor::contains(const HxGeExtents3d&, bool, double) const
{
  return false;
}

bool HxSrRndSgSpatialIndexQueryAdaptor::intersects(const HxGeExtents3d& box, bool, double) const
{
  return shape()->intersectWith(box, kIntersects) == kIntersects;
}

void HxSrRndSgSpatialIndexTraverserAdaptor::visit(HxSiEntity* entity, bool)
{
  // Zero is sticky: visit returns nothing, so entities reported later are skipped here.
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
