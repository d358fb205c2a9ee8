// Shells drawn as pictures: a drawable for the shell, its pictures on the bitmap device,
// the size of a picture and the grouping of a large shell's faces.
#include "export/ShellAsImages.h"

#include "export/PDF2dExportView.h"
#include "export/PdfExportParamsHolder.h"
#include "export/Shell.h"
#include "ge/HxGeContext.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"
#include "gs/HxAbstractViewPE.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr int64_t kMostRows = 65500;
constexpr double kMostPixels = 64000000.0;

// One shell's pixel size over extents; false when the picture would be too large.
bool sizeFor(const HxGeExtents3d& e, double perPoint, double pixelsPerPoint, double& dx, double& dy, int64_t& w,
             int64_t& h)
{
  dx = e.maxPoint().x - e.minPoint().x;
  dy = e.maxPoint().y - e.minPoint().y;
  return imagePixelSize(dx, dy, perPoint, pixelsPerPoint, w, h);
}

// Whether two extents overlap within the tolerance.
bool overlap(const HxGeExtents3d& a, const HxGeExtents3d& b, double tolerance)
{
  const HxGePoint3d &aMin = a.minPoint(), &aMax = a.maxPoint(), &bMin = b.minPoint(), &bMax = b.maxPoint();
  return !(aMin.x - tolerance > bMax.x || aMin.y - tolerance > bMax.y || aMin.z - tolerance > bMax.z ||
           bMin.x > aMax.x + tolerance || bMin.y > aMax.y + tolerance || bMin.z > aMax.z + tolerance);
}

} // namespace

std::vector<Shell> groupShellFaces(const ShellDrawable& drawable)
{
  std::vector<Shell> pieces;
  const int* list = drawable.m_pFaceList;
  const int size = drawable.m_faceListSize;
  const double tolerance = HxGeContext::gTol.equalPoint();
  int i = 0, face = 0, edge = 0;
  // A face list naming a vertex the shell lacks widens nothing (the painter skips its edges
  // too), so damaged data loses that face's outline rather than the export.
  auto widen = [&](HxGeExtents3d& extents, int index) {
    if (index >= 0 && index < drawable.m_nPoints)
      extents.addPoint(drawable.m_pPoints[index]);
  };
  // The vertex count of the loop at i; -1 when it runs past the list, which then holds no
  // more faces.
  auto loopSize = [&](int at) {
    const int64_t n = std::llabs(int64_t(list[at]));
    return n <= int64_t(size) - at - 1 ? int(n) : -1;
  };
  while (i < size) {
    // A face's first loop outlines it, whatever its sign: the painter fills it so.
    const int n = loopSize(i);
    if (n < 0)
      break;
    Shell piece;
    piece.m_faces.push_back(list[i++]);
    for (int k = 0; k < n; ++k) {
      piece.m_faces.push_back(list[i + k]);
      if (drawable.m_pEdgeData)
        piece.addEdgeData(*drawable.m_pEdgeData, edge + k);
      widen(piece.m_extents, list[i + k]);
    }
    i += n, edge += n;
    if (drawable.m_pFaceData)
      piece.addFaceData(*drawable.m_pFaceData, face);
    while (i < size && list[i] < 0) {
      const int m = loopSize(i);
      if (m < 0)
        break;
      piece.m_faces.insert(piece.m_faces.end(), list + i, list + i + m + 1);
      if (drawable.m_pEdgeData)
        for (int k = 0; k < m; ++k)
          piece.addEdgeData(*drawable.m_pEdgeData, edge + k);
      i += m + 1, edge += m;
    }
    ++face;
    // A face without a vertex of its own shows nothing: it needs no picture.
    if (!piece.m_extents.isValidExtents())
      continue;
    // The face joins the latest group it overlaps; every earlier group it overlaps joins
    // that one, in the earliest of them.
    int into = -1;
    for (int j = int(pieces.size()) - 1; j >= 0; --j) {
      if (!overlap(pieces[size_t(j)].m_extents, piece.m_extents, tolerance))
        continue;
      if (into < 0)
        pieces[size_t(j)].addShell(piece);
      else {
        pieces[size_t(j)].addShell(pieces[size_t(into)]);
        pieces.erase(pieces.begin() + into);
      }
      into = j;
    }
    if (into < 0)
      pieces.push_back(std::move(piece));
  }
  return pieces;
}

