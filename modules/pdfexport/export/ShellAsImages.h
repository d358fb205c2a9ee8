#pragma once

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiPrimitiveData.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiSubEntityTraitsData.h"
#include "gs/HxGsDevice.h"
#include "gs/HxGsCameraView.h"

#include <cstdint>
#include <vector>

namespace SX_PDF_2D_EXPORT {

class PDF2dExportView;

// One picture for the page: the top-left corner of its pixel grid and the steps of one
// pixel along a row (left to right) and down a column (top to bottom).
struct ImageData
{
  HxGePoint3d m_origin;
  HxGeVector3d m_u, m_v;
  HxGiRasterImagePtr m_pImage;
};

// A drawable that draws one shell, in the colour and fill of the traits it was made with,
// into whatever view it is added to. The shell's data are not owned and must outlive it.
class ShellDrawable : public HxGiDrawable
{
public:
  ShellDrawable(const HxGiSubEntityTraitsData& traits, int numVertices, const HxGePoint3d* vertices, int faceListSize,
                const int* faceList, const HxGiEdgeData* pEdgeData = nullptr, const HxGiFaceData* pFaceData = nullptr,
                const HxGiVertexData* pVertexData = nullptr);

  void worldDraw(HxGiWorldDraw* pWorldDraw) const override { subWorldDraw(pWorldDraw); }
  bool subWorldDraw(HxGiWorldDraw* pWorldDraw) const;

  int m_nPoints;
  const HxGePoint3d* m_pPoints;
  int m_faceListSize;
  const int* m_pFaceList;
  const HxGiEdgeData* m_pEdgeData;
  const HxGiFaceData* m_pFaceData;
  const HxGiVertexData* m_pVertexData;
  HxGiSubEntityTraitsData m_traits;
};

// A view of the bitmap device: its camera and the drawables it shows.
class ShellBitmapView : public HxGsCameraView
{
public:
  ShellBitmapView() : HxGsCameraView(HxGePoint3d(0.0, 0.0, 1.0), HxGePoint3d()) {}
  // Whether the camera looks straight down the z axis in parallel projection, the one view
  // of a shell's outline the device paints.
  bool looksDownZ() const;
};

// The bitmap device shells are pictured with: its views, each over the whole output, look
// down the z axis in parallel projection (a view looking another way paints nothing); an
// update paints the faces of the shells their drawables draw (each face with its holes by
// the even-odd rule, sampled at pixel centres) in their colour over the background; a
// colour index is looked up in the device's palette.
class ShellBitmapDevice : public HxGsDevice
{
public:
  // The standard colours of colour indices over white until a palette is given.
  ShellBitmapDevice();
  // A new view of this device, not yet on it.
  HxGsViewPtr createView();
  // Puts a view this device made on it, over the whole output. HxError 4 for a view of
  // another kind.
  using HxGsDevice::addView;
  void addView(HxGsView* pView);
  // Takes the view off the device; false when the device does not show it.
  bool eraseView(HxGsView* pView);
  // The 256 colours of colour indices, packed red in the low byte.
  void setLogicalPalette(const uint32_t* palette, int count);
  uint32_t paletteColor(uint16_t index) const { return index < m_palette.size() ? m_palette[index] : 0; }

protected:
  void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) override;

private:
  // By the index of the device's view; null once erased.
  std::vector<HxSmartPtr<ShellBitmapView>> m_shellViews;
  std::vector<uint32_t> m_palette;
};

// The pixel size of a picture of extents dx x dy (in units of which `perPoint` make one
// PDF point) at `pixelsPerPoint`: the shorter side first, the longer one in proportion.
// False when the picture would be too large (more than 65,500 rows or 64,000,000 pixels).
bool imagePixelSize(double dx, double dy, double perPoint, double pixelsPerPoint, int64_t& pixelsX, int64_t& pixelsY);

// Renders the view's one drawable over the extents into a picture of w x h pixels whose
// background is transparent: rendered on white and on black, a pixel is clear where both
// show the background. Appends it to the images. The palette (256 colours) replaces the
// device's when given.
void generateImage(std::vector<ImageData>& images, ShellBitmapDevice& device, const uint32_t* palette,
                   const HxGeExtents3d& extents, double fieldWidth, double fieldHeight, int64_t pixelsX,
                   int64_t pixelsY);

class Shell;
// The faces of the drawable's shell (each outer loop with the holes after it, its edge and
// face attributes with it) gathered into groups of overlapping faces; a face that touches
// several groups merges them into the earliest.
std::vector<Shell> groupShellFaces(const ShellDrawable& drawable);

// The pictures of the drawable's shell, the drawable being the only one of the bitmap view
// (a view on the device), its camera set for each picture: one over the whole extents, or, when that is too large, one
// per group of overlapping faces; none at all when a group is still too large. The extents are in the units of the
// matrix to device units: the metafile's when `fromMetafile`, else the view's objects'.
void getAsImages(bool fromMetafile, ShellDrawable& drawable, const HxGeExtents3d& extents, PDF2dExportView& view,
                 ShellBitmapDevice& device, HxGsView& bitmapView, std::vector<ImageData>& images);

// The pictures of one shell, through a view of its own on the export view's bitmap device.
void getShellAsImages(bool fromMetafile, const HxGeExtents3d& extents, PDF2dExportView& view,
                      std::vector<ImageData>& images, int numVertices, const HxGePoint3d* vertices, int faceListSize,
                      const int* faceList, const HxGiEdgeData* pEdgeData = nullptr,
                      const HxGiFaceData* pFaceData = nullptr, const HxGiVertexData* pVertexData = nullptr);

} // namespace SX_PDF_2D_EXPORT
