// Shells drawn as pictures: a drawable for the shell, the bitmap device that paints it,
// the size of a picture and the grouping of a large shell's faces.
#include "export/ShellAsImages.h"

#include "export/PDF2dExportView.h"
#include "export/PdfExportParamsHolder.h"
#include "export/Shell.h"
#include "ge/HxGeContext.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"
#include "gs/HxAbstractViewPE.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr int64_t kMostRows = 65500;
constexpr double kMostPixels = 64000000.0;

// The traits of the one drawable a bitmap view draws.
class BitmapTraits : public HxGiSubEntityTraits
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
  HxCmEntityColor m_color{0, 0, 0};
  FillType m_fillType = kHxFillAlways;
  uint32_t m_drawFlags = 0;
};

// Paints the faces of shells into one view's part of the picture; other primitives leave
// no mark (a hatch's picture is its filled area).
class BitmapPainter : public HxGiGeometry, public HxGiWorldDraw
{
public:
  BitmapPainter(HxGiRasterImageRGB& image, const HxGsDevice::ViewArea& area, const HxGePoint3d& target,
                double fieldWidth, double fieldHeight, const ShellBitmapDevice& device)
      : m_image(image), m_area(area), m_device(device)
  {
    m_minX = target.x - fieldWidth / 2.0;
    m_maxY = target.y + fieldHeight / 2.0;
    m_pixelX = area.width > 0.0 ? fieldWidth / area.width : 0.0;
    m_pixelY = area.height > 0.0 ? fieldHeight / area.height : 0.0;
  }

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
  const ShellBitmapDevice& m_device;
  BitmapTraits m_traits;
  double m_minX = 0.0, m_maxY = 0.0, m_pixelX = 0.0, m_pixelY = 0.0;
  std::vector<double> m_crossings;
};

void BitmapPainter::shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                          const HxGiEdgeData*, const HxGiFaceData*, const HxGiVertexData*)
{
  if (!vertices || !faceList || !(m_pixelX > 0.0) || !(m_pixelY > 0.0))
    return;
  const HxCmEntityColor color = m_traits.trueColor();
  uint32_t packed = 0;
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    packed = m_device.paletteColor(uint16_t(color.colorIndex() & 0xFF));
  else
    packed = uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
  const uint8_t rgb[3] = {uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
  // Each face is its outer loop with the holes after it.
  for (int pos = 0; pos < faceListSize;) {
    const int first = pos;
    int end = pos;
    while (end < faceListSize && (end == first || faceList[end] < 0))
      end += std::abs(faceList[end]) + 1;
    if (end > faceListSize || faceList[first] == 0)
      return;
    paintFace(numVertices, vertices, faceList, first, end, rgb);
    pos = end;
  }
}

void BitmapPainter::paintFace(int numVertices, const HxGePoint3d* vertices, const int* faceList, int first, int end,
                              const uint8_t rgb[3])
{
  for (int row = m_area.partTop; row < m_area.partTop + m_area.partHeight; ++row) {
    const double y = m_maxY - (double(row) - m_area.top + 0.5) * m_pixelY;
    m_crossings.clear();
    for (int loop = first; loop < end; loop += std::abs(faceList[loop]) + 1) {
      const int n = std::abs(faceList[loop]);
      for (int k = 0; k < n; ++k) {
        const int ia = faceList[loop + 1 + k], ib = faceList[loop + 1 + (k + 1) % n];
        if (ia < 0 || ib < 0 || ia >= numVertices || ib >= numVertices)
          continue;
        const HxGePoint3d& a = vertices[ia];
        const HxGePoint3d& b = vertices[ib];
        if ((a.y > y) != (b.y > y))
          m_crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      }
    }
    std::sort(m_crossings.begin(), m_crossings.end());
    const int lastColumn = m_area.partLeft + m_area.partWidth - 1;
    for (size_t c = 0; c + 1 < m_crossings.size(); c += 2) {
      const double from = (m_crossings[c] - m_minX) / m_pixelX + m_area.left - 0.5;
      const double to = (m_crossings[c + 1] - m_minX) / m_pixelX + m_area.left - 0.5;
      const int c0 = int(std::max<double>(m_area.partLeft, std::ceil(from)));
      const int c1 = int(std::min<double>(lastColumn, std::floor(to)));
      for (int col = c0; col <= c1; ++col)
        m_image.setPixel(unsigned(col), unsigned(row), rgb[0], rgb[1], rgb[2]);
    }
  }
}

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
  while (i < size) {
    Shell piece;
    const int n = list[i++];
    piece.m_faces.push_back(n);
    if (n <= 0 || i + n > size)
      break;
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
      const int m = -list[i];
      if (i + m >= size)
        break;
      piece.m_faces.insert(piece.m_faces.end(), list + i, list + i + m + 1);
      if (drawable.m_pEdgeData)
        for (int k = 0; k < m; ++k)
          piece.addEdgeData(*drawable.m_pEdgeData, edge + k);
      i += m + 1, edge += m;
    }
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
    ++face;
  }
  return pieces;
}

