// Graphic state, polyline merging and clips of the PDF export geometry.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFOCManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace SX_PDF_2D_EXPORT {
namespace {
// Turns traits, polylines and clips into PDF content operators, leaving out those that would
// change nothing. Setters store a pending value and a flag; processModifiedTraits compares it with
// the last written value just before something is drawn. With simplification on, polylines that
// meet end to end are gathered in a small point buffer, and GraphStateChanged writes them out.
// That flush has to come before any operator that is not part of the path, so a gathered line is
// stroked with the traits it was started with. After a clip is popped the written values are
// forgotten, because the PDF restore has changed them.
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// Discards every operator: the output while recording is off.
class NullContent : public SX_PDF::PDFIContentCommands
{
protected:
  void write(const std::string&) override {}
};
} // namespace

PDF2dExportGeometry::PDF2dExportGeometry(const HxGsBaseVectorizeDevice* pDevice) : m_pDevice(pDevice)
{
  // No real point equals minus infinity, so the first polyline cannot be taken for the
  // continuation of another.
  m_lastPoint = {kMinusInfinity, kMinusInfinity};
  // Half a device unit of every kind until a view hands over those of its viewport.
  setDeviation(std::vector<double>(kHxGiDeviationTypeCount, kDefaultDeviation));
}

SX_PDF::PDFIContentCommands& PDF2dExportGeometry::out()
{
  // Callers write without asking whether a page is attached. One sink per thread keeps threads
  // from sharing it.
  static thread_local NullContent discard;
  return m_pContent && m_recording ? *m_pContent : discard;
}

PdfExportParamsHolder& PDF2dExportGeometry::holder() const
{
  if (!m_pParamsHolder)
    throw HxError(kNullPtr);
  return *m_pParamsHolder;
}

bool PDF2dExportGeometry::optimizing() const
{
  return holder().params().hasFlag(kSimplifyGeometry);
}

void PDF2dExportGeometry::enableRecording(bool on, bool drop)
{
  m_recording = on;
  if (!on && drop)
    m_resources = SX_PDF::PDFObject();
}

void PDF2dExportGeometry::set_Color(uint32_t color)
{
  color = m_pParamsHolder ? applyColorPolicy(color) : color;
  // Whichever of a colour and an index is set last is the one drawn.
  m_modified &= ~uint32_t(kColorIndexModified);
  // Both the pending and the written colour must match. After dc_popClip the written one is
  // kNoColor, so setting the same colour again still flags it.
  if (m_rgbMode && color == m_color && color == m_writtenColor)
    return;
  m_color = color;
  traitsChanged(kColorModified);
}

uint32_t PDF2dExportGeometry::paletteColor(uint16_t index) const
{
  int count = 0;
  const uint32_t* palette = m_pDevice ? m_pDevice->getLogicalPalette(count) : nullptr;
  if (!palette || index >= count)
    throw HxError_InvalidIndex();
  // With 256 entries, index 255 is the last one accepted and 256 throws.
  return palette[index];
}

void PDF2dExportGeometry::set_ColorIndex(uint16_t index)
{
  // The index in force is written again only after an RGB colour replaced it.
  if (!m_rgbMode && index == m_colorIndex && index == m_writtenIndex) {
    // A pending RGB colour that never reached the stream is cancelled here, as the index is still
    // the colour in force.
    m_modified &= ~uint32_t(kColorModified);
    return;
  }
  const uint32_t color = paletteColor(index);
  // Monochrome and grey output have no palette: the index goes out as its converted colour.
  const int32_t policy = m_pParamsHolder ? m_pParamsHolder->params().m_colorPolicy : 0;
  if (policy == 1 || policy == 2) {
    set_Color(color);
    return;
  }
  m_colorIndex = index;
  m_modified &= ~uint32_t(kColorModified);
  traitsChanged(kColorIndexModified);
}

void PDF2dExportGeometry::set_SecondaryColor(uint32_t color)
{
  m_secondaryColor = m_pParamsHolder ? applyColorPolicy(color) : color;
}

void PDF2dExportGeometry::set_SecondaryColorIndex(uint16_t index)
{
  if (!m_rgbMode && index == m_secondaryColorIndex)
    return;
  set_SecondaryColor(paletteColor(index));
  // Remembered after the lookup, so an index that makes paletteColor throw leaves the former one
  // in place.
  m_secondaryColorIndex = index;
}

