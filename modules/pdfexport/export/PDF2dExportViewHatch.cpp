// Hatches of an export view: plain geometry, PDF paths built from their loops, or
// pictures, as the export parameters' hatch modes say.
#include "export/PDF2dExportView.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "export/DeviceBox.h"
#include "ge/HxGeCircArc2d.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFImage.h"

#include <algorithm>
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
    const unsigned status = clipStatus(extents);
    // A shell wholly outside the output rectangle writes nothing.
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

bool PDF2dExportView::processSolidShell(const HxGeExtents3d&, unsigned clipStatus)
{
  // The output rectangle is the one clip a hatch meets here: one that crosses it goes out
  // as paths with the viewport clip off, bounded by the page's clip path.
  struct HatchDrawing
  {
    bool& flag;
    ~HatchDrawing() { flag = false; }
  } scope{m_bHatchDrawing};
  m_bHatchDrawing = (clipStatus & kPartiallyClipped) != 0;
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
  // A loop point that is not a number spoils the whole hatch: it then goes out as its shell.
  auto device = [&](const HxGePoint2d& p) {
    const HxGePoint3d d = toDevice.transformPoint(HxGePoint3d(p.x, p.y, 0.0));
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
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
  // An arc as Bézier segments of at most a quarter turn each; the mapping to the device is
  // affine, so the control points map with it.
  auto arcTo = [&](const HxGePoint2d& centre, const HxGeVector2d& major, const HxGeVector2d& minor, double start,
                   double sweep) {
    auto at = [&](double t) {
      return HxGePoint2d(centre.x + major.x * std::cos(t) + minor.x * std::sin(t),
                         centre.y + major.y * std::cos(t) + minor.y * std::sin(t));
    };
    auto tangent = [&](double t) {
      return HxGeVector2d(-major.x * std::sin(t) + minor.x * std::cos(t),
                          -major.y * std::sin(t) + minor.y * std::cos(t));
    };
    lineTo(at(start));
    if (!std::isfinite(sweep))
      throw HxError(kInvalidInput);
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2.0) - 1e-9)));
    const double step = sweep / pieces, k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
      const double a = start + step * i, b = a + step;
      const HxGePoint2d p0 = at(a), p3 = at(b);
      const HxGeVector2d d0 = tangent(a), d3 = tangent(b);
      path.steps.push_back(
          {true, device({p0.x + k * d0.x, p0.y + k * d0.y}), device({p3.x - k * d3.x, p3.y - k * d3.y}), device(p3)});
    }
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
      const HxGeCircArc2d arc(from, to, bulge);
      arcTo(arc.center(), {arc.radius(), 0.0}, {0.0, arc.radius()}, arc.startAng(), arc.sweep());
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
      arcTo(edge.center, edge.majorAxis, edge.minorAxis(), edge.startAngle, edge.signedSweep());
      break;
    case HxDbHatchEdge::kSpline: {
      const int steps = splineSteps(edge.size() * scale);
      for (int i = 0; i <= steps; ++i)
        lineTo(edge.pointAt(double(i) / steps));
      break;
    }
    }
  }
  return path;
}

bool PDF2dExportView::drawHatchAsPaths()
{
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
  if (m_bHatchDrawing)
    enableViewportClip(false);
  writeHatchPaths(loops);
  if (m_bHatchDrawing)
    enableViewportClip(true);
  setLineWeight(savedWeight);
  return true;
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
