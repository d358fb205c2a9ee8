// Closed-form tests, plane tables and transforms of the concrete volumes.
#include "queries/HxSrRndSgVolumes.h"

#include <algorithm>
#include <cmath>

#include "queries/HxSrRndSgLinearApprox.h"

#include "core/HxSrRndSgError.h"

namespace {
using QR = HxSrRndSgShape::QueryResult;

// Read from the global context on each call, so a changed tolerance applies from the next test.
double tolerance()
{
  return HxGeContext::gTol.equalPoint();
}

// Gives a new shape its first reference, or adds one to an existing shape that transform() returns
// to its caller.
template <class T>
T* withRef(T* shape)
{
  shape->addRef();
  return shape;
}

// Interval [lo, hi] of the tested box against [min, max] of the volume, per axis.
struct Interval
{
  double lo, hi, min, max;
};

template <std::size_t N>
QR classifyIntervals(const Interval (&axes)[N], QR q)
{
  const double t = tolerance();
  for (const Interval& a : axes)
    if (a.lo - t > a.max || a.min > a.hi + t)
      return HxSrRndSgShape::kOutside;
  if (q <= HxSrRndSgShape::kIntersects)
    return HxSrRndSgShape::kIntersects;
  // Written as a negated condition so that a NaN bound fails it and gives kIntersects rather than
  // kInside.
  for (const Interval& a : axes)
    if (!(a.lo + t >= a.min && a.max >= a.hi - t))
      return HxSrRndSgShape::kIntersects;
  return HxSrRndSgShape::kInside;
}

// Sums the squared distance from the centre to the nearest point of the box. For a box from 0 to
// 10 on two axes and a centre at (13, 14), that is 9 + 16 = 25, so radius 5 just touches and
// radius 4 is outside. No square root is needed.
template <std::size_t N>
QR classifySphere(const double (&c)[N], const double (&mn)[N], const double (&mx)[N], double r, QR q)
{
  double dist2 = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    const double d = c[i] < mn[i] ? mn[i] - c[i] : c[i] > mx[i] ? c[i] - mx[i] : 0.0;
    dist2 += d * d;
  }
  if (r * r < dist2)
    return HxSrRndSgShape::kOutside;
  if (q <= HxSrRndSgShape::kIntersects)
    return HxSrRndSgShape::kIntersects;
  // Inside needs more than r of room on both sides: from the middle of a side of length 10, radius
  // 4 fits and radius 5 only intersects.
  for (std::size_t i = 0; i < N; ++i)
    if (!(c[i] - mn[i] > r && mx[i] - c[i] > r))
      return HxSrRndSgShape::kIntersects;
  return HxSrRndSgShape::kInside;
}

// Uses no tolerance. A point exactly on the border is not outside, but it is not kInside either,
// so it gives kIntersects.
template <std::size_t N>
QR classifyPoint(const double (&p)[N], const double (&mn)[N], const double (&mx)[N], QR q)
{
  for (std::size_t i = 0; i < N; ++i)
    if (p[i] < mn[i] || p[i] > mx[i])
      return HxSrRndSgShape::kOutside;
  if (q <= HxSrRndSgShape::kIntersects)
    return HxSrRndSgShape::kIntersects;
  for (std::size_t i = 0; i < N; ++i)
    if (!(mn[i] < p[i] && p[i] < mx[i]))
      return HxSrRndSgShape::kIntersects;
  return HxSrRndSgShape::kInside;
}

// The cross product's length is |a||b| times the sine of the angle, so scaling the tolerance by
// both lengths compares the angle alone. Opposite directions count as parallel, and a zero vector
// is parallel to everything.
bool parallel(const HxGeVector3d& a, const HxGeVector3d& b)
{
  return a.crossProduct(b).length() <= HxGeContext::gTol.equalVector() * a.length() * b.length();
}

