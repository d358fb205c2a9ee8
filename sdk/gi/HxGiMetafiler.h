#pragma once

#include "gi/HxGiConveyorStage.h"
#include "gi/HxGiGeometryMetafile.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

class HxGiConveyorContext;

// The recording stage of a conveyor: while it holds a metafile, what reaches it is recorded
// there and goes no further; without one it passes everything on.
class HxGiMetafiler : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiMetafiler);

public:
  // How recorded points are kept: 2 keeps them as they arrive (output coordinates).
  enum CoordinatesType
  {
    kWorldCoordinates = 0,
    kEyeCoordinates = 1,
    kOutputCoordinates = 2
  };

  void setMetafile(HxGiGeometryMetafile* pMetafile) { m_pMetafile = pMetafile; }
  HxGiGeometryMetafile* metafile() const { return m_pMetafile.get(); }
  void setDrawContext(HxGiConveyorContext* pContext) { m_pContext = pContext; }
  HxGiConveyorContext* drawContext() const { return m_pContext; }
  void setDeviation(double deviation) { m_deviation = deviation; }
  double deviation() const { return m_deviation; }
  void setCoordinatesType(CoordinatesType type) { m_coordinates = type; }
  CoordinatesType coordinatesType() const { return m_coordinates; }

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;

protected:
  HxGiMetafiler() = default;

private:
  HxGiGeometryMetafilePtr m_pMetafile;
  HxGiConveyorContext* m_pContext = nullptr;
  double m_deviation = 0.0;
  CoordinatesType m_coordinates = kOutputCoordinates;
};

using HxGiMetafilerPtr = HxSmartPtr<HxGiMetafiler>;
