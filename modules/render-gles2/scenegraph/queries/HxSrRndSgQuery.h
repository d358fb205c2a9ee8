#pragma once
// What a traversal carries down the spatial trees: a shape to test against, and the
// transform of the nesting level it stands for. A query is a shape itself; a query
// without a shape answers kUndefined through the shape stub.

#include "queries/HxSrRndSgClipper.h"
#include "queries/HxSrRndSgDistCalc.h"
#include "queries/HxSrRndSgQueryTransform.h"
#include "queries/HxSrRndSgShape.h"

struct HxSrRndSgRender;

class HxSrRndSgQuery : public HxSrRndSgShape
{
public:
  using HxSrRndSgShape::intersectWith;

  HxSrRndSgQuery() = default;
  HxSrRndSgQuery(HxSrRndSgShape* shape, HxSrRndSgQueryTransform* transform) : m_pShape(shape), m_pTransform(transform)
  {}

  int32_t shapeType() const override { return kNoShape; }
  int32_t basicShapeType() const override { return shape()->shapeType(); }
  const HxSrRndSgShape* basicShape() const override { return shape()->basicShape(); }
  HxSrRndSgShape* clone() const override
  {
    return cloneImpl(m_pShape.get(), m_pDistCalc.get(), m_pTransform.get(), m_pClipper.get());
  }
  // Transforms shape and transform in place; the shape may be replaced by another kind.
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;
  HxSrRndSgShape* transformedClone(const HxGeMatrix3d& m) const override;

  QueryResult intersectWith(const HxGeExtents2d& b, QueryResult q) const override
  {
    return shape()->intersectWith(b, q);
  }
  QueryResult intersectWith(const HxGeExtents3d& b, QueryResult q) const override
  {
    return shape()->intersectWith(b, q);
  }
  QueryResult intersectWith(const HxSrRndSgOBB& b, QueryResult q) const override
  {
    return shape()->intersectWith(b, q);
  }
  QueryResult intersectWith(const HxSrRndSgSphere& s, QueryResult q) const override
  {
    return shape()->intersectWith(s, q);
  }
  QueryResult intersectWith(const HxSrRndSgVolume* v, VolumeClassification c, QueryResult q) const override
  {
    return shape()->intersectWith(v, c, q);
  }
  // The render's stored extents against this query; q unchanged when it has none.
  QueryResult intersectWith(const HxSrRndSgRender* render, QueryResult q) const;

  virtual HxSrRndSgQuery* cloneImpl(HxSrRndSgShape* shape, HxSrRndSgDistCalc* distCalc,
                                    HxSrRndSgQueryTransform* transform, HxSrRndSgClipper* clipper) const;
  // The next nesting level under the matrix (a plain clone for null), with this query
  // as its parent; one reference for the caller.
  virtual HxSrRndSgQuery* increaseQueryLevel(const HxGeMatrix3d* m) const;
  // The parent with one reference, or null.
  virtual HxSrRndSgQuery* decreaseQueryLevel() const;

  HxSrRndSgShape* shape() const { return m_pShape ? m_pShape.get() : HxSrRndSgShape::shapeStub(); }
  void setShape(HxSrRndSgShape* shape) { m_pShape = shape; }
  HxSrRndSgQueryTransform* queryTransform() const { return m_pTransform.get(); }
  void setQueryTransform(HxSrRndSgQueryTransform* t) { m_pTransform = t; }
  const HxSrRndSgQuery* parent() const { return m_pParent.get(); }
  HxSrRndSgDistCalc* distCalc() const { return m_pDistCalc.get(); }
  void setDistCalc(HxSrRndSgDistCalc* calc) { m_pDistCalc = calc; }
  HxSrRndSgClipper* clipper() const { return m_pClipper.get(); }
  void setClipper(HxSrRndSgClipper* clipper) { m_pClipper = clipper; }

private:
  void pointClipperHere() const;

  HxSrRndSgRef<HxSrRndSgShape> m_pShape;
  HxSrRndSgRef<HxSrRndSgDistCalc> m_pDistCalc;
  HxSrRndSgRef<HxSrRndSgQueryTransform> m_pTransform;
  HxSrRndSgRef<HxSrRndSgClipper> m_pClipper;
  HxSrRndSgRef<const HxSrRndSgQuery> m_pParent;
};
