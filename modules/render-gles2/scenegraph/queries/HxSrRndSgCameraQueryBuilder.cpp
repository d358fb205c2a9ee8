// View volumes of parallel and perspective cameras.
#include "queries/HxSrRndSgCameraQueryBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/HxSrRndSgError.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
// The cross product's length is |a||b| times the sine of the angle, so scaling the tolerance by
// both lengths makes the test independent of vector length. Opposite directions count as parallel,
// and so does a zero vector (0 <= 0).
bool parallelTo(const HxGeVector3d& a, const HxGeVector3d& b) {
  return a.crossProduct(b).length() <= HxGeContext::gTol.equalVector() * a.length() * b.length();
}

HxSrRndSgPlane plane(const HxGePoint3d& origin, const HxGeVector3d& normal) {
  HxSrRndSgPlane p;
  p.set(origin, normal);
  return p;
}

// The returned holder drops its reference at the end of the caller's statement, so a shape used
// after that relies on the query holding it.
template <class T>
HxSrRndSgRef<HxSrRndSgShape> adoptShape(T* shape) {
  shape->addRef();
  return HxSrRndSgRef<HxSrRndSgShape>::adopt(shape);
}
}  // namespace

// The builder keeps its reference; the returned pointer is borrowed.
HxSrRndSgQuery* HxSrRndSgCameraQueryBuilder::query() {
  if (!m_pQuery) {
    auto* q = new HxSrRndSgQuery();
    q->addRef();
    m_pQuery = HxSrRndSgRef<HxSrRndSgQuery>::adopt(q);
  }
  return m_pQuery.get();
}

void HxSrRndSgCameraQueryBuilder::setClip(const HxGePoint3d& o, const HxGeVector3d& d, bool front,
                                          double frontValue, bool back, double backValue) {
  // The planes set must already be the query's shape; a missing shape or one of another type ends
  // in the failure below.
  auto* set = dynamic_cast<HxSrRndSgPlanesSetShape*>(query()->shape());
  if (!set) hxSrRndSgFail(kSgMissingObject);
  if (front) set->appendPlane(plane(o + d * frontValue, d));
  if (back) set->appendPlane(plane(o + d * backValue, -d));
}

void HxSrRndSgCameraQueryBuilder::setForOrtho(const HxGePoint3d& o, const HxGeVector3d& x, const HxGeVector3d& y,
                                              const HxGeVector3d& z, double width, double height, bool front,
                                              double frontDist, bool back, double backDist) {
  // Order matters: the box forms take the unclipped axis-aligned view and the view clipped at both
  // ends, so the planes below serve at most one clip.
  if (setForOrtho_AABB2d(o, x, y, z, width, height, front, back)) return;
  if (setForOrtho_OBB(o, x, y, z, width, height, front, frontDist, back, backDist)) return;
  auto* set = new HxSrRndSgPlanesSetShape();
  query()->setShape(adoptShape(set).get());
  // Side normals point into the volume.
  set->appendPlane(plane(o - x * (width / 2), x));
  set->appendPlane(plane(o + y * (height / 2), -y));
  set->appendPlane(plane(o + x * (width / 2), -x));
  set->appendPlane(plane(o - y * (height / 2), y));
  // Distances run along z but setClip measures along -z, hence the negation: frontDist 5 gives o +
  // (-z) * (-5), which is o + z * 5.
  setClip(o, -z, front, -frontDist, back, -backDist);
  setDist(o, -z);
}

bool HxSrRndSgCameraQueryBuilder::setForOrtho_AABB2d(const HxGePoint3d& o, const HxGeVector3d& x,
                                                     const HxGeVector3d& y, const HxGeVector3d& z, double width,
                                                     double height, bool front, bool back) {
  const HxGeVector3d wx = HxGeVector3d::kXAxis, wy = HxGeVector3d::kYAxis;
  if (front || back || !parallelTo(z, HxGeVector3d::kZAxis) || !(parallelTo(x, wx) || parallelTo(x, wy)) ||
      !(parallelTo(y, wy) || parallelTo(y, wx)))
    return false;
  // With x along world Y and y along world -X, width 4 and height 2 at the origin give a = (1, -2)
  // and b = (-1, 2), so the corners must be sorted per coordinate.
  const HxGePoint3d a = o - x * (width / 2) - y * (height / 2);
  const HxGePoint3d b = o + x * (width / 2) + y * (height / 2);
  HxGeExtents2d box({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  query()->setShape(adoptShape(new HxSrRndSgAABB2dShape(box)).get());
  setDist(o, -z);
  return true;
}

bool HxSrRndSgCameraQueryBuilder::setForOrtho_OBB(const HxGePoint3d& o, const HxGeVector3d& x,
                                                  const HxGeVector3d& y, const HxGeVector3d& z, double width,
                                                  double height, bool front, double frontDist, bool back,
                                                  double backDist) {
  if (!front || !back) return false;
  HxSrRndSgOBB box;
  // Front 5 and back -20 put the centre at z * -7.5 with a half depth of 12.5.
  box.centre = o + z * (frontDist + (backDist - frontDist) * 0.5);
  box.axis[0] = x;
  box.axis[1] = y;
  box.axis[2] = z;
  box.half[0] = width / 2;
  box.half[1] = height / 2;
  box.half[2] = std::fabs(backDist - frontDist) / 2;
  query()->setShape(adoptShape(new HxSrRndSgOBBShape(box)).get());
  setDist(o, -z);
  return true;
}

void HxSrRndSgCameraQueryBuilder::setForPerspective(const HxGePoint3d& o, const HxGeVector3d& x,
                                                    const HxGeVector3d& y, const HxGeVector3d& z, double fieldX,
                                                    double fieldY, double focal, bool front, double frontDist,
                                                    bool back, double backDist) {
  const HxGePoint3d apex = o + z * focal;
  // Sizes only the triangles that span the side planes; these pass through the apex, so any
  // positive depth gives the same planes.
  const double w = std::max(frontDist, 1.0);
  const HxGePoint3d g = apex - z * w;
  const double m = std::tan(fieldX / 2) * w;
  const double r = std::tan(fieldY / 2) * w;
  const HxGePoint3d c[4] = {g - x * m - y * r, g + x * m - y * r, g + x * m + y * r, g - x * m + y * r};
  auto* set = new HxSrRndSgPlanesSetShape();
  query()->setShape(adoptShape(set).get());
  for (int i = 0; i < 4; ++i) {
    HxSrRndSgPlane side;
    // Corner order decides which way the normals face. A triangle that yields no plane adds none.
    if (side.setFromTriangle(c[i], apex, c[(i + 1) % 4])) set->appendPlane(side);
  }
  // Values are measured from the eye: focal 50 and frontDist 10 put the plane 40 ahead. Without a
  // front clip the value is 0, and the plane through the eye cuts off what lies behind it.
  setClip(apex, -z, true, focal - (front ? frontDist : focal), back, focal - backDist);
  setDist(o, -z);
}

// Reached through the virtual call that ends each base setFor function that builds a volume.
void HxSrRndSgCameraSelectionQueryBuilder::setDist(const HxGePoint3d& point, const HxGeVector3d& direction) {
  auto* calc = new HxSrRndSgPlanarDistCalc();
  calc->setup(point, direction);
  query()->setDistCalc(calc);
}
