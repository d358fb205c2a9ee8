#pragma once
// The query without a shape that walks a scene graph's drawing order as it stands.

#include "queries/HxSrRndSgQuery.h"

// Passes everything: no shape of its own, and every test answers the result it is given, so a
// traverser carrying it meets each render the walk offers. Its clones are empty queries of
// its own kind, whatever shape, calculator, transform or clipper they are given.
class HxSrRndSgSequentialQuery : public HxSrRndSgQuery
{
public:
  using HxSrRndSgQuery::intersectWith;

  int32_t basicShapeType() const override { return kNoShape; }
  const HxSrRndSgShape* basicShape() const override { return nullptr; }
  QueryResult intersectWith(const HxGeExtents2d&, QueryResult q) const override { return q; }
  QueryResult intersectWith(const HxGeExtents3d&, QueryResult q) const override { return q; }
  QueryResult intersectWith(const HxSrRndSgOBB&, QueryResult q) const override { return q; }
  QueryResult intersectWith(const HxSrRndSgSphere&, QueryResult q) const override { return q; }
  QueryResult intersectWith(const HxSrRndSgVolume*, VolumeClassification, QueryResult q) const override { return q; }
  HxSrRndSgQuery* cloneImpl(HxSrRndSgShape*, HxSrRndSgDistCalc*, HxSrRndSgQueryTransform*,
                            HxSrRndSgClipper*) const override
  {
    auto* query = new HxSrRndSgSequentialQuery();
    query->addRef();
    return query;
  }
};
