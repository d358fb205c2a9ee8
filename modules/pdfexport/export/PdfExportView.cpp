// Vectorizing one view of an export page into the page's geometry.
#include "export/PdfExportView.h"

#include "export/PdfExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "gi/HxGiRasterImage.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "module/HxPrcContextForPdfExport.h"
#include "module/HxPrcContextForPdfExportWrapper.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFImage.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <cmath>

namespace SX_PDF_2D_EXPORT
{
namespace
{
// Simulated italic leans the up axis by a third of the base direction.
constexpr double kItalicSlant = 1.0 / 3.0;

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t packed(const HxCmEntityColor& color)
{
  return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}
} // namespace

PDF2dExportGeometry& PdfExportView::pdfGeometry()
{
  if (!m_pGeometry)
    throw HxError(kNullPtr);
  return *m_pGeometry;
}

// Builds the matrix row by row: the x and y rows are the view axes times the scale, the depth row
// is left unscaled, and the last column moves the target to the middle of the output rectangle at
// depth 0.
HxGeMatrix3d PdfExportView::worldToDevice() const
{
  const HxGsDCRect rect = device() ? device()->outputRect() : HxGsDCRect();
  const double width = double(rect.m_max.x - rect.m_min.x), height = double(rect.m_max.y - rect.m_min.y);
  // The smaller ratio is taken so that the whole field fits: a field of 100 x 100 in 1000 x 500
  // device units gives min(10, 5) = 5. A field size of 0 or less counts as a ratio of 1.
  const double scale = std::min(fieldWidth() > 0 ? width / fieldWidth() : 1.0,
                                fieldHeight() > 0 ? height / fieldHeight() : 1.0);
  const HxGeMatrix3d axes = viewAxes();
  const HxGeVector3d xAxis = axes.getCsXAxis(), yAxis = axes.getCsYAxis(), direction = axes.getCsZAxis();
  HxGeMatrix3d m;
  const HxGeVector3d rows[3] = {xAxis * scale, yAxis * scale, direction};
  const double centre[3] = {(rect.m_min.x + rect.m_max.x) / 2.0, (rect.m_min.y + rect.m_max.y) / 2.0, 0.0};
  const HxGeVector3d t = target() - HxGePoint3d::kOrigin;
  for (int r = 0; r < 3; ++r)
  {
    m(r, 0) = rows[r].x, m(r, 1) = rows[r].y, m(r, 2) = rows[r].z;
    m(r, 3) = centre[r] - rows[r].dotProduct(t);
  }
  return m;
}

// Right-handed axes of the view: z points from the target to the viewer, x is up cross z, and y is
// z cross x. The y axis is computed rather than copied from the up vector, so it is perpendicular
// to z even if up leans.
HxGeMatrix3d PdfExportView::viewAxes() const
{
  HxGeVector3d direction = (position() - target()).normal();
  // A position equal to the target gives no direction; the view then looks down the z axis.
  if (direction.isZeroLength())
    direction = HxGeVector3d::kZAxis;
  const HxGeVector3d xAxis = upVector().crossProduct(direction).normal();
  HxGeMatrix3d axes;
  axes.setCoordSystem(HxGePoint3d::kOrigin, xAxis, direction.crossProduct(xAxis), direction);
  return axes;
}

void PdfExportView::draw(const HxGiDrawable* pDrawable)
{
  if (!processPRC(pDrawable))
    HxGsBaseVectorizer::draw(pDrawable);
}

// Returns false when the drawable has to be drawn in the usual way: no 3D mode, no usable context,
// the context declines it, or its extents are not valid. A failed conversion throws, so there is
// no falling back to plain drawing.
bool PdfExportView::processPRC(const HxGiDrawable* pDrawable)
{
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  HxRxObject* pContextObject = params.m_prcContext.get();
  if (params.m_prcMode == 0 || !pContextObject)
    return false;
  if (auto* pWrapper = dynamic_cast<HxPrcContextForPdfExportWrapper*>(pContextObject))
    pContextObject = pWrapper->wrapped().get();
  const auto* pContext = dynamic_cast<const HxPrcContextForPdfExport*>(pContextObject);
  uint32_t viewportIndex = 0xFFFFFFFF;
  if (!pContext || !pContext->shouldExportAsPRC(pDrawable, viewportIndex))
    return false;
  HxGeExtents3d extents;
  pContext->getExtents(pDrawable, viewAxes(), extents);
  // Nothing measurable: the drawable stays on the page.
  if (!extents.isValidExtents())
    return false;
  PDF2PRCExportParams prc;
  prc.m_prcFlags = prcFlagsFromCompression(params.m_prcCompression);
  prc.m_bPrcModeOne = params.m_prcMode == 1;
  prc.m_viewportIndex = viewportIndex;
  prc.m_userData = pContext->userData();
  // The view's index is its place on the device; a view not found there keeps the default
  // m_viewIndex.
  for (int i = 0; device() && i < device()->numViews(); ++i)
    if (device()->viewAt(i) == this)
    {
      prc.m_viewIndex = i;
      break;
    }
  if (const uint32_t result = pdfGeometry().dc_prc(pDrawable, prc, extents))
    throw HxError(static_cast<HxResult>(result));
  return true;
}

// The base class sets up first, then come the transform and this view as the output's destination,
// so that primitives arrive at polylineOut, shellProc and the other procedures below in device
// units. Link areas start empty, and the opacity is reset to 1.
void PdfExportView::beginViewVectorization()
{
  HxGsBaseVectorizer::beginViewVectorization();
  setEyeToOutputTransform(worldToDevice());
  HxGiGeometrySimplifier::setDrawContext(HxGsBaseVectorizer::drawContext());
  output().setDestinationGeometry(*this);
  m_links.clear();
  pdfGeometry().StartOptimizator();
  pdfGeometry().dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendReset);
}

