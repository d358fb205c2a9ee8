#pragma once

#include <cstdint>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

class HxCmEntityColor;
class HxCmTransparency;
class HxGeBoundBlock3d;
class HxString;
struct HxGiTextStyle;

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
                             const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) = 0;

  // A text that stays text (the stages that carry text pass it on); dropped here.
  virtual void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                        const HxString& text, const HxGiTextStyle& style);

  // Bits of a boundary status: what the stages up to the end of the conveyor would keep of
  // a box.
  enum BoundaryStatus : uint32_t
  {
    kBoundaryPartiallyClipped = 0x08,
    kBoundaryFullyClipped = 0x10
  };
  // Adds to `status` what this geometry and those after it would cut of the block; a
  // geometry that cuts nothing adds nothing.
  virtual void conveyorBoundaryInfo(const HxGeBoundBlock3d& block, uint32_t& status) const;
};
