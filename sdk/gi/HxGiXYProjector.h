#pragma once

#include <vector>

#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

// The last stage of a 2D conveyor: what passes through it is laid flat into the XY plane
// (depths dropped), so that the geometry after it sees the page alone.
class HxGiXYProjector : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiXYProjector);

public:
  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;

protected:
  HxGiXYProjector() = default;

private:
  const HxGePoint3d* flattened(int count, const HxGePoint3d* points);
  std::vector<HxGePoint3d> m_points;
};

using HxGiXYProjectorPtr = HxSmartPtr<HxGiXYProjector>;