void PDF2dExportGeometry::set_Layer(const HxString& layer)
{
  if (layer == m_layer && layer == m_writtenLayer)
    return;
  m_layer = layer;
  traitsChanged(kLayerModified);
}

void PDF2dExportGeometry::set_LineWeight(double weight)
{
  if (weight == m_lineWeight && weight == m_writtenWeight)
    return;
  m_lineWeight = weight;
  traitsChanged(kLineWeightModified);
}

void PDF2dExportGeometry::startDrawingContour()
{
  // A contour that is already on gains a subpath; its weight stays put aside once.
  if (!isDrawingContour()) {
    GraphStateChanged();
    m_savedLineWeight = m_lineWeight;
    set_LineWeight(0.0);
  }
  // Going back to the started state makes the next polyline begin with a move, which opens a new
  // subpath in the same fill.
  m_contourState = kContourStarted;
}

void PDF2dExportGeometry::endDrawingContour()
{
  if (!isDrawingContour())
    return;
  // A contour that never drew a path has nothing to fill.
  const bool pathOpen = m_contourState == kInsideContour;
  m_contourState = kNoContour;
  if (pathOpen)
    dc_fill();
  set_LineWeight(m_savedLineWeight);
}

void PDF2dExportGeometry::setCapJoin(SX_PDF::PDFLineCap cap, SX_PDF::PDFLineJoin join)
{
  // A value equal to the pending one still counts when a restore forgot the written one.
  if (cap != m_cap || cap != m_writtenCap) {
    m_cap = cap;
    m_modified |= kLineCapModified;
    GraphStateChanged();
  }
  if (join != m_join || join != m_writtenJoin) {
    m_join = join;
    m_modified |= kLineJoinModified;
    GraphStateChanged();
  }
}

// Zero drops the pending flags and writes nothing. Other bits flush the gathered polyline, which
// still gets the old traits because the new ones have not been written yet.
void PDF2dExportGeometry::traitsChanged(uint32_t bits)
{
  if (!bits) {
    m_modified = 0;
    return;
  }
  m_modified |= bits;
  GraphStateChanged();
}

void PDF2dExportGeometry::processModifiedTraits()
{
  if (!m_modified)
    return;
  // A colour of the other kind than the stream's is written even when it equals the last
  // one of its own kind.
  if ((m_modified & kColorModified) && (m_color != m_writtenColor || !m_rgbMode)) {
    dc_color(m_color);
    m_writtenColor = m_color;
  }
  if ((m_modified & kColorIndexModified) && (m_colorIndex != m_writtenIndex || m_rgbMode)) {
    dc_color(m_colorIndex);
    m_writtenIndex = m_colorIndex;
  }
  if ((m_modified & kLayerModified) && m_layer != m_writtenLayer) {
    // The gathered line belongs to the old layer, so it is written before that layer's bracket is
    // closed.
    GraphStateChanged();
    if (m_layerBracketOpen) {
      out().EMC();
      m_layerBracketOpen = false;
    }
    OpenLayerBracket(m_layer);
    m_writtenLayer = m_layer;
  }
  if ((m_modified & kLineCapModified) && m_cap != m_writtenCap) {
    out().J(m_cap);
    m_writtenCap = m_cap;
  }
  if ((m_modified & kLineJoinModified) && m_join != m_writtenJoin) {
    out().j(m_join);
    m_writtenJoin = m_join;
  }
  if ((m_modified & kLineWeightModified) && m_lineWeight != m_writtenWeight) {
    GraphStateChanged();
    // The sign is dropped in the output but kept in the comparison: -0.5 is written as 0.5, and a
    // following 0.5 is written once more.
    out().w(std::fabs(m_lineWeight));
    m_writtenWeight = m_lineWeight;
  }
  m_modified = 0;
}

bool PDF2dExportGeometry::isFrozenLayer(const HxString& name) const
{
  return m_pParamsHolder && m_pParamsHolder->isFrozenLayer(name);
}

