// World-coordinate drawing of text: two textured triangles per glyph cell of the font's atlas.
#include <cstring>

#include "fonts/HxSrVisFont.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"

void HxSrVisGeometryDrawWCS::text(const HxGePoint3d& position, const HxGeVector3d& direction,
                                  const HxGeVector3d& normal, const char* string, const HxSrVisFont* font)
{
  if (!string || !font || !*string || !m_pWriter)
    return;
  const double size = direction.length();
  const HxGeVector3d advance = direction.normal(HxGeContext::gTol) * size;
  const HxGeVector3d up = normal.crossProduct(direction).normal(HxGeContext::gTol) * size;
  HxSrVisFont::UVRect rect;
  HxSmartPtr<HxSrVisTexture> atlas = font->getTextureForLetter(string[0], rect);
  m_pWriter->enableAttribute(nullptr, 1);
  m_pWriter->appendInitTexture(reinterpret_cast<std::uintptr_t>(atlas.get()), false);
  const std::size_t length = std::strlen(string);
  for (std::size_t i = 0; i < length; ++i) {
    HxSmartPtr<HxSrVisTexture> glyph = font->getTextureForLetter(string[i], rect);
    if (!glyph)
      continue;
    const HxGePoint3d p0 = position + advance * double(i), p1 = position + advance * double(i + 1);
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
  m_pWriter->appendUninitTexture();
}