// The six planes of a box given by its corner function, inner sides facing in.
template <class Corner>
void boxPlane(uint32_t i, HxSrRndSgPlane& plane, Corner corner, const HxGeVector3d (&axis)[3])
{
  // Each plane passes through a corner on its face, with the axis or its negative pointing into
  // the box. Faces i and i + 3 are opposite: 0 and 3 bound the third axis, 1 and 4 the first, 2
  // and 5 the second. Any other index leaves the plane untouched.
  switch (i) {
  case 0: plane.set(corner(-1, -1, -1), axis[2]); break;
  case 1: plane.set(corner(-1, -1, 1), axis[0]); break;
  case 2: plane.set(corner(-1, 1, -1), -axis[1]); break;
  case 3: plane.set(corner(1, 1, 1), -axis[2]); break;
  case 4: plane.set(corner(1, 1, -1), -axis[0]); break;
  case 5: plane.set(corner(1, -1, 1), axis[1]); break;
  default: break;
  }
}

const HxGeVector3d kWorldAxes[3] = {HxGeVector3d::kXAxis, HxGeVector3d::kYAxis, HxGeVector3d::kZAxis};
} // namespace

// Signs and lengths do not matter, so mirrored and scaled axes pass. A quarter turn about z passes
// for n = 2, since x and y change places, but a turn of 45 degrees fails. A quarter turn about x
// passes only for n = 3, because it takes y onto world z.
bool HxSrRndSgVolume::isOrthonormal(const HxGeMatrix3d& m, int n)
{
  const HxGeVector3d x = m.getCsXAxis(), y = m.getCsYAxis(), z = m.getCsZAxis();
  const HxGeVector3d &wx = kWorldAxes[0], &wy = kWorldAxes[1], &wz = kWorldAxes[2];
  if (parallel(x, wx)) {
    if (n < 2)
      return true;
  } else {
    if (n < 2)
      return false;
    if (!parallel(x, wy) && !(n >= 3 && parallel(x, wz)))
      return false;
  }
  if (!parallel(y, wy) && !parallel(y, wx) && !(n >= 3 && parallel(y, wz)))
    return false;
  if (n < 3)
    return true;
  return parallel(z, wz) || parallel(z, wx) || parallel(z, wy);
}

// ---- 2D box

void HxSrRndSgAABB2dShape::getPlane(uint32_t i, HxSrRndSgPlane& plane) const
{
  // Four sides in the order left, top, right, bottom, with normals pointing inwards. No plane
  // bounds z, so as a volume this is an endless column along z.
  const HxGePoint2d &a = m_extents.minPoint(), &b = m_extents.maxPoint();
  switch (i) {
  case 0: plane.set({a.x, a.y, 0}, kWorldAxes[0]); break;
  case 1: plane.set({a.x, b.y, 0}, -kWorldAxes[1]); break;
  case 2: plane.set({b.x, b.y, 0}, -kWorldAxes[0]); break;
  case 3: plane.set({b.x, a.y, 0}, kWorldAxes[1]); break;
  default: break;
  }
}

HxSrRndSgShape* HxSrRndSgAABB2dShape::clone() const
{
  return withRef(new HxSrRndSgAABB2dShape(m_extents));
}

