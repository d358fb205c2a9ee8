// Intersection points and the walk of their edges into polylines.
#include "intersections/HxGiExtentsSpaceObject.h"

#include "kit/HxError.h"

namespace {
constexpr double kBoxSlack = 1e-10;
} // namespace

bool HxGiExtents3dSpacePoint::isInExtents(const HxGeExtents3d& box) const
{
  const HxGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  // The slack puts a point on or just beside a face shared by two leaves into both of them, so an
  // equal point on the other side of the face can still be found.
  return lo.x <= point.x + kBoxSlack && lo.y <= point.y + kBoxSlack && lo.z <= point.z + kBoxSlack &&
         hi.x >= point.x - kBoxSlack && hi.y >= point.y - kBoxSlack && hi.z >= point.z - kBoxSlack;
}

bool HxGiExtents3dSpacePoint::isEqual(const HxGiExtentsSpaceObject* other, const HxGeTol& tol) const
{
  // A null or an object of another type fails the cast and is simply not equal.
  const auto* p = dynamic_cast<const HxGiExtents3dSpacePoint*>(other);
  return p && p->point.isEqualTo(point, tol);
}

size_t HxGiExtents3dSpaceUtils::calculateChainPolylinesFromEdges(const Points& points, const Edges& edges,
                                                                 Chains& result)
{
  Points ends;
  for (HxGiExtents3dSpacePoint* p : points) {
    // A point without primary edges can start no chain, so it is marked as done before the walks
    // begin.
    if (p->primaryEdges.empty())
      p->visited = true;
    if (p->primaryEdges.size() == 1)
      ends.push_back(p);
  }
  // This ends because constructPath marks its start visited on every path that returns.
  while (HxGiExtents3dSpacePoint* start = getNextStartVertex(points, ends))
    constructPath(start, points, edges, result);
  return result.size();
}

HxGiExtents3dSpacePoint* HxGiExtents3dSpaceUtils::getNextStartVertex(const Points& points, const Points& ends)
{
  // Open ends go first: a chain 0-1-2 started at point 1 would break into two pieces.
  for (HxGiExtents3dSpacePoint* p : ends)
    if (!p->visited)
      return p;
  for (HxGiExtents3dSpacePoint* p : points)
    if (!p->visited)
      return p;
  return nullptr;
}

HxGiEdgeForIntersectTest* HxGiExtents3dSpaceUtils::getFirstUnvisitedEdge(const HxGiExtents3dSpacePoint& point,
                                                                         const Edges& edges)
{
  // The set is ordered, so the lowest edge index wins. Indices past the array, null entries and
  // secondary edges are passed over.
  for (uint64_t e : point.primaryEdges)
    if (e < edges.size() && edges[e] && !edges[e]->visited && edges[e]->primary)
      return edges[e];
  return nullptr;
}

void HxGiExtents3dSpaceUtils::constructPath(HxGiExtents3dSpacePoint* start, const Points& points, const Edges& edges,
                                            Chains& result)
{
  HxGiEdgeForIntersectTest* edge = getFirstUnvisitedEdge(*start, edges);
  if (!edge) {
    start->visited = true;
    return;
  }
  HxGiExtents3dSpaceChainPolyline chain;
  chain.addVertex(start);
  HxGiExtents3dSpacePoint* current = start;
  while (edge) {
    const uint64_t other = edge->otherEnd(current->index);
    if (other >= points.size() || !points[other])
      throw HxError_InvalidIndex();
    HxGiExtents3dSpacePoint* end = points[other];
    chain.addVertex(end);
    // The edge is marked before the next one is looked up, or the walk would turn straight back.
    // For edges 0-1, 1-2 and 2-0 started at 0, the chain is 0, 1, 2, 0.
    current->visited = end->visited = edge->visited = true;
    current = end;
    edge = getFirstUnvisitedEdge(*current, edges);
  }
  current->visited = true;
  result.push_back(std::move(chain));
}
