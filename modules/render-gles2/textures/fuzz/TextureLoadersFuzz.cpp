// Fuzz entry over the loaders of outside data: font files (naming tables and collections)
// and raw images (texture creation over foreign pixels, conversion, resampling, the
// raster view and normal maps). The first byte chooses the loader.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fonts/HxFontNameResolver.h"
#include "kit/HxMemoryStream.h"
#include "textures/HxSrVisBmNormalMap.h"
#include "textures/HxSrVisTextureImageRGBA.h"
#include "textures/HxSrVisTextureManager.h"

namespace {

// Turns arbitrary bytes into one run of the font loader or of the image path. The entry point
// takes the low bit of the first byte, odd for fonts and even for images, and passes on the rest.
// The image path reads a small header, then creates, converts, blurs and normal-maps a texture of
// a few pixels. Results are dropped, so a run reports through crashes and sanitizers.
void loadFont(const std::uint8_t* data, std::size_t size)
{
  HxSmartPtr<HxMemoryStream> stream = HxMemoryStream::createNew();
  if (size)
    stream->putBytes(data, static_cast<std::uint32_t>(size));
  // Back to the first byte, since writing has moved the position to the end.
  stream->seek(0, HxDb::kSeekFromStart);
  HxFontNameResolver::FontParams params;
  HxFontNameResolver::getFontParamsFromStream(stream, params);
}

// Header: format, width, height, alignment, target format, method; then the rows.
void loadImage(const std::uint8_t* data, std::size_t size)
{
  if (size < 6)
    return;
  const std::uint32_t format = data[0] % HxSrVisTexture::kNumFormats;
  // Sizes run from 0 to 16, so empty images are tried too; alignment runs from 0 to 8, and 0 is
  // dropped below.
  const std::uint32_t width = data[1] % 17, height = data[2] % 17, alignment = data[3] % 9;
  const std::uint32_t target = data[4] % HxSrVisTexture::kNumFormats;
  const auto method = static_cast<HxSrVisTextureManager::Resampler>(data[5] % 3);
  data += 6, size -= 6;
  // The input carries no palette to look indexes up in.
  if (alignment == 0 || format == HxSrVisTexture::kPalette8 || target == HxSrVisTexture::kPalette8)
    return;
  const std::size_t rowBytes =
      HxSrVisTexture::scanlineLengthFor(width, HxSrVisTexture::formatPixelSize(format), alignment);
  if (rowBytes * height > size)
    return;
  // A heap copy of exactly the bytes the rows need lets a sanitizer see a read past the last row.
  std::vector<std::uint8_t> rows(data, data + rowBytes * height);
  // Rows of 16 x 16 ask for 17 x 9, so one axis grows while the other shrinks; the added 1 keeps
  // the target from being empty.
  auto texture = HxSrVisTextureManager::createTextureFrom(target, width + 1, height / 2 + 1, 0, format, width,
                                                          height, alignment, rows.data(), method, nullptr);
  if (texture && texture->width() && texture->height()) {
    auto image = HxSrVisTextureImageRGBA::createObject(texture.get());
    std::vector<std::uint8_t> bytes(std::size_t(image->scanLineSize()) * texture->height());
    image->scanLines(bytes.data(), 0, texture->height());
    HxSrVisTextureManager::blur(texture.get(), 1 + data[0] % 3, 1.0f);
    HxSrVisBmNormalMap::InputParams params;
    // Runs from 0 to 9, one past the last filter that has kernels.
    params.filter = std::int32_t(format % 10);
    params.wrap = (format & 1) != 0;
    params.conversion = std::int32_t(target % 13);
    params.encoding = std::int32_t(width % 6);
    params.image = reinterpret_cast<const HxGiPixelBGRA32*>(bytes.data());
    params.width = std::int32_t(texture->width());
    params.height = std::int32_t(texture->height());
    HxArray<HxGiPixelBGRA32> normals;
    std::uint32_t w, h;
    HxSrVisBmNormalMap::normalMap(params, normals, w, h);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  if (data[0] & 1)
    loadFont(data + 1, size - 1);
  else
    loadImage(data + 1, size - 1);
  return 0;
}
