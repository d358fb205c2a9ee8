// The shape stub, the generic plane tests every volume inherits and the linear shapes.
#include "queries/HxSrRndSgShape.h"

#include <cmath>
#include <memory>
#include <utility>

#include "queries/HxSrRndSgLinearApprox.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
// Slack for plane distances: in the box test, a corner at -1e-11 still counts as touching the
// plane, while one at -1e-9 is behind it.
constexpr double kPlaneTol = 1e-10;
using QR = HxSrRndSgShape::QueryResult;

// One shared object stands for every copy of itself: clone() and transform() return it with one
// more reference, so callers can release the result as they would any other shape.
class HxSrRndSgShapeStub final : public HxSrRndSgShape
{
public:
  HxSrRndSgShapeStub() { addRef(); } // static lifetime: never released to zero
  int32_t shapeType() const override { return kNoShape; }
  const HxSrRndSgShape* basicShape() const override { return nullptr; }
  HxSrRndSgShape* clone() const override
  {
    addRef();
    return const_cast<HxSrRndSgShapeStub*>(this);
  }
  HxSrRndSgShape* transform(const HxGeMatrix3d&, bool* changed) override
  {
    if (changed)
      *changed = false;
    addRef();
    return this;
  }
  QR intersectWith(const HxGeExtents2d&, QR) const override { return kUndefined; }
  QR intersectWith(const HxGeExtents3d&, QR) const override { return kUndefined; }
  QR intersectWith(const HxSrRndSgOBB&, QR) const override { return kUndefined; }
  QR intersectWith(const HxSrRndSgSphere&, QR) const override { return kUndefined; }
  QR intersectWith(const HxSrRndSgVolume*, VolumeClassification, QR) const override { return kUndefined; }
};

// Picks each coordinate by the sign of n: for n = (1, -1, 0) and a box from 0 to 2 on each axis,
// farthest gives (2, 0, 0) and nearest gives (0, 2, 2). A zero component may take either end, as
// it adds nothing to the distance along n.
HxGePoint3d farCorner(const HxGeExtents3d& box, const HxGeVector3d& n, bool farthest)
{
  const HxGePoint3d& a = box.minPoint();
  const HxGePoint3d& b = box.maxPoint();
  auto pick = [farthest](double c, double lo, double hi) { return (c > 0.0) == farthest ? hi : lo; };
  return {pick(n.x, a.x, b.x), pick(n.y, a.y, b.y), pick(n.z, a.z, b.z)};
}
} // namespace

HxSrRndSgShape* HxSrRndSgShape::shapeStub()
{
  // Created on the first call and handed out without adding a reference for the caller.
  static HxSrRndSgShapeStub* stub = new HxSrRndSgShapeStub();
  return stub;
}

// Relies on transform() changing the copy in place. A kind that may have to become another shape
// must override this, because here the shape returned by transform() is dropped and the copy is
// what the caller gets.
HxSrRndSgShape* HxSrRndSgShape::transformedClone(const HxGeMatrix3d& m) const
{
  HxSrRndSgShape* copy = clone();
  try {
    // transform() returns the copy with a second reference; releasing it leaves the one from
    // clone().
    copy->transform(m, nullptr)->release();
  } catch (...) {
    // Without this, a throwing transform would leak the clone.
    copy->release();
    throw;
  }
  return copy;
}

// Two passes over the planes. If even the corner farthest along a normal is behind its plane, the
// whole box is outside. If the nearest corner is behind none of them, the box is inside. A box
// beyond an edge of the volume but not wholly behind any single plane is still reported as
// kIntersects.
QR HxSrRndSgVolume::intersectWith(const HxGeExtents3d& box, QR q) const
{
  const uint32_t n = numPlanes();
  HxSrRndSgPlane plane;
  for (uint32_t i = 0; i < n; ++i) {
    getPlane(i, plane);
    if (plane.distance(farCorner(box, plane.normal, true)) < -kPlaneTol)
      return kOutside;
  }
  // q is the most detailed answer the caller needs, so the second pass runs only when kInside was
  // asked for.
  if (q <= kIntersects)
    return kIntersects;
  for (uint32_t i = 0; i < n; ++i) {
    getPlane(i, plane);
    if (plane.distance(farCorner(box, plane.normal, false)) < -kPlaneTol)
      return kIntersects;
  }
  return kInside;
}

QR HxSrRndSgVolume::intersectWith(const HxGeExtents2d& box, QR q) const
{
  // The wrapper lives on the stack, so nothing may hold on to it after this call.
  HxSrRndSgAABB2dShape wrapper(box);
  return planarApproxCheck(&wrapper, q);
}

