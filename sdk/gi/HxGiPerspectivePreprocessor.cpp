/*
 * Moves the points of each primitive by the perspective and passes them on with all other
 * arguments unchanged. The three primitive calls share one helper, which projects into a buffer
 * owned by the stage, or returns the caller's array when there is no perspective. An eye distance
 * of zero or less means none.
 */
#include "gi/HxGiPerspectivePreprocessor.h"

#include <algorithm>

HX_CONS_DEFINE_MEMBERS(HxGiPerspectivePreprocessor, HxRxObject)

void HxGiPerspectivePreprocessor::setPerspective(double eyeDistance, const HxGePoint2d& centre)
{
  m_eyeDistance = eyeDistance;
  m_centre = centre;
}

// With the eye at 10, depth 5 gives 10 / 5 = 2 and depth -10 gives 0.5. The lower bound on the
// divisor caps the scale at a million.
double HxGiPerspectivePreprocessor::scaleAt(const HxGePoint3d& point) const
{
  // Points at or behind the eye stay just in front of it.
  return isPerspective() ? m_eyeDistance / std::max(m_eyeDistance - point.z, m_eyeDistance * 1e-6) : 1.0;
}

HxGePoint3d HxGiPerspectivePreprocessor::project(const HxGePoint3d& point) const
{
  const double s = scaleAt(point);
  return {m_centre.x + (point.x - m_centre.x) * s, m_centre.y + (point.y - m_centre.y) * s, point.z * s};
}

// The result is either the caller's own array or the stage's buffer, which the next projected call
// overwrites, so a receiver that needs the points later must copy them.
const HxGePoint3d* HxGiPerspectivePreprocessor::projected(int count, const HxGePoint3d* points)
{
  if (!isPerspective() || count <= 0 || !points)
    return points;
  m_points.resize(size_t(count));
  std::transform(points, points + count, m_points.begin(), [this](const HxGePoint3d& p) { return project(p); });
  return m_points.data();
}

void HxGiPerspectivePreprocessor::polylineProc(int numPoints, const HxGePoint3d* vertexList,
                                               const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion,
                                               int64_t baseSubEntMarker)
{
  destination().polylineProc(numPoints, projected(numPoints, vertexList), pNormal, pExtrusion, baseSubEntMarker);
}

void HxGiPerspectivePreprocessor::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                              const HxGeVector3d* pExtrusion)
{
  destination().polygonProc(numPoints, projected(numPoints, vertexList), pNormal, pExtrusion);
}

// Projection keeps the number and order of points, so the per-point arrays still match by index.
void HxGiPerspectivePreprocessor::polypointProc(int numPoints, const HxGePoint3d* vertexList,
                                                const HxCmEntityColor* pColors, const HxCmTransparency* pTransparency,
                                                const HxGeVector3d* pNormals, const HxGeVector3d* pExtrusions,
                                                const int64_t* pSubEntMarkers, int pointSize)
{
  destination().polypointProc(numPoints, projected(numPoints, vertexList), pColors, pTransparency, pNormals,
                              pExtrusions, pSubEntMarkers, pointSize);
}
