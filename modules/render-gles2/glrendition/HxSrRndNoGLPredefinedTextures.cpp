/*
 * Turns run lists, small tiles and a generated noise table into GL textures, each made at its
 * first request and then served from a cached entry. `binding` picks the entry, asks the client's
 * generator or the built-in pattern for bytes, and has the texture made on a borrowed texture
 * unit. A nonzero `paletteSize` marks an entry as made, with or without a GL texture behind it.
 * Clearing empties the arrays, so the next request starts afresh.
 */
#include "HxSrRndNoGLPredefinedTextures.h"

#include "HxSrRndNoGLSamplersManager.h"
#include "kit/HxError.h"
#include "srvis/GLFunctions.h"
#include "textures/HxSrVisTextureManager.h"

#include <GL/gl.h>

#include <cstring>
#include <initializer_list>

namespace {

// Line types: on and off runs from the start, the whole pattern's length being their sum.
const std::vector<std::vector<std::uint8_t>> kLinetypeRuns = {
    {24},
    {16, 9, 16, 9},
    {1, 8, 1, 8},
    {14, 5, 1, 5, 14, 5, 1, 5},
    {13, 37, 13, 37},
    {26, 24, 26, 24},
    {38, 12, 38, 12},
    {26, 74, 26, 74},
    {51, 49, 51, 49},
    {76, 24, 76, 24},
    {31, 19, 31, 19},
    {21, 5, 7, 5, 7, 5, 21, 5, 7, 5, 7, 5},
    {36, 4, 6, 4, 36, 4, 6, 4},
    {36, 4, 1, 4, 1, 4, 36, 4, 1, 4, 1, 4},
    {41, 4, 1, 4, 41, 4, 1, 4},
    {26, 4, 1, 4, 6, 4, 1, 4, 26, 4, 1, 4, 6, 4, 1, 4},
    {1, 49, 1, 49},
    {24, 6, 24, 6},
    {24, 35, 24, 35},
    {48, 5, 1, 5, 48, 5, 1, 5},
    {48, 5, 1, 5, 1, 5, 48, 5, 1, 5, 1, 5},
    {48, 5, 1, 5, 1, 5, 1, 5, 48, 5, 1, 5, 1, 5, 1, 5},
    {1, 38, 1, 39},
    {48, 5, 13, 5, 48, 5, 13, 5},
    {48, 5, 13, 5, 13, 5, 48, 5, 13, 5, 13, 5},
    {24, 5, 1, 5, 24, 6, 1, 5},
    {24, 6, 24, 5, 1, 5, 24, 6, 24, 5, 1, 5},
    {24, 5, 1, 5, 1, 5, 24, 6, 1, 5, 1, 5},
    {24, 6, 24, 5, 1, 5, 1, 5, 24, 6, 24, 5, 1, 5, 1, 5},
    {24, 5, 1, 5, 1, 5, 1, 5, 24, 6, 1, 5, 1, 5, 1, 5},
    {24, 6, 24, 5, 1, 5, 1, 5, 1, 5, 24, 6, 24, 5, 1, 5, 1, 5, 1, 5},
    // Slot 31, the line highlighting pattern: eight times 3 on, 3 off.
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
};

// Fill tiles, row by row from the first row; 'X' drawn, '.' not.
const std::vector<std::vector<const char*>> kFillTiles = {
    {"X"},
    {"XXXX....", "X..X....", "X..X....", "XXXX....", "........", "........", "........", "........"},
    {"XXXXXXXX", "X.......", "X.......", "X.......", "X.......", "X.......", "X.......", "X......."},
    {"..X....X", "...X..X.", "....XX..", "....XX..", "...X..X.", "..X....X", "XX......", "XX......"},
    {".", ".", ".", ".", ".", ".", ".", "X"},
    {".......X", "......X.", ".....X..", "....X...", "...X....", "..X.....", ".X......", "X......."},
    {"X.......", ".X......", "..X.....", "...X....", "....X...", ".....X..", "......X.", ".......X"},
    {"........", "........", "........", "........", "........", "........", "XX......", "XX......"},
    {"X......."},
    // Slot 9, the fill highlighting pattern.
    {"..X.", ".X.X", "X...", ".X.X"},
};

// A multiple of every tile side above (1, 4 and 8), so the tiles meet without a seam when the
// texture repeats.
constexpr std::uint32_t kFillSize = 32;

// Takes a texture unit for making the binding's texture (creating its name when it has
// none), with nearest filtering, repeat wrapping and the unpack alignment; gives the unit
// back when it ends.
class HxSrGL2PredefineTextureBinding
{
public:
  HxSrGL2PredefineTextureBinding(HxSrRndNoGLSamplersManager& samplers, const GLFunctions& gl,
                                 HxSrRndNoGLPredefinedTextures::Binding& binding, int alignment)
    : m_samplers(samplers)
  {
    // A binding that already has a name gets its image replaced under that name; otherwise the
    // manager is handed `binding.name` to fill in.
    m_unit = binding.name ? samplers.activateTextureUnitForDraw(binding.name, HxSrRndNoGLSamplersManager::kTextureGeneration, GL_TEXTURE_2D)
                          : samplers.activateTextureUnitForGen(binding.name, GL_TEXTURE_2D);
    // Only level 0 is uploaded, and GL's default minifying filter needs mipmaps: without this the
    // texture would be incomplete.
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // 1 suits rows packed without padding, whose width may be odd; 4 is enough for the noise (768
    // bytes a row) and the single RGBA texel.
    gl.noglPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    binding.paletteName = 0;
    binding.modulate = 0;
  }
  ~HxSrGL2PredefineTextureBinding() { m_samplers.deactivateTextureUnit(m_unit); }
  // A negative unit means that none was obtained; callers check this before they upload.
  bool ready() const { return m_unit >= 0; }

private:
  HxSrRndNoGLSamplersManager& m_samplers;
  int m_unit;
};

} // namespace

