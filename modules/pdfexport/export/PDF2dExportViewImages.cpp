// Shells of an export view drawn as pictures: made on the view's bitmap device, placed on
// the page as they are, or recorded in a cache pass.
#include "export/PDF2dExportView.h"

#include "export/PDF2dExportViewRecords.h"
#include "export/PdfExportParamsHolder.h"
#include "export/ShellGeometry.h"
#include "ge/HxGeEllipArc3d.h"
#include "gi/HxCmEntityColor.h"
#include "gs/HxGsModule.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxObjectImpl.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {
namespace {
// The graphics module whose bitmap device pictures shells.
constexpr wchar_t kBitmapModuleName[] = L"WinRaster.sxv";

// Whether no pixel of the picture shows anything.
bool isClear(const HxGiRasterImage& image)
{
  if (image.colorDepth() != 32)
    return false;
  for (unsigned y = 0; y < image.pixelHeight(); ++y) {
    const uint8_t* row = image.scanLine(y);
    for (unsigned x = 0; x < image.pixelWidth(); ++x)
      if (row[4 * x + 3] != 0)
        return false;
  }
  return true;
}
} // namespace

HxGeNurbCurve3d* ellipse2dtoNurbs3d(const HxGeEllipArc2d& arc)
{
  const HxGeEllipArc3d arc3d(HxGePoint3d(arc.center().x, arc.center().y, 0.0),
                             HxGeVector3d(arc.majorAxis().x, arc.majorAxis().y, 0.0),
                             HxGeVector3d(arc.minorAxis().x, arc.minorAxis().y, 0.0), arc.majorRadius(),
                             arc.minorRadius(), arc.startAng(), arc.endAng());
  return new HxGeNurbCurve3d(arc3d, 0);
}

HxGsBitmapDevice* PDF2dExportView::getBitmapDevice()
{
  if (!m_pBitmapDevice.isNull())
    return m_pBitmapDevice.get();
  // Without the bitmap module the shells go out as vectors; the next shell tries again.
  HxSmartPtr<HxGsModule> pModule;
  try {
    pModule = HxGsModule::cast(hxrxDynamicLinker()->loadModule(HxString(kBitmapModuleName), false).get());
  } catch (...) {}
  if (pModule.isNull())
    return nullptr;
  const HxGsDevicePtr pDevice = pModule->createBitmapDevice();
  m_pBitmapDevice = HxGsBitmapDevicePtr(dynamic_cast<HxGsBitmapDevice*>(pDevice.get()));
  if (!m_pBitmapDevice.isNull())
    prepareBitmapDevice(*m_pBitmapDevice);
  return m_pBitmapDevice.get();
}

HxGiSubEntityTraitsData PDF2dExportView::shellImageTraits() const
{
  HxGiSubEntityTraitsData traits = effectiveTraits();
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || !m_pDeviceGeometry)
    throw HxError(kNullPtr);
  // The picture shows the colour as the page's vectors would: policy applied to the
  // palette's colour or the true colour.
  const HxCmEntityColor color = traits.trueColor;
  uint32_t rgb = 0;
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    rgb = m_pDeviceGeometry->paletteColor(color.colorIndex());
  else
    rgb = uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
  rgb = m_pDeviceGeometry->applyColorPolicy(rgb);
  traits.trueColor = HxCmEntityColor(uint8_t(rgb & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t((rgb >> 16) & 0xFF));
  return traits;
}

HxGeMatrix3d PDF2dExportView::metafileToDeviceMatrix() const
{
  m_metafileToDevice = getMetafileTransform() * getTransformForMetafileGeometry();
  return m_metafileToDevice;
}

void PDF2dExportView::adjustRenderMode()
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  if (pHolder->params().m_prcMode == 0)
    Hx2dExportView::adjustRenderMode();
}

void PDF2dExportView::hatchShellImages(bool fromMetafile, const HxGeExtents3d& extents, const HxGiShell& shell,
                                       std::vector<ImageData>& images)
{
  images.clear();
  // A shell without area in one direction goes out as vectors.
  const double dx = extents.maxPoint().x - extents.minPoint().x, dy = extents.maxPoint().y - extents.minPoint().y;
  if (shell.faceListSize() <= 0 || !(dx > 0.0 && dy > 0.0))
    return;
  getShellAsImages(fromMetafile, extents, *this, images, shell.numVertices(), shell.vertices(), shell.faceListSize(),
                   shell.faceList(), shell.edgeData(), shell.faceData(), shell.vertexData());
  images.erase(std::remove_if(images.begin(), images.end(),
                              [](const ImageData& image) { return !image.m_pImage || isClear(*image.m_pImage); }),
               images.end());
}

