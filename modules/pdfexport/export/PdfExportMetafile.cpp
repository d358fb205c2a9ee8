/*
 * Turns a drawing call either into an immediate action on the page geometry or into a record that
 * repeats it later. PdfExportDecisions sends its calls through decide, which picks between the two
 * by the pointers it holds. On a replay, PdfExportMetafile::play hands the playback object to the
 * metafile as its conveyor context, Record::play recognises it there, and the concrete record
 * calls the geometry. Records such as a fill rely on state set by earlier ones, so a recording has
 * to be played whole and in order.
 */
#include "export/PdfExportMetafile.h"

#include "export/PDF2dExportView.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiConveyorNode.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <utility>

namespace SX_PDF_2D_EXPORT {

namespace {

// A record that sets one value of the geometry.
template <class T, void (PDF2dExportGeometry::*Set)(T)>
class RecValue : public PdfExportMetafile::Record
{
public:
  explicit RecValue(T value) : m_value(value) {}
  void play(const PdfExportPlayback& to) const override { (to.geometry.*Set)(m_value); }
  size_t recordSize() const override { return sizeof(*this); }

private:
  T m_value;
};

using RecFillRule = RecValue<PDF2dExportGeometry::PolygonFillRules, &PDF2dExportGeometry::setFillRule>;
using RecTrueColor = RecValue<uint32_t, &PDF2dExportGeometry::set_Color>;
using RecLineWeight = RecValue<double, &PDF2dExportGeometry::set_LineWeight>;
using RecHiddenText = RecValue<bool, &PDF2dExportGeometry::setHiddenText>;

// Starts a contour (or a further subpath of it), or ends it, filling what it drew.
class RecDrawingContour : public PdfExportMetafile::Record
{
public:
  explicit RecDrawingContour(bool on) : m_on(on) {}
  void play(const PdfExportPlayback& to) const override { drawingContour(to.geometry, m_on); }
  size_t recordSize() const override { return sizeof(*this); }
  // Shared with PdfExportDecisions::setDrawingContour, so that a replay and an immediate call
  // start and end a contour the same way.
  static void drawingContour(PDF2dExportGeometry& g, bool on)
  {
    if (on)
      g.startDrawingContour();
    else
      g.endDrawingContour();
  }

private:
  bool m_on;
};

// One cubic segment of the open contour.
class RecContourCurve : public PdfExportMetafile::Record
{
public:
  RecContourCurve(const HxGePoint2d& control1, const HxGePoint2d& control2, const HxGePoint2d& end)
      : m_control1(control1), m_control2(control2), m_end(end)
  {}
  void play(const PdfExportPlayback& to) const override { to.geometry.dc_contourCurve(m_control1, m_control2, m_end); }
  size_t recordSize() const override { return sizeof(*this); }

private:
  HxGePoint2d m_control1, m_control2, m_end;
};

// Carries no data: it fills the path built by the contour records played before it, so it has to
// stay after them.
class RecFillContour : public PdfExportMetafile::Record
{
public:
  void play(const PdfExportPlayback& to) const override { to.geometry.dc_fill(); }
  size_t recordSize() const override { return sizeof(*this); }
};

// A polyline or a polygon, its points copied.
class RecPoints : public PdfExportMetafile::Record
{
public:
  // The points are copied because the replay comes later than the call, when the caller's array
  // may hold other points or be gone. A count of 0 leaves an empty vector.
  RecPoints(bool closed, unsigned count, const HxGePoint2d* points) : m_closed(closed), m_points(points, points + count)
  {}
  void play(const PdfExportPlayback& to) const override
  {
    const unsigned count = unsigned(m_points.size());
    if (m_closed)
      to.geometry.dc_polygon(count, m_points.data());
    else
      to.geometry.dc_polyline(count, m_points.data());
  }
  // The points lie outside the object, so their bytes are added: 10 points count as sizeof(*this)
  // plus 10 * sizeof(HxGePoint2d).
  size_t recordSize() const override { return sizeof(*this) + m_points.size() * sizeof(HxGePoint2d); }

private:
  bool m_closed;
  std::vector<HxGePoint2d> m_points;
};

} // namespace

HxGiSubEntityTraits& PdfExportPlayback::subEntityTraits() const
{
  // A reference cannot be null, so a playback without a view has to throw here, where gsView and
  // giContext return null.
  if (!pView)
    throw HxError(kNotApplicable);
  return *pView;
}

const HxGsViewImpl* PdfExportPlayback::gsView() const
{
  return pView;
}

const HxGiContext* PdfExportPlayback::giContext() const
{
  // The qualified name calls the base vectorizer's drawContext directly, past any override in the
  // view.
  return pView ? pView->HxGsBaseVectorizer::drawContext() : nullptr;
}

void PdfExportMetafile::Record::play(HxGiConveyorGeometry&, HxGiConveyorContext* pContext) const
{
  // A context of another type, or none, makes the cast null and the record is skipped. The
  // conveyor geometry is ignored either way.
  if (const auto* pTo = dynamic_cast<const PdfExportPlayback*>(pContext))
    play(*pTo);
}

PdfExportMetafile::PdfExportMetafile() : m_pMetafile(HxRxObjectImpl<HxGiGeometryMetafile>::createObject())
{}

PdfExportMetafile::PdfExportMetafile(HxGiGeometryMetafilePtr pMetafile) : m_pMetafile(std::move(pMetafile))
{
  // Refused at once, because add, play and isEmpty use the pointer without testing it.
  if (m_pMetafile.isNull())
    throw HxError(kNullPtr);
}

// The constness is cast away only to fit the metafile's interface: Record::play casts the context
// back to a const PdfExportPlayback.
void PdfExportMetafile::play(const PdfExportPlayback& to) const
{
  // The records reach the page through the context; the conveyor takes nothing here.
  m_pMetafile->play(HxGiEmptyGeometry::kVoid, const_cast<PdfExportPlayback*>(&to));
}

namespace {
// Acts on the geometry in a display pass, records in a cache pass.
template <class Act, class Make>
void decide(PDF2dExportGeometry* pGeometry, PdfExportMetafile* pMetafile, Act act, Make make)
{
  // A geometry wins even while a metafile is set, which matches isRecording. The record is made
  // only in the second branch, so a display pass allocates none; with both pointers null, neither
  // functor runs.
  if (pGeometry != nullptr)
    act(*pGeometry);
  else if (pMetafile != nullptr)
    pMetafile->add(make());
}
} // namespace

void PdfExportDecisions::setFillRule(PDF2dExportGeometry::PolygonFillRules rule)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.setFillRule(rule); },
      [&] { return std::make_unique<RecFillRule>(rule); });
}