std::vector<std::uint8_t> HxSrRndNoGLPredefinedTextures::linetypePattern(unsigned slot)
{
  std::vector<std::uint8_t> bytes;
  if (slot >= kLinetypeRuns.size())
    return bytes;
  std::uint8_t on = 1;
  // Runs alternate, starting with drawn texels: slot 1 gives 16 ones, 9 zeros, 16 ones and 9
  // zeros, 50 bytes in all. An even number of runs keeps on and off alternating across the repeat.
  for (std::uint8_t run : kLinetypeRuns[slot]) {
    bytes.insert(bytes.end(), run, on);
    on ^= 1;
  }
  return bytes;
}

std::vector<std::uint8_t> HxSrRndNoGLPredefinedTextures::filltypePattern(unsigned slot)
{
  std::vector<std::uint8_t> bytes;
  if (slot >= kFillTiles.size())
    return bytes;
  const auto& tile = kFillTiles[slot];
  // The first row sets the column count for the whole tile, so all rows of a tile must be equally
  // long.
  const std::size_t rows = tile.size(), columns = std::strlen(tile[0]);
  // The tile is repeated over 32 x 32 texels: slot 4, one column of eight rows, draws the full
  // rows 7, 15, 23 and 31.
  for (std::uint32_t y = 0; y < kFillSize; ++y)
    for (std::uint32_t x = 0; x < kFillSize; ++x)
      bytes.push_back(tile[y % rows][x % columns] == 'X' ? 1 : 0);
  return bytes;
}

const std::vector<std::uint8_t>& HxSrRndNoGLPredefinedTextures::noise()
{
  // One fixed table on every run: a 32-bit xorshift generator from a fixed seed.
  static const std::vector<std::uint8_t> table = [] {
    // Built once, at the first call, and kept for the program's life, so the returned reference
    // stays valid.
    std::vector<std::uint8_t> t(256 * 256 * 3);
    std::uint32_t state = 0x9E3779B9u;
    for (std::uint8_t& b : t) {
      // The state must never be zero, as these shifts would then yield zero for good; from a
      // nonzero seed they cannot reach it.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      b = std::uint8_t(state >> 24);
    }
    return t;
  }();
  return table;
}

