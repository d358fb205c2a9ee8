#pragma once
// Query shapes: everything a traversal tests boxes, oriented boxes, spheres, points and
// lines against. Volumes classify through their planes unless a class has a closed
// formula; linear shapes ask the volume they are tested against.

#include <cstdint>

#include "core/HxSrRndSgAbstractObject.h"
#include "ge/HxGeExtents2d.h"
#include "ge/HxGeExtents3d.h"
#include "queries/HxSrRndSgGeomRecords.h"

class HxSrRndSgVolume;
class HxSrRndSgLinear;
class HxSrRndSgLinearApprox;

class HxSrRndSgShape : public HxSrRndSgAbstractObject
{
public:
  enum QueryResult : int32_t
  {
    kUndefined = -1,
    kOutside = 0,
    kIntersects = 1,
    kInside = 2
  };
  enum ShapeType : int32_t
  {
    kNoShape = -1,
    kLinearShape = 0,
    kVolumeShape = 1
  };
  enum LinearClassification : int32_t
  {
    kPoint = 0,
    kSegment = 1,
    kRay = 2,
    kXLine = 3,
    kLineSet = 4
  };
  enum VolumeClassification : int32_t
  {
    kAABB2d = 0,
    kAABB = 1,
    kOBB = 2,
    kBSphere = 3,
    kPlanesSet = 4
  };

  virtual int32_t shapeType() const = 0;
  virtual int32_t basicShapeType() const { return shapeType(); }
  virtual const HxSrRndSgShape* basicShape() const { return this; }
  // A new shape of the same class and geometry, with one reference.
  virtual HxSrRndSgShape* clone() const = 0;
  // The shape under the matrix, with one reference: this shape changed in place, or a
  // new shape when the kind cannot be kept (then *changed is set true).
  virtual HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) = 0;
  virtual HxSrRndSgShape* transformedClone(const HxGeMatrix3d& m) const;

  virtual QueryResult intersectWith(const HxGeExtents2d& box, QueryResult q) const = 0;
  virtual QueryResult intersectWith(const HxGeExtents3d& box, QueryResult q) const = 0;
  virtual QueryResult intersectWith(const HxSrRndSgOBB& box, QueryResult q) const = 0;
  virtual QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const = 0;
  virtual QueryResult intersectWith(const HxSrRndSgVolume* volume, VolumeClassification c, QueryResult q) const = 0;

  // The static shape that answers kUndefined to everything.
  static HxSrRndSgShape* shapeStub();
};

class HxSrRndSgVolume : public HxSrRndSgShape
{
public:
  using HxSrRndSgShape::intersectWith;

  int32_t shapeType() const override { return kVolumeShape; }
  virtual VolumeClassification classify() const = 0;
  virtual const HxGeExtents2d* unifiedPlanarAABB() const { return nullptr; }
  virtual const HxGeExtents3d* unifiedAABB() const { return nullptr; }
  virtual const HxSrRndSgOBB* unifiedOBB() const { return nullptr; }
  virtual const HxSrRndSgSphere* unifiedSphere() const { return nullptr; }
  virtual uint32_t numPlanes() const { return 0; }
  virtual void getPlane(uint32_t, HxSrRndSgPlane&) const {}
  // Whether an axis-aligned box of n dimensions stays axis-aligned under the matrix:
  // each of its first n axes is parallel to some world axis (scale and offset aside).
  static bool isOrthonormal(const HxGeMatrix3d& m, int n);

