/*
 * Lays primitives flat by copying their vertices into one member buffer with z set to 0, then
 * handing that buffer to the next stage. The three overrides share the buffer, so each call
 * overwrites the points of the one before.
 */
#include "gi/HxGiXYProjector.h"

HX_CONS_DEFINE_MEMBERS(HxGiXYProjector, HxRxObject)

namespace {
const HxGeVector3d kUp(0.0, 0.0, 1.0);
} // namespace

const HxGePoint3d* HxGiXYProjector::flattened(int count, const HxGePoint3d* points)
{
  // Nothing to copy: the caller's pointer goes on, null included.
  if (count <= 0 || !points)
    return points;
  m_points.assign(points, points + count);
  for (HxGePoint3d& p : m_points)
    p.z = 0.0;
  return m_points.data();
}

// A flat primitive faces the viewer and has no extrusion left.
void HxGiXYProjector::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                   const HxGeVector3d*, int64_t baseSubEntMarker)
{
  // Only the presence of a normal carries over; its direction becomes +Z.
  destination().polylineProc(numPoints, flattened(numPoints, vertexList), pNormal ? &kUp : nullptr, nullptr,
                             baseSubEntMarker);
}

void HxGiXYProjector::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                  const HxGeVector3d*)
{
  destination().polygonProc(numPoints, flattened(numPoints, vertexList), pNormal ? &kUp : nullptr, nullptr);
}

void HxGiXYProjector::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                                    const HxCmTransparency* pTransparency, const HxGeVector3d*, const HxGeVector3d*,
                                    const int64_t* pSubEntMarkers, int pointSize)
{
  // Normals here would be one per point, so they are dropped, not replaced by kUp.
  destination().polypointProc(numPoints, flattened(numPoints, vertexList), pColors, pTransparency, nullptr, nullptr,
                              pSubEntMarkers, pointSize);
}
