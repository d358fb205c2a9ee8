// From a camera and a device rectangle to a view volume in world space.
#include <cmath>

#include "geometry/HxSrVisCamera.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"

namespace {
struct DeviceRect {
  int64_t xmin, xmax, ymin, ymax;
};

DeviceRect deviceRect(HxSrVisCamera& camera, const HxGsDCRect* rect) {
  if (rect) {
    const int64_t h = camera.screenHeight();
    return {rect->m_min.x, rect->m_max.x, h - rect->m_max.y, h - rect->m_min.y};
  }
  HxGsDCRect r;
  camera.viewportRect(r, false);
  return {r.m_min.x, r.m_max.x, r.m_min.y, r.m_max.y};
}
}  // namespace

// A throw leaves the constructor before the builder exists: its query member lets go of the
// reference on the way out.
HxSrRndSgCameraQueryBuilder::HxSrRndSgCameraQueryBuilder(HxSrRndSgQuery* query, HxSrVisCamera* camera,
                                                         const HxGsDCRect* rect)
    : m_pQuery(query)
{
  if (camera)
    HxSrRndSgCameraQueryBuilder::setCamera(*camera, rect);
}

HxSrRndSgQuery* HxSrRndSgCameraQueryBuilder::setCamera(HxSrVisCamera& camera, const HxGsDCRect* rect) {
  query();
  const DeviceRect d = deviceRect(camera, rect);
  if (camera.flags() & HxSrVisCamera::kModified) camera.update();
  const HxGeMatrix3d& projection = camera.matrix(HxSrVisCamera::kProjection);
  const double z0 = projection(2, 3);
  HxGePoint3d c(double(d.xmin + (d.xmax - d.xmin) / 2), double(d.ymin + (d.ymax - d.ymin) / 2), z0);
  HxGePoint3d t = c + HxGeVector3d(0, double(d.ymax - d.ymin) * 0.5, 0);
  HxGePoint3d r = c + HxGeVector3d(double(d.xmax - d.xmin) * 0.5, 0, 0);
  HxGeMatrix3d toEye;  // stays the identity when screen and projection cannot be undone
  (camera.matrix(HxSrVisCamera::kScreen) * projection).inverse(toEye, 1e-300);
  c = toEye.transformPoint(c), t = toEye.transformPoint(t), r = toEye.transformPoint(r);

  const HxGePoint3d origin(c.x, c.y, 0);
  const bool front = camera.frontClip(), back = camera.backClip();
  const double frontDist = camera.frontDistance(), backDist = camera.backDistance();
  if (camera.perspective()) {
    const double f = projection(3, 2);
    const double focal = std::fabs(f) > 1e-10 ? -1.0 / f : 1.0;
    const double fieldX = 2 * std::atan((r - c).length() / focal);
    const double fieldY = 2 * std::atan((t - c).length() / focal);
    const HxGeVector3d dir = (origin - HxGePoint3d(0, 0, focal)).normal();
    const HxGeVector3d x = HxGeVector3d::kYAxis.crossProduct(dir).normal();
    const HxGeVector3d y = dir.crossProduct(x).normal();
    setForPerspective(origin, -x, y, -dir, fieldX, fieldY, focal, front, frontDist, back, backDist);
  } else {
    setForOrtho(origin, HxGeVector3d::kXAxis, HxGeVector3d::kYAxis, HxGeVector3d::kZAxis, 2 * (r - c).length(),
                2 * (t - c).length(), front, frontDist, back, backDist);
  }
  HxGeMatrix3d toWorld;
  camera.matrix(HxSrVisCamera::kView).inverse(toWorld, 1e-300);
  m_pQuery->transform(toWorld, nullptr)->release();
  return m_pQuery.get();
}

HxSrRndSgQuery* HxSrRndSgCameraSelectionQueryBuilder::setCamera(HxSrVisCamera& camera, const HxGsDCRect* rect) {
  HxSrRndSgQuery* q = HxSrRndSgCameraQueryBuilder::setCamera(camera, rect);
  const HxGeMatrix3d& metafile = camera.matrix(HxSrVisCamera::kMetafile);
  if (!metafile.isEqualTo(HxGeMatrix3d::kIdentity)) q->setQueryTransform(new HxSrRndSgQueryTransform(metafile, false));
  return q;
}
