#pragma once
// How the spatial-index root hands a traversal to the spatial index: the traverser's query
// seen as the index's shape, and the visitor that turns the entities the index finds back
// into renders of the root's scene graph.

#include "queries/HxSrRndSgQuery.h"
#include "spatialindex/HxSiSpatialIndex.h"

class HxSrRndSgSceneGraph;
class HxSrRndSgTraverser;

// Lives on the stack for one traversal and holds one reference to the query it wraps.
class HxSrRndSgSpatialIndexQueryAdaptor : public HxSrRndSgQuery, public HxSiShape
{
public:
  explicit HxSrRndSgSpatialIndexQueryAdaptor(const HxSrRndSgQuery* query);
  // The index descends into every box the query meets or contains; whether a box lies
  // inside is never asked of the query.
  bool contains(const HxGeExtents3d& box, bool planar, double tol) const override;
  bool intersects(const HxGeExtents3d& box, bool planar, double tol) const override;
};

class HxSrRndSgSpatialIndexTraverserAdaptor : public HxSiVisitor
{
public:
  HxSrRndSgSpatialIndexTraverserAdaptor(HxSrRndSgTraverser* traverser, const HxSrRndSgSceneGraph* graph)
      : m_traverser(traverser), m_graph(graph)
  {}
  // Offers the entity's render in the scene graph to the traverser until an entrance
  // answers 0; a render a traverse filter rejects sets the result back to 1.
  void visit(HxSiEntity* entity, bool completelyInside) override;
  // The answer of the last entrance, 1 before the first.
  int result() const { return m_result; }

private:
  HxSrRndSgTraverser* m_traverser;
  const HxSrRndSgSceneGraph* m_graph;
  int m_result = 1;
};
