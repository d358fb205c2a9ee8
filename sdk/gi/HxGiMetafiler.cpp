/*
 * Sends each primitive either to the metafile it holds or to the next stage, never to both. The
 * choice is made anew on each call, so setting or clearing the metafile between two primitives
 * splits the stream at that point. Arguments go on untouched in both cases.
 */
#include "gi/HxGiMetafiler.h"

HX_CONS_DEFINE_MEMBERS(HxGiMetafiler, HxRxObject)

void HxGiMetafiler::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                 const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  if (m_pMetafile)
    m_pMetafile->recordPolyline(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  else
    destination().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void HxGiMetafiler::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                const HxGeVector3d* pExtrusion)
{
  if (m_pMetafile)
    m_pMetafile->recordPolygon(numPoints, vertexList, pNormal, pExtrusion);
  else
    destination().polygonProc(numPoints, vertexList, pNormal, pExtrusion);
}

// The per-point arrays are handed on whole, null pointers included, so index i still means the
// same point in each of them for whichever receiver gets the call.
void HxGiMetafiler::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                                  const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                  const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize)
{
  if (m_pMetafile)
    m_pMetafile->recordPolypoint(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                                 pointSize);
  else
    destination().polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                                pointSize);
}