// Sets the written side to values that a real trait does not have, so the next setting of each
// goes out. The pending values stay, but their flags are cleared.
void PDF2dExportGeometry::resetTraits()
{
  m_modified = 0;
  // The colour in force is unknown: white is written like any other colour.
  m_writtenColor = kNoColor;
  m_writtenLayer = HxString();
  m_writtenWeight = kMinusInfinity;
  m_writtenCap = SX_PDF::PDFLineCap(-1);
  m_writtenJoin = SX_PDF::PDFLineJoin(-1);
  // Zero is a valid index and would not force a write by itself; the RGB mode that dc_popClip sets
  // does that.
  m_writtenIndex = 0;
}

void PDF2dExportGeometry::StartOptimizator()
{
  GraphStateChanged();
  m_color = kNoColor;
  m_colorIndex = 0;
  m_rgbMode = true;
  m_lineWeight = kMinusInfinity;
  m_layer = HxString();
  // No end mark is written here, so a bracket from earlier output must already have been closed by
  // StopOptimizator.
  m_layerBracketOpen = false;
  m_layerCompanionAdded = false;
}

void PDF2dExportGeometry::StopOptimizator()
{
  GraphStateChanged();
  if (m_layerBracketOpen) {
    out().EMC();
    m_layerBracketOpen = false;
    m_layer = HxString();
    // The next output opens its first layer's bracket even when it is this one.
    m_writtenLayer = HxString();
  }
}

void PDF2dExportGeometry::beginOutput(uint32_t background)
{
  StopOptimizator();
  // White needs no polygon, and the top byte of the colour is ignored. A paper box whose maximum x
  // lies below its minimum gives no area to fill.
  if ((background & 0xFFFFFF) == 0xFFFFFF || !holder().m_currentPage.isDictionary() ||
      m_paperBox.m_max.x < m_paperBox.m_min.x)
    return;
  const double w = double(m_paperBox.m_max.x - m_paperBox.m_min.x);
  const double h = double(m_paperBox.m_max.y - m_paperBox.m_min.y);
  const HxGePoint2d paper[] = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
  set_Color(background & 0xFFFFFF);
  processModifiedTraits();
  dc_polygon(4, paper);
}

void PDF2dExportGeometry::endOutput()
{
  StopOptimizator();
}

// Opens the point buffer and writes no PDF save operator. The count must be zero first so that the
// point lands in slot 0, which the closing test in writePolyline reads.
void PDF2dExportGeometry::saveGraphState(const PDFDevicePoint& point)
{
  m_polylineOpen = true;
  m_count = 0;
  saveLastPoint(point);
}

// Adds a point, or moves the last one when it lies on the straight way to the new one. Up to five
// points are just held; the sixth writes the first four, and from then on slots 4 and 5 hold the
// tail while m_count stays at kBufferSize as the mark for this state.
void PDF2dExportGeometry::saveLastPoint(const PDFDevicePoint& p)
{
  m_singlePoint = false;
  if (m_count < 2) {
    m_points[m_count++] = p;
    m_lastPoint = p;
    return;
  }
  // At 72 units per inch this is 0.5 units, at 144 it is 0.25.
  const double tolerance = 36.0 / holder().params().m_geomDPI;
  const bool streaming = m_count == kBufferSize;
  const PDFDevicePoint& a = streaming ? m_points[4] : m_points[m_count - 2];
  PDFDevicePoint& b = streaming ? m_points[5] : m_points[m_count - 1];
  // How far B lies off its way from A to P; only a B between A and P can be dropped.
  double deviation = 1.0;
  const double apx = p.x - a.x, apy = p.y - a.y;
  const double ap = std::hypot(apx, apy);
  // With A (0,0), B (5,0) and P (10,0), t is 0.5 and the deviation 0, so P replaces B. With B at
  // (12,0) the line turns back: AP is shorter than AB, the deviation stays 1.0, and at 72 units
  // per inch B is kept, or the line would lose its reach to 12.
  if (ap != 0.0 && ap > std::hypot(b.x - a.x, b.y - a.y) && ap > std::hypot(p.x - b.x, p.y - b.y)) {
    const double t = ((b.x - a.x) * apx + (b.y - a.y) * apy) / (ap * ap);
    deviation = std::hypot(a.x + t * apx - b.x, a.y + t * apy - b.y);
  }
  if (deviation >= -tolerance && deviation <= tolerance)
    b = p;
  else if (streaming) {
    out().l(m_points[4].x, m_points[4].y);
    m_points[4] = m_points[5];
    m_points[5] = p;
  } else {
    m_points[m_count++] = p;
    if (m_count == 6) {
      // Slots 4 and 5 are held back because the last point may still move and is measured from the
      // one before it.
      out().m(m_points[0].x, m_points[0].y);
      for (int i = 1; i <= 3; ++i)
        out().l(m_points[i].x, m_points[i].y);
      m_count = kBufferSize;
    }
  }
  m_lastPoint = p;
}

