// Playing an export view's cache records back into the view.
#include "export/PDF2dExportViewRecords.h"
#include "gi/HxGiPrimitiveData.h"

namespace SX_PDF_2D_EXPORT {
namespace {
// The memory of a string's characters, as records count it.
size_t stringSize(const HxString& text)
{
  return 4 * size_t(text.length()) + 4;
}

HxGiRasterImageRGB copyOf(const HxGiRasterImage& image)
{
  HxGiRasterImageRGB copy(image.pixelWidth(), image.pixelHeight(), image.sourceFileName());
  for (unsigned y = 0; y < image.pixelHeight(); ++y) {
    const uint8_t* row = image.scanLine(y);
    for (unsigned x = 0; x < image.pixelWidth(); ++x)
      copy.setPixel(x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  return copy;
}
} // namespace

size_t payloadSize(const PdfExportTraits& traits)
{
  return stringSize(traits.layer);
}

void RecShell::playInto(PDF2dExportView& view) const
{
  HxGiVertexData vertexData;
  vertexData.setTrueColors(m_colors.empty() ? nullptr : m_colors.data());
  view.shellProc(int(m_vertices.size()), m_vertices.data(), int(m_faceList.size()), m_faceList.data(), nullptr, nullptr,
                 &vertexData);
}

size_t payloadSize(const HxGeNurbCurve3d& curve)
{
  return size_t(curve.numControlPoints()) * (sizeof(HxGePoint3d) + sizeof(double)) +
         size_t(curve.knots().length()) * sizeof(double);
}

RecRasterImage::RecRasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                               const HxGiRasterImage& image, const HxGePoint2d* boundary, unsigned numBoundary,
                               bool transparency, double brightness, double contrast, double fade)
    : m_origin(origin),
      m_u(u),
      m_v(v),
      m_image(copyOf(image)),
      m_boundary(boundary ? std::vector<HxGePoint2d>(boundary, boundary + numBoundary) : std::vector<HxGePoint2d>()),
      m_transparency(transparency),
      m_brightness(brightness),
      m_contrast(contrast),
      m_fade(fade)
{}

size_t RecRasterImage::recordSize() const
{
  return sizeof(*this) + size_t(m_image.pixelWidth()) * m_image.pixelHeight() * 3 +
         m_boundary.size() * sizeof(HxGePoint2d);
}

void RecRasterImage::playInto(PDF2dExportView& view) const
{
  view.rasterImageProc(m_origin, m_u, m_v, &m_image, m_boundary.empty() ? nullptr : m_boundary.data(),
                       unsigned(m_boundary.size()), m_transparency, m_brightness, m_contrast, m_fade);
}

size_t RecTextPiece::recordSize() const
{
  return sizeof(*this) + stringSize(m_text) + stringSize(m_style.fontFile);
}

size_t RecTextAnnot::recordSize() const
{
  return sizeof(*this) + stringSize(m_text) + stringSize(m_layerName);
}

size_t RecHyperlink::recordSize() const
{
  return sizeof(*this) + stringSize(m_data.m_target) + stringSize(m_data.m_layerName);
}

size_t RecHatchAsBitmap::recordSize() const
{
  size_t size = sizeof(*this) + m_vertices.size() * sizeof(HxGePoint3d) + m_faceList.size() * sizeof(int);
  for (const HatchImage& image : m_images)
    size += sizeof(image) + image.image.pixels.size() + image.image.alpha.size();
  return size;
}

void RecHatchAsBitmap::playInto(PDF2dExportView& view) const
{
  if (!m_imagesMade) {
    std::vector<HxGePoint2d> points;
    points.reserve(m_vertices.size());
    for (const HxGePoint3d& p : m_vertices)
      points.emplace_back(p.x, p.y);
    m_pictured = view.hatchImages(points, m_box, m_faceList, m_images);
    m_imagesMade = true;
  }
  if (m_pictured)
    view.placeHatchImages(m_images);
  else
    view.shellProc(int(m_vertices.size()), m_vertices.data(), int(m_faceList.size()), m_faceList.data(), nullptr,
                   nullptr, nullptr);
}

size_t RecOwnerDrawDc::recordSize() const
{
  const HxGiRasterImageRGB* pImage = m_image.pImage.get();
  return sizeof(*this) + (pImage ? size_t(pImage->pixelWidth()) * pImage->pixelHeight() * 3 : 0);
}

void RecOwnerDrawDc::playInto(PDF2dExportView& view) const
{
  if (!m_imageMade) {
    view.ownerDrawImage(m_origin, m_u, m_v, m_pDrawable, m_image);
    m_imageMade = true;
  }
  if (m_image.pImage)
    view.placeOwnerDrawImage(m_image);
}

} // namespace SX_PDF_2D_EXPORT