HxSrRndSgShape* HxSrRndSgAABB2dShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  // A box turned off the axes cannot remain this kind. This object then stays unchanged, and the
  // caller gets a planes set and must use it instead.
  if (!isOrthonormal(m, 2)) {
    if (changed)
      *changed = true;
    return transformedClone(m);
  }
  const HxGePoint3d a = m.transformPoint({m_extents.minPoint().x, m_extents.minPoint().y, 0});
  const HxGePoint3d b = m.transformPoint({m_extents.maxPoint().x, m_extents.maxPoint().y, 0});
  // The transformed corners may trade places: a quarter turn takes (0, 0) and (2, 1) to (0, 0) and
  // (-1, 2), so minimum and maximum are sorted out again as (-1, 0) and (0, 2).
  m_extents.set({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  if (changed)
    *changed = false;
  return withRef(this);
}

HxSrRndSgShape* HxSrRndSgAABB2dShape::transformedClone(const HxGeMatrix3d& m) const
{
  // The same check as in transform(), which keeps the two from calling each other endlessly: the
  // base version is used only where the copy can be changed in place.
  if (isOrthonormal(m, 2))
    return HxSrRndSgShape::transformedClone(m);
  auto* set = withRef(new HxSrRndSgPlanesSetShape());
  set->buildFrom(*this);
  // The set changes in place and returns itself with an extra reference, which is dropped here,
  // leaving the one from withRef().
  set->transform(m, nullptr)->release();
  return set;
}

QR HxSrRndSgAABB2dShape::intersectWith(const HxGeExtents2d& e, QR q) const
{
  const Interval axes[2] = {{e.minPoint().x, e.maxPoint().x, m_extents.minPoint().x, m_extents.maxPoint().x},
                            {e.minPoint().y, e.maxPoint().y, m_extents.minPoint().y, m_extents.maxPoint().y}};
  return classifyIntervals(axes, q);
}

QR HxSrRndSgAABB2dShape::intersectWith(const HxGeExtents3d& e, QR q) const
{
  // Only x and y are compared, so the height of the box makes no difference.
  return intersectWith(HxGeExtents2d({e.minPoint().x, e.minPoint().y}, {e.maxPoint().x, e.maxPoint().y}), q);
}

QR HxSrRndSgAABB2dShape::intersectWith(const HxSrRndSgSphere& s, QR q) const
{
  // Treated as a circle in x and y; the z of the centre is ignored.
  const double c[2] = {s.centre.x, s.centre.y};
  const double mn[2] = {m_extents.minPoint().x, m_extents.minPoint().y};
  const double mx[2] = {m_extents.maxPoint().x, m_extents.maxPoint().y};
  return classifySphere(c, mn, mx, s.radius, q);
}

QR HxSrRndSgAABB2dShape::intersectWith(const HxGePoint3d& p, QR q) const
{
  const double c[2] = {p.x, p.y};
  const double mn[2] = {m_extents.minPoint().x, m_extents.minPoint().y};
  const double mx[2] = {m_extents.maxPoint().x, m_extents.maxPoint().y};
  return classifyPoint(c, mn, mx, q);
}

// ---- box

void HxSrRndSgAABBShape::getPlane(uint32_t i, HxSrRndSgPlane& plane) const
{
  const HxGePoint3d &a = m_extents.minPoint(), &b = m_extents.maxPoint();
  auto corner = [&](int sx, int sy, int sz) {
    return HxGePoint3d(sx < 0 ? a.x : b.x, sy < 0 ? a.y : b.y, sz < 0 ? a.z : b.z);
  };
  boxPlane(i, plane, corner, kWorldAxes);
}

HxSrRndSgShape* HxSrRndSgAABBShape::clone() const
{
  return withRef(new HxSrRndSgAABBShape(m_extents));
}

HxSrRndSgShape* HxSrRndSgAABBShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  if (!isOrthonormal(m, 3)) {
    if (changed)
      *changed = true;
    return transformedClone(m);
  }
  HxGeExtents3d moved;
  // Two opposite corners are enough because the box stays axis-aligned, and adding them as points
  // puts their coordinates back in order.
  moved.addPoint(m.transformPoint(m_extents.minPoint())).addPoint(m.transformPoint(m_extents.maxPoint()));
  m_extents = moved;
  if (changed)
    *changed = false;
  return withRef(this);
}

HxSrRndSgShape* HxSrRndSgAABBShape::transformedClone(const HxGeMatrix3d& m) const
{
  if (isOrthonormal(m, 3))
    return HxSrRndSgShape::transformedClone(m);
  // Reached when the box would leave the axes. Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1,
  // 1) and halves 2, 1, 1. The axes keep their defaults, which have to be the world axes for this
  // to describe the same box.
  HxSrRndSgOBB box;
  const HxGeVector3d size = m_extents.maxPoint() - m_extents.minPoint();
  box.centre = m_extents.minPoint() + size * 0.5;
  box.half[0] = size.x * 0.5;
  box.half[1] = size.y * 0.5;
  box.half[2] = size.z * 0.5;
  box.transformBy(m);
  return withRef(new HxSrRndSgOBBShape(box));
}

