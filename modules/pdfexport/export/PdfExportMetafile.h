#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/PDF2dExportGeometry.h"
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiGeometryMetafile.h"

namespace SX_PDF_2D_EXPORT {

class PDF2dExportView;

// What a played record acts on, as the conveyor context of the replay: the page geometry
// and, when a view plays the metafile in its display pass, that view. Records that need
// the view do nothing without one.
class PdfExportPlayback : public HxGiConveyorContext
{
public:
  explicit PdfExportPlayback(PDF2dExportGeometry& g, PDF2dExportView* pV = nullptr) : geometry(g), pView(pV) {}

  // The playing view's traits; HxError kNotApplicable without a view.
  HxGiSubEntityTraits& subEntityTraits() const override;
  bool regenAbort() const override { return false; }
  const HxGsViewImpl* gsView() const override;
  const HxGiContext* giContext() const override;
  const HxGiDrawableDesc* currentDrawableDesc() const override { return nullptr; }
  const HxGiPathNode* currentGiPath() const override { return nullptr; }

  PDF2dExportGeometry& geometry;
  PDF2dExportView* pView;
};

// What a view decided while it was vectorized in a cache pass, kept as records of the
// graphics interface's metafile and played into the page geometry on each later use.
// Records play in the order they were added; the metafile owns them.
class PdfExportMetafile
{
public:
  // A record that plays with the page geometry (and view) of the replay's context; with
  // any other context it does nothing.
  class Record : public HxGiGeometryMetafile::Record
  {
  public:
    virtual void play(const PdfExportPlayback& to) const = 0;
    void play(HxGiConveyorGeometry& destination, HxGiConveyorContext* pContext) const final;
  };

  PdfExportMetafile();
  // Over a recording kept elsewhere (a cache node's portion), which both then share.
  explicit PdfExportMetafile(HxGiGeometryMetafilePtr pMetafile);
  PdfExportMetafile(const PdfExportMetafile&) = delete;
  PdfExportMetafile& operator=(const PdfExportMetafile&) = delete;

  void add(std::unique_ptr<Record> record) { m_pMetafile->add(std::move(record)); }
  void play(const PdfExportPlayback& to) const;
  void play(PDF2dExportGeometry& geometry) const { play(PdfExportPlayback(geometry)); }
  bool isEmpty() const { return m_pMetafile->isEmpty(); }
  size_t recordCount() const { return size_t(m_pMetafile->numRecords()); }
  size_t memorySize() const { return size_t(m_pMetafile->size()); }
  const HxGiGeometryMetafile& metafile() const { return *m_pMetafile; }
  const HxGiGeometryMetafilePtr& gsMetafile() const { return m_pMetafile; }

private:
  HxGiGeometryMetafilePtr m_pMetafile;
};

// Where the view's decisions go: in a display pass (a geometry attached) they act on the
// page geometry at once; in a cache pass (a metafile recording) they become records that
// do the same when the metafile is played; with neither they do nothing.
class PdfExportDecisions
{
public:
  void attachGeometry(PDF2dExportGeometry* pGeometry) { m_pGeometry = pGeometry; }
  void beginRecording(PdfExportMetafile* pMetafile) { m_pMetafile = pMetafile; }
  void endRecording() { m_pMetafile = nullptr; }
  bool isRecording() const { return m_pGeometry == nullptr && m_pMetafile != nullptr; }

  void setFillRule(PDF2dExportGeometry::PolygonFillRules rule);
  void fillContour();
  void setTrueColor(uint32_t color);
  void setLineWeight(double weight);
  void polyline(unsigned count, const HxGePoint2d* points);
  void polygon(unsigned count, const HxGePoint2d* points);
  void setHiddenText(bool on);
  // On: the polylines and curves that follow build one contour path until it is switched off.
  void setDrawingContour(bool on);
  void contourCurve(const HxGePoint2d& control1, const HxGePoint2d& control2, const HxGePoint2d& end);
  PdfExportMetafile* metafile() const { return isRecording() ? m_pMetafile : nullptr; }

private:
  PDF2dExportGeometry* m_pGeometry = nullptr;
  PdfExportMetafile* m_pMetafile = nullptr;
};

} // namespace SX_PDF_2D_EXPORT
