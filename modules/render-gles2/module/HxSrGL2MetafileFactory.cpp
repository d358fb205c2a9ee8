#include "HxSrGL2MetafileFactory.h"

#include "HxSrGL2BuiltTexture.h"

#include "fonts/HxFontFileCache.h"
#include "fonts/HxFontNameResolver.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"

#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "srvis/HxSrVisRendition.h"
#include "streams/HxSrRndSgStream.h"
#include "writer/HxSrVisMetafileWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kDepthTestOff = 0;
constexpr std::uint32_t kBlending = 1;
constexpr std::uint32_t kLighting = 2;
// The display flag of a metafile with faces in 3D, which the edge passes of a visual style
// (silhouettes, hidden lines, intersections) filter on.
constexpr std::uint16_t kFacesMetafile = 0x80;
// Geometry markers: none, and faces.
// The display flag of a metafile the scene graph keeps outside its spatial tree.
constexpr std::uint16_t kUnboundedMetafile = 0x4;
// Atlases are rendered once per typeface at this pixel size and scaled to the text's height.
constexpr unsigned kAtlasPixelSize = 32;
const wchar_t* const kDefaultTypeface = L"DejaVu Sans";
// A text's face is the font look-up's style.
static_assert(unsigned(HxSrVisMetafileFactory::kBoldFace) == HxFontNameResolver::kBold &&
                  unsigned(HxSrVisMetafileFactory::kItalicFace) == HxFontNameResolver::kItalic,
              "faces and font styles share their bits");

HxSrVisColorRGBA colorOf(std::uint32_t word, std::uint8_t alpha)
{
  HxSrVisColorRGBA color;
  color.red = std::uint8_t(word & 0xFF);
  color.green = std::uint8_t((word >> 8) & 0xFF);
  color.blue = std::uint8_t((word >> 16) & 0xFF);
  color.alpha = alpha;
  return color;
}

class BuiltMetafile : public HxSrVisBuiltMetafile
{
public:
  HxGeExtents3d extents() const override { return m_def.extents; }
  void addTo(HxSrVisRendition& rendition, std::uint64_t id) const override
  {
    // Text draws its atlases by their addresses, their glyphs in the text's colour over what
    // lies behind.
    for (const HxSmartPtr<HxSrVisTexture>& atlas : m_atlases)
      hxSrGL2BuiltTextureOf(atlas, HxSrVisTextureDef::kLinearFilter | HxSrVisTextureDef::kModulate |
                                       HxSrVisTextureDef::kCoverage)
          ->addTo(rendition, reinterpret_cast<std::uintptr_t>(atlas.get()));
    HxSrVisMetafileDef def = m_def;
    def.id = id;
    rendition.onMetafileAdded(id, def);
  }
  HxSrVisMetafileDef m_def;
  std::vector<HxSmartPtr<HxSrVisTexture>> m_atlases;
};

// The device's metafiles are streams, so that a rendition drawing through scene graphs
// takes them into its overlays' drawing order.
HxSrVisMetafileContainer* makeStream()
{
  return new HxSrRndSgStream();
}

// Scales by factor along the unit direction, keeping the plane through origin across it.
HxGeMatrix3d stretchAlong(const HxGePoint3d& origin, const HxGeVector3d& direction, double factor)
{
  HxGeMatrix3d matrix;
  const double d[3] = {direction.x, direction.y, direction.z};
  const double oAlong = direction.dotProduct(origin - HxGePoint3d::kOrigin);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      matrix(r, c) = (r == c ? 1.0 : 0.0) + (factor - 1.0) * d[r] * d[c];
    matrix(r, 3) = -(factor - 1.0) * d[r] * oAlong;
  }
  return matrix;
}

// Moves points along `along` by `lean` times their height above origin along `up` (unit
// vectors, at right angles): letters standing on the baseline through origin lean forward.
HxGeMatrix3d shearAlong(const HxGePoint3d& origin, const HxGeVector3d& along, const HxGeVector3d& up, double lean)
{
  HxGeMatrix3d matrix;
  const double a[3] = {along.x, along.y, along.z}, u[3] = {up.x, up.y, up.z};
  const double uOrigin = up.dotProduct(origin - HxGePoint3d::kOrigin);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      matrix(r, c) = (r == c ? 1.0 : 0.0) + lean * a[r] * u[c];
    matrix(r, 3) = -lean * a[r] * uOrigin;
  }
  return matrix;
}

} // namespace

