#pragma once

#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

// A conveyor stage that passes everything on as it comes: a fixed joint between a source
// and whatever its output is linked to, so that the chain behind it can be rewired without
// the source knowing.
class HxGiConveyorConnector : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiConveyorConnector);

public:
  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override
  {
    destination().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  }
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override
  {
    destination().polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  }
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override
  {
    destination().polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                                pointSize);
  }

  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override
  {
    destination().textProc(position, direction, up, text, style);
  }

protected:
  HxGiConveyorConnector() = default;
};

using HxGiConveyorConnectorPtr = HxSmartPtr<HxGiConveyorConnector>;