void PdfExportView::endViewVectorization()
{
  pdfGeometry().StopOptimizator();
  // Links are written after the last primitive has widened its area and before the base class
  // closes the view.
  writeHyperlinks();
  HxGsBaseVectorizer::endViewVectorization();
}

// Has to run before a procedure emits anything or calls noteExtent: it sets the layer, colour and
// line weight, and it also decides which link the coming extents belong to.
void PdfExportView::applyTraits()
{
  PDF2dExportGeometry& g = pdfGeometry();
  g.setLayer(layer());
  const HxCmEntityColor color = trueColor();
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    g.setColorIndex(color.colorIndex());
  else
    g.setTrueColor(g.applyColorPolicy(packed(color)));
  g.setLineWeight(lineWeight() * eyeToOutputTransform().scale());
  if (g.params() && g.params()->params().hasFlag(kTransparency))
    g.dc_transparency(transparency() / 255.0, transparency(), PDF2dExportGeometry::kBlendOpacity);
  const HxString name = hyperlink(), subLocation = hyperlinkSubLocation();
  const bool linked = !name.isEmpty() || !subLocation.isEmpty();
  const bool same = !m_links.empty() && m_links.back().name == name && m_links.back().subLocation == subLocation;
  // A new area starts only when the link changes. Drawing with link A twice, then none, then B
  // gives the entries A, empty, B; the empty one stops A from growing over unlinked geometry. The
  // box starts inside out, so the first point noted sets all four sides.
  if (!same && (linked || !m_links.empty()) && g.params() && g.params()->params().hasFlag(kHyperlinks))
    m_links.push_back({name, subLocation, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
}

void PdfExportView::noteExtent(double x, double y)
{
  if (m_links.empty() || (m_links.back().name.isEmpty() && m_links.back().subLocation.isEmpty()))
    return;
  LinkArea& area = m_links.back();
  area.minX = std::min(area.minX, x), area.minY = std::min(area.minY, y);
  area.maxX = std::max(area.maxX, x), area.maxY = std::max(area.maxY, y);
}

// Each character is converted on its own. One that takes a single byte is kept; one that takes
// more is written as %XX per byte, so the bytes C3 A9 become %C3%A9.
std::string escapeLinkAddress(const HxString& address)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (wchar_t c : address.str())
  {
    const std::string bytes = HxString(std::wstring(1, c)).toStdString();
    if (bytes.size() == 1)
      escaped += bytes;
    else
      for (unsigned char b : bytes)
        escaped += {'%', kHex[b >> 4], kHex[b & 0xF]};
  }
  return escaped;
}

// Asks the device's layout pages first, then searches the exported layouts; -1 means no page. In
// that search, with layouts A and B from databases d1 and d2 and d2 as the current database, B
// gives 1 but A gives -1, since a layout counts only if it belongs to the current database.
int PdfExportView::linkedPage(const LinkArea& link)
{
  const PDFExportParams& params = pdfGeometry().params()->params();
  auto* pDevice = dynamic_cast<PdfExportDevice*>(device());
  if (pDevice && pDevice->layoutPages())
  {
    const int page = pDevice->layoutPages()->findPage(link.name, link.subLocation, params.m_database);
    if (page >= 0)
      return page;
  }
  for (unsigned i = 0; i < params.m_layouts.length(); ++i)
  {
    if (params.m_layouts.at(i) != link.subLocation)
      continue;
    if (params.m_databases.isEmpty())
      return int(i);
    if (i >= params.m_databases.length())
      throw HxError_InvalidIndex();
    if (params.m_databases.at(i).get() == params.m_database)
      return int(i);
  }
  return -1;
}

void PdfExportView::writeHyperlinks()
{
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  if (!pHolder || !pHolder->m_currentPage.isDictionary())
    return;
  // The areas are in units of the geometry resolution: at 600 dpi, 300 units make 36 points.
  const double toPoints = 72.0 / pHolder->params().m_geomDPI;
  for (const LinkArea& link : m_links)
  {
    // Drops the unlinked separators and the boxes that no point reached, which are still inside
    // out. A horizontal or vertical line has one extent of 0 and passes, while a single point does
    // not.
    if ((link.name.isEmpty() && link.subLocation.isEmpty()) || !(link.minX < link.maxX || link.minY < link.maxY))
      continue;
    const std::array<double, 4> rect{link.minX * toPoints, link.minY * toPoints, link.maxX * toPoints,
                                     link.maxY * toPoints};
    // A web address or a file, unless the link names a place inside a drawing.
    const std::wstring name = link.name.str();
    // Reads four characters without a length check, so the test of size() has to stay in front of
    // it. The prefix must be in lower case.
    auto startsAs = [&](const wchar_t* prefix) {
      for (size_t i = 0; i < 4; ++i)
        if (std::towlower(name[i]) != prefix[i])
          return false;
      return true;
    };
    const bool web = name.size() >= 5 && (startsAs(L"http") || startsAs(L"www."));
    // A web address wins even with a sublocation. Otherwise "plan.dwg" alone is a file address,
    // and "plan.dwg" with "Layout1" goes on to the search for a page.
    if (!link.name.isEmpty() && (web || link.subLocation.isEmpty()))
    {
      std::wstring target = name;
      std::replace(target.begin(), target.end(), L'\\', L'/');
      const std::string address = PDF2dExportGeometry::encodeFileURL(escapeLinkAddress(HxString(target)));
      if (!address.empty())
        SX_PDF::addLinkAnnotation(pHolder->document(), pHolder->m_currentPage, rect, address);
      continue;
    }
    const int page = linkedPage(link);
    // The page number is used directly as an index into /Kids, so the page tree has to be flat,
    // with its pages in the order that linkedPage counts them.
    SX_PDF::PDFObject kids = pHolder->document().Root().getKey("/Pages").getKey("/Kids");
    if (page < 0 || !kids.isArray())
      continue;
    if (page >= kids.getArrayNItems())
      throw HxError_InvalidIndex();
    SX_PDF::addGoToAnnotation(pHolder->document(), pHolder->m_currentPage, rect, kids.getArrayItem(page));
  }
  m_links.clear();
}

void PdfExportView::polylineOut(int count, const HxGePoint3d* points)
{
  if (count <= 0 || !points)
    return;
  applyTraits();
  // Cleared before each use, as the drawing procedures share this buffer.
  m_points2d.clear();
  for (int i = 0; i < count; ++i)
  {
    m_points2d.emplace_back(points[i].x, points[i].y);
    noteExtent(points[i].x, points[i].y);
  }
  pdfGeometry().dc_polyline(unsigned(count), m_points2d.data());
}

// Writes a filled shell as paths and leaves other shells to the simplifier. The face list holds a
// count and that many vertex indices per ring: {4, 0, 1, 2, 3, -3, 4, 5, 6} is a four-sided face
// with a triangular hole, written as two contours and one fill. Even-odd filling leaves the hole
// open whichever way its points run.
void PdfExportView::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                              const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                              const HxGiVertexData* pVertexData)
{
  if (fillType() != kHxFillAlways)
  {
    HxGiGeometrySimplifier::shellProc(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData,
                                      pVertexData);
    return;
  }
  if (!vertices || !faceList || numVertices <= 0)
    return;
  applyTraits();
  PDF2dExportGeometry& g = pdfGeometry();
  g.setFillRule(PDF2dExportGeometry::kFillEvenOdd);
  // A face and the holes after it (negative counts) make one filled path.
  bool open = false;
  for (int pos = 0; pos < faceListSize;)
  {
    const int entry = faceList[pos];
    const int count = std::abs(entry);
    // A zero count, or one that runs past the end, stops the walk; the rings read so far are still
    // filled below.
    if (count == 0 || count > faceListSize - pos - 1)
      break;
    if (entry > 0 && open)
    {
      g.dc_fill();
      open = false;
    }
    m_points2d.clear();
    for (int i = 1; i <= count; ++i)
    {
      const int index = faceList[pos + i];
      if (index < 0 || index >= numVertices)
        continue;
      m_points2d.emplace_back(vertices[index].x, vertices[index].y);
      noteExtent(vertices[index].x, vertices[index].y);
    }
    if (!m_points2d.empty())
    {
      g.setContourState(PDF2dExportGeometry::kContourStarted);
      g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
      open = true;
    }
    pos += count + 1;
  }
  if (open)
    g.dc_fill();
  // Ends the contour state and the fill rule set above, so that they do not carry over to the next
  // primitive.
  g.setContourState(PDF2dExportGeometry::kNoContour);
  g.setFillRule(PDF2dExportGeometry::kFillStroke);
}