QR HxSrRndSgAABBShape::intersectWith(const HxGeExtents3d& e, QR q) const
{
  const HxGePoint3d &a = m_extents.minPoint(), &b = m_extents.maxPoint();
  const Interval axes[3] = {{e.minPoint().x, e.maxPoint().x, a.x, b.x},
                            {e.minPoint().y, e.maxPoint().y, a.y, b.y},
                            {e.minPoint().z, e.maxPoint().z, a.z, b.z}};
  return classifyIntervals(axes, q);
}

QR HxSrRndSgAABBShape::intersectWith(const HxGeExtents2d& e, QR) const
{
  const Interval axes[2] = {{e.minPoint().x, e.maxPoint().x, m_extents.minPoint().x, m_extents.maxPoint().x},
                            {e.minPoint().y, e.maxPoint().y, m_extents.minPoint().y, m_extents.maxPoint().y}};
  // The flat box says nothing about z, so containment cannot be established; q is ignored and the
  // answer is kOutside or kIntersects.
  return classifyIntervals(axes, kIntersects);
}

QR HxSrRndSgAABBShape::intersectWith(const HxSrRndSgSphere& s, QR q) const
{
  const HxGePoint3d &a = m_extents.minPoint(), &b = m_extents.maxPoint();
  const double c[3] = {s.centre.x, s.centre.y, s.centre.z};
  const double mn[3] = {a.x, a.y, a.z}, mx[3] = {b.x, b.y, b.z};
  return classifySphere(c, mn, mx, s.radius, q);
}

QR HxSrRndSgAABBShape::intersectWith(const HxGePoint3d& p, QR q) const
{
  const HxGePoint3d &a = m_extents.minPoint(), &b = m_extents.maxPoint();
  const double c[3] = {p.x, p.y, p.z};
  const double mn[3] = {a.x, a.y, a.z}, mx[3] = {b.x, b.y, b.z};
  return classifyPoint(c, mn, mx, q);
}

// ---- oriented box

void HxSrRndSgOBBShape::getPlane(uint32_t i, HxSrRndSgPlane& plane) const
{
  // Goes from the centre by plus or minus the half size along each axis, depending on the signs.
  auto corner = [this](int sx, int sy, int sz) {
    return m_box.centre + m_box.axis[0] * (sx * m_box.half[0]) + m_box.axis[1] * (sy * m_box.half[1]) +
           m_box.axis[2] * (sz * m_box.half[2]);
  };
  boxPlane(i, plane, corner, m_box.axis);
}

HxSrRndSgShape* HxSrRndSgOBBShape::clone() const
{
  return withRef(new HxSrRndSgOBBShape(m_box));
}

HxSrRndSgShape* HxSrRndSgOBBShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  // An oriented box stays one under the matrix, so it is changed in place and no other kind is
  // needed.
  m_box.transformBy(m);
  if (changed)
    *changed = false;
  return withRef(this);
}

// ---- bounding sphere

HxSrRndSgShape* HxSrRndSgBSphereShape::clone() const
{
  return withRef(new HxSrRndSgBSphereShape(m_sphere));
}

HxSrRndSgShape* HxSrRndSgBSphereShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  m_sphere.centre = m.transformPoint(m_sphere.centre);
  // The radius follows the matrix's single scale factor, so the shape remains a sphere.
  m_sphere.radius *= m.scale();
  if (changed)
    *changed = false;
  return withRef(this);
}

QR HxSrRndSgBSphereShape::intersectWith(const HxGePoint3d& p, QR q) const
{
  const double d = p.distanceTo(m_sphere.centre);
  if (d > m_sphere.radius)
    return kOutside;
  // A point exactly at the radius counts as kIntersects, not kInside.
  return q >= kInside && m_sphere.radius > d ? kInside : kIntersects;
}

