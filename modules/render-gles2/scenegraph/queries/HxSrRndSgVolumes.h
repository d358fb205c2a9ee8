/*
 * Wraps five kinds of geometry as shapes behind one volume interface. Each class names its kind
 * through classify; the boxes and the sphere also hand out a pointer to their own member through
 * the matching unified accessor, so that pointer lives only as long as the shape. The flat-sided
 * kinds can instead be read as planes, by asking numPlanes first and then getPlane for each index
 * below it. The plane set alone holds more than its geometry: a lazily built approximation that
 * has to be dropped whenever its planes change.
 */
#pragma once
// The concrete volumes: 2D box (an infinite prism along Z), box, oriented box,
// bounding sphere and a set of up to six planes.

#include <atomic>

#include "queries/HxSrRndSgShape.h"

// Four side planes bound the prism, since nothing closes it along Z. The using declaration matters
// to callers holding this concrete type: declaring one intersectWith here would otherwise hide the
// base overloads it does not override.
class HxSrRndSgAABB2dShape : public HxSrRndSgVolume
{
public:
  using HxSrRndSgVolume::intersectWith;
  explicit HxSrRndSgAABB2dShape(const HxGeExtents2d& e) : m_extents(e) {}
  VolumeClassification classify() const override { return kAABB2d; }
  const HxGeExtents2d* unifiedPlanarAABB() const override { return &m_extents; }
  uint32_t numPlanes() const override { return 4; }
  void getPlane(uint32_t i, HxSrRndSgPlane& plane) const override;
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;
  HxSrRndSgShape* transformedClone(const HxGeMatrix3d& m) const override;
  QueryResult intersectWith(const HxGeExtents2d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxGeExtents3d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const override;
  QueryResult intersectWith(const HxGePoint3d& point, QueryResult q) const override;

private:
  HxGeExtents2d m_extents;
};

class HxSrRndSgAABBShape : public HxSrRndSgVolume
{
public:
  using HxSrRndSgVolume::intersectWith;
  explicit HxSrRndSgAABBShape(const HxGeExtents3d& e) : m_extents(e) {}
  VolumeClassification classify() const override { return kAABB; }
  const HxGeExtents3d* unifiedAABB() const override { return &m_extents; }
  uint32_t numPlanes() const override { return 6; }
  void getPlane(uint32_t i, HxSrRndSgPlane& plane) const override;
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;
  HxSrRndSgShape* transformedClone(const HxGeMatrix3d& m) const override;
  QueryResult intersectWith(const HxGeExtents2d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxGeExtents3d& box, QueryResult q) const override;
  QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const override;
  QueryResult intersectWith(const HxGePoint3d& point, QueryResult q) const override;

private:
  HxGeExtents3d m_extents;
};

// Declares no intersectWith of its own, so calls resolve to the base overloads without a using
// declaration.
class HxSrRndSgOBBShape : public HxSrRndSgVolume
{
public:
  explicit HxSrRndSgOBBShape(const HxSrRndSgOBB& box) : m_box(box) {}
  VolumeClassification classify() const override { return kOBB; }
  const HxSrRndSgOBB* unifiedOBB() const override { return &m_box; }
  uint32_t numPlanes() const override { return 6; }
  void getPlane(uint32_t i, HxSrRndSgPlane& plane) const override;
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

private:
  HxSrRndSgOBB m_box;
};

// numPlanes and getPlane stay with the base here, unlike in the other four volumes.
class HxSrRndSgBSphereShape : public HxSrRndSgVolume
{
public:
  using HxSrRndSgVolume::intersectWith;
  explicit HxSrRndSgBSphereShape(const HxSrRndSgSphere& s) : m_sphere(s) {}
  VolumeClassification classify() const override { return kBSphere; }
  const HxSrRndSgSphere* unifiedSphere() const override { return &m_sphere; }
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;
  QueryResult intersectWith(const HxSrRndSgSphere& sphere, QueryResult q) const override;
  QueryResult intersectWith(const HxGePoint3d& point, QueryResult q) const override;
  // A sphere has no planes to approximate.
  QueryResult planarApproxCheck(const HxSrRndSgVolume*, QueryResult) const override { return kUndefined; }
  QueryResult linearApproxCheck(const HxSrRndSgLinear*, QueryResult) const override { return kUndefined; }

private:
  HxSrRndSgSphere m_sphere;
};

class HxSrRndSgPlanesSetShape : public HxSrRndSgVolume
{
public:
  // Sizes the inline array. A box or an oriented box reports six planes, so either one just fits.
  static constexpr uint32_t kMaxPlanes = 6;

  HxSrRndSgPlanesSetShape() = default;
  // A copy starts without the cached approximation.
  HxSrRndSgPlanesSetShape(const HxSrRndSgPlanesSetShape& other);
  // Both copy operations are written out because std::atomic cannot be copied, which would leave
  // the implicit ones deleted.
  HxSrRndSgPlanesSetShape& operator=(const HxSrRndSgPlanesSetShape& other);
  ~HxSrRndSgPlanesSetShape() override { clearCachedApprox(); }

  VolumeClassification classify() const override { return kPlanesSet; }
  // Built on first use and kept until the planes change.
  const HxSrRndSgLinearApprox* buildLinearApprox() const override;
  // Const is possible because the cache is mutable. Treat a pointer from buildLinearApprox as
  // invalid after this call.
  void clearCachedApprox() const override;
  uint32_t numPlanes() const override { return m_count; }
  void getPlane(uint32_t i, HxSrRndSgPlane& plane) const override;
  // Throws kSgInvalidIndex when the set is full: a seventh plane is refused.
  void appendPlane(const HxSrRndSgPlane& plane);
  // The planes of another volume; a volume of more than six planes is refused.
  void buildFrom(const HxSrRndSgVolume& volume);
  HxSrRndSgShape* clone() const override;
  HxSrRndSgShape* transform(const HxGeMatrix3d& m, bool* changed) override;

private:
  HxSrRndSgPlane m_planes[kMaxPlanes];
  // Runs from 0 to kMaxPlanes; only the slots below it hold planes of this volume, so loops over
  // m_planes must stop here and not at the array's end.
  uint32_t m_count = 0;
  // Filled on first use by whichever thread asks first; the others take the winner's.
  mutable std::atomic<const HxSrRndSgLinearApprox*> m_cachedApprox{nullptr};
};