  // Generic tests over the planes.
  QueryResult intersectWith(const HxGeExtents2d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxGeExtents3d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgOBB& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgVolume* volume, VolumeClassification c, QueryResult q) const override;
  virtual QueryResult intersectWith(const HxGePoint3d& point, QueryResult q) const;
  virtual QueryResult intersectWith(const HxGePoint3d& p, const HxGeVector3d& v, LinearClassification type,
                                    QueryResult q) const;
  QueryResult intersectWith(const HxSrRndSgLinear* linear, LinearClassification c, QueryResult q) const;
  // The volume's polyhedral approximation: a new one without reference (the caller takes
  // the first), or one the volume keeps; null when it has none.
  virtual const HxSrRndSgLinearApprox* buildLinearApprox() const;
  virtual void clearCachedApprox() const {}
  // The argument's approximation clipped by this volume's planes.
  virtual QueryResult planarApproxCheck(const HxSrRndSgVolume* volume, QueryResult q) const;
  // Each segment of the linear shape clipped by this volume's approximation.
  virtual QueryResult linearApproxCheck(const HxSrRndSgLinear* linear, QueryResult q) const;

private:
  template <class Reach>
  QueryResult classifyBody(const HxGePoint3d& centre, Reach reach, QueryResult q, bool insideWithoutPlanes) const;
};

class HxSrRndSgLinear : public HxSrRndSgShape
{
public:
  using HxSrRndSgShape::intersectWith;

  // One element of a linear shape: a point, or a segment (P + tV, 0 <= t <= 1), ray
  // (t >= 0) or infinite line; the pointers refer to the shape's own storage.
  struct SegmentSpec
  {
    enum SegmentType : int32_t
    {
      kPoint = 0,
      kSegment = 1,
      kRay = 2,
      kXLine = 3
    };
    int32_t type = kSegment;
    const HxGePoint3d* point = nullptr;
    const HxGeVector3d* vector = nullptr;
  };

  int32_t shapeType() const override { return kLinearShape; }
  virtual LinearClassification classify() const = 0;
  virtual const HxGePoint3d* unifiedPoint() const { return nullptr; }
  virtual const HxGeVector3d* unifiedVector() const { return nullptr; }
  virtual uint32_t numSegments() const { return 0; }
  virtual void getSegment(uint32_t, SegmentSpec&) const {}

  QueryResult intersectWith(const HxGeExtents2d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxGeExtents3d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgOBB& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgVolume* volume, VolumeClassification c, QueryResult q) const override;
};

// A point.
class HxSrRndSgPointShape : public HxSrRndSgLinear
{
public:
  explicit HxSrRndSgPointShape(const HxGePoint3d& p) : m_point(p) {}
  LinearClassification classify() const override { return kPoint; }
  const HxGePoint3d* unifiedPoint() const override { return &m_point; }
  uint32_t numSegments() const override { return 1; }
  void getSegment(uint32_t, SegmentSpec& spec) const override { spec = {SegmentSpec::kPoint, &m_point, nullptr}; }
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

private:
  HxGePoint3d m_point;
};

// The segment P + tV, 0 <= t <= 1; the ray and the infinite line derive from it.
class HxSrRndSgLineSegShape : public HxSrRndSgLinear
{
public:
  HxSrRndSgLineSegShape(const HxGePoint3d& p, const HxGeVector3d& v) : m_point(p), m_vector(v) {}
  LinearClassification classify() const override { return kSegment; }
  const HxGePoint3d* unifiedPoint() const override { return &m_point; }
  const HxGeVector3d* unifiedVector() const override { return &m_vector; }
  uint32_t numSegments() const override { return 1; }
  void getSegment(uint32_t, SegmentSpec& spec) const override { spec = {classify(), &m_point, &m_vector}; }
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

protected:
  HxGePoint3d m_point;
  HxGeVector3d m_vector;
};

// P + tV for t >= 0.
class HxSrRndSgRayShape : public HxSrRndSgLineSegShape
{
public:
  using HxSrRndSgLineSegShape::HxSrRndSgLineSegShape;
  LinearClassification classify() const override { return kRay; }
  HxSrRndSgShape* clone() const override;
};

// P + tV for every t.
class HxSrRndSgXLineShape : public HxSrRndSgLineSegShape
{
public:
  using HxSrRndSgLineSegShape::HxSrRndSgLineSegShape;
  LinearClassification classify() const override { return kXLine; }
  HxSrRndSgShape* clone() const override;
};
