#pragma once
// Builds a convex polyhedron from half-spaces, face by face. Every structural plane keeps
// the edges of its face (where it meets the other planes, cut back to the polyhedron);
// clip planes cut the faces without a face of their own. Closed faces give the convex
// loops (fans) that cap a sectioned model.

#include <memory>
#include <vector>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "queries/HxSrRndSgGeomRecords.h"

class HxSrRndSgVolume;
class HxSrVisMetafileBuilder;
struct HxSrVisMetafileDef;

// Fills the plane with face i (0 to 5) of the box, its inner side inwards.
void hxSrRndSgSetAABBPlane(HxSrRndSgPlane& plane, const HxGeExtents3d& box, int index);

class HxSrRndSgPlanarSectionsBuilder
{
public:
  enum EdgeType : int
  {
    kSegment = 1,
    kRay = 2,
    kLine = 3
  };
  struct PlaneEntry;
  // One edge of a face, where it meets another plane: a segment, a ray or a whole line.
  struct ApproxSegmentSpec
  {
    int type = kLine;
    HxGePoint3d point;
    HxGeVector3d vector;
    PlaneEntry* partner = nullptr; // the plane that made this edge
  };
  struct PlanarFan
  {
    std::vector<HxGePoint3d> vertices; // loop order, counter-clockwise seen along the normal
    HxGeVector3d normal;               // out of the polyhedron
    double area = 0.0;
  };
  struct PlaneEntry
  {
    HxSrRndSgPlane plane;
    std::vector<ApproxSegmentSpec> edges;
    std::unique_ptr<PlanarFan> fan;
  };

  HxSrRndSgPlanarSectionsBuilder() = default;
  HxSrRndSgPlanarSectionsBuilder(const HxSrRndSgPlanarSectionsBuilder&) = delete;
  HxSrRndSgPlanarSectionsBuilder& operator=(const HxSrRndSgPlanarSectionsBuilder&) = delete;

  void appendStructuralPlane(const HxSrRndSgPlane& plane);
  void applyClipPlane(const HxSrRndSgPlane& plane);
  void clipByShape(const HxSrRndSgVolume* volume);
  void clipByExtents(const HxGeExtents3d& box);
  void buildFromShape(const HxSrRndSgVolume* volume);
  void buildFromExtents(const HxGeExtents3d& box);
  // Takes structural plane i out of the polyhedron; throws kSgInvalidIndex past the end.
  void utilizePlane(size_t index);
  // Drops the entry's edges and fan; the entry is freed with destroy, else kept among the
  // utilized planes (other faces' edges may still name it) until clear.
  void utilizePlane(PlaneEntry* entry, bool destroy);
  void clearClipPlanes();
  void clear();
  // Moves every plane, edge and cached fan.
  void transformBy(const HxGeMatrix3d& m);
  // Makes the target a copy of the planes and edges (no fans), partners mapped to the copies.
  void fastCopy(HxSrRndSgPlanarSectionsBuilder& target) const;
  // Against a copy clipped further: -1 when none of its faces kept an edge, 1 when a face
  // changed, else 0 (1 when the plane counts differ).
  int fastCompare(const HxSrRndSgPlanarSectionsBuilder& other) const;
  // -1 when the edge lies outside, 0 when the polyhedron leaves it whole, 1 when it cuts it.
  int clipLinearPrimitive(int type, const HxGePoint3d& point, const HxGeVector3d& vector) const;

  // One fan per structural plane whose face is closed, in plane order; owned here and
  // valid until the faces change or the builder is cleared.
  std::vector<const PlanarFan*> getPlanarFans();
  // Appends the vertices (mode 0) or the normal once per vertex (mode 1) as floats.
  static void planarFanToFloats(std::vector<float>& out, const PlanarFan* fan, int mode);
  // Writes every cap fan as a triangle strip with its normal into a new metafile stored in
  // the record (left as it was without fans). A given builder must have been begun; it is
  // ended here all the same.
  void buildPlanarFansMetafile(HxSrVisMetafileDef& record, HxSrVisMetafileBuilder* builder);
  // The order in which a fan's n vertices make a triangle strip over the polygon.
  static std::vector<int> stripOrder(size_t n);

  static bool approxPlanesIntersect(const HxSrRndSgPlane& a, const HxSrRndSgPlane& b, ApproxSegmentSpec& edge,
                                    double tolerance);
  // False when the plane cuts the whole edge away; else the edge keeps its inner part.
  static bool applyPlaneToSegmentClip(ApproxSegmentSpec& edge, const HxSrRndSgPlane& plane);
  // Same type, point within the global tolerance and exactly the same vector.
  static bool isSegmentsSame(const ApproxSegmentSpec& a, const ApproxSegmentSpec& b);

  const std::vector<PlaneEntry*>& planes() const { return m_planes; }
  const std::vector<PlaneEntry*>& clipPlanes() const { return m_clipPlanes; }

private:
  // Cuts the entry's edges that other planes made; whether any edge remains.
  static bool applyPlaneByPlaneClip(PlaneEntry& entry, const PlaneEntry* plane);
  // The entry of a new plane with its edges, the other faces cut by it; null when the
  // plane is dropped.
  PlaneEntry* processClipByPlane(const HxSrRndSgPlane& plane);
  // Applies the volume's planes, or a valid box's six faces, in order.
  void forEachPlane(const HxSrRndSgVolume* volume,
                    void (HxSrRndSgPlanarSectionsBuilder::*apply)(const HxSrRndSgPlane&));
  void forEachPlane(const HxGeExtents3d& box, void (HxSrRndSgPlanarSectionsBuilder::*apply)(const HxSrRndSgPlane&));
  void removeStructural(size_t index);
  PlanarFan* buildFan(PlaneEntry& entry);

  std::vector<std::unique_ptr<PlaneEntry>> m_entries; // owns every entry until clear
  std::vector<PlaneEntry*> m_planes;
  std::vector<PlaneEntry*> m_clipPlanes;
  std::vector<PlaneEntry*> m_utilizedPlanes;
};
