// Query levels, transforms and the render test.
#include "queries/HxSrRndSgQuery.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "streams/HxSrRndSgRecords.h"

// The new query comes back with one reference for the caller. It has no parent even when this
// query has one; increaseQueryLevel sets that afterwards.
HxSrRndSgQuery* HxSrRndSgQuery::cloneImpl(HxSrRndSgShape* shape, HxSrRndSgDistCalc* distCalc,
                                          HxSrRndSgQueryTransform* transform, HxSrRndSgClipper* clipper) const
{
  auto* query = new HxSrRndSgQuery(shape, transform);
  query->m_pDistCalc = distCalc;
  query->m_pClipper = clipper;
  query->addRef();
  return query;
}

// Levels made by cloning share one clipper, so it has to be pointed again at a level's own shape
// and transform whenever that level becomes the current one.
void HxSrRndSgQuery::pointClipperHere() const
{
  if (m_pClipper)
    m_pClipper->setPending(m_pShape.get(), m_pTransform.get());
}

HxSrRndSgShape* HxSrRndSgQuery::transform(const HxGeMatrix3d& m, bool* changed)
{
  // The call returns a reference that adopt takes over, whether it hands back the same shape or a
  // replacement.
  if (m_pShape)
    m_pShape = HxSrRndSgRef<HxSrRndSgShape>::adopt(m_pShape->transform(m, nullptr));
  if (m_pDistCalc)
    m_pDistCalc->transform(m);
  if (m_pTransform)
    m_pTransform->transform(m);
  // Must follow the steps above, since the shape the clipper was pointed at may just have been
  // replaced.
  pointClipperHere();
  if (changed)
    *changed = false;
  addRef();
  return this;
}

HxSrRndSgShape* HxSrRndSgQuery::transformedClone(const HxGeMatrix3d& m) const
{
  // These hold the transformed copies until the new query has its own references, and release them
  // if a later step throws. The clipper is passed on as it is, not copied.
  HxSrRndSgRef<HxSrRndSgShape> shape;
  HxSrRndSgRef<HxSrRndSgDistCalc> calc;
  HxSrRndSgRef<HxSrRndSgQueryTransform> transform;
  if (m_pShape)
    shape = HxSrRndSgRef<HxSrRndSgShape>::adopt(m_pShape->transformedClone(m));
  if (m_pDistCalc)
    calc = HxSrRndSgRef<HxSrRndSgDistCalc>::adopt(m_pDistCalc->transformedClone(m));
  if (m_pTransform)
    transform = HxSrRndSgRef<HxSrRndSgQueryTransform>::adopt(m_pTransform->transformedClone(m));
  HxSrRndSgQuery* query = cloneImpl(shape.get(), calc.get(), transform.get(), m_pClipper.get());
  query->pointClipperHere();
  return query;
}

HxSrRndSgQuery* HxSrRndSgQuery::increaseQueryLevel(const HxGeMatrix3d* m) const
{
  auto* next = static_cast<HxSrRndSgQuery*>(m ? transformedClone(*m) : clone());
  next->m_pParent = this;
  return next;
}

HxSrRndSgQuery* HxSrRndSgQuery::decreaseQueryLevel() const
{
  if (!m_pParent)
    return nullptr;
  // The deeper level left the shared clipper pointing at its own shape, so the parent claims it
  // back.
  m_pParent->pointClipperHere();
  m_pParent->addRef();
  return const_cast<HxSrRndSgQuery*>(m_pParent.get());
}

HxSrRndSgShape::QueryResult HxSrRndSgQuery::intersectWith(const HxSrRndSgRender* render, QueryResult q) const
{
  const HxSrRndSgExpand* expand = render->expand();
  if (!expand || !(expand->m_flags & HxSrRndSgExpand::kExtentsValid))
    return q;
  if (expand->hasTransform())
    return intersectWith(expand->sceneExtents(), q);
  return intersectWith(expand->m_extents, q);
}