ShellDrawable::ShellDrawable(const HxGiSubEntityTraitsData& traits, const HxGsBaseVectorizer* pVectorizer,
                             int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                             const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                             const HxGiVertexData* pVertexData)
    : m_nPoints(numVertices),
      m_pPoints(vertices),
      m_faceListSize(faceListSize),
      m_pFaceList(faceList),
      m_pEdgeData(pEdgeData),
      m_pFaceData(pFaceData),
      m_pVertexData(pVertexData),
      m_traits(traits)
{
  const HxGiDefaultContext* pContext = pVectorizer ? pVectorizer->drawContext() : nullptr;
  if (!pContext || !pContext->isPlotGeneration() || pContext->plotStyleType() == HxGiDefaultContext::kPsNone)
    return;
  // The picture shows the shell in its plotted colour, as the page's vectors would.
  const HxCmEntityColor plotted = pVectorizer->effectivePlotStyle().color();
  if (plotted.colorMethod() == HxCmEntityColor::kByColor)
    m_traits.trueColor = plotted;
  else
    m_traits.trueColor.setColorIndex(plotted.colorIndex());
}

void prepareBitmapDevice(HxGsBitmapDevice& device)
{
  HxRxDictionary& properties = device.properties();
  if (properties.has(L"PrecisionMode"))
    properties.putAt(L"PrecisionMode", HxRxVariantValue(true).get());
  if (properties.has(L"BitPerPixel"))
    properties.putAt(L"BitPerPixel", HxRxVariantValue(HxRxValue(uint32_t(24))).get());
  device.setLogicalPalette(hxcmDoziPalette(0xFFFFFF), 256);
}

bool ShellDrawable::subWorldDraw(HxGiWorldDraw* pWorldDraw) const
{
  pWorldDraw->subEntityTraits().setTrueColor(m_traits.trueColor);
  pWorldDraw->subEntityTraits().setFillType(m_traits.fillType);
  pWorldDraw->geometry().shell(m_nPoints, m_pPoints, m_faceListSize, m_pFaceList, m_pEdgeData, m_pFaceData,
                               m_pVertexData);
  return false;
}

namespace {
// A pixel count: std::max keeps 1 when the value is not a number; a count beyond what 64
// bits hold (a sliver of a shell, nearly without height) stays at the largest one.
int64_t pixelCount(double value)
{
  const double count = std::trunc(std::max(1.0, value));
  return count < 9.2e18 ? int64_t(count) : std::numeric_limits<int64_t>::max();
}
} // namespace

bool imagePixelSize(double dx, double dy, double perPoint, double pixelsPerPoint, int64_t& pixelsX, int64_t& pixelsY)
{
  if (dx > dy) {
    pixelsY = pixelCount((dy / perPoint + 0.5) * pixelsPerPoint);
    pixelsX = pixelCount(double(pixelsY) / dy * dx + 0.5);
  } else {
    pixelsX = pixelCount((dx / perPoint + 0.5) * pixelsPerPoint);
    pixelsY = pixelCount(double(pixelsX) / dx * dy + 0.5);
  }
  return pixelsY <= kMostRows && double(pixelsX) * double(pixelsY) <= kMostPixels;
}

void generateImage(std::vector<ImageData>& images, HxGsBitmapDevice& device, const uint32_t* palette,
                   const HxGeExtents3d& extents, double fieldWidth, double fieldHeight, int64_t pixelsX,
                   int64_t pixelsY)
{
  device.onSize(HxGsDCRect{{0, 0}, {pixelsX, pixelsY}});
  if (palette)
    device.setLogicalPalette(palette, 256);
  device.setBackgroundColor(0xFFFFFF);
  device.update();
  const HxGiRasterImagePtr onWhite = device.rasterImage();
  device.setBackgroundColor(0);
  device.update();
  HxGiRasterImagePtr onBlack = device.rasterImage();
  if (!onWhite || !onBlack)
    return;
  const auto picture = std::dynamic_pointer_cast<HxGiRasterImageRGBA>(
      onWhite->convert(HxGiRasterImageDesc{onWhite->pixelWidth(), onWhite->pixelHeight(), 32}));
  if (!picture || onBlack->pixelWidth() != picture->pixelWidth() || onBlack->pixelHeight() != picture->pixelHeight())
    return;
  // The pass below reads the black render three bytes a pixel: a device that keeps another
  // depth than the one asked of it is read through a copy in that layout.
  if (onBlack->colorDepth() != 24)
    onBlack = onBlack->convert(HxGiRasterImageDesc{onBlack->pixelWidth(), onBlack->pixelHeight(), 24});
  if (!onBlack)
    return;
  // A pixel is clear exactly when it shows the background in both renders: a white or
  // black part of the shell stays opaque.
  for (unsigned y = 0; y < picture->pixelHeight(); ++y) {
    const uint8_t* black = onBlack->scanLine(y);
    uint8_t* out = picture->row(y);
    for (unsigned x = 0; x < picture->pixelWidth(); ++x, black += 3, out += 4) {
      const bool clear =
          black[0] == 0 && black[1] == 0 && black[2] == 0 && out[0] == 0xFF && out[1] == 0xFF && out[2] == 0xFF;
      out[3] = clear ? 0 : 0xFF;
    }
  }
  ImageData image;
  image.m_origin = HxGePoint3d(extents.minPoint().x, extents.minPoint().y + fieldHeight, extents.minPoint().z);
  image.m_u = HxGeVector3d(fieldWidth / double(pixelsX), 0.0, 0.0);
  image.m_v = HxGeVector3d(0.0, -fieldHeight / double(pixelsY), 0.0);
  image.m_pImage = picture;
  images.push_back(std::move(image));
}