// Dropping z keeps the degree, knots and weights valid, so the curve goes out as a curve and not
// as a polyline. The noted box is that of the control points, which for positive weights encloses
// the curve.
void PdfExportView::nurbsProc(const HxGeNurbCurve3d& curve)
{
  applyTraits();
  std::vector<HxGePoint2d> points;
  std::vector<double> weights;
  for (int i = 0; i < curve.numControlPoints(); ++i)
  {
    const HxGePoint3d p = curve.controlPointAt(i);
    points.emplace_back(p.x, p.y);
    noteExtent(p.x, p.y);
    if (curve.isRational())
      weights.push_back(curve.weightAt(i));
  }
  pdfGeometry().dc_nurb(HxGeNurbCurve2d(curve.degree(), curve.knots(), points, weights, curve.isPeriodic()));
}

void PdfExportView::ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                 const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  applyTraits();
  PDFDeviceArc arc;
  arc.center = {center.x, center.y};
  // Each axis is split into its length and a unit direction. A zero length would divide by zero,
  // so its direction keeps the default.
  arc.majorRadius = std::hypot(majorAxis.x, majorAxis.y);
  arc.minorRadius = std::hypot(minorAxis.x, minorAxis.y);
  if (arc.majorRadius > 0.0)
    arc.majorAxis = {majorAxis.x / arc.majorRadius, majorAxis.y / arc.majorRadius};
  if (arc.minorRadius > 0.0)
    arc.minorAxis = {minorAxis.x / arc.minorRadius, minorAxis.y / arc.minorRadius};
  arc.startAngle = startAngle;
  arc.endAngle = endAngle;
  // A square of the longer radius encloses the ellipse at any rotation; the angles are not
  // considered. Radii 30 and 10 about (100, 50) give 70 to 130 by 20 to 80.
  const double reach = std::max(arc.majorRadius, arc.minorRadius);
  noteExtent(center.x - reach, center.y - reach);
  noteExtent(center.x + reach, center.y + reach);
  pdfGeometry().dc_ellipse(arc);
}

