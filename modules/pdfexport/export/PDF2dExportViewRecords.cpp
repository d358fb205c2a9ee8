// Playing an export view's cache records back into the view.
#include "export/PDF2dExportViewRecords.h"
#include "gi/HxGiPrimitiveData.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {
namespace {
// The memory of a string's characters, as records count it.
size_t stringSize(const HxString& text)
{
  // Four bytes a character plus four more, so "abc" counts as 16.
  return 4 * size_t(text.length()) + 4;
}

// A copy of the image's pixels, with their alpha when it has one.
HxGiRasterImagePtr copyOf(const HxGiRasterImage& image)
{
  return image.convert({image.pixelWidth(), image.pixelHeight(), image.colorDepth() == 32 ? 32u : 24u});
}

// Widening the width first keeps the product in size_t. A 100 by 50 image at 24 bits takes 100 *
// 50 * 3 = 15000 bytes.
size_t pixelBytes(const HxGiRasterImage& image)
{
  return size_t(image.pixelWidth()) * image.pixelHeight() * (image.colorDepth() / 8);
}
} // namespace

size_t payloadSize(const PdfExportTraits& traits)
{
  return stringSize(traits.layer);
}

// Colours travel as the true colours of the vertex data. A shell recorded without them passes null
// there, not a pointer to an empty array.
void RecShell::playInto(PDF2dExportView& view) const
{
  HxGiVertexData vertexData;
  vertexData.setTrueColors(m_colors.empty() ? nullptr : m_colors.data());
  view.shellProc(int(m_vertices.size()), m_vertices.data(), int(m_faceList.size()), m_faceList.data(), nullptr, nullptr,
                 &vertexData);
}

// Each control point counts with one extra double, whether or not the curve has weights. With
// 24-byte points and 8-byte doubles, 4 control points and 8 knots give 4 * 32 + 8 * 8 = 192 bytes.
size_t payloadSize(const HxGeNurbCurve3d& curve)
{
  return size_t(curve.numControlPoints()) * (sizeof(HxGePoint3d) + sizeof(double)) +
         size_t(curve.knots().length()) * sizeof(double);
}

// The boundary points are copied as well, so the caller's array need not outlive the call. With a
// null boundary the count is ignored and the stored boundary stays empty.
RecRasterImage::RecRasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                               const HxGiRasterImage& image, const HxGePoint2d* boundary, unsigned numBoundary,
                               bool transparency, double brightness, double contrast, double fade)
    : m_origin(origin),
      m_u(u),
      m_v(v),
      m_pImage(copyOf(image)),
      m_boundary(boundary ? std::vector<HxGePoint2d>(boundary, boundary + numBoundary) : std::vector<HxGePoint2d>()),
      m_transparency(transparency),
      m_brightness(brightness),
      m_contrast(contrast),
      m_fade(fade)
{}

size_t RecRasterImage::recordSize() const
{
  return sizeof(*this) + pixelBytes(*m_pImage) + m_boundary.size() * sizeof(HxGePoint2d);
}

void RecRasterImage::playInto(PDF2dExportView& view) const
{
  // An empty boundary goes back to the view as null, the same form in which a missing one was
  // recorded.
  view.rasterImageDc(m_origin, m_u, m_v, m_pImage.get(), m_boundary.empty() ? nullptr : m_boundary.data(),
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

RecHatchAsBitmap::RecHatchAsBitmap(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                   const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                                   const HxGiVertexData* pVertexData)
    : m_shell(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData)
{
  // The extents are gathered once here, since the shell does not change afterwards; each play
  // tests them against the page.
  for (int i = 0; i < m_shell.numVertices(); ++i)
    m_extents.addPoint(m_shell.vertices()[i]);
}

size_t RecHatchAsBitmap::recordSize() const
{
  size_t size = sizeof(*this) + size_t(m_shell.numVertices()) * sizeof(HxGePoint3d) +
                size_t(m_shell.faceListSize()) * sizeof(int);
  // Pictures count only once they exist, so the same record reports a larger size after its first
  // play than before it.
  for (const ImageData& image : m_images)
    size += sizeof(image) + (image.m_pImage ? pixelBytes(*image.m_pImage) : 0);
  return size;
}

// Only the first completed call has any effect, and its extents decide the pictures; extents
// passed later are ignored.
void RecHatchAsBitmap::createImage(const HxGeExtents3d& extents, PDF2dExportView& view) const
{
  if (m_imagesMade)
    return;
  view.hatchShellImages(true, extents, m_shell, m_images);
  // Set even when no picture came out, so a shell that cannot be pictured is not tried again on
  // every play. An exception from the view leaves it unset, and the next play tries again.
  m_imagesMade = true;
}

void RecHatchAsBitmap::playInto(PDF2dExportView& view) const
{
  // A hatch wholly outside the page writes nothing, and makes no pictures.
  if (m_extents.isValidExtents() && view.isFullyClipped(m_extents))
    return;
  // Does the work only on the first play that gets past the page test; a hatch skipped there can
  // still get its pictures in a later play.
  createImage(m_extents, view);
  if (!m_images.empty())
    view.drawImages(m_images.data(), unsigned(m_images.size()));
  else
    view.shellProc(m_shell.numVertices(), m_shell.vertices(), m_shell.faceListSize(), m_shell.faceList(),
                   m_shell.edgeData(), m_shell.faceData(), m_shell.vertexData());
}

size_t RecOwnerDrawDc::recordSize() const
{
  return sizeof(*this) + (m_image.m_pImage ? pixelBytes(*m_image.m_pImage) : 0);
}

// The first play asks for the picture and places it if there is one. Later plays place the kept
// picture, or, when none was kept, go through the whole drawing path again. That way an item that
// draws itself instead of leaving a picture is drawn on each play, not just the first.
void RecOwnerDrawDc::playInto(PDF2dExportView& view) const
{
  if (!m_imageMade) {
    // Set before the request, so a request that fails or throws still counts as the first play and
    // later ones take the other branch.
    m_imageMade = true;
    if (!view.getOwnerDrawDcAsImage(m_origin, m_u, m_v, m_pDrawable, m_dcAligned, m_allowClipping, m_image))
      return;
  } else if (!m_image.m_pImage) {
    view.drawOwnerDrawDc(m_origin, m_u, m_v, m_pDrawable, m_dcAligned, m_allowClipping);
    return;
  }
  view.placeOwnerDrawImage(m_image);
}

} // namespace SX_PDF_2D_EXPORT