// A body of the given reach r about a centre s, plane by plane: outside when s < -r on
// any plane; wholly inside when asked for and s > r on every plane.
template <class Reach>
QR HxSrRndSgVolume::classifyBody(const HxGePoint3d& centre, Reach reach, QR q, bool insideWithoutPlanes) const
{
  const uint32_t n = numPlanes();
  uint32_t inside = 0;
  HxSrRndSgPlane plane;
  for (uint32_t i = 0; i < n; ++i) {
    getPlane(i, plane);
    const double r = reach(plane);
    const double s = plane.distance(centre);
    if (s < -r)
      return kOutside;
    // Counts planes the body clears completely. With r = 2, s = 5 counts, while s = 1 straddles
    // the plane and does not.
    if (q >= kInside && s > r)
      ++inside;
  }
  // With insideWithoutPlanes set, control falls through even for a kIntersects question. Nothing
  // has been counted then, so inside == n holds just for n = 0, and a volume that has planes still
  // answers kIntersects.
  if (q <= kIntersects && !insideWithoutPlanes)
    return kIntersects;
  return inside == n ? kInside : kIntersects;
}

QR HxSrRndSgVolume::intersectWith(const HxSrRndSgOBB& box, QR q) const
{
  // Half the width of the box measured along the plane normal, summed over its three axes. For
  // unit axes and halves 2, 1, 1, a normal along the first axis gives 2, and one midway between
  // the first two gives about 2.12.
  auto reach = [&box](const HxSrRndSgPlane& plane) {
    double r = 0.0;
    for (int a = 0; a < 3; ++a)
      r += std::fabs(plane.normal.dotProduct(box.axis[a])) * box.half[a];
    return r;
  };
  // Without planes an oriented box counts as inside, whatever was asked.
  return classifyBody(box.centre, reach, q, true);
}

QR HxSrRndSgVolume::intersectWith(const HxSrRndSgSphere& sphere, QR q) const
{
  return classifyBody(
      sphere.centre, [&sphere](const HxSrRndSgPlane&) { return sphere.radius; }, q, false);
}

QR HxSrRndSgVolume::intersectWith(const HxGePoint3d& point, QR q) const
{
  const uint32_t n = numPlanes();
  uint32_t inside = 0;
  HxSrRndSgPlane plane;
  for (uint32_t i = 0; i < n; ++i) {
    getPlane(i, plane);
    const double s = plane.distance(point);
    // When kInside is asked for, a point within the tolerance of a plane is neither outside nor
    // counted as inside, so it ends as kIntersects.
    if (q >= kInside) {
      if (s < -kPlaneTol)
        return kOutside;
      if (s > kPlaneTol)
        ++inside;
    } else if (s < 0.0) {
      return kOutside;
    }
  }
  if (q <= kIntersects)
    return kIntersects;
  return inside == n ? kInside : kIntersects;
}

QR HxSrRndSgVolume::intersectWith(const HxGePoint3d& p, const HxGeVector3d& v, LinearClassification type, QR q) const
{
  const uint32_t n = numPlanes();
  uint32_t inside = 0;
  HxSrRndSgPlane plane;
  for (uint32_t i = 0; i < n; ++i) {
    getPlane(i, plane);
    const double s0 = plane.distance(p);
    const double s1 = plane.distance(p + v);
    // Equal distances mean the line runs parallel to the plane. There is no single crossing then,
    // and the division below would be by almost zero.
    if (std::fabs(s0 - s1) > kPlaneTol) {
      // Solves s0 + t * (s1 - s0) = 0: with s0 = 2 and s1 = -2 the plane is met at t = 0.5, within
      // a segment. With s1 = 1 it is met at t = 2, which a ray reaches but a segment does not.
      const double t = -s0 / (s1 - s0);
      if (type == kXLine)
        return kIntersects;
      if (t >= 0.0 && (type != kSegment || t <= 1.0))
        return kIntersects;
    }
    // Reached when the element is parallel to the plane or the crossing lies beyond its range. All
    // of it is then on the same side as p, so s0 alone decides.
    if (s0 < -kPlaneTol)
      return kOutside;
    if (q >= kInside && s0 > kPlaneTol)
      ++inside;
  }
  return inside == n ? kInside : kIntersects;
}

QR HxSrRndSgVolume::intersectWith(const HxSrRndSgLinear* linear, LinearClassification c, QR q) const
{
  if (!linear)
    return kOutside;
  // -1 asks the shape for its own kind; another value is taken as given.
  if (c == -1)
    c = linear->classify();
  if (c < 0 || c > kLineSet)
    return kUndefined;
  // A line set has many elements and no single point and vector, so it goes through the
  // approximation.
  if (c == kLineSet)
    return linearApproxCheck(linear, q);
  // A shape that names no point (or no direction for a line) cannot be classified.
  const HxGePoint3d* point = linear->unifiedPoint();
  if (!point)
    return kUndefined;
  if (c == kPoint)
    return intersectWith(*point, q);
  const HxGeVector3d* vector = linear->unifiedVector();
  return vector ? intersectWith(*point, *vector, c, q) : kUndefined;
}

QR HxSrRndSgVolume::intersectWith(const HxSrRndSgVolume* volume, VolumeClassification c, QR q) const
{
  if (!volume)
    return kOutside;
  if (c == -1)
    c = volume->classify();
  // The accessors are dereferenced unchecked and return null by default, so a c given by the
  // caller must match the accessor the volume really overrides.
  switch (c) {
  case kAABB2d: return intersectWith(*volume->unifiedPlanarAABB(), q);
  case kAABB: return intersectWith(*volume->unifiedAABB(), q);
  case kOBB: return intersectWith(*volume->unifiedOBB(), q);
  case kBSphere: return intersectWith(*volume->unifiedSphere(), q);
  case kPlanesSet: return planarApproxCheck(volume, q);
  default: return kUndefined;
  }
}