// Picks the route by font kind and flags. Outlines cannot be searched as text, so with
// m_searchableText the same text is written a second time, invisibly.
void PdfExportView::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                             const HxString& text, const HxGiTextStyle& style)
{
  if (text.isEmpty())
    return;
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  if (style.shapeFont)
    shapeText(position, direction, up, text, style);
  else if (pHolder && pHolder->params().hasFlag(kTrueTypeAsGeometry))
  {
    trueTypeOutlines(position, direction, up, text, style);
    if (pHolder->params().m_searchableText)
      trueTypeText(position, direction, up, text, style, true);
  }
  else
    trueTypeText(position, direction, up, text, style, false);
}

void PdfExportView::trueTypeOutlines(const HxGePoint3d& position, const HxGeVector3d& direction,
                                     const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style)
{
  std::shared_ptr<SX_PDF::PDFFontProgram> program = pdfGeometry().params()->fontProgram(style.fontFile);
  if (!program)
    return;
  applyTraits();
  PDF2dExportGeometry& g = pdfGeometry();
  // Glyph outlines come in thousandths of an em; the text height is one em.
  const double s = style.height / 1000.0, w = style.widthFactor;
  const double slant = style.italic ? kItalicSlant : 0.0;
  double pen = 0.0;
  g.setFillRule(PDF2dExportGeometry::kFillNonZero);
  for (wchar_t c : text.str())
  {
    const unsigned glyph = program->glyphIndex(uint32_t(c));
    bool open = false;
    for (const auto& contour : program->glyphContours(glyph))
    {
      m_points2d.clear();
      for (const auto& [gx, gy] : contour)
      {
        // With height 20 and width factor 1, s is 0.02: the point (300, 600) of a glyph at pen 500
        // lands at x = 800 * 0.02 = 16 and y = 12. Italic adds 600 / 3 = 200 thousandths, which
        // makes x = 20.
        const double x = (pen + gx + slant * gy) * s * w, y = gy * s;
        m_points2d.emplace_back(position.x + direction.x * x + up.x * y, position.y + direction.y * x + up.y * y);
        noteExtent(m_points2d.back().x, m_points2d.back().y);
      }
      if (m_points2d.empty())
        continue;
      g.setContourState(PDF2dExportGeometry::kContourStarted);
      g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
      open = true;
    }
    // One fill per glyph, so that its contours act together, holes included, but not with those of
    // its neighbours. A glyph without contours, such as a space, only moves the pen.
    if (open)
      g.dc_fill();
    g.setContourState(PDF2dExportGeometry::kNoContour);
    pen += program->advanceWidth(glyph);
  }
  g.setFillRule(PDF2dExportGeometry::kFillStroke);
}