void HxSrRndNoGLPredefinedTextures::makePredefinedTextureBinding(const Setup& setup,
                                                                 const std::vector<std::uint8_t>& source,
                                                                 std::uint32_t width, std::uint32_t height,
                                                                 Binding& binding)
{
  // Written ahead of the early returns, so an entry whose texture could not be made still counts
  // as made. Slot 1's line pattern, 50 x 1, gives (1 << 16) | 50 = 65586. Each half has 16 bits,
  // so a width of 65536 or more would spill into the height.
  binding.paletteSize = (height << 16) | width;
  if (!setup.gl || !setup.samplers || source.size() < std::size_t(width) * height)
    return;
  auto texture = HxSrVisTextureManager::createTexture(HxSrVisTexture::kR8, width, height, 4);
  if (!texture)
    return;
  // Copied row by row because the texture's scanlines may be longer than `width`, while the source
  // is packed.
  for (std::uint32_t y = 0; y < height; ++y)
    std::memcpy(texture->data() + std::size_t(y) * texture->scanlineLength(), source.data() + std::size_t(y) * width,
                width);
  // A null result keeps the texture at its own size. Nearest sampling only picks existing texels,
  // so the bytes remain 0 or 1 instead of blending.
  if (auto fitted = HxSrVisTextureManager::resamplePow2(HxSrVisTextureManager::kNearest, setup.powerOfTwo,
                                                        texture.get(), setup.largestSize))
    texture = fitted;
  HxSrGL2PredefineTextureBinding scope(*setup.samplers, *setup.gl, binding, 1);
  if (!scope.ready())
    return;
  // Rows of the fitted texture are 4-byte aligned; the upload reads them unpadded.
  std::vector<std::uint8_t> rows(std::size_t(texture->width()) * texture->height());
  for (std::uint32_t y = 0; y < texture->height(); ++y)
    std::memcpy(rows.data() + std::size_t(y) * texture->width(),
                texture->data() + std::size_t(y) * texture->scanlineLength(), texture->width());
  setup.gl->noglTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, int(texture->width()), int(texture->height()), 0,
                           GL_LUMINANCE, GL_UNSIGNED_BYTE, rows.data());
}

void HxSrRndNoGLPredefinedTextures::binding(Type type, unsigned index, const Setup& setup, Binding& binding)
{
  if (unsigned(type) > 3)
    return;
  if (type == Type::kLinetype || type == Type::kFilltype) {
    const bool lines = type == Type::kLinetype;
    std::vector<Binding>& slots = lines ? m_linetypes : m_filltypes;
    // Sizes the array on first use and again after a clear; otherwise it changes nothing and the
    // cached entries stay.
    slots.resize(lines ? kLinetypes : kFilltypes);
    if (index >= slots.size())
      throw HxError_InvalidIndex();
    Binding& entry = slots[index];
    // The client's generator is consulted only here, so a pattern it changes later shows up only
    // after `clearPredefinedTextures`.
    if (!entry.paletteSize) {
      std::vector<std::uint8_t> bytes;
      const unsigned highlightSlot = unsigned(slots.size()) - 1;
      const Generator& client = lines ? setup.linetype : setup.filltype;
      // The last slot (31 for lines, 9 for fills) keeps the built-in highlighting pattern: the
      // client is not asked for it. A client that returns false or no bytes gets the built-in
      // pattern too.
      const bool supplied = index != highlightSlot && client && client(index, bytes) && !bytes.empty();
      if (!supplied)
        bytes = lines ? linetypePattern(index) : filltypePattern(index);
      // A line pattern is one row as wide as its byte count, so a client may supply another
      // length; a fill pattern is read as 32 x 32, which takes 1024 bytes.
      const std::uint32_t width = lines ? std::uint32_t(bytes.size()) : kFillSize;
      makePredefinedTextureBinding(setup, bytes, width, lines ? 1 : kFillSize, entry);
    }
    binding = entry;
    return;
  }
  m_singles.resize(2);
  // Noise has entry 0 and the blank texel entry 1; `index` plays no part for these two.
  Binding& entry = m_singles[type == Type::kNoise ? 0 : 1];
  if (!entry.paletteSize) {
    if (setup.gl && setup.samplers) {
      HxSrGL2PredefineTextureBinding scope(*setup.samplers, *setup.gl, entry, 4);
      const std::uint8_t blank[4] = {0, 0, 0, 0};
      if (scope.ready() && type == Type::kNoise)
        setup.gl->noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, noise().data());
      else if (scope.ready())
        setup.gl->noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank);
    }
    // Only a mark that the entry was handled, not a packed size as for the stipples. It is set
    // without a context as well, so the upload is not tried again until a clear.
    entry.paletteSize = 1;
  }
  binding = entry;
}

void HxSrRndNoGLPredefinedTextures::clearPredefinedTexturesArray(std::vector<Binding>& slots, const GLFunctions* gl)
{
  // Without a context the names are just forgotten. Bindings handed out earlier are copies and
  // still carry the old names.
  for (Binding& b : slots)
    if (gl && b.name)
      gl->noglDeleteTextures(1, &b.name);
  slots.clear();
}

void HxSrRndNoGLPredefinedTextures::clearPredefinedTextures(const GLFunctions* gl)
{
  for (std::vector<Binding>* slots : {&m_linetypes, &m_filltypes, &m_singles})
    clearPredefinedTexturesArray(*slots, gl);
}