const HxSrRndSgLinearApprox* HxSrRndSgVolume::buildLinearApprox() const
{
  // Owned by the unique_ptr while the builder runs, so an exception frees it. It is then handed
  // over with no reference taken.
  std::unique_ptr<HxSrRndSgLinearApprox> approx(new HxSrRndSgLinearApprox());
  approx->builder().buildFromShape(this);
  return approx.release();
}

namespace {
// Asks an approximation under one reference of the caller's, released on every exit.
template <class Ask>
QR askApprox(const HxSrRndSgLinearApprox* approx, Ask ask)
{
  if (!approx)
    return HxSrRndSgShape::kUndefined;
  // For a newly built approximation this is the only reference, so it goes away on return. One
  // that the volume caches also has the cache's reference and survives.
  HxSrRndSgRef<const HxSrRndSgLinearApprox> hold(approx);
  return ask(*approx);
}
} // namespace

QR HxSrRndSgVolume::planarApproxCheck(const HxSrRndSgVolume* volume, QR q) const
{
  // Here the argument is approximated and this volume supplies the planes; linearApproxCheck()
  // approximates this volume instead. The argument must not be null, which intersectWith() has
  // already ruled out.
  return askApprox(volume->buildLinearApprox(),
                   [&](const HxSrRndSgLinearApprox& a) { return a.planarApproxCheck(this, q); });
}

QR HxSrRndSgVolume::linearApproxCheck(const HxSrRndSgLinear* linear, QR q) const
{
  return askApprox(buildLinearApprox(), [&](const HxSrRndSgLinearApprox& a) { return a.linearApproxCheck(linear, q); });
}

namespace {
// A linear shape against a bare box or sphere: wrapped in a volume on the stack (never
// released), asked whether it is touched at all.
template <class Volume, class Arg>
QR linearAgainst(const HxSrRndSgLinear* linear, const Arg& arg)
{
  const Volume volume(arg);
  // The caller's q is not passed on; the question is always put as kIntersects, and -1 lets the
  // shape name its own kind.
  return volume.intersectWith(linear, HxSrRndSgShape::LinearClassification(-1), HxSrRndSgShape::kIntersects);
}
} // namespace

QR HxSrRndSgLinear::intersectWith(const HxGeExtents2d& box, QR) const
{
  return linearAgainst<HxSrRndSgAABB2dShape>(this, box);
}
QR HxSrRndSgLinear::intersectWith(const HxGeExtents3d& box, QR) const
{
  return linearAgainst<HxSrRndSgAABBShape>(this, box);
}
QR HxSrRndSgLinear::intersectWith(const HxSrRndSgOBB& box, QR) const
{
  return linearAgainst<HxSrRndSgOBBShape>(this, box);
}
QR HxSrRndSgLinear::intersectWith(const HxSrRndSgSphere& sphere, QR) const
{
  return linearAgainst<HxSrRndSgBSphereShape>(this, sphere);
}

QR HxSrRndSgLinear::intersectWith(const HxSrRndSgVolume* volume, VolumeClassification, QR) const
{
  if (!volume)
    return kOutside;
  // Swaps the roles. The volume's overload for linear shapes reads the point and vector or uses an
  // approximation, and does not call back here.
  return volume->intersectWith(this, LinearClassification(-1), kIntersects);
}

namespace {

// Adds the single reference that clone() promises its caller.
template <class Shape, class... Args>
HxSrRndSgShape* referenced(Args&&... args)
{
  auto* shape = new Shape(std::forward<Args>(args)...);
  shape->addRef();
  return shape;
}

} // namespace

HxSrRndSgShape* HxSrRndSgPointShape::clone() const
{
  return referenced<HxSrRndSgPointShape>(m_point);
}

HxSrRndSgShape* HxSrRndSgPointShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  m_point = m.transformPoint(m_point);
  if (changed)
    *changed = false;
  // The caller releases the result in the same way whether it is this shape or a new one.
  addRef();
  return this;
}

HxSrRndSgShape* HxSrRndSgLineSegShape::clone() const
{
  return referenced<HxSrRndSgLineSegShape>(m_point, m_vector);
}

HxSrRndSgShape* HxSrRndSgLineSegShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  m_point = m.transformPoint(m_point);
  // The vector is a difference of two points, not a position, so it goes through transformVector.
  m_vector = m.transformVector(m_vector);
  if (changed)
    *changed = false;
  addRef();
  return this;
}

// Rays and infinite lines inherit the in-place transform, which keeps their class, but need their
// own clone(): the inherited one would build a plain segment and lose the range of t.
HxSrRndSgShape* HxSrRndSgRayShape::clone() const
{
  return referenced<HxSrRndSgRayShape>(m_point, m_vector);
}

HxSrRndSgShape* HxSrRndSgXLineShape::clone() const
{
  return referenced<HxSrRndSgXLineShape>(m_point, m_vector);
}
