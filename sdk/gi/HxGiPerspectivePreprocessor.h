#pragma once

#include <vector>

#include "ge/HxGePoint2d.h"
#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

class HxGiConveyorContext;

// The perspective stage of a conveyor: a point at depth z (towards the eye, which sits
// `eyeDistance` in front of the target plane) moves towards the centre by d / (d - z), its
// depth as well, so that depths still interpolate linearly across a face and hidden lines
// can be removed after it. Without an eye distance it passes everything on unchanged.
class HxGiPerspectivePreprocessor : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiPerspectivePreprocessor);

public:
  void setPerspective(double eyeDistance, const HxGePoint2d& centre);
  bool isPerspective() const { return m_eyeDistance > 0.0; }
  double eyeDistance() const { return m_eyeDistance; }
  const HxGePoint2d& centre() const { return m_centre; }
  // How much the perspective enlarges what lies at the point (1 without one).
  double scaleAt(const HxGePoint3d& point) const;
  HxGePoint3d project(const HxGePoint3d& point) const;

  void setDrawContext(HxGiConveyorContext* pContext) { m_pContext = pContext; }
  HxGiConveyorContext* drawContext() const { return m_pContext; }
  void setDeviation(double deviation) { m_deviation = deviation; }
  double deviation() const { return m_deviation; }

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;

protected:
  HxGiPerspectivePreprocessor() = default;

private:
  const HxGePoint3d* projected(int count, const HxGePoint3d* points);

  double m_eyeDistance = 0.0;
  HxGePoint2d m_centre;
  double m_deviation = 0.0;
  HxGiConveyorContext* m_pContext = nullptr;
  std::vector<HxGePoint3d> m_points;
};

using HxGiPerspectivePreprocessorPtr = HxSmartPtr<HxGiPerspectivePreprocessor>;
