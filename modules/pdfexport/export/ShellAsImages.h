#pragma once

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiPrimitiveData.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiSubEntityTraitsData.h"
#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsBitmapDevice.h"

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
  // In a plot by plot style the vectorizer's effective plot style gives the colour; without
  // a vectorizer the traits' colour stays.
  ShellDrawable(const HxGiSubEntityTraitsData& traits, const HxGsBaseVectorizer* pVectorizer, int numVertices,
                const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                const HxGiEdgeData* pEdgeData = nullptr, const HxGiFaceData* pFaceData = nullptr,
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

// Readies a new bitmap device for the pictures of shells: 24 bits per pixel (the transparency
// pass reads the render on black three bytes a pixel) and its precise mode, each where the
// device offers the setting, and the standard colours of colour indices over white.
void prepareBitmapDevice(HxGsBitmapDevice& device);

// The pixel size of a picture of extents dx x dy (in units of which `perPoint` make one
// PDF point) at `pixelsPerPoint`: the shorter side first, the longer one in proportion.
// False when the picture would be too large (more than 65,500 rows or 64,000,000 pixels).
bool imagePixelSize(double dx, double dy, double perPoint, double pixelsPerPoint, int64_t& pixelsX, int64_t& pixelsY);

// Renders the view's one drawable over the extents into a picture of w x h pixels whose
// background is transparent: rendered on white and on black, a pixel is clear where both
// show the background. Appends it to the images. The palette (256 colours) replaces the
// device's when given.
void generateImage(std::vector<ImageData>& images, HxGsBitmapDevice& device, const uint32_t* palette,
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
                 HxGsBitmapDevice& device, HxGsView& bitmapView, std::vector<ImageData>& images);

// The pictures of one shell, through a view of its own on the export view's bitmap device.
void getShellAsImages(bool fromMetafile, const HxGeExtents3d& extents, PDF2dExportView& view,
                      std::vector<ImageData>& images, int numVertices, const HxGePoint3d* vertices, int faceListSize,
                      const int* faceList, const HxGiEdgeData* pEdgeData = nullptr,
                      const HxGiFaceData* pFaceData = nullptr, const HxGiVertexData* pVertexData = nullptr);

} // namespace SX_PDF_2D_EXPORT
