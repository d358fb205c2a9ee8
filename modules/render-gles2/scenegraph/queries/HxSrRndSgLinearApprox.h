#pragma once
// The polyhedral approximation of a plane-bounded volume: the convex polyhedron its
// planes enclose, with the faces and edges the planar sections builder keeps. Another
// volume is tested by clipping a copy of the faces by its planes; a linear shape by
// clipping each of its segments.

#include <vector>

#include "queries/HxSrRndSgPlanarSectionsBuilder.h"
#include "queries/HxSrRndSgShape.h"

class HxSrRndSgLinearApprox : public HxSrRndSgVolume
{
public:
  using HxSrRndSgVolume::intersectWith;

  VolumeClassification classify() const override { return kPlanesSet; }
  uint32_t numPlanes() const override { return uint32_t(m_builder.planes().size()); }
  // Throws HxError_InvalidIndex past the last plane.
  void getPlane(uint32_t i, HxSrRndSgPlane& plane) const override;
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

  const HxSrRndSgLinearApprox* buildLinearApprox() const override { return this; }
  // 0 when the volume cuts every face away, q when it leaves the faces whole, else 1.
  QueryResult planarApproxCheck(const HxSrRndSgVolume* volume, QueryResult q) const override;
  // 0 when every segment is clipped away, 1 when one is shortened, else q.
  QueryResult linearApproxCheck(const HxSrRndSgLinear* linear, QueryResult q) const override;

  HxSrRndSgPlanarSectionsBuilder& builder() { return m_builder; }
  const HxSrRndSgPlanarSectionsBuilder& builder() const { return m_builder; }

private:
  HxSrRndSgPlanarSectionsBuilder m_builder;
};

// Points and lines of any kind, each element owning its point and vector.
class HxSrRndSgLineSetShape : public HxSrRndSgLinear
{
public:
  HxSrRndSgLineSetShape() = default;
  HxSrRndSgLineSetShape(const HxSrRndSgLineSetShape& other);
  HxSrRndSgLineSetShape& operator=(const HxSrRndSgLineSetShape&) = delete;

  void append(int32_t type, const HxGePoint3d& point, const HxGeVector3d& vector = {});
  LinearClassification classify() const override { return kLineSet; }
  uint32_t numSegments() const override { return uint32_t(m_elements.size()); }
  // Throws HxError_InvalidIndex past the last element.
  void getSegment(uint32_t index, SegmentSpec& spec) const override;
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

private:
  // A segment spec with its own point and vector storage.
  struct SegmentSpecSet
  {
    int32_t type;
    HxGePoint3d point;
    HxGeVector3d vector;
  };
  std::vector<SegmentSpecSet> m_elements;
};
