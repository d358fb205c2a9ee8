#pragma once

#include <vector>

#include "ge/HxGeEllipArc3d.h"
#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

// A conveyor stage for plotted output: lines, faces, points and text pass on to its
// destination; an elliptic arc of a line width goes to the ellipse output when one is
// given (a device that draws arcs itself), else on as a polyline within the curve deviation.
class HxGiPlotGenerator : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiPlotGenerator);

public:
  // Where elliptic arcs go whole, with the width they are drawn with.
  class EllipseOut
  {
  public:
    virtual ~EllipseOut();
    virtual void plotGeneratorEllipseOut(const HxGeEllipArc3d& arc, double width) = 0;
  };

  void setEllipseOut(EllipseOut* pOut) { m_pEllipseOut = pOut; }
  EllipseOut* ellipseOut() const { return m_pEllipseOut; }
  // The output's resolution, dots per inch.
  void setDotsPerInch(double dpi) { m_dotsPerInch = dpi; }
  double dotsPerInch() const { return m_dotsPerInch; }
  // The five deviations, by HxGiDeviationType; missing ones are 0.5.
  void setDeviation(const std::vector<double>& deviations) { m_deviations = deviations; }
  double deviation(int type) const;

  void ellipArcProc(const HxGeEllipArc3d& arc, double width);

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override;

protected:
  HxGiPlotGenerator() = default;

private:
  EllipseOut* m_pEllipseOut = nullptr;
  double m_dotsPerInch = 72.0;
  std::vector<double> m_deviations;
};

using HxGiPlotGeneratorPtr = HxSmartPtr<HxGiPlotGenerator>;