// Takes a closed outline of four axis-parallel sides, begun in either direction. (0,0), (0,10),
// (20,10), (20,0), (0,0) becomes a rectangle at 0, 0 with width 20 and height 10. A zero width or
// height is left to the ordinary line output.
bool PDF2dExportGeometry::writeAsRectangle()
{
  const PDFDevicePoint* e = m_points;
  if (m_count != 5 || e[4] != e[0])
    return false;
  const bool verticalFirst = e[0].x == e[1].x && e[1].y == e[2].y && e[2].x == e[3].x && e[3].y == e[0].y;
  const bool horizontalFirst = e[0].y == e[1].y && e[1].x == e[2].x && e[2].y == e[3].y && e[3].x == e[0].x;
  const double dx = e[0].x - e[2].x, dy = e[0].y - e[2].y;
  if (!(verticalFirst || horizontalFirst) || dx == 0.0 || dy == 0.0)
    return false;
  out().re(std::min(e[0].x, e[2].x), std::min(e[0].y, e[2].y), std::fabs(dx), std::fabs(dy));
  out().S();
  return true;
}

void PDF2dExportGeometry::writePolyline()
{
  if (writeAsRectangle())
    return;
  // Tested before the closing test below, which a lone point would pass, being equal to itself.
  if (m_singlePoint) {
    // The point paints itself inside its own save and restore.
    out().drawPoint(m_lastPoint.x, m_lastPoint.y);
    return;
  }
  const bool streaming = m_count == kBufferSize;
  // The move and the earlier lines are already in the stream, so just the tail is missing.
  if (streaming)
    out().l(m_points[4].x, m_points[4].y);
  else {
    out().m(m_points[0].x, m_points[0].y);
    for (uint32_t i = 1; i + 1 < m_count; ++i)
      out().l(m_points[i].x, m_points[i].y);
  }
  // A closed outline, long or short, is closed by the painting operator.
  if (m_points[0] == m_lastPoint)
    out().s();
  else {
    const PDFDevicePoint& last = streaming ? m_points[5] : m_points[m_count - 1];
    out().l(last.x, last.y);
    out().S();
  }
}

// Does nothing when no polyline is open, so it can be called freely before any operator. PDF
// allows no state operators between building a path and painting it, and a long polyline has
// already begun its path in the stream.
void PDF2dExportGeometry::GraphStateChanged()
{
  if (!m_polylineOpen)
    return;
  writePolyline();
  m_polylineOpen = false;
  m_singlePoint = true;
  m_lastPoint = {kMinusInfinity, kMinusInfinity};
  m_count = 0;
}

void PDF2dExportGeometry::ContinuePolyline(const PDFDevicePoint& point)
{
  // Repeated points are dropped, so a polyline whose points all coincide stays a single point and
  // is painted as one.
  if (point != m_lastPoint)
    saveLastPoint(point);
}

void PDF2dExportGeometry::StartNewPolyline(const PDFDevicePoint& point)
{
  GraphStateChanged();
  // Traits go out between the flush and the opening: their own flushes would otherwise write the
  // new polyline at once.
  processModifiedTraits();
  saveGraphState(point);
  m_singlePoint = true;
}