void PdfExportView::shapeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                              const HxString& text, const HxGiTextStyle& style)
{
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  std::shared_ptr<HxGiShapeFont> font = pHolder ? pHolder->shapeFont(style.fontFile) : nullptr;
  if (!font)
    return;
  applyTraits();
  PDF2dExportGeometry& g = pdfGeometry();
  // The text height corresponds to above() in font units: a height of 10 with above() = 20 gives a
  // scale of 0.5.
  const double scale = style.height / font->above(), w = style.widthFactor;
  const HxGeVector3d along = direction * (scale * w), across = up * scale;
  auto place = [&](const HxGePoint2d& origin, const HxGePoint2d& p) {
    return HxGePoint2d(position.x + along.x * (origin.x + p.x) + across.x * (origin.y + p.y),
                       position.y + along.y * (origin.x + p.x) + across.y * (origin.y + p.y));
  };
  HxGePoint2d pen; // in font units from the text's position
  if (pHolder->params().hasFlag(kShxAsGeometry))
  {
    std::vector<std::vector<HxGePoint2d>> strokes;
    HxGePoint2d advance;
    for (wchar_t c : text.str())
    {
      // A character the font cannot draw is skipped and leaves the pen where it is.
      if (!font->drawCharacter(uint32_t(c), strokes, advance))
        continue;
      for (const std::vector<HxGePoint2d>& stroke : strokes)
      {
        m_points2d.clear();
        for (const HxGePoint2d& p : stroke)
        {
          m_points2d.push_back(place(pen, p));
          noteExtent(m_points2d.back().x, m_points2d.back().y);
        }
        g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
      }
      pen = pen + (advance - HxGePoint2d());
    }
    return;
  }
  // The stroke width in font units: the line weight in force, seen at this text's scale.
  const double weight = scale > 0.0 ? std::max(0.0, g.pendingLineWeight()) / scale : 0.0;
  std::shared_ptr<SX_PDF::PDFType3Font> runFont;
  std::string runBytes;
  HxGePoint2d runStart;
  auto flush = [&] {
    if (!runFont || runBytes.empty())
      return;
    const HxGePoint2d at = place(runStart, {0, 0});
    // The height goes in separately as the text size, so the matrix carries only the directions,
    // the width factor and the position.
    const double matrix[6] = {direction.x * w, direction.y * w, up.x, up.y, at.x, at.y};
    g.dc_text(g.resourceName("/Font", "T", runFont->dictionary()), style.height, matrix, runBytes,
              PDF2dExportGeometry::kFillText);
    runBytes.clear();
  };
  for (wchar_t c : text.str())
  {
    PdfType3Optimizer::Placement placement;
    if (!pHolder->type3Optimizer().getFontForCharacter(style.fontFile.toStdString(), *font, uint32_t(c), weight,
                                                       placement))
      continue;
    // Neighbouring characters in the same Type 3 font share one string. The flush has to come
    // before runFont and runStart change, since it writes the old run with them; for the first
    // character it does nothing.
    if (placement.font != runFont)
    {
      flush();
      runFont = placement.font;
      runStart = pen;
    }
    runBytes += char(placement.code);
    const HxGePoint2d to = pen + (placement.advance - HxGePoint2d());
    // Notes two opposite corners of the character's box: the pen before it, and the height of
    // above() over the pen after it.
    noteExtent(place(pen, {0, 0}).x, place(pen, {0, 0}).y);
    noteExtent(place(to, {0, font->above()}).x, place(to, {0, font->above()}).y);
    pen = to;
  }
  // The last run has no change of font after it, so it is written here.
  flush();
}