HxSrGL2MetafileFactory::HxSrGL2MetafileFactory() : m_builder(HxSrVisMetafileBuilder::createObject(&makeStream))
{}

void HxSrGL2MetafileFactory::begin()
{
  m_textLean = 0.0;
  m_textFace = kRegularFace;
  if (m_building)
    m_builder->rollback(false);
  // Begun with depth testing off, switched on before the first drawing (switchDepthOn).
  m_builder->beginMetafileBuilding(nullptr, HxSrVisRendition::kNoId, HxSrVisRendition::kNoId, true);
  m_depthOn = false;
  m_lit = false;
  m_sectionable = false;
  m_sectionCapped = true;
  m_receivesShadows = true;
  m_castsShadows = true;
  m_thick = false;
  m_linePattern = 0;
  m_litFaces = false;
  m_pickMarker = 0;
  m_depthStep = -1;
  m_atlases.clear();
  m_building = true;
}

void HxSrGL2MetafileFactory::setColor(std::uint32_t color, float transparency)
{
  const float opacity = transparency <= 0.0f ? 1.0f : transparency >= 1.0f ? 0.0f : 1.0f - transparency;
  m_builder->setColor(colorOf(color, std::uint8_t(opacity * 255.0f + 0.5f)));
}

// The writer keeps the marker as a trait: triangles packed into one draw across a change of
// marker carry a marker array with each marker's first index.
void HxSrGL2MetafileFactory::setPickMarker(std::uint64_t marker)
{
  if (!m_building || marker == m_pickMarker)
    return;
  m_builder->underlyingMetafileWriter()->setSelectionMarker(nullptr, marker);
  m_pickMarker = marker;
}

// A pass starts with depth testing off, and the player turns it on only by switching the
// "no depth test" attribute on and then off; the writer keeps only the last of two switches
// with nothing drawn between them. An empty triangle at the first vertex carries the first.
void HxSrGL2MetafileFactory::switchDepthOn(const float* position)
{
  if (m_depthOn)
    return;
  const HxGePoint3d p(position[0], position[1], position[2]);
  const HxGePoint3d empty[3] = {p, p, p};
  m_builder->wcsGeometry()->triangle(3, empty, HxSrVisGeometryDraw::kTriangles);
  m_builder->writeAttribute(kDepthTestOff, false);
  m_depthOn = true;
}

// Triangles with normals are lit; lines, points and faces without normals keep their own
// colours. The player carries the switch from one draw to the next, so it follows the draws.
void HxSrGL2MetafileFactory::switchLighting(bool on)
{
  if (on == m_lit)
    return;
  m_builder->writeAttribute(kLighting, on);
  m_lit = on;
}