void getAsImages(bool fromMetafile, ShellDrawable& drawable, const HxGeExtents3d& extents, PDF2dExportView& view,
                 HxGsBitmapDevice& device, HxGsView& bitmapView, std::vector<ImageData>& images)
{
  // Without the camera extension (the graphics system not initialised) no picture can be
  // framed: the shell goes out as vectors.
  const HxAbstractViewPEPtr pCamera = HxAbstractViewPE::of(&bitmapView);
  if (pCamera.isNull())
    return;
  // The view hands its shells on already in device units; a played metafile's are in its own.
  const HxGeMatrix3d toDevice = fromMetafile ? view.metafileToDeviceMatrix() : HxGeMatrix3d::kIdentity;
  PdfExportParamsHolder* pHolder = view.paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  // The length of one PDF point in the extents' units, and the pixels in one point.
  const HxGeVector3d unit = toDevice.inverse().transformVector(HxGeVector3d(1.0, 1.0, 0.0));
  const double perPoint = std::fabs(unit.x * (double(params.m_geomDPI) / 72.0));
  const double pixelsPerPoint = double(params.m_bitmapDPI) / 72.0;
  // The pictures show palette indices in the export device's colours, as the vectors do.
  int colors = 0;
  const uint32_t* palette = view.device() ? view.device()->getLogicalPalette(colors) : nullptr;
  if (colors < 256)
    palette = nullptr;

  auto picture = [&](const HxGeExtents3d& e, double dx, double dy, int64_t w, int64_t h) {
    const HxGePoint3d centre((e.minPoint().x + e.maxPoint().x) / 2.0, (e.minPoint().y + e.maxPoint().y) / 2.0,
                             (e.minPoint().z + e.maxPoint().z) / 2.0);
    pCamera->setView(&bitmapView, centre, HxGeVector3d(0.0, 0.0, 1.0), HxGeVector3d(0.0, 1.0, 0.0), dx, dy, false);
    generateImage(images, device, palette, e, dx, dy, w, h);
  };
  double dx = 0.0, dy = 0.0;
  int64_t w = 0, h = 0;
  if (sizeFor(extents, perPoint, pixelsPerPoint, dx, dy, w, h))
    return picture(extents, dx, dy, w, h);

  // Too large for one picture: one per group of overlapping faces, the drawable pointed at
  // each group in turn (the vertices stay the whole shell's).
  const std::vector<Shell> groups = groupShellFaces(drawable);
  const ShellDrawable whole = drawable;
  images.reserve(images.size() + groups.size());
  for (const Shell& group : groups) {
    drawable.m_faceListSize = int(group.m_faces.size());
    drawable.m_pFaceList = group.m_faces.isEmpty() ? nullptr : group.m_faces.getPtr();
    drawable.m_pEdgeData = whole.m_pEdgeData ? &group.m_edgeData : nullptr;
    drawable.m_pFaceData = whole.m_pFaceData ? &group.m_faceData : nullptr;
    if (!sizeFor(group.m_extents, perPoint, pixelsPerPoint, dx, dy, w, h)) {
      images.clear();
      break;
    }
    picture(group.m_extents, dx, dy, w, h);
  }
  drawable.m_faceListSize = whole.m_faceListSize;
  drawable.m_pFaceList = whole.m_pFaceList;
  drawable.m_pEdgeData = whole.m_pEdgeData;
  drawable.m_pFaceData = whole.m_pFaceData;
}

void getShellAsImages(bool fromMetafile, const HxGeExtents3d& extents, PDF2dExportView& view,
                      std::vector<ImageData>& images, int numVertices, const HxGePoint3d* vertices, int faceListSize,
                      const int* faceList, const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                      const HxGiVertexData* pVertexData)
{
  HxGsBitmapDevice* pDevice = view.getBitmapDevice();
  if (!pDevice)
    return;
  ShellDrawable drawable(view.shellImageTraits(), &view, numVertices, vertices, faceListSize, faceList, pEdgeData,
                         pFaceData, pVertexData);
  const HxGsViewPtr pBitmapView = pDevice->createView();
  pBitmapView->add(&drawable);
  pDevice->addView(pBitmapView.get());
  struct Erase
  {
    HxGsBitmapDevice& device;
    HxGsView* pView;
    ~Erase() { device.eraseView(pView); }
  } erase{*pDevice, pBitmapView.get()};
  getAsImages(fromMetafile, drawable, extents, view, *pDevice, *pBitmapView, images);
}

} // namespace SX_PDF_2D_EXPORT
