#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/PDF2dExportGeometry.h"

namespace SX_PDF_2D_EXPORT
{

class PDF2dExportView;

// What a played record acts on: the page geometry and, when a view plays the metafile in
// its display pass, that view. Records that need the view do nothing without one.
struct PdfExportPlayback
{
  PDF2dExportGeometry& geometry;
  PDF2dExportView* pView = nullptr;
};

// What a view decided while it was vectorized in a cache pass, kept as a chain of small
// records and played into the page geometry on each later use. Records play in the order
// they were added; the metafile owns them.
class PdfExportMetafile
{
public:
  class Record
  {
  public:
    virtual ~Record() = default;
    virtual void play(const PdfExportPlayback& to) const = 0;
    // The memory the record takes, in bytes.
    virtual size_t recordSize() const = 0;

  private:
    friend class PdfExportMetafile;
    Record* m_pNext = nullptr;
  };

  PdfExportMetafile() = default;
  PdfExportMetafile(const PdfExportMetafile&) = delete;
  PdfExportMetafile& operator=(const PdfExportMetafile&) = delete;
  ~PdfExportMetafile();

  void add(std::unique_ptr<Record> record);
  void play(const PdfExportPlayback& to) const;
  void play(PDF2dExportGeometry& geometry) const { play(PdfExportPlayback{geometry}); }
  bool isEmpty() const { return m_pFirst == nullptr; }
  size_t recordCount() const { return m_count; }
  size_t memorySize() const;

private:
  Record* m_pFirst = nullptr;
  Record* m_pLast = nullptr;
  size_t m_count = 0;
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
