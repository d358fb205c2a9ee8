#pragma once

#include <cstdint>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

class HxCmEntityColor;
class HxCmTransparency;

// The receiving end of the vectorization conveyor: primitives already in their final
// coordinates, as polylines, polygons and point sets.
class HxGiConveyorGeometry
{
public:
  virtual ~HxGiConveyorGeometry();

  // A polyline; `baseSubEntMarker` is the selection marker of its first segment, or -1.
  virtual void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                            const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) = 0;
  virtual void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                           const HxGeVector3d* pExtrusion) = 0;
  // A point set; every per-point array may be null. `pSubEntMarkers` gives each point's
  // selection marker; `pointSize` 0 keeps the current point size.
  virtual void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                             const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                             const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers,
                             int pointSize) = 0;
};