void PdfExportDecisions::fillContour()
{
  decide(
      m_pGeometry, m_pMetafile, [](PDF2dExportGeometry& g) { g.dc_fill(); },
      [] { return std::make_unique<RecFillContour>(); });
}

void PdfExportDecisions::setTrueColor(uint32_t color)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.set_Color(color); },
      [&] { return std::make_unique<RecTrueColor>(color); });
}

void PdfExportDecisions::setLineWeight(double weight)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.set_LineWeight(weight); },
      [&] { return std::make_unique<RecLineWeight>(weight); });
}

void PdfExportDecisions::polyline(unsigned count, const HxGePoint2d* points)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.dc_polyline(count, points); },
      [&] { return std::make_unique<RecPoints>(false, count, points); });
}

void PdfExportDecisions::polygon(unsigned count, const HxGePoint2d* points)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.dc_polygon(count, points); },
      [&] { return std::make_unique<RecPoints>(true, count, points); });
}

void PdfExportDecisions::setHiddenText(bool on)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.setHiddenText(on); },
      [&] { return std::make_unique<RecHiddenText>(on); });
}

void PdfExportDecisions::setDrawingContour(bool on)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { RecDrawingContour::drawingContour(g, on); },
      [&] { return std::make_unique<RecDrawingContour>(on); });
}

void PdfExportDecisions::contourCurve(const HxGePoint2d& control1, const HxGePoint2d& control2, const HxGePoint2d& end)
{
  decide(
      m_pGeometry, m_pMetafile, [&](PDF2dExportGeometry& g) { g.dc_contourCurve(control1, control2, end); },
      [&] { return std::make_unique<RecContourCurve>(control1, control2, end); });
}

} // namespace SX_PDF_2D_EXPORT