HxSrVisVertexData HxSrGL2MetafileFactory::stage(std::uint32_t vertexCount, const float* positions,
                                                const std::uint32_t* colors)
{
  switchDepthOn(positions);
  m_points.resize(vertexCount);
  for (std::uint32_t i = 0; i < vertexCount; ++i)
    m_points[i] = HxGePoint3d(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
  HxSrVisVertexData data;
  if (colors) {
    m_colors.resize(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i)
      m_colors[i] = colorOf(colors[i], 255);
    data.colors = m_colors.data();
    data.colorRep = HxSrVisColorRGBA::kRGBA;
  }
  return data;
}

void HxSrGL2MetafileFactory::triangles(std::uint32_t vertexCount, const float* positions, const float* normals,
                                       const std::uint32_t* colors)
{
  if (!m_building || vertexCount < 3)
    return;
  vertexCount -= vertexCount % 3;
  switchDepthOn(positions);
  switchLighting(normals != nullptr);
  m_litFaces = m_litFaces || normals != nullptr;
  // Lit triangles are marked as faces: the crossings of faces are looked for among them.
  struct FacesMarker
  {
    HxSrVisMetafileBuilder* builder;
    ~FacesMarker()
    {
      if (builder)
        builder->setGeometryMarker(kGeomTypeUnspecified);
    }
  } marker{normals ? m_builder.get() : nullptr};
  if (normals)
    m_builder->setGeometryMarker(kGeomType3dFacets);
  if (weldedTriangles(vertexCount, positions, normals, colors))
    return;
  HxSrVisVertexData data = stage(vertexCount, positions, colors);
  if (normals) {
    m_normals.resize(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i)
      m_normals[i] = HxGeVector3d(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
    data.normals[HxSrVisVertexData::kPrimary] = m_normals.data();
  }
  m_builder->wcsGeometry()->triangle(vertexCount, m_points.data(), HxSrVisGeometryDraw::kTriangles, data);
}

bool HxSrGL2MetafileFactory::weldedTriangles(std::uint32_t vertexCount, const float* positions, const float* normals,
                                             const std::uint32_t* colors)
{
  // Under a pick marker the triangles join those of other markers in one draw: indexed, as
  // most are.
  if (!m_welder.weld(vertexCount, positions, normals, colors, m_pickMarker != 0))
    return false;
  const HxSrVisVertexData data = stageWelded(positions, normals, colors);
  HxSrVisGeometryDraw* draw = m_builder->wcsGeometry();
  const std::vector<std::int32_t>& indexes = m_welder.indexes();
  draw->beginIndexedMode(std::uint32_t(m_welder.firsts().size()), m_points.data(), data);
  if (const std::uint8_t arrays = std::uint8_t(data.enabledArrays()))
    draw->indexedTriangle(vertexCount, indexes.data(), HxSrVisGeometryDraw::kTriangles, arrays);
  else
    draw->indexedTriangle(vertexCount, indexes.data(), HxSrVisGeometryDraw::kTriangles);
  draw->endIndexedMode();
  return true;
}

// The segments of an outline meet at their ends: shared, each end is one vertex in the GL's
// buffers and a 16-bit index a segment end instead of a position of its own.
bool HxSrGL2MetafileFactory::weldedLines(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors)
{
  if (!m_welder.weld(vertexCount, positions, nullptr, colors))
    return false;
  const HxSrVisVertexData data = stageWelded(positions, nullptr, colors);
  HxSrVisGeometryDraw* draw = m_builder->wcsGeometry();
  const std::vector<std::int32_t>& indexes = m_welder.indexes();
  draw->beginIndexedMode(std::uint32_t(m_welder.firsts().size()), m_points.data(), data);
  if (const std::uint8_t arrays = std::uint8_t(data.enabledArrays()))
    draw->indexedPolyline(vertexCount, indexes.data(), HxSrVisGeometryDraw::kLines, arrays);
  else
    draw->indexedPolyline(vertexCount, indexes.data(), HxSrVisGeometryDraw::kLines);
  draw->endIndexedMode();
  return true;
}

HxSrVisVertexData HxSrGL2MetafileFactory::stageWelded(const float* positions, const float* normals,
                                                      const std::uint32_t* colors)
{
  const std::vector<std::uint32_t>& firsts = m_welder.firsts();
  const std::uint32_t count = std::uint32_t(firsts.size());
  m_points.resize(count);
  for (std::uint32_t v = 0; v < count; ++v) {
    const float* p = positions + 3 * std::size_t(firsts[v]);
    m_points[v] = HxGePoint3d(p[0], p[1], p[2]);
  }
  HxSrVisVertexData data;
  if (colors) {
    m_colors.resize(count);
    for (std::uint32_t v = 0; v < count; ++v)
      m_colors[v] = colorOf(colors[firsts[v]], 255);
    data.colors = m_colors.data();
    data.colorRep = HxSrVisColorRGBA::kRGBA;
  }
  if (normals) {
    m_normals.resize(count);
    for (std::uint32_t v = 0; v < count; ++v) {
      const float* n = normals + 3 * std::size_t(firsts[v]);
      m_normals[v] = HxGeVector3d(n[0], n[1], n[2]);
    }
    data.normals[HxSrVisVertexData::kPrimary] = m_normals.data();
  }
  return data;
}

std::size_t HxSrGL2MetafileFactory::scratchBytes() const
{
  return m_points.capacity() * sizeof(HxGePoint3d) + m_normals.capacity() * sizeof(HxGeVector3d) +
         m_colors.capacity() * sizeof(HxSrVisColorRGBA) + m_texCoords.capacity() * sizeof(HxGePoint2d) +
         m_welder.capacityBytes();
}

void HxSrGL2MetafileFactory::releaseLargeScratch()
{
  if (scratchBytes() <= kKeptScratchBytes)
    return;
  std::vector<HxGePoint3d>().swap(m_points);
  std::vector<HxGeVector3d>().swap(m_normals);
  std::vector<HxSrVisColorRGBA>().swap(m_colors);
  std::vector<HxGePoint2d>().swap(m_texCoords);
  m_welder.release();
}

// A pixel width wins over a width in drawing units until it is set back to 0.
void HxSrGL2MetafileFactory::setLineweight(std::int32_t pixels)
{
  if (!m_building)
    return;
  const bool thick = pixels > 1;
  if (!thick && !m_thick)
    return;
  m_builder->underlyingMetafileWriter()->setLineweightPixels(nullptr, thick ? pixels : 0);
  m_thick = thick;
}

void HxSrGL2MetafileFactory::setWorldLineweight(double width)
{
  if (!m_building || !(width > 0.0) || !std::isfinite(width))
    return setLineweight(0);
  HxSrVisMetafileWriter* writer = m_builder->underlyingMetafileWriter();
  writer->setLineweightPixels(nullptr, 0);
  writer->setLineweight(nullptr, width, true);
  m_thick = true;
}

void HxSrGL2MetafileFactory::setLinePattern(std::uint8_t pattern)
{
  if (!m_building || pattern == m_linePattern)
    return;
  m_builder->underlyingMetafileWriter()->setLineStipple(nullptr, pattern);
  m_linePattern = pattern;
}

void HxSrGL2MetafileFactory::lines(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors)
{
  if (!m_building || vertexCount < 2)
    return;
  vertexCount &= ~1u;
  // Widened and patterned lines are measured along their vertices as given.
  if (!m_thick && !m_linePattern) {
    switchDepthOn(positions);
    switchLighting(false);
    if (weldedLines(vertexCount, positions, colors))
      return;
  }
  const HxSrVisVertexData data = stage(vertexCount, positions, colors);
  switchLighting(false);
  m_builder->wcsGeometry()->polyline(vertexCount, m_points.data(), HxSrVisGeometryDraw::kLines, data);
}

void HxSrGL2MetafileFactory::points(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors)
{
  if (!m_building || vertexCount == 0)
    return;
  const HxSrVisVertexData data = stage(vertexCount, positions, colors);
  switchLighting(false);
  m_builder->wcsGeometry()->polypoint(vertexCount, m_points.data(), data);
}

HxSmartPtr<HxSrVisBuiltTexture> HxSrGL2MetafileFactory::texture(std::uint32_t width, std::uint32_t height,
                                                                const std::uint32_t* colors)
{
  return hxSrGL2BuildTexture(width, height, colors);
}

// The texture is bound for these triangles only: the player leaves it bound until unbound.
void HxSrGL2MetafileFactory::texturedTriangles(std::uint64_t textureId, std::uint32_t vertexCount,
                                               const float* positions, const float* texCoords)
{
  if (!m_building || vertexCount < 3 || !texCoords)
    return;
  vertexCount -= vertexCount % 3;
  HxSrVisVertexData data = stage(vertexCount, positions, nullptr);
  switchLighting(false);
  m_texCoords.resize(vertexCount);
  for (std::uint32_t i = 0; i < vertexCount; ++i)
    m_texCoords[i] = HxGePoint2d(texCoords[2 * i], texCoords[2 * i + 1]);
  data.diffuseTexCoords = m_texCoords.data();
  HxSrVisMetafileWriter* writer = m_builder->underlyingMetafileWriter();
  writer->appendInitTexture(textureId, false);
  m_builder->wcsGeometry()->triangle(vertexCount, m_points.data(), HxSrVisGeometryDraw::kTriangles, data);
  writer->appendUninitTexture();
}

const std::vector<HxSrGL2MetafileFactory::TypefaceFonts*>& HxSrGL2MetafileFactory::fontsFor(const wchar_t* typeface)
{
  // A drawing's texts come in runs of one typeface: the last one's fonts are kept.
  const wchar_t* named = typeface ? typeface : L"";
  if (m_lastFonts.face == m_textFace && !m_lastFonts.fonts.empty() && m_lastFonts.typeface == named)
    return m_lastFonts.fonts;
  std::vector<TypefaceFonts*> fonts;
  for (const wchar_t* name : {typeface, kDefaultTypeface}) {
    if (!name || !*name)
      continue;
    for (const unsigned face : {m_textFace, unsigned(kRegularFace)}) {
      auto key = std::make_pair(std::wstring(name), face);
      auto found = m_typefaces.find(key);
      if (found == m_typefaces.end()) {
        TypefaceFonts fonts;
        fonts.name = name;
        fonts.face = face;
        found = m_typefaces.emplace(std::move(key), std::move(fonts)).first;
      }
      if (std::find(fonts.begin(), fonts.end(), &found->second) == fonts.end())
        fonts.push_back(&found->second);
      if (face == kRegularFace)
        break;
    }
  }
  m_lastFonts.typeface = named;
  m_lastFonts.face = m_textFace;
  m_lastFonts.fonts.swap(fonts);
  return m_lastFonts.fonts;
}

const HxSrVisFont* HxSrGL2MetafileFactory::atlasFont(TypefaceFonts& fonts)
{
  if (!fonts.atlas)
    fonts.atlas = HxSrVisFont::createFont(fonts.name.c_str(), kAtlasPixelSize, 0,
                                          static_cast<unsigned char>(fonts.face), nullptr);
  return fonts.atlas->getTexture() ? fonts.atlas.get() : nullptr;
}

HxSrVisFontPages* HxSrGL2MetafileFactory::pagesOf(TypefaceFonts& fonts)
{
  if (!fonts.pagesLookedFor) {
    HxString file;
    if (HxFontFileCache::findFontFile(HxString(fonts.name.c_str()), fonts.face, file)) {
      auto pages = std::make_unique<HxSrVisFontPages>(file, kAtlasPixelSize);
      if (pages->isOpen())
        fonts.pages = std::move(pages);
    }
    fonts.pagesLookedFor = true;
  }
  return fonts.pages.get();
}

// The codes up to 255 come from the atlas of the first typeface and face that has one, as
// wholes; a letter past them from the first whose file has a glyph for it, else as the
// missing-glyph box of the first file there is.
HxSrVisFontPages::Letter HxSrGL2MetafileFactory::letterOf(const std::vector<TypefaceFonts*>& fonts, wchar_t letter)
{
  const std::uint32_t code = std::uint32_t(letter);
  if (code < 256) {
    for (TypefaceFonts* typeface : fonts)
      if (const HxSrVisFont* atlas = atlasFont(*typeface))
        return {atlas, static_cast<unsigned char>(code)};
    return {};
  }
  for (TypefaceFonts* typeface : fonts)
    if (HxSrVisFontPages* pages = pagesOf(*typeface)) {
      const HxSrVisFontPages::Letter found = pages->letter(code);
      if (found.page)
        return found;
    }
  for (TypefaceFonts* typeface : fonts)
    if (HxSrVisFontPages* pages = pagesOf(*typeface))
      return pages->missingLetter();
  return {};
}

std::vector<HxSrVisFontPages::Letter> HxSrGL2MetafileFactory::lettersOf(const wchar_t* string, const wchar_t* typeface)
{
  const std::vector<TypefaceFonts*>& fonts = fontsFor(typeface);
  std::vector<HxSrVisFontPages::Letter> letters;
  for (const wchar_t* c = string; *c; ++c)
    letters.push_back(letterOf(fonts, *c));
  return letters;
}

std::size_t HxSrGL2MetafileFactory::glyphPageCount() const
{
  std::size_t count = 0;
  for (const auto& typeface : m_typefaces)
    count += typeface.second.pages ? typeface.second.pages->pageCount() : 0;
  return count;
}

void HxSrGL2MetafileFactory::text(const float* position, const float* direction, const float* normal, float height,
                                  const char* string, const wchar_t* typeface)
{
  if (!string)
    return;
  std::wstring letters;
  for (const char* c = string; *c; ++c)
    letters.push_back(wchar_t(static_cast<unsigned char>(*c)));
  text(position, direction, normal, height, letters.c_str(), typeface);
}

namespace {

using Letters = std::vector<HxSrVisFontPages::Letter>;

// Runs of letters of one font each, in the string's order; letters no font draws are left out.
template <class Visit>
void forEachFontRun(const Letters& letters, const Visit& visit)
{
  for (std::size_t start = 0, end = 0; start < letters.size(); start = end) {
    const HxSrVisFont* font = letters[start].page;
    for (end = start; end < letters.size() && letters[end].page == font; ++end) {}
    if (font)
      visit(*font, start, end);
  }
}

// The height of a font's cell in text heights: its capitals are one text height tall.
double cellInHeights(const HxSrVisFont& font)
{
  const HxSrVisFont::LetterMetrics metrics = font.letterMetrics();
  return metrics.capitals > 0.0 ? 1.0 / metrics.capitals : 1.0;
}

// The length of one atlas pixel in text heights.
double pixelInHeights(const HxSrVisFont& font)
{
  unsigned cellWidth = 0, cellHeight = 0;
  font.getLetterSize(cellWidth, cellHeight);
  return cellHeight > 0 ? cellInHeights(font) / double(cellHeight) : 0.0;
}

} // namespace

void HxSrGL2MetafileFactory::setTextObliquing(double angle)
{
  // Past 85 degrees a letter would lie along its line.
  const double tangent = std::tan(angle);
  m_textLean = std::isfinite(tangent) && std::abs(angle) < 85.0 * 3.14159265358979323846 / 180.0 ? tangent : 0.0;
}

void HxSrGL2MetafileFactory::setTextFace(unsigned face)
{
  m_textFace = face & (kBoldFace | kItalicFace);
}

double HxSrGL2MetafileFactory::textWidth(const wchar_t* string, const wchar_t* typeface)
{
  if (!string)
    return 0.0;
  const Letters letters = lettersOf(string, typeface);
  double width = 0.0;
  forEachFontRun(letters, [&](const HxSrVisFont& font, std::size_t start, std::size_t end) {
    const double pixel = pixelInHeights(font);
    for (std::size_t i = start; i < end; ++i)
      width += font.glyphPlacement(letters[i].code).advance * pixel;
  });
  return width;
}

// The module's text drawing lays a string's glyphs side by side in square cells of the
// direction's length and turns on blending, which the player would carry on to what follows.
// Each letter is drawn on its own, at the pen's place moved on by the advances of the letters
// before it, and each run of letters of one atlas under one stretch that gives the atlas's
// glyphs their own proportions and the text's width factor. The atlas's cells are scaled so
// that its capitals are the text's height tall, their baseline on the text's.
void HxSrGL2MetafileFactory::text(const float* position, const float* direction, const float* normal, float height,
                                  const wchar_t* string, const wchar_t* typeface)
{
  if (!m_building || !string || !*string || !(height > 0.0f))
    return;
  const HxGeVector3d along(direction[0], direction[1], direction[2]);
  const HxGeVector3d up(normal[0], normal[1], normal[2]);
  if (along.crossProduct(up).isZeroLength())
    return;
  const HxGePoint3d top(position[0], position[1], position[2]);
  const HxGeVector3d advance = along.normal();
  const HxGeVector3d down = up.crossProduct(advance).normal();
  const double size = double(height);
  const HxGePoint3d baseline = top + down * size;
  const double widthFactor = along.length() / (kLetterPitch * size);
  const Letters letters = lettersOf(string, typeface);
  // The lines around the letters' fills are a pixel wide and continuous, whatever pen the
  // lines before them took.
  setLineweight(0);
  setLinePattern(0);
  double pen = 0.0; // along the line from the position, in drawing units
  bool drawn = false;
  const bool leaning = m_textLean != 0.0;
  if (leaning)
    m_builder->pushTransform(shearAlong(baseline, advance, -down, m_textLean));
  forEachFontRun(letters, [&](const HxSrVisFont& font, std::size_t start, std::size_t end) {
    switchDepthOn(position);
    switchLighting(false);
    // Pages draw their letters' outlines alone; an atlas goes with the metafile that may bind it.
    const HxSmartPtr<HxSrVisTexture> texture = font.getTexture();
    if (texture && std::find(m_atlases.begin(), m_atlases.end(), texture) == m_atlases.end())
      m_atlases.push_back(texture);
    unsigned cellWidth = 0, cellHeight = 0;
    font.getLetterSize(cellWidth, cellHeight);
    const HxSrVisFont::LetterMetrics metrics = font.letterMetrics();
    const double cell = size * cellInHeights(font);
    const double pixel = size * pixelInHeights(font) * widthFactor;
    const HxGePoint3d runTop = metrics.capitals > 0.0 ? baseline - down * (metrics.baseline * cell) : top;
    const double stretch = (cellHeight > 0 ? double(cellWidth) / double(cellHeight) : 1.0) * widthFactor;
    const bool stretched = std::abs(stretch - 1.0) > 1e-6;
    if (stretched)
      m_builder->pushTransform(stretchAlong(runTop, advance, stretch));
    std::string codes;
    std::vector<HxGePoint3d> cells;
    for (std::size_t i = start; i < end; ++i) {
      const unsigned char code = letters[i].code;
      const HxSrVisFont::GlyphPlacement placement = font.glyphPlacement(code);
      // The letter's rectangle from the pen, in the frame before the stretch.
      cells.push_back(runTop + advance * ((pen + placement.cellLeft * pixel) / stretch));
      codes.push_back(char(code));
      pen += placement.advance * pixel;
    }
    static_cast<HxSrVisGeometryDrawWCS*>(m_builder->wcsGeometry())
        ->text(cells.data(), advance * cell, up, codes.c_str(), &font);
    if (stretched)
      m_builder->popTransform();
    drawn = true;
  });
  if (leaning)
    m_builder->popTransform();
  if (drawn)
    m_builder->writeAttribute(kBlending, false);
}

HxSmartPtr<HxSrVisBuiltMetafile> HxSrGL2MetafileFactory::end()
{
  if (!m_building)
    return {};
  // The next metafile played starts unlit, thin and continuous.
  switchLighting(false);
  setLineweight(0);
  setLinePattern(0);
  setPickMarker(0);
  m_building = false;
  HxSmartPtr<BuiltMetafile> built = HxRxObjectImpl<BuiltMetafile>::createObject();
  // A fresh writer for the next metafile: traits written here must not be taken as set there.
  m_builder->endMetafileBuilding(built->m_def, true);
  releaseLargeScratch();
  built->m_atlases.swap(m_atlases);
  if (HxSrVisMetafileContainer* container = built->m_def.metafile.get()) {
    std::uint16_t flags = container->displayFlags();
    if (m_sectionable)
      flags |= HxSrVisSectionDef::kSectionableMetafile;
    if (m_sectionable && !m_sectionCapped)
      flags |= HxSrVisSectionDef::kUncappedMetafile;
    if (m_receivesShadows)
      flags |= HxSrVisShadowsDef::kReceivesShadowsMetafile;
    if (m_castsShadows)
      flags |= HxSrVisShadowsDef::kCastsShadowsMetafile;
    // Faces with extents go into the scene graph's spatial tree, where the crossings of
    // metafiles are looked for.
    if (m_litFaces && built->m_def.extents.isValidExtents())
      flags = std::uint16_t((flags | kFacesMetafile) & ~kUnboundedMetafile);
    container->setDisplayFlags(flags);
    if (m_depthStep >= 0 && m_depthStep < kDepthSteps)
      container->setDepthStep(std::int8_t(m_depthStep));
  }
  return HxSmartPtr<HxSrVisBuiltMetafile>(built.get());
}
