// World-coordinate drawing of text: each glyph's outline filled in its cell, or where the font
// gives no outline for it, two textured triangles over its cell of the font's atlas if it has one.
#include <cstring>
#include <vector>

#include "fonts/HxSrVisFont.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"

bool HxSrVisGeometryDrawWCS::outlinedGlyph(const HxSrVisFont::GlyphShape& shape, const HxGePoint3d& cellTop,
                                           const HxGeVector3d& across, const HxGeVector3d& down)
{
  if (shape.triangles.empty())
    return false;
  HxSrVisVertexData data;
  data.colorRep = static_cast<HxSrVisColorRGBA::ColorRep>(0);
  std::vector<HxGePoint3d> corners;
  corners.reserve(3 * shape.triangles.size());
  for (const std::array<std::uint32_t, 3>& t : shape.triangles)
    for (const std::uint32_t k : t) {
      const HxGePoint2d& p = shape.points[k];
      corners.push_back(cellTop + across * p.x + down * p.y);
    }
  triangle(std::uint32_t(corners.size()), corners.data(), kTriangles, data);
  return true;
}

void HxSrVisGeometryDrawWCS::text(const HxGePoint3d& position, const HxGeVector3d& direction,
                                  const HxGeVector3d& normal, const char* string, const HxSrVisFont* font)
{
  if (!string || !font || !*string || !m_pWriter)
    return;
  const double size = direction.length();
  const HxGeVector3d advance = direction.normal(HxGeContext::gTol) * size;
  const HxGeVector3d up = normal.crossProduct(direction).normal(HxGeContext::gTol) * size;
  HxSrVisFont::UVRect rect;
  bool textured = false; // the atlas bound, for the cells drawn from it
  const std::size_t length = std::strlen(string);
  for (std::size_t i = 0; i < length; ++i) {
    // Asked first, so that a font makes its atlas, and with it its letters' outlines; a page of
    // letters has none, and only outlines.
    HxSmartPtr<HxSrVisTexture> glyph = font->getTextureForLetter(string[i], rect);
    const HxGePoint3d p0 = position + advance * double(i), p1 = position + advance * double(i + 1);
    if (outlinedGlyph(font->glyphShape(static_cast<unsigned char>(string[i])), p0, advance, up) || !glyph)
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
}
