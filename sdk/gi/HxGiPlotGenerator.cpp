/*
 * Lets lines, faces, points and text through to the destination as they come, and settles only
 * elliptic arcs here. An arc goes whole to the ellipse output, or is sampled into points whose
 * spacing follows the curve deviation. The deviations and the ellipse output therefore have to be
 * set before the arcs arrive.
 */
#include "gi/HxGiPlotGenerator.h"

#include <algorithm>
#include <cmath>

#include "gi/HxGiDeviation.h"

HX_CONS_DEFINE_MEMBERS(HxGiPlotGenerator, HxRxObject)

HxGiPlotGenerator::EllipseOut::~EllipseOut() = default;

double HxGiPlotGenerator::deviation(int type) const
{
  return type >= 0 && size_t(type) < m_deviations.size() ? m_deviations[size_t(type)] : 0.5;
}

void HxGiPlotGenerator::ellipArcProc(const HxGeEllipArc3d& arc, double width)
{
  // The ellipse output is a plain pointer that is not owned, so it must stay alive while arcs are
  // drawn. Only this path uses the width.
  if (m_pEllipseOut) {
    m_pEllipseOut->plotGeneratorEllipseOut(arc, width);
    return;
  }
  // Chords no further from the arc than the curve deviation.
  const double radius = std::max(arc.majorRadius(), arc.minorRadius());
  // The floor keeps a deviation of zero from giving a step of zero, by which the sweep is divided
  // below.
  const double tolerance = std::max(deviation(kHxGiMaxDevForCurve), 1e-6);
  // A chord over the angle s lies radius * (1 - cos(s / 2)) from its arc; this solves that for s.
  // Radius 100 and tolerance 0.5 give about 0.2 radians, so 32 segments for a full turn. A radius
  // within the tolerance would take acos out of its useful range, hence quarter turns.
  const double step = radius > tolerance ? 2.0 * std::acos(1.0 - tolerance / radius) : M_PI / 2.0;
  const double sweep = arc.endAng() - arc.startAng();
  const int segments = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 1, 4096);
  std::vector<HxGePoint3d> points;
  // Runs to i == segments inclusive, so both ends of the arc are among the points.
  for (int i = 0; i <= segments; ++i)
    points.push_back(arc.evalPoint(arc.startAng() + sweep * i / segments));
  destination().polylineProc(int(points.size()), points.data(), nullptr, nullptr, -1);
}

void HxGiPlotGenerator::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                     const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  destination().polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
}

void HxGiPlotGenerator::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                    const HxGeVector3d* pExtrusion)
{
  destination().polygonProc(numPoints, vertexList, pNormal, pExtrusion);
}

void HxGiPlotGenerator::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                                      const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                      const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize)
{
  destination().polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers,
                              pointSize);
}

void HxGiPlotGenerator::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                 const HxString& text, const HxGiTextStyle& style)
{
  destination().textProc(position, direction, up, text, style);
}
