// Hatches of an export view: plain geometry, PDF paths built from their loops, or
// pictures, as the export parameters' hatch modes say.
#include "export/PDF2dExportView.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "export/DeviceBox.h"
#include "export/PdfExportClipStatus.h"
#include "ge/HxGeCircArc2d.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFImage.h"

#include <algorithm>
#include <memory>
#include <cmath>

namespace SX_PDF_2D_EXPORT {
namespace {
// How far, in device units, a sampled spline may stray from the true one.
constexpr double kCurveDeviation = 0.5;
constexpr int kMaxCurveSteps = 1024;

// Sampling steps of a spline of that device length, to keep within the deviation.
int splineSteps(double deviceLength)
{
  const double steps = std::ceil(std::sqrt(std::max(0.0, deviceLength) / kCurveDeviation));
  return int(std::clamp(steps, 1.0, double(kMaxCurveSteps)));
}

bool loopIsDrawn(int flags, int style)
{
  if ((flags & HxDbBaseHatchPE::kOutermost) && style == HxDbBaseHatchPE::kIgnore)
    return false;
  if (flags & (HxDbBaseHatchPE::kTextBox | HxDbBaseHatchPE::kNotDrawn80 | HxDbBaseHatchPE::kNotDrawn100))
    return false;
  if (style == HxDbBaseHatchPE::kOuter && !(flags & (HxDbBaseHatchPE::kExternal | HxDbBaseHatchPE::kOutermost)))
    return false;
  return !((flags & HxDbBaseHatchPE::kClosingVertex) && !(flags & HxDbBaseHatchPE::kPolyline));
}

// A hatch edge's arc with its parameter rising from start to end: a clockwise arc turns its
// minor axis over and mirrors its angles.
HxGeEllipArc2d edgeArc(const HxDbHatchEdge& edge)
{
  const double radius = edge.majorAxis.length(), sweep = edge.signedSweep();
  const HxGeVector2d major = radius > 0.0 ? edge.majorAxis * (1.0 / radius) : HxGeVector2d(1.0, 0.0);
  const double turn = sweep < 0.0 ? -1.0 : 1.0;
  const double start = turn * edge.startAngle;
  return HxGeEllipArc2d(edge.center, major, HxGeVector2d(-major.y * turn, major.x * turn), radius,
                        radius * edge.radiusRatio, start, start + std::fabs(sweep));
}

// A hatch edge's spline as a curve of the drawing's plane (z = 0): the same degree, knots
// and weights, never periodic.
HxGeNurbCurve3d planarNurbs(const HxGeNurbCurve2d& spline)
{
  std::vector<HxGePoint3d> points;
  std::vector<double> weights;
  for (int i = 0; i < spline.numControlPoints(); ++i) {
    const HxGePoint2d p = spline.controlPointAt(i);
    points.emplace_back(p.x, p.y, 0.0);
    if (spline.isRational())
      weights.push_back(spline.weightAt(i));
  }
  return HxGeNurbCurve3d(spline.degree(), spline.knots(), points, weights, false);
}

// Restores the hatch state of the view when one hatch has been drawn, however it ends.
class HatchScope
{
public:
  HatchScope(const HxGiDrawable*& shell, const HxDbBaseHatchPE*& pe, bool& solid)
      : m_shell(shell), m_pe(pe), m_solid(solid), m_savedShell(shell), m_savedPe(pe), m_savedSolid(solid)
  {}
  ~HatchScope()
  {
    m_shell = m_savedShell;
    m_pe = m_savedPe;
    m_solid = m_savedSolid;
  }

private:
  const HxGiDrawable*& m_shell;
  const HxDbBaseHatchPE*& m_pe;
  bool& m_solid;
  const HxGiDrawable* m_savedShell;
  const HxDbBaseHatchPE* m_savedPe;
  bool m_savedSolid;
};
} // namespace

bool PDF2dExportView::drawHatch(uint32_t drawableFlags, const HxGiDrawable* pDrawable, const HxDbBaseHatchPE& hatch)
{
  if (m_searchableTextOnly)
    return false;
  // A hatch's loops lie in the drawing's plane, drawn without perspective: in a perspective
  // view the hatch is its plain shell.
  if (isPerspective())
    return doDrawImp(drawableFlags, pDrawable, HxString());
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  HatchScope scope(m_pHatchShell, m_pHatchPE, m_bSolidShellDrawing);
  m_pHatchShell = nullptr;
  m_pHatchPE = nullptr;
  m_bSolidShellDrawing = pHolder->params().m_hatchMode == 0;
  if (hatch.isSolidFill(pDrawable))
    return drawSolidHatch(drawableFlags, pDrawable, hatch);
  return doDrawImp(drawableFlags, pDrawable, HxString());
}

bool PDF2dExportView::drawSolidHatch(uint32_t drawableFlags, const HxGiDrawable* pDrawable,
                                     const HxDbBaseHatchPE& hatch)
{
  const PDFExportParams& params = paramsHolder()->params();
  HatchScope scope(m_pHatchShell, m_pHatchPE, m_bSolidShellDrawing);
  if (hatch.isGradient(pDrawable))
    m_bSolidShellDrawing = params.m_gradientHatchMode == 0;
  else {
    m_bSolidShellDrawing = params.m_solidHatchMode != 1;
    if (params.m_solidHatchMode == 2 || params.m_solidHatchMode == 3) {
      m_pHatchShell = pDrawable;
      m_pHatchPE = &hatch;
    }
  }
  return doDrawImp(drawableFlags, pDrawable, HxString());
}

void PDF2dExportView::shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                            const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                            const HxGiVertexData* pVertexData)
{
  if (m_searchableTextOnly)
    return;
  if (updateExtentsOnly() && m_bSolidShellDrawing) {
    // A hatch's paths and pictures cover its outline: that is all a measure needs.
    HxGeExtents3d box;
    for (int i = 0; i < numVertices && vertices; ++i)
      box.addPoint(eyeToOutputTransform().transformPoint(vertices[i]));
    setExtents(box);
    addViewDependencyFlags(0x80000);
    return;
  }
  if (m_bSolidShellDrawing && numVertices > 0 && vertices) {
    std::vector<HxGePoint3d> deviceVertices;
    deviceVertices.reserve(size_t(numVertices));
    HxGeExtents3d extents;
    for (int i = 0; i < numVertices; ++i) {
      const HxGePoint3d p = eyeToOutputTransform().transformPoint(vertices[i]);
      deviceVertices.emplace_back(p.x, p.y, 0.0);
      extents.addPoint(deviceVertices.back());
    }
    // The conveyor's clip stages judge the shell as they would any primitive: one they would
    // cut away whole (beyond the viewport, or in front of or behind its depth clips) writes
    // nothing.
    const unsigned status = SX_PDF_2D_EXPORT::clipStatus(extents, mainClipper());
    if (status & kFullyClipped)
      return;
    const bool done = m_pHatchPE ? processSolidShell(extents, status)
                                 : drawHatchAsBitmap(extents, status, numVertices, vertices, faceListSize, faceList,
                                                     pEdgeData, pFaceData, pVertexData);
    if (done)
      return;
  }
  HxGsBaseVectorizer::shell(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
}

unsigned PDF2dExportView::clipStatus(const HxGeExtents3d& extents) const
{
  if (!device())
    return 0;
  const HxGsDCRect rect = device()->outputRect();
  const double rx0 = double(std::min(rect.m_min.x, rect.m_max.x)), rx1 = double(std::max(rect.m_min.x, rect.m_max.x));
  const double ry0 = double(std::min(rect.m_min.y, rect.m_max.y)), ry1 = double(std::max(rect.m_min.y, rect.m_max.y));
  const HxGePoint3d &lo = extents.minPoint(), &hi = extents.maxPoint();
  if (hi.x < rx0 || lo.x > rx1 || hi.y < ry0 || lo.y > ry1)
    return kFullyClipped;
  return lo.x < rx0 || hi.x > rx1 || lo.y < ry0 || hi.y > ry1 ? kPartiallyClipped : 0;
}

bool PDF2dExportView::isFullyClipped(const HxGeExtents3d& extents) const
{
  return (clipStatus(extents) & kFullyClipped) != 0;
}

bool PDF2dExportView::processSolidShell(const HxGeExtents3d& extents, unsigned clipStatus)
{
  // While the hatch is drawn the viewport clip is off, and on again however the drawing ends.
  struct HatchDrawing
  {
    PDF2dExportView& view;
    ~HatchDrawing()
    {
      if (view.m_bHatchDrawing)
        view.enableViewportClip(true);
      view.m_bHatchDrawing = false;
    }
  } scope{*this};
  if (!(clipStatus & kPartiallyClipped))
    return drawHatchAsPaths();
  // A hatch that only the viewport's clip cuts goes out as paths, which the page's clip path
  // bounds as the viewport clip would; one that another stage cuts goes out as its shell.
  // Only a page's geometry has that clip path.
  if (!m_pGeometry || !mainClipper().enabled())
    return false;
  m_bHatchDrawing = true;
  enableViewportClip(false);
  if (SX_PDF_2D_EXPORT::clipStatus(extents, mainClipper()) & kPartiallyClipped)
    return false;
  return drawHatchAsPaths();
}

HatchPath PDF2dExportView::hatchLoopPath(int loop, int style) const
{
  HatchPath path;
  const int flags = m_pHatchPE->loopType(m_pHatchShell, loop);
  if (!loopIsDrawn(flags, style))
    return path;
  const HxGeMatrix3d& toDevice = eyeToOutputTransform();
  const double scale = toDevice.scale() > 0.0 ? toDevice.scale() : 1.0;
  bool started = false;
  // A loop point the page cannot hold (not a number, or beyond the range of PDF numbers)
  // spoils the whole hatch before any of it is written: it then goes out as its shell.
  auto device = [&](const HxGePoint2d& p) {
    const HxGePoint3d d = toDevice.transformPoint(HxGePoint3d(p.x, p.y, 0.0));
    if (!SX_PDF::PDFIContentCommands::isWritable(d.x) || !SX_PDF::PDFIContentCommands::isWritable(d.y))
      throw HxError(kInvalidInput);
    return HxGePoint2d(d.x, d.y);
  };
  // A line to the point; none when the path already stands there.
  auto lineTo = [&](const HxGePoint2d& p) {
    const HxGePoint2d d = device(p);
    const HxGePoint2d& current = path.steps.empty() ? path.start : path.steps.back().end;
    if (!started)
      path.start = d, started = true;
    else if (std::hypot(d.x - current.x, d.y - current.y) > 1e-6)
      path.steps.push_back({false, {}, {}, d});
  };
  // An arc as its rational quadratic spans, each written as the cubic Bézier segment that
  // keeps its ends, end tangents and middle point; the mapping to the device is affine, so
  // the control points map with it. False when the arc makes no curve.
  auto arcTo = [&](const HxGeEllipArc2d& arc) {
    const std::unique_ptr<HxGeNurbCurve3d> pCurve(ellipse2dtoNurbs3d(arc));
    // Only angles that are not numbers leave no curve at all.
    if (pCurve->numControlPoints() == 0)
      throw HxError(kInvalidInput);
    if (!pCurve->isValid() || pCurve->numControlPoints() < 3)
      return false;
    auto plane = [](const HxGePoint3d& p) { return HxGePoint2d(p.x, p.y); };
    lineTo(plane(pCurve->controlPointAt(0)));
    for (int i = 0; i + 2 < pCurve->numControlPoints(); i += 2) {
      const HxGePoint2d p0 = plane(pCurve->controlPointAt(i)), p1 = plane(pCurve->controlPointAt(i + 1));
      const HxGePoint2d p2 = plane(pCurve->controlPointAt(i + 2));
      const double w = pCurve->weightAt(i + 1), k = 4.0 * w / (3.0 * (1.0 + w));
      path.steps.push_back({true, device({p0.x + k * (p1.x - p0.x), p0.y + k * (p1.y - p0.y)}),
                            device({p2.x + k * (p1.x - p2.x), p2.y + k * (p1.y - p2.y)}), device(p2)});
    }
    return true;
  };
  // A polynomial spline of degree 3 at most as one cubic Bézier segment per span: the cubic
  // through its values at thirds of the span is the span itself. False for other splines.
  auto splineTo = [&](const HxGeNurbCurve3d& curve) {
    if (curve.isRational() || curve.degree() < 1 || curve.degree() > 3 || !curve.isValid())
      return false;
    bool first = true;
    auto plane = [&](double t) {
      const HxGePoint3d p = curve.evalPoint(t);
      return HxGePoint2d(p.x, p.y);
    };
    for (int k = curve.degree(); k < curve.numKnots() - curve.degree() - 1; ++k) {
      const double from = curve.knotAt(k), to = curve.knotAt(k + 1);
      if (!(to > from))
        continue;
      const HxGePoint2d q0 = plane(from), q1 = plane(from + (to - from) / 3.0);
      const HxGePoint2d q2 = plane(from + (to - from) * 2.0 / 3.0), q3 = plane(to);
      const double ax = 27 * q1.x - 8 * q0.x - q3.x, ay = 27 * q1.y - 8 * q0.y - q3.y;
      const double bx = 27 * q2.x - q0.x - 8 * q3.x, by = 27 * q2.y - q0.y - 8 * q3.y;
      if (first)
        lineTo(q0), first = false;
      path.steps.push_back({true, device({(2 * ax - bx) / 18, (2 * ay - by) / 18}),
                            device({(2 * bx - ax) / 18, (2 * by - ay) / 18}), device(q3)});
    }
    return !first;
  };
  auto sampled = [&](const HxDbHatchEdge& edge) {
    const int steps = splineSteps(edge.size() * scale);
    for (int i = 0; i <= steps; ++i)
      lineTo(edge.pointAt(double(i) / steps));
  };

  if (flags & HxDbBaseHatchPE::kPolyline) {
    std::vector<HxGePoint2d> vertices;
    std::vector<double> bulges;
    m_pHatchPE->getLoopPolyline(m_pHatchShell, loop, vertices, bulges);
    const size_t count = vertices.size() - ((flags & HxDbBaseHatchPE::kClosingVertex) && !vertices.empty() ? 1 : 0);
    for (size_t k = 0; k < count; ++k) {
      const HxGePoint2d& from = vertices[k];
      const HxGePoint2d& to = vertices[k + 1 < count ? k + 1 : 0];
      lineTo(from);
      const double bulge = k < bulges.size() ? bulges[k] : 0.0;
      if (std::fabs(bulge) <= 1e-10 || from.isEqualTo(to))
        continue;
      if (!arcTo(HxGeEllipArc2d(HxGeCircArc2d(from, to, bulge))))
        lineTo(to);
    }
    if (count > 0)
      lineTo(flags & HxDbBaseHatchPE::kClosingVertex ? vertices.back() : vertices.front());
    return path;
  }
  std::vector<HxDbHatchEdge> edges;
  m_pHatchPE->getLoopEdges(m_pHatchShell, loop, edges);
  for (const HxDbHatchEdge& edge : edges) {
    switch (edge.kind) {
    case HxDbHatchEdge::kLine:
      lineTo(edge.start);
      lineTo(edge.end);
      break;
    case HxDbHatchEdge::kCircularArc:
    case HxDbHatchEdge::kEllipticalArc:
      if (!arcTo(edgeArc(edge)))
        sampled(edge);
      break;
    case HxDbHatchEdge::kSpline:
      if (!splineTo(planarNurbs(edge.spline)))
        sampled(edge);
      break;
    }
  }
  return path;
}

bool PDF2dExportView::drawHatchAsPaths()
{
  // A hatch that cannot show is dealt with by drawing nothing: not its shell either.
  if (!effectivelyVisible())
    return true;
  std::vector<HatchPath> loops;
  try {
    const int count = m_pHatchPE->numLoops(m_pHatchShell);
    const int style = m_pHatchPE->hatchStyle(m_pHatchShell);
    for (int i = 0; i < count; ++i)
      loops.push_back(hatchLoopPath(i, style));
  } catch (const HxError&) {
    return false;
  }
  // A hatch without loops writes nothing at all.
  if (loops.empty())
    return true;
  const double savedWeight = lineWeight();
  setLineWeight(0.0);
  bool written = true;
  try {
    writeHatchPaths(loops);
  } catch (...) {
    // Whatever stops the paths leaves the contour ended unfilled and the fill rule as it
    // was: the hatch then goes out as its shell, and the export goes on.
    setFillRule(PDF2dExportGeometry::kNoFill);
    setDrawingContour(false);
    setFillRule(PDF2dExportGeometry::kFillStroke);
    written = false;
  }
  setLineWeight(savedWeight);
  return written;
}

void PDF2dExportView::writeHatchPaths(const std::vector<HatchPath>& loops)
{
  exportTraits();
  DeviceBox extents;
  bool pathOpen = false;
  std::vector<HxGePoint2d> run;
  auto flushRun = [&] {
    if (run.size() >= 2)
      m_decisions.polyline(unsigned(run.size()), run.data());
    run.clear();
  };
  for (const HatchPath& loop : loops) {
    if (loop.steps.empty())
      continue;
    extents.add(loop.start);
    setDrawingContour(true);
    m_decisions.polyline(1, &loop.start);
    HxGePoint2d current = loop.start;
    for (const HatchPath::Step& step : loop.steps) {
      extents.add(step.end);
      if (step.curve) {
        flushRun();
        m_decisions.contourCurve(step.control1, step.control2, step.end);
      } else {
        if (run.empty())
          run.push_back(current);
        run.push_back(step.end);
      }
      current = step.end;
    }
    flushRun();
    pathOpen = true;
  }
  // Every drawn loop is one subpath; the contour's end fills the whole path once.
  setFillRule(PDF2dExportGeometry::kFillStroke);
  setDrawingContour(false);
  if (pathOpen)
    noteExtents(extents.minX, extents.minY, extents.maxX, extents.maxY);
}

} // namespace SX_PDF_2D_EXPORT
