// Hatches of an export view: plain geometry, PDF paths built from their loops, or
// pictures, as the export parameters' hatch modes say.
#include "export/PDF2dExportView.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "export/ShellImages.h"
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
  if (m_bSolidShellDrawing && numVertices > 0 && vertices) {
    std::vector<HxGePoint2d> points;
    points.reserve(size_t(numVertices));
    DeviceBox box;
    for (int i = 0; i < numVertices; ++i) {
      const HxGePoint3d p = eyeToOutputTransform().transformPoint(vertices[i]);
      points.emplace_back(p.x, p.y);
      box.add(points.back());
    }
    // A shell wholly outside the output rectangle writes nothing.
    const HxGsDCRect rect = device() ? device()->outputRect() : HxGsDCRect();
    const double rx0 = double(std::min(rect.m_min.x, rect.m_max.x)), rx1 = double(std::max(rect.m_min.x, rect.m_max.x));
    const double ry0 = double(std::min(rect.m_min.y, rect.m_max.y)), ry1 = double(std::max(rect.m_min.y, rect.m_max.y));
    if (device() && (box.maxX < rx0 || box.minX > rx1 || box.maxY < ry0 || box.minY > ry1))
      return;
    if (!m_pHatchPE && isRecording()) {
      // The pictures are made when the record first plays.
      std::vector<HxGePoint3d> deviceVertices;
      deviceVertices.reserve(points.size());
      for (const HxGePoint2d& p : points)
        deviceVertices.emplace_back(p.x, p.y, 0.0);
      if (faceList && faceListSize > 0)
        record(std::make_unique<RecHatchAsBitmap>(std::move(deviceVertices), box,
                                                  std::vector<int>(faceList, faceList + faceListSize)));
      return;
    }
    const bool done = m_pHatchPE ? drawHatchAsPaths() : drawHatchAsBitmap(points, box, faceListSize, faceList);
    if (done)
      return;
  }
  HxGsBaseVectorizer::shell(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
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
      // The arc of the bulge: its angle is four times the bulge's arc tangent, its centre
      // on the chord's perpendicular.
      const double angle = 4.0 * std::atan(bulge);
      const HxGeVector2d chord = to - from;
      const double half = chord.length() / 2.0;
      const HxGeVector2d left{-chord.y / (2.0 * half), chord.x / (2.0 * half)};
      const double offset = half / std::tan(angle / 2.0);
      const HxGePoint2d centre(from.x + chord.x / 2.0 + left.x * offset, from.y + chord.y / 2.0 + left.y * offset);
      const double radius = from.distanceTo(centre);
      arcTo(centre, {radius, 0.0}, {0.0, radius}, std::atan2(from.y - centre.y, from.x - centre.x), angle);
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
  writeHatchPaths(loops);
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

bool PDF2dExportView::drawHatchAsBitmap(const std::vector<HxGePoint2d>& points, const DeviceBox& box, int faceListSize,
                                        const int* faceList)
{
  if (!faceList)
    return false;
  std::vector<HatchImage> images;
  if (!hatchImages(points, box, std::vector<int>(faceList, faceList + faceListSize), images))
    return false;
  placeHatchImages(images);
  return true;
}

bool PDF2dExportView::hatchImages(const std::vector<HxGePoint2d>& points, const DeviceBox& box,
                                  const std::vector<int>& faceList, std::vector<HatchImage>& images)
{
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || faceList.empty())
    return false;
  const PDFExportParams& params = pHolder->params();
  // A shell without area in one direction goes out as vectors.
  if (!(box.width() > 0.0 && box.height() > 0.0))
    return false;

  // One picture of the whole shell; a shell too large for one, one per group of
  // overlapping faces; with a group still too large, none at all.
  struct Picture
  {
    const std::vector<int>* faceList;
    DeviceBox box;
    int64_t width, height;
  };
  std::vector<Picture> pictures;
  std::vector<FaceGroup> groups;
  int64_t width = 0, height = 0;
  if (shellImageSize(box.width(), box.height(), params.m_geomDPI, params.m_bitmapDPI, width, height))
    pictures.push_back({&faceList, box, width, height});
  else {
    groups = groupShellFaces(points, int(faceList.size()), faceList.data());
    for (const FaceGroup& group : groups) {
      if (!shellImageSize(group.box.width(), group.box.height(), params.m_geomDPI, params.m_bitmapDPI, width, height))
        return false;
      pictures.push_back({&group.faceList, group.box, width, height});
    }
  }

  const HxCmEntityColor color = trueColor();
  uint32_t rgb = 0;
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    rgb = params.m_palette ? params.m_palette[color.colorIndex() & 0xFF] : 0;
  else
    rgb = uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
  rgb = m_pDeviceGeometry->applyColorPolicy(rgb);
  const char pixelBytes[3] = {char(rgb & 0xFF), char((rgb >> 8) & 0xFF), char((rgb >> 16) & 0xFF)};
  images.clear();
  for (const Picture& picture : pictures) {
    HatchImage out;
    SX_PDF::PDFImageData& image = out.image;
    image.alpha = coverShellFaces(points, *picture.faceList, picture.box, picture.width, picture.height);
    if (image.alpha.find(char(0xFF)) == std::string::npos)
      continue;
    image.width = int(picture.width);
    image.height = int(picture.height);
    image.components = 3;
    image.pixels.reserve(image.alpha.size() * 3);
    for (size_t i = 0; i < image.alpha.size(); ++i)
      image.pixels.append(pixelBytes, 3);
    out.minX = picture.box.minX, out.minY = picture.box.minY;
    out.maxX = picture.box.maxX, out.maxY = picture.box.maxY;
    images.push_back(std::move(out));
  }
  return !images.empty();
}

void PDF2dExportView::placeHatchImages(const std::vector<HatchImage>& images)
{
  if (!applyTraits())
    return;
  // The pictures are made at the bitmap resolution and go out as they are.
  PDF2dExportGeometry& g = pdfGeometry();
  struct HatchDrawingMode
  {
    PDF2dExportGeometry& geometry;
    ~HatchDrawingMode() { geometry.setHatchDrawingMode(false); }
  } mode{g};
  g.setHatchDrawingMode(true);
  for (const HatchImage& picture : images) {
    noteExtent(picture.minX, picture.minY);
    noteExtent(picture.maxX, picture.maxY);
    const double width = picture.maxX - picture.minX, height = picture.maxY - picture.minY;
    pdfGeometry().rasterImage({picture.minX, picture.minY}, {width / double(picture.image.width), 0.0},
                              {0.0, height / double(picture.image.height)}, picture.image);
  }
}

} // namespace SX_PDF_2D_EXPORT
