#pragma once

#include "export/PdfExportMetafile.h"
#include "export/PDF2dExportView.h"
#include "export/DeviceBox.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiShell.h"

#include <vector>

namespace SX_PDF_2D_EXPORT {

// Records of an export view's cache pass. Each plays into the view that plays the metafile
// in its display pass, which then writes what it would have written drawing directly;
// played without a view they do nothing. Records that make pictures keep them in
// themselves on the first play, so a metafile is played by one thread at a time.
class PDF2dExportViewRecord : public PdfExportMetafile::Record
{
public:
  void play(const PdfExportPlayback& to) const override
  {
    if (to.pView)
      playInto(*to.pView);
  }

protected:
  virtual void playInto(PDF2dExportView& view) const = 0;
};

// The memory a record's value takes beyond the record itself.
size_t payloadSize(const PdfExportTraits& traits);
size_t payloadSize(const HxGeNurbCurve3d& curve);
inline size_t payloadSize(const HxString& text)
{
  return text.str().size() * sizeof(wchar_t);
}
inline size_t payloadSize(bool)
{
  return 0;
}
inline size_t payloadSize(uint16_t)
{
  return 0;
}

// The traits that follow go out without colour merging.
class RecDisableColorMerge : public PDF2dExportViewRecord
{
public:
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override { view.disableColorMerge(); }
};

// A record that hands one value to a view operation.
template <class T, void (PDF2dExportView::*Play)(const T&)>
class RecViewValue : public PDF2dExportViewRecord
{
public:
  explicit RecViewValue(const T& value) : m_value(value) {}
  size_t recordSize() const override { return sizeof(*this) + payloadSize(m_value); }

protected:
  void playInto(PDF2dExportView& view) const override { (view.*Play)(m_value); }

private:
  T m_value;
};

// The traits the primitives after it were drawn with.
using RecTraits = RecViewValue<PdfExportTraits, &PDF2dExportView::restoreTraits>;

// Opens a frozen layer's content under its name, or closes it (an empty name).
using RecFrozenLayer = RecViewValue<HxString, &PDF2dExportView::processFrozenLayer>;

// The images that follow are a hatch's pictures (on), or the drawing's again (off).
using RecHatchDrawingMode = RecViewValue<bool, &PDF2dExportView::setHatchDrawingMode>;

// The colour-image resolution the images that follow are written at.
using RecColorBitmapDPI = RecViewValue<uint16_t, &PDF2dExportView::setColorImagesDPI>;

// Switches the viewport clip of lines and faces on or off.
class RecEnableClipper : public PDF2dExportViewRecord
{
public:
  explicit RecEnableClipper(bool on) : m_on(on) {}
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override { view.enableViewportClip(m_on); }

private:
  bool m_on;
};

// Hands the traits in force to the page geometry.
class RecExportTraits : public PDF2dExportViewRecord
{
public:
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override { view.exportTraits(); }
};

// A primitive in device units as it reached the view.
class RecPolyline : public PDF2dExportViewRecord
{
public:
  RecPolyline(int count, const HxGePoint3d* points) : m_points(points, points + count) {}
  size_t recordSize() const override { return sizeof(*this) + m_points.size() * sizeof(HxGePoint3d); }

protected:
  void playInto(PDF2dExportView& view) const override { view.polylineOut(int(m_points.size()), m_points.data()); }

private:
  std::vector<HxGePoint3d> m_points;
};

class RecShell : public PDF2dExportViewRecord
{
public:
  // With colours (one per vertex, or null) the faces are shaded between their corners.
  RecShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
           const HxCmEntityColor* colors = nullptr)
      : m_vertices(vertices, vertices + numVertices), m_faceList(faceList, faceList + faceListSize)
  {
    if (colors)
      m_colors.assign(colors, colors + numVertices);
  }
  size_t recordSize() const override
  {
    return sizeof(*this) + m_vertices.size() * sizeof(HxGePoint3d) + m_faceList.size() * sizeof(int) +
           m_colors.size() * sizeof(HxCmEntityColor);
  }

protected:
  void playInto(PDF2dExportView& view) const override;

private:
  std::vector<HxGePoint3d> m_vertices;
  std::vector<int> m_faceList;
  std::vector<HxCmEntityColor> m_colors;
};

using RecNurbs = RecViewValue<HxGeNurbCurve3d, &PDF2dExportView::nurbsProc>;

class RecEllipArc : public PDF2dExportViewRecord
{
public:
  RecEllipArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
              double startAngle, double endAngle)
      : m_center(center), m_majorAxis(majorAxis), m_minorAxis(minorAxis), m_startAngle(startAngle), m_endAngle(endAngle)
  {}
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override
  {
    view.ellipArcProc(m_center, m_majorAxis, m_minorAxis, m_startAngle, m_endAngle);
  }

