// World-coordinate drawing of text: each glyph's outline filled in its cell and drawn around
// as lines, or where the font gives no outline for it, two textured triangles over its cell of
// the font's atlas if it has one.
#include <cstring>
#include <vector>

#include "fonts/HxSrVisFont.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"

namespace {

// The vertices of one draw of letters, which 16-bit indexes reach.
constexpr std::size_t kMostLetterVertices = 65535;

} // namespace

void HxSrVisGeometryDrawWCS::outlinedGlyphs(const std::vector<PlacedGlyph>& glyphs, const HxGeVector3d& across,
                                            const HxGeVector3d& down)
{
  // The letters share one vertex array, filled by their triangles and drawn around by the
  // segments of their loops.
  std::vector<HxGePoint3d> corners;
  std::vector<std::int32_t> triangles, segments;
  const auto draw = [&] {
    if (triangles.empty())
      return;
    HxSrVisVertexData data;
    data.colorRep = static_cast<HxSrVisColorRGBA::ColorRep>(0);
    beginIndexedMode(std::uint32_t(corners.size()), corners.data(), data);
    indexedTriangle(std::uint32_t(triangles.size()), triangles.data(), kTriangles);
    if (!segments.empty())
      indexedPolyline(std::uint32_t(segments.size()), segments.data(), kLines);
    endIndexedMode();
    corners.clear();
    triangles.clear();
    segments.clear();
  };
  for (const PlacedGlyph& glyph : glyphs) {
    const HxSrVisFont::GlyphShape& shape = *glyph.shape;
    if (shape.triangles.empty())
      continue;
    if (corners.size() + shape.points.size() > kMostLetterVertices)
      draw();
    const std::int32_t base = std::int32_t(corners.size());
    for (const HxGePoint2d& p : shape.points)
      corners.push_back(glyph.cellTop + across * p.x + down * p.y);
    for (const std::array<std::uint32_t, 3>& t : shape.triangles)
      for (const std::uint32_t k : t)
        triangles.push_back(base + std::int32_t(k));
    std::uint32_t first = 0;
    for (const std::uint32_t end : shape.loopEnds) {
      for (std::uint32_t k = first; k < end; ++k) {
        segments.push_back(base + std::int32_t(k));
        segments.push_back(base + std::int32_t(k + 1 < end ? k + 1 : first));
      }
      first = end;
    }
  }
  draw();
}

void HxSrVisGeometryDrawWCS::text(const HxGePoint3d& position, const HxGeVector3d& direction,
                                  const HxGeVector3d& normal, const char* string, const HxSrVisFont* font)
{
  if (!string || !font || !*string || !m_pWriter)
    return;
  const std::size_t length = std::strlen(string);
  const HxGeVector3d advance = direction.normal(HxGeContext::gTol) * direction.length();
  std::vector<HxGePoint3d> cells(length);
  for (std::size_t i = 0; i < length; ++i)
    cells[i] = position + advance * double(i);
  text(cells.data(), direction, normal, string, font);
}

void HxSrVisGeometryDrawWCS::text(const HxGePoint3d* cells, const HxGeVector3d& direction, const HxGeVector3d& normal,
                                  const char* string, const HxSrVisFont* font)
{
  if (!cells || !string || !font || !*string || !m_pWriter)
    return;
  const double size = direction.length();
  const HxGeVector3d advance = direction.normal(HxGeContext::gTol) * size;
  const HxGeVector3d up = normal.crossProduct(direction).normal(HxGeContext::gTol) * size;
  HxSrVisFont::UVRect rect;
  bool textured = false; // the atlas bound, for the cells drawn from it
  std::vector<PlacedGlyph> outlined;
  const std::size_t length = std::strlen(string);
  for (std::size_t i = 0; i < length; ++i) {
    // Asked first, so that a font makes its atlas, and with it its letters' outlines; a page of
    // letters has none, and only outlines.
    HxSmartPtr<HxSrVisTexture> glyph = font->getTextureForLetter(string[i], rect);
    const HxSrVisFont::GlyphShape& shape = font->glyphShape(static_cast<unsigned char>(string[i]));
    const HxGePoint3d p0 = cells[i], p1 = cells[i] + advance;
    if (!shape.triangles.empty()) {
      outlined.push_back({&shape, p0});
      continue;
    }
    if (!glyph)
      continue;
    if (!textured) {
      m_pWriter->enableAttribute(nullptr, 1);
      m_pWriter->appendInitTexture(reinterpret_cast<std::uintptr_t>(glyph.get()), false);
      textured = true;
    }
    const HxGePoint3d first[3] = {p0, p0 + up, p1};
    const HxGePoint3d second[3] = {p0 + up, p1 + up, p1};
    const HxGePoint2d firstUV[3] = {{rect.u0, rect.v0}, {rect.u0, rect.v1}, {rect.u1, rect.v0}};
    const HxGePoint2d secondUV[3] = {{rect.u0, rect.v1}, {rect.u1, rect.v1}, {rect.u1, rect.v0}};
    HxSrVisVertexData glyphData;
    glyphData.colorRep = static_cast<HxSrVisColorRGBA::ColorRep>(0);
    glyphData.diffuseTexCoords = firstUV;
    triangle(3, first, kTriangles, glyphData);
    glyphData.diffuseTexCoords = secondUV;
    triangle(3, second, kTriangles, glyphData);
  }
  if (textured)
    m_pWriter->appendUninitTexture();
  outlinedGlyphs(outlined, advance, up);
}