QR HxSrRndSgBSphereShape::intersectWith(const HxSrRndSgSphere& s, QR q) const
{
  const double d = s.centre.distanceTo(m_sphere.centre);
  if (d > s.radius + m_sphere.radius)
    return kOutside;
  // Inside means that the far side of the tested sphere is still within this one. For radius 5
  // against radius 2, centres 2 apart give kInside (4 < 5), 4 apart kIntersects, and 8 apart
  // kOutside (8 > 7).
  return q >= kInside && m_sphere.radius > s.radius + d ? kInside : kIntersects;
}

// ---- planes set

void HxSrRndSgPlanesSetShape::getPlane(uint32_t i, HxSrRndSgPlane& plane) const
{
  // An index past the end leaves the caller's plane as it was.
  if (i < m_count)
    plane = m_planes[i];
}

// Copies the planes but not the cached approximation: a second owner of that pointer without its
// own reference would release it once too often.
HxSrRndSgPlanesSetShape::HxSrRndSgPlanesSetShape(const HxSrRndSgPlanesSetShape& other) : HxSrRndSgVolume(other)
{
  buildFrom(other);
}

HxSrRndSgPlanesSetShape& HxSrRndSgPlanesSetShape::operator=(const HxSrRndSgPlanesSetShape& other)
{
  if (this != &other)
    buildFrom(other);
  return *this;
}

// Built on first use and shared without a lock. The returned pointer is covered by the cache's
// reference, so a caller that needs it after the planes change must take its own.
const HxSrRndSgLinearApprox* HxSrRndSgPlanesSetShape::buildLinearApprox() const
{
  if (const HxSrRndSgLinearApprox* cached = m_cachedApprox.load(std::memory_order_acquire))
    return cached;
  const HxSrRndSgLinearApprox* made = HxSrRndSgVolume::buildLinearApprox();
  // The cache's reference is taken before publishing; otherwise another thread could take and
  // release its own and destroy the object while it is in the cache.
  made->addRef();
  const HxSrRndSgLinearApprox* expected = nullptr;
  // Only one thread can replace the null. On failure, expected receives the pointer that won, and
  // that one is returned.
  if (m_cachedApprox.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
    return made;
  made->release(); // another thread's approximation is already in place
  return expected;
}

void HxSrRndSgPlanesSetShape::clearCachedApprox() const
{
  // The exchange takes the pointer out in a single step, so two threads clearing at once cannot
  // both release it.
  if (const HxSrRndSgLinearApprox* cached = m_cachedApprox.exchange(nullptr, std::memory_order_acq_rel))
    cached->release();
}

void HxSrRndSgPlanesSetShape::appendPlane(const HxSrRndSgPlane& plane)
{
  // Checked before anything is written, so m_count never passes kMaxPlanes.
  if (m_count >= kMaxPlanes)
    hxSrRndSgFail(kSgInvalidIndex);
  m_planes[m_count++] = plane;
  // An approximation built from the old planes would give wrong answers, so every change to the
  // planes ends by dropping it.
  clearCachedApprox();
}

void HxSrRndSgPlanesSetShape::buildFrom(const HxSrRndSgVolume& volume)
{
  const uint32_t n = volume.numPlanes();
  // Tested before m_count changes, so a volume with too many planes does not overwrite the count.
  // A volume with no planes gives an empty set.
  if (n > kMaxPlanes)
    hxSrRndSgFail(kSgInvalidIndex);
  m_count = n;
  for (uint32_t i = 0; i < n; ++i)
    volume.getPlane(i, m_planes[i]);
  clearCachedApprox();
}

HxSrRndSgShape* HxSrRndSgPlanesSetShape::clone() const
{
  auto* copy = withRef(new HxSrRndSgPlanesSetShape());
  copy->buildFrom(*this);
  return copy;
}

HxSrRndSgShape* HxSrRndSgPlanesSetShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  // Moving each plane keeps the shape a planes set whatever the matrix, which is why boxes turned
  // off their axes can end up here.
  for (uint32_t i = 0; i < m_count; ++i)
    m_planes[i].transformBy(m);
  clearCachedApprox();
  if (changed)
    *changed = false;
  return withRef(this);
}
