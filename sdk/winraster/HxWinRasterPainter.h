/*
 * Gives a drawable one object to draw through: the painter is at once the world-draw context and
 * the geometry it hands out. A drawable sets its colour on the traits and then calls shell, which
 * reads that colour at the moment of the call. One painter serves one drawing of one view.
 */
#pragma once

#include "gi/HxGiDrawable.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"
#include "gs/HxGsDevice.h"

#include <vector>

class HxWinRasterDevice;

// The traits of the one drawable a bitmap view draws.
class HxWinRasterTraits : public HxGiSubEntityTraits
{
public:
  void setMaterial(HxDbStub*) override {}
  HxDbStub* material() const override { return nullptr; }
  void setTrueColor(const HxCmEntityColor& color) override { m_color = color; }
  HxCmEntityColor trueColor() const override { return m_color; }
  void setFillType(FillType fillType) override { m_fillType = fillType; }
  FillType fillType() const override { return m_fillType; }
  void setDrawFlags(uint32_t flags) override { m_drawFlags = flags; }
  uint32_t drawFlags() const override { return m_drawFlags; }

private:
  // Black until a drawable sets a colour; the value then stays for the shells that follow until it
  // is set again.
  HxCmEntityColor m_color{0, 0, 0};
  FillType m_fillType = kHxFillAlways;
  uint32_t m_drawFlags = 0;
};

// Paints the faces of shells into one view's part of the picture; other primitives leave
// no mark (a hatch's picture is its filled area).
class HxWinRasterPainter : public HxGiGeometry, public HxGiWorldDraw
{
public:
  // The image and the device are held by reference and must outlive the painter; the area is
  // copied.
  HxWinRasterPainter(HxGiRasterImageRGB& image, const HxGsDevice::ViewArea& area, const HxGePoint3d& target,
                     double fieldWidth, double fieldHeight, const HxWinRasterDevice& device);

  HxGiGeometry& geometry() override { return *this; }
  HxGiSubEntityTraits& subEntityTraits() override { return m_traits; }

  void polyline(int, const HxGePoint3d*) override {}
  void nurbs(const HxGeNurbCurve3d&) override {}
  using HxGiGeometry::rasterImage;
  void rasterImage(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxGiRasterImage*,
                   const HxGePoint2d*, unsigned) override
  {}
  void shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList, const HxGiEdgeData*,
             const HxGiFaceData*, const HxGiVertexData*) override;

private:
  void paintFace(int numVertices, const HxGePoint3d* vertices, const int* faceList, int first, int end,
                 const uint8_t rgb[3]);

  HxGiRasterImageRGB& m_image;
  HxGsDevice::ViewArea m_area;
  const HxWinRasterDevice& m_device;
  HxWinRasterTraits m_traits;
  // World x of the view's left edge, world y of its top edge, and the world size of one pixel each
  // way.
  double m_minX = 0.0, m_maxY = 0.0, m_pixelX = 0.0, m_pixelY = 0.0;
  // Where the current row crosses the face's edges; a member so that its memory is reused from row
  // to row.
  std::vector<double> m_crossings;
};
