// Texture persistence: the fields, the pixel rows and the palette chain.
#include "textures/HxSrVisTexturePersistence.h"

#include "gs/HxGsFiler.h"
#include "kit/HxError.h"
#include "textures/HxSrVisTextureManager.h"

namespace {
// A palette of a palette is allowed but never deep; a longer chain is a damaged stream.
constexpr int kMaxPaletteDepth = 4;

// Stores a texture as five numbers, its rows as one block and a flag that announces a palette,
// which follows in the same layout. Loading and saving both call themselves for the palette, so
// their field order must change together. Bad input is reported by throwing, not through the
// loaders' return values.
HxSmartPtr<HxSrVisTexture> loadTexture(HxGsFiler& filer, int depth)
{
  const std::uint32_t format = filer.rdUInt32();
  const std::uint32_t width = filer.rdUInt32();
  const std::uint32_t height = filer.rdUInt32();
  const std::uint32_t alignment = filer.rdUInt32();
  const std::uint32_t size = filer.rdUInt32();
  const std::uint32_t pixelSize = HxSrVisTexture::formatPixelSize(format);
  // Both values feed the row length below, so they are checked before it is computed.
  if (!pixelSize || !alignment)
    throw HxError(kInvalidInput, HxString(L"Saved texture of an unknown format or alignment"));
  // The product is formed in 64 bits: 65536 rows of 65536 bytes would wrap to 0 in 32 bits and
  // match a stored size of 0.
  const std::uint64_t expected = std::uint64_t(height) * HxSrVisTexture::scanlineLengthFor(width, pixelSize, alignment);
  // Checked before createTexture, so a false size is refused before memory is taken for it.
  if (expected != size || size > filer.buffer().size())
    throw HxError(kInvalidInput, HxString(L"Saved texture whose pixel data does not fit its size"));
  HxSmartPtr<HxSrVisTexture> texture = HxSrVisTextureManager::createTexture(format, width, height, alignment);
  if (!texture)
    throw HxError(kInvalidInput, HxString(L"Saved texture that cannot be made"));
  if (size)
    filer.rdBytes(texture->data(), size);
  if (filer.rdBool()) {
    // The outermost texture has depth 0, so up to four nested palettes load and a fifth is refused
    // before it is read.
    if (depth >= kMaxPaletteDepth)
      throw HxError(kInvalidInput, HxString(L"Saved texture with too deep a palette chain"));
    HxSmartPtr<HxSrVisTexture> palette = loadTexture(filer, depth + 1);
    texture->setPalette(palette.get());
  }
  return texture;
}
} // namespace

bool hxSrVisSaveTexturePtr(HxGsFiler& filer, const HxSrVisTexture& texture)
{
  filer.wrUInt32(texture.format());
  filer.wrUInt32(texture.width());
  filer.wrUInt32(texture.height());
  filer.wrUInt32(texture.alignment());
  const std::uint32_t size = std::uint32_t(texture.dataSize());
  filer.wrUInt32(size);
  if (size)
    filer.wrBytes(texture.data(), size);
  const HxSrVisTexture* palette = texture.palette();
  filer.wrBool(palette != nullptr);
  // The palette writes its own flag in turn; the chain ends at the first texture without one.
  return !palette || hxSrVisSaveTexturePtr(filer, *palette);
}

HxSmartPtr<HxSrVisTexture> hxSrVisLoadTexturePtr(HxGsFiler& filer)
{
  return loadTexture(filer, 0);
}

bool hxSrVisSaveTextureDef(HxGsFiler& filer, const HxSrVisTextureDef& def)
{
  // Tested before the first write, so a refused definition leaves nothing in the stream.
  if (!def.texture)
    return false;
  filer.wrUInt16(def.options);
  return hxSrVisSaveTexturePtr(filer, *def.texture);
}

bool hxSrVisLoadTextureDef(HxGsFiler& filer, HxSrVisTextureDef& def, const HxSrVisIdMap*)
{
  // Both parts are read into locals first, so a load that throws leaves the definition as it was.
  const std::uint16_t options = filer.rdUInt16();
  HxSmartPtr<HxSrVisTexture> texture = hxSrVisLoadTexturePtr(filer);
  def.options = options;
  def.texture = texture;
  return true;
}

bool hxSrVisLoadPostprocessTextureDef(HxSrVisTextureDef&, const HxSrVisIdMap&)
{
  return true;
}