bool PDF2dExportView::drawHatchAsBitmap(const HxGeExtents3d& extents, unsigned clipStatus, int numVertices,
                                        const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                        const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                                        const HxGiVertexData* pVertexData)
{
  if (!getBitmapDevice())
    return false;
  // A cache pass records the shell; its pictures are made when the record first plays.
  if (!(clipStatus & kPartiallyClipped) && !m_pGeometry && isRecording()) {
    saveHatchToMetafiler(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
    return true;
  }
  // The pictures are made of the shell on the page.
  std::vector<HxGePoint3d> onPage;
  onPage.reserve(size_t(std::max(0, numVertices)));
  for (int i = 0; i < numVertices; ++i) {
    const HxGePoint3d p = eyeToOutputTransform().transformPoint(vertices[i]);
    onPage.emplace_back(p.x, p.y, 0.0);
  }
  std::vector<ImageData> images;
  hatchShellImages(false, extents,
                   HxGiShell(numVertices, onPage.data(), faceListSize, faceList, pEdgeData, pFaceData, pVertexData),
                   images);
  if (images.empty())
    return false;
  drawImages(images.data(), unsigned(images.size()));
  return true;
}

void PDF2dExportView::saveHatchToMetafiler(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                           const int* faceList, const HxGiEdgeData* pEdgeData,
                                           const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData)
{
  // The shell goes out as any shell does, in the traits now in force, and is caught on its
  // way to the page.
  onTraitsModified();
  ShellGeometry capture(output());
  HxGsBaseVectorizer::shell(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  if (capture.m_pRecord)
    record(std::move(capture.m_pRecord));
}

void PDF2dExportView::drawImages(const ImageData* pImages, unsigned count)
{
  // Each picture is placed by the lower-left corner of its bottom row, rows going up.
  auto place = [&](const ImageData& image, const HxGePoint2d* boundary, unsigned numBoundary) {
    const double rows = double(image.m_pImage->pixelHeight());
    rasterImageDc(image.m_origin + image.m_v * rows, image.m_u, -image.m_v, image.m_pImage.get(), boundary, numBoundary,
                  true, 50.0, 50.0, 0.0);
  };
  if (m_pGeometry) {
    // The pictures have the resolution they are meant to have: written as they come.
    struct HatchDrawingMode
    {
      PDF2dExportGeometry& geometry;
      ~HatchDrawingMode() { geometry.setHatchDrawingMode(false); }
    } mode{*m_pGeometry};
    m_pGeometry->setHatchDrawingMode(true);
    for (unsigned i = 0; i < count; ++i)
      if (pImages[i].m_pImage)
        place(pImages[i], nullptr, 0);
    return;
  }
  if (!isRecording())
    return;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const uint16_t colorDPI = m_pDeviceGeometry->colorImagesDPI(), bitmapDPI = pHolder->params().m_bitmapDPI;
  onTraitsModified();
  record(std::make_unique<RecHatchDrawingMode>(true));
  if (colorDPI != bitmapDPI)
    record(std::make_unique<RecColorBitmapDPI>(bitmapDPI));
  for (unsigned i = 0; i < count; ++i) {
    if (!pImages[i].m_pImage)
      continue;
    const double w = pImages[i].m_pImage->pixelWidth(), h = pImages[i].m_pImage->pixelHeight();
    const HxGePoint2d boundary[4] = {{-0.5, -0.5}, {-0.5, h + 0.5}, {w + 0.5, h + 0.5}, {w + 0.5, -0.5}};
    place(pImages[i], boundary, 4);
  }
  if (colorDPI != bitmapDPI)
    record(std::make_unique<RecColorBitmapDPI>(colorDPI));
  record(std::make_unique<RecHatchDrawingMode>(false));
}

void PDF2dExportView::setHatchDrawingMode(const bool& on)
{
  if (m_pGeometry)
    m_pGeometry->setHatchDrawingMode(on);
}

void PDF2dExportView::setColorImagesDPI(const uint16_t& dpi)
{
  if (m_pGeometry)
    m_pGeometry->setColorImagesDPI(dpi);
}

} // namespace SX_PDF_2D_EXPORT