ShellDrawable::ShellDrawable(const HxGiSubEntityTraitsData& traits, int numVertices, const HxGePoint3d* vertices,
                             int faceListSize, const int* faceList, const HxGiEdgeData* pEdgeData,
                             const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData)
    : m_nPoints(numVertices),
      m_pPoints(vertices),
      m_faceListSize(faceListSize),
      m_pFaceList(faceList),
      m_pEdgeData(pEdgeData),
      m_pFaceData(pFaceData),
      m_pVertexData(pVertexData),
      m_traits(traits)
{}

bool ShellDrawable::subWorldDraw(HxGiWorldDraw* pWorldDraw) const
{
  pWorldDraw->subEntityTraits().setTrueColor(m_traits.trueColor);
  pWorldDraw->subEntityTraits().setFillType(m_traits.fillType);
  pWorldDraw->geometry().shell(m_nPoints, m_pPoints, m_faceListSize, m_pFaceList, m_pEdgeData, m_pFaceData,
                               m_pVertexData);
  return false;
}

ShellBitmapDevice::ShellBitmapDevice()
{
  setLogicalPalette(hxcmDoziPalette(0xFFFFFF), 256);
}

bool ShellBitmapView::looksDownZ() const
{
  const HxGeVector3d direction = position() - target();
  return projection() == kParallel && direction.z > 0.0 &&
         direction.crossProduct(HxGeVector3d::kZAxis).isZeroLength() &&
         !upVector().crossProduct(HxGeVector3d::kZAxis).isZeroLength();
}

HxGsViewPtr ShellBitmapDevice::createView()
{
  return HxGsViewPtr(HxRxObjectImpl<ShellBitmapView>::createObject().get());
}

void ShellBitmapDevice::addView(HxGsView* pView)
{
  auto* pShellView = dynamic_cast<ShellBitmapView*>(pView);
  if (!pShellView)
    throw HxError(kNotThatKindOfClass);
  const int view = addView(0.0, 0.0, 1.0, 1.0);
  m_shellViews.resize(size_t(view) + 1);
  m_shellViews[size_t(view)] = pShellView;
}

bool ShellBitmapDevice::eraseView(HxGsView* pView)
{
  for (size_t i = 0; i < m_shellViews.size(); ++i) {
    if (pView && m_shellViews[i].get() == pView) {
      m_shellViews[i] = nullptr;
      showView(int(i), false);
      return true;
    }
  }
  return false;
}

void ShellBitmapDevice::setLogicalPalette(const uint32_t* palette, int count)
{
  m_palette.assign(palette, palette ? palette + std::max(0, count) : palette);
}

void ShellBitmapDevice::drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image)
{
  if (size_t(view) >= m_shellViews.size() || !m_shellViews[size_t(view)] || !m_shellViews[size_t(view)]->looksDownZ())
    return;
  const ShellBitmapView& shown = *m_shellViews[size_t(view)];
  BitmapPainter painter(image, area, shown.target(), shown.fieldWidth(), shown.fieldHeight(), *this);
  for (const HxGiDrawable* pDrawable : shown.drawables())
    pDrawable->worldDraw(&painter);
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

void generateImage(std::vector<ImageData>& images, ShellBitmapDevice& device, const uint32_t* palette,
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
  const HxGiRasterImagePtr onBlack = device.rasterImage();
  if (!onWhite || !onBlack)
    return;
  const auto picture = std::dynamic_pointer_cast<HxGiRasterImageRGBA>(
      onWhite->convert(HxGiRasterImageDesc{onWhite->pixelWidth(), onWhite->pixelHeight(), 32}));
  if (!picture || onBlack->pixelWidth() != picture->pixelWidth() || onBlack->pixelHeight() != picture->pixelHeight())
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
                 ShellBitmapDevice& device, HxGsView& bitmapView, std::vector<ImageData>& images)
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
  ShellBitmapDevice* pDevice = view.getBitmapDevice();
  if (!pDevice)
    return;
  ShellDrawable drawable(view.shellImageTraits(), numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData,
                         pVertexData);
  const HxGsViewPtr pBitmapView = pDevice->createView();
  pBitmapView->add(&drawable);
  pDevice->addView(pBitmapView.get());
  struct Erase
  {
    ShellBitmapDevice& device;
    HxGsView* pView;
    ~Erase() { device.eraseView(pView); }
  } erase{*pDevice, pBitmapView.get()};
  getAsImages(fromMetafile, drawable, extents, view, *pDevice, *pBitmapView, images);
}

} // namespace SX_PDF_2D_EXPORT