void PdfExportView::trueTypeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                                 const HxString& text, const HxGiTextStyle& style, bool invisible)
{
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  if (!pHolder)
    return;
  auto font = pHolder->trueTypeFont(style.fontFile);
  if (!font)
    return;
  applyTraits();
  std::u32string characters;
  for (wchar_t c : text.str())
    characters += char32_t(c);
  const std::string resource = pdfGeometry().resourceName("/Font", "F", font->dictionary());
  const double slant = style.italic ? kItalicSlant : 0.0;
  const double h = style.height, w = style.widthFactor;
  // Glyph space: x along the direction scaled by the width factor, y along up, sheared for italic.
  const double matrix[6] = {direction.x * w, direction.y * w, up.x + slant * direction.x * w,
                            up.y + slant * direction.y * w, position.x, position.y};
  noteExtent(position.x, position.y);
  // The width is an estimate of one em per character: 5 characters at height 10 and width factor 1
  // note 50 by 10.
  noteExtent(position.x + (up.x + direction.x * w * characters.size()) * h,
             position.y + (up.y + direction.y * w * characters.size()) * h);
  pdfGeometry().dc_text(resource, h, matrix, font->encode(characters),
                        invisible    ? PDF2dExportGeometry::kInvisibleText
                        : style.bold ? PDF2dExportGeometry::kBoldText
                                     : PDF2dExportGeometry::kFillText);
}

void PdfExportView::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                    const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double,
                                    double, double)
{
  PdfExportParamsHolder* pHolder = pdfGeometry().params();
  if (!pHolder || !pImage || pImage->pixelWidth() == 0 || pImage->pixelHeight() == 0)
    return;
  applyTraits();
  SX_PDF::PDFImageData data;
  data.width = int(pImage->pixelWidth());
  data.height = int(pImage->pixelHeight());
  const int policy = pHolder->params().m_colorPolicy;
  data.components = policy == 0 ? 3 : 1;
  for (unsigned row = 0; row < pImage->pixelHeight(); ++row)
  {
    const uint8_t* line = pImage->scanLine(row);
    for (unsigned x = 0; x < pImage->pixelWidth(); ++x)
    {
      const uint8_t* p = line + 3 * x;
      if (policy == 0)
        data.pixels.append(reinterpret_cast<const char*>(p), 3);
      else
      {
        // Weighted grey of the pixel: (100, 200, 100) gives 30 + 118 + 11 = 159. Policy 1 turns it
        // into black or white at 128, here 255; any other non-zero policy keeps the 159.
        const int grey = int(std::lround(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]));
        data.pixels += char(policy == 1 ? (grey < 128 ? 0 : 255) : grey);
      }
    }
  }
  // The vectors u and v are the steps of one pixel, so u * w + v * h leads from the origin to the
  // opposite corner.
  const double w = data.width, h = data.height;
  noteExtent(origin.x, origin.y);
  noteExtent(origin.x + u.x * w + v.x * h, origin.y + u.y * w + v.y * h);
  pdfGeometry().dc_raster_image({origin.x, origin.y}, {u.x, u.y}, {v.x, v.y}, std::move(data));
}

} // namespace SX_PDF_2D_EXPORT
