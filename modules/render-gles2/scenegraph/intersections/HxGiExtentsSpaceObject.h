#pragma once
// The objects of the intersection points tree: points that merge when equal, the edges
// that join them, and the chain polylines walked along the edges.

#include <cstdint>
#include <set>
#include <vector>

#include "ge/HxGeExtents3d.h"
#include "intersections/HxGiExtentsSpaceTree.h"

class HxGiExtentsSpaceObject
{
public:
  virtual bool isInExtents(const HxGeExtents3d& box) const
  {
    (void)box;
    return false;
  }
  virtual bool isEqual(const HxGiExtentsSpaceObject* other, const HxGeTol& tol) const
  {
    (void)other;
    (void)tol;
    return false;
  }

protected:
  ~HxGiExtentsSpaceObject() = default; // owners delete the concrete objects
};

template <>
struct HxGiExtentsSpaceTraits<HxGiExtentsSpaceObject>
{
  static bool overlaps(const HxGiExtentsSpaceObject& object, const HxGeExtents3d& box)
  {
    return object.isInExtents(box);
  }
  static bool overlapsAlong(const HxGiExtentsSpaceObject& object, int, const HxGeExtents3d& box)
  {
    return object.isInExtents(box);
  }
  static HxGiExtentsSpaceObject* findEqual(const std::vector<HxGiExtentsSpaceObject*>& list,
                                           const HxGiExtentsSpaceObject& object, const HxGeTol& tol)
  {
    for (HxGiExtentsSpaceObject* stored : list)
      if (stored->isEqual(&object, tol))
        return stored;
    return nullptr;
  }
};

// One intersection point of a slot, with the edges that end at it.
class HxGiExtents3dSpacePoint : public HxGiExtentsSpaceObject
{
public:
  HxGiExtents3dSpacePoint(uint64_t pointIndex, const HxGePoint3d& p) : index(pointIndex), point(p) {}
  virtual ~HxGiExtents3dSpacePoint() = default;

  // In the box widened by 1e-10 on every side.
  bool isInExtents(const HxGeExtents3d& box) const override;
  bool isEqual(const HxGiExtentsSpaceObject* other, const HxGeTol& tol) const override;

  uint64_t index = 0; // position in the slot's point array
  std::set<uint64_t> primaryEdges;
  std::set<uint64_t> secondaryEdges;
  bool visited = false;
  HxGePoint3d point;
};

class HxGiExtents3dSpaceEdge : public HxGiExtentsSpaceObject
{
public:
  virtual ~HxGiExtents3dSpaceEdge() = default;
};

// A segment between two points of the same slot: primary when it crosses both surfaces,
// secondary when it runs along an edge of one of them.
class HxGiEdgeForIntersectTest : public HxGiExtents3dSpaceEdge
{
public:
  HxGiEdgeForIntersectTest(uint64_t from, uint64_t to, bool isPrimary)
      : first(from), second(to), primary(isPrimary), secondary(!isPrimary)
  {}
  uint64_t otherEnd(uint64_t pointIndex) const { return first == pointIndex ? second : first; }

  uint64_t index = uint64_t(-1); // position in the slot's edge array
  uint64_t first = 0;
  uint64_t second = 0;
  bool visited = false;
  bool primary = false;
  bool secondary = false;
};

// The points of one walk along primary edges; a closed loop ends at its first point.
class HxGiExtents3dSpaceChainPolyline : public HxGiExtentsSpaceObject
{
public:
  virtual ~HxGiExtents3dSpaceChainPolyline() = default;
  virtual void addVertex(const HxGiExtents3dSpacePoint* point) { vertices.push_back(point); }

  uint64_t tag = 0;
  std::vector<const HxGiExtents3dSpacePoint*> vertices; // not owned
};

// Walks a slot's primary edges into chain polylines: open chains from one of their ends
// first, closed loops afterwards from their lowest-index point.
struct HxGiExtents3dSpaceUtils
{
  using Points = std::vector<HxGiExtents3dSpacePoint*>;
  using Edges = std::vector<HxGiEdgeForIntersectTest*>;
  using Chains = std::vector<HxGiExtents3dSpaceChainPolyline>;

  // Appends the polylines to the result; its length afterwards.
  static size_t calculateChainPolylinesFromEdges(const Points& points, const Edges& edges, Chains& result);
  static HxGiExtents3dSpacePoint* getNextStartVertex(const Points& points, const Points& ends);
  static HxGiEdgeForIntersectTest* getFirstUnvisitedEdge(const HxGiExtents3dSpacePoint& point, const Edges& edges);
  static void constructPath(HxGiExtents3dSpacePoint* start, const Points& points, const Edges& edges, Chains& result);
};