private:
  HxGePoint3d m_center;
  HxGeVector3d m_majorAxis, m_minorAxis;
  double m_startAngle, m_endAngle;
};

// An image with its own copy of the pixels: the drawable's may be gone when it plays.
class RecRasterImage : public PDF2dExportViewRecord
{
public:
  RecRasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v, const HxGiRasterImage& image,
                 const HxGePoint2d* boundary, unsigned numBoundary, bool transparency, double brightness,
                 double contrast, double fade);
  size_t recordSize() const override;

protected:
  void playInto(PDF2dExportView& view) const override;

private:
  HxGePoint3d m_origin;
  HxGeVector3d m_u, m_v;
  HxGiRasterImagePtr m_pImage;
  std::vector<HxGePoint2d> m_boundary;
  bool m_transparency;
  double m_brightness, m_contrast, m_fade;
};

// A line of text in the form the cache pass chose.
class RecTextPiece : public PDF2dExportViewRecord
{
public:
  RecTextPiece(TextPiece piece, const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
               const HxString& text, const HxGiTextStyle& style)
      : m_piece(piece), m_position(position), m_direction(direction), m_up(up), m_text(text), m_style(style)
  {}
  size_t recordSize() const override;

protected:
  void playInto(PDF2dExportView& view) const override
  {
    view.textPiece(m_piece, m_position, m_direction, m_up, m_text, m_style);
  }

private:
  TextPiece m_piece;
  HxGePoint3d m_position;
  HxGeVector3d m_direction, m_up;
  HxString m_text;
  HxGiTextStyle m_style;
};

// The note over text drawn as geometry, with the layer it belongs to.
class RecTextAnnot : public PDF2dExportViewRecord
{
public:
  RecTextAnnot(const HxString& text, const HxString& layerName) : m_text(text), m_layerName(layerName) {}
  size_t recordSize() const override;

protected:
  void playInto(PDF2dExportView& view) const override
  {
    view.passTextAnnotationToGeometry(m_text, m_layerName, view.drawableBox(), true);
  }

private:
  HxString m_text, m_layerName;
};

// The hyperlink of a drawable, written over the drawable's box when played.
class RecHyperlink : public PDF2dExportViewRecord
{
public:
  explicit RecHyperlink(const HyperlinkData& data) : m_data(data) {}
  size_t recordSize() const override;

protected:
  void playInto(PDF2dExportView& view) const override
  {
    view.passHyperlinkToGeometry(m_data, view.drawableBox(), true);
  }

private:
  HyperlinkData m_data;
};

// Where a drawable's records begin or end: its links and notes cover what lies between.
class RecDrawableBox : public PDF2dExportViewRecord
{
public:
  explicit RecDrawableBox(bool open) : m_open(open) {}
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override
  {
    if (m_open)
      view.openDrawableBox();
    else
      view.closeDrawableBox();
  }

private:
  bool m_open;
};

// A device rectangle that widens the box of the drawable being played.
class RecExtents : public PDF2dExportViewRecord
{
public:
  explicit RecExtents(const DeviceBox& box) : m_box(box) {}
  size_t recordSize() const override { return sizeof(*this); }

protected:
  void playInto(PDF2dExportView& view) const override
  {
    view.noteExtents(m_box.minX, m_box.minY, m_box.maxX, m_box.maxY);
  }

private:
  DeviceBox m_box;
};

// A hatch shell, in device units, to be drawn as pictures. The pictures are made on the
// first play and kept, so a metafile played again reuses them; a shell that cannot be
// pictured plays as itself.
class RecHatchAsBitmap : public PDF2dExportViewRecord
{
public:
  RecHatchAsBitmap(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                   const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData);
  size_t recordSize() const override;
  // Makes the pictures over the extents unless they are made already.
  void createImage(const HxGeExtents3d& extents, PDF2dExportView& view) const;

protected:
  void playInto(PDF2dExportView& view) const override;

private:
  HxGiShell m_shell;
  HxGeExtents3d m_extents;
  mutable std::vector<ImageData> m_images;
  mutable bool m_imagesMade = false;
};

// An OLE item; its picture is made on the first play and kept.
class RecOwnerDrawDc : public PDF2dExportViewRecord
{
public:
  RecOwnerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                 const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping)
      : m_origin(origin), m_u(u), m_v(v), m_pDrawable(pDrawable), m_dcAligned(dcAligned), m_allowClipping(allowClipping)
  {}
  size_t recordSize() const override;

protected:
  void playInto(PDF2dExportView& view) const override;

private:
  HxGePoint3d m_origin;
  HxGeVector3d m_u, m_v;
  // Owned by the drawing, which outlives the export.
  const HxGiSelfGdiDrawable* m_pDrawable;
  bool m_dcAligned, m_allowClipping;
  mutable bool m_imageMade = false;
  mutable ImageData m_image;
};

} // namespace SX_PDF_2D_EXPORT