// Needs at least one point, since the first is read without a test. When merging, (0,0)-(10,0)
// followed by (10,0)-(20,0) becomes one line from 0 to 20, provided no trait change closed the
// first in between.
void PDF2dExportGeometry::dc_polyline(unsigned count, const HxGePoint2d* points)
{
  const bool merging = optimizing() && !isDrawingContour() && m_recording;
  if (merging) {
    // Coordinates are cut toward zero, 10.9 to 10 and -0.7 to 0, so that ends can be compared
    // exactly.
    auto whole = [](const HxGePoint2d& p) { return PDFDevicePoint{double(int32_t(p.x)), double(int32_t(p.y))}; };
    const PDFDevicePoint first = whole(points[0]);
    if (!m_polylineOpen || first != m_lastPoint)
      StartNewPolyline(first);
    for (unsigned i = 1; i < count; ++i)
      ContinuePolyline(whole(points[i]));
    return;
  }
  processModifiedTraits();
  if (count == 1 && !isDrawingContour()) {
    out().drawPoint(points[0].x, points[0].y);
    return;
  }
  // Inside a contour the first point is not written, so it has to be where the previous piece
  // ended. Painting is left to endDrawingContour.
  if (m_contourState != kInsideContour)
    out().m(points[0].x, points[0].y);
  if (m_contourState == kContourStarted)
    m_contourState = kInsideContour;
  for (unsigned i = 1; i < count; ++i)
    out().l(points[i].x, points[i].y);
  if (m_contourState == kNoContour)
    out().S();
}

void PDF2dExportGeometry::dc_lineWeight(double weight)
{
  GraphStateChanged();
  out().w(weight);
}

void PDF2dExportGeometry::dc_color(uint32_t c)
{
  GraphStateChanged();
  m_rgbMode = true;
  // Red is in the low byte: 0x0080FF gives 1, 0.502 and 0. Stroke and fill colour are set
  // together.
  const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
  out().RG(r, g, b);
  out().rg(r, g, b);
}

void PDF2dExportGeometry::dc_color(uint16_t index)
{
  GraphStateChanged();
  // The colour space is selected just on the change from RGB; further indices need the component
  // alone.
  if (m_rgbMode) {
    m_rgbMode = false;
    out().CS("DWGPalette");
    out().cs("DWGPalette");
    m_indexedSpaceUsed = true;
  }
  out().SC({double(index & 0xFF)});
  out().sc({double(index & 0xFF)});
}

// Each contour takes its points from where the previous one stopped, so counts 4 and 3 need seven
// points. Every push needs its dc_popClip, which restores the graphics state saved here.
void PDF2dExportGeometry::dc_pushClip(int contourCount, const int* pointCounts, const std::vector<HxGsDCPoint>& points)
{
  GraphStateChanged();
  out().q();
  m_stateNamesAtClips.push_back(m_lastStateName);
  size_t next = 0;
  for (int contour = 0; contour < contourCount; ++contour) {
    const int n = pointCounts[contour];
    if (n < 1 || next + size_t(n) > points.size())
      throw HxError_InvalidIndex();
    out().m(double(points[next].x), double(points[next].y));
    for (int i = 1; i < n; ++i)
      out().l(double(points[next + i].x), double(points[next + i].y));
    out().h();
    next += size_t(n);
  }
  // The clip takes effect with the path-ending operator that follows, which paints nothing.
  out().W();
  out().n();
}

void PDF2dExportGeometry::dc_popClip()
{
  // The gathered line is written before the restore, while the clip still applies to it.
  GraphStateChanged();
  out().Q();
  m_rgbMode = true;
  resetTraits();
  // The restore brings back the transparency state that was in force at the push.
  if (!m_stateNamesAtClips.empty()) {
    m_lastStateName = m_stateNamesAtClips.back();
    m_stateNamesAtClips.pop_back();
  }
}

// An object already listed in the category keeps its name, so repeated use adds no second entry.
// Keys carry a leading slash that the returned name lacks: /G1 comes back as G1.
std::string PDF2dExportGeometry::resourceName(const std::string& category, const std::string& prefix,
                                              const SX_PDF::PDFObject& object)
{
  SX_PDF::PDFObject group = SX_PDF::PDFObjects::subDictionary(resources(), category);
  for (const std::string& key : group.getKeys())
    if (group.getKey(key).isSameObjectAs(object))
      return key.substr(1);
  return SX_PDF::PDFObjects::addResource(resources(), category, prefix, object);
}

// Codes are hundredths of a millimetre, so 25 gives 0.25 and 211 gives 2.11. A code outside the
// list, such as 26 or a negative one, gives 0.
double getLineWeightInMM(int code)
{
  static constexpr int kCodes[] = {5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50, 53,
                                   60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes) ? code / 100.0 : 0.0;
}

} // namespace SX_PDF_2D_EXPORT
