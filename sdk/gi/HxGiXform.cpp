/*
 * Applies one matrix to the points, normals and extrusions of each primitive before the next stage
 * gets them. setTransform fixes the matrix and an identity flag; the primitive calls read the flag
 * and, when it is set, forward the caller's own pointers. Moved points sit in a member buffer that
 * the next call overwrites, moved vectors in locals of the call.
 */
#include "gi/HxGiXform.h"

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"

HX_CONS_DEFINE_MEMBERS(HxGiXform, HxRxObject)

void HxGiXform::setTransform(const HxGeMatrix3d& xform)
{
  m_xform = xform;
  // Tested once here, so a primitive pays for a flag check only.
  m_identity = xform.isIdentity();
}

const HxGePoint3d* HxGiXform::transformed(int count, const HxGePoint3d* points)
{
  if (m_identity || count <= 0 || !points)
    return points;
  m_points.assign(points, points + count);
  for (HxGePoint3d& p : m_points)
    p.transformBy(m_xform);
  return m_points.data();
}

// The result is pVector itself or the address of out, so out must outlive its use.
const HxGeVector3d* HxGiXform::transformed(const HxGeVector3d* pVector, HxGeVector3d& out) const
{
  if (!pVector || m_identity)
    return pVector;
  out = m_xform.transformVector(*pVector);
  return &out;
}

void HxGiXform::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                             const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  // Two locals, because the destination needs both vectors at once.
  HxGeVector3d normal, extrusion;
  destination().polylineProc(numPoints, transformed(numPoints, vertexList), transformed(pNormal, normal),
                             transformed(pExtrusion, extrusion), baseSubEntMarker);
}

void HxGiXform::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                            const HxGeVector3d* pExtrusion)
{
  HxGeVector3d normal, extrusion;
  destination().polygonProc(numPoints, transformed(numPoints, vertexList), transformed(pNormal, normal),
                            transformed(pExtrusion, extrusion));
}

void HxGiXform::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                              const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                              const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize)
{
  // At function scope, since the destination reads them after the blocks below end.
  std::vector<HxGeVector3d> normals, extrusions;
  // One vector per point: each array must hold numPoints entries.
  if (!m_identity && pNormals) {
    normals.assign(pNormals, pNormals + numPoints);
    for (HxGeVector3d& n : normals)
      n = m_xform.transformVector(n);
    pNormals = normals.data();
  }
  if (!m_identity && pExtrusions) {
    extrusions.assign(pExtrusions, pExtrusions + numPoints);
    for (HxGeVector3d& e : extrusions)
      e = m_xform.transformVector(e);
    pExtrusions = extrusions.data();
  }
  destination().polypointProc(numPoints, transformed(numPoints, vertexList), pColors, pTransparency, pNormals,
                              pExtrusions, pSubEntMarkers, pointSize);
}
