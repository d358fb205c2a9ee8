// Texture processing: copies, negation, grayscale, channel mixing, blur and saving.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "rasterkit/HxRxRasterServices.h"
#include "textures/HxSrVisTextureImageRGBA.h"
#include "textures/HxSrVisTextureManager.h"

using TexturePtr = HxSrVisTextureManager::TexturePtr;
using Color = HxSrVisTexture::TextureColor;

namespace {

// Processes images pixel by pixel, working on float or unsigned channels according to isFPImage.
// The copying methods clone the source and then call the matching in-place method, so the source
// is not changed. For a palette texture, processedCopy hands the cloned palette to the in-place
// method, whereas the in-place methods work on exactly the texture they are given. Blur stands
// apart because each pixel needs its neighbours, so it keeps an intermediate image. Saving wraps
// the texture as an image and passes it to a loaded module.
float channelAsFloat(const Color& c, int i, bool isFloat)
{
  return isFloat ? c.flt(i) : float(c.uint(i));
}

// Integer channels drop the fraction, so 127.9 is stored as 127. The step through a signed 64-bit
// integer matters for negative values: converting those directly from double to unsigned is
// undefined, while this way they wrap modulo 2^32.
void storeChannel(Color& c, int i, double value, bool isFloat)
{
  if (isFloat)
    c.setFloat(i, float(value));
  else
    c.setUInt(i, static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

// Runs op on every pixel of the texture inside its editing bracket.
template <class Op>
void forEachPixel(HxSrVisTexture* texture, Op op)
{
  texture->beginEditing();
  for (std::uint32_t y = 0; y < texture->height(); ++y)
    for (std::uint32_t x = 0; x < texture->width(); ++x) {
      Color c;
      texture->getColor(x, y, c);
      // The op sees one pixel at a time and changes it in place; channels it leaves alone are
      // written back as read.
      op(c);
      texture->setColor(x, y, c);
    }
  texture->endEditing();
}

// Clones the source and runs op on the copy, or on the copy's palette.
template <class Op>
TexturePtr processedCopy(const HxSrVisTexture* source, Op op)
{
  TexturePtr copy = HxSrVisTextureManager::clone(source);
  // A palette texture's pixels are indexes, so colour changes belong in its palette. That palette
  // is clone's own copy, which keeps the source's colours intact.
  if (copy)
    op(copy->format() == HxSrVisTexture::kPalette8 && copy->palette() ? copy->palette() : copy.get());
  return copy;
}

} // namespace

TexturePtr HxSrVisTextureManager::clone(const HxSrVisTexture* source)
{
  if (!source)
    return TexturePtr();
  TexturePtr copy = createTexture(source->format(), source->width(), source->height(), source->alignment());
  if (!copy)
    return copy;
  // The palette is duplicated, not passed on, because processedCopy edits it. It is attached
  // before the pixels are copied, as execConversion prepares its context from both textures.
  if (const HxSrVisTexture* palette = source->palette()) {
    TexturePtr paletteCopy =
        createTexture(palette->format(), palette->width(), palette->height(), palette->alignment());
    execConversion(paletteCopy.get(), palette);
    copy->setPalette(paletteCopy.get());
  }
  execConversion(copy.get(), source);
  return copy;
}

TexturePtr HxSrVisTextureManager::negate(const HxSrVisTexture* source)
{
  return processedCopy(source, [](HxSrVisTexture* t) { negateTexture(t); });
}

TexturePtr HxSrVisTextureManager::grayscale(const HxSrVisTexture* source, unsigned channelMask)
{
  return processedCopy(source, [channelMask](HxSrVisTexture* t) { grayscaleTexture(t, channelMask); });
}

TexturePtr HxSrVisTextureManager::mapChannels(const HxSrVisTexture* source, const ChannelMapping& red,
                                              const ChannelMapping& green, const ChannelMapping& blue,
                                              const ChannelMapping& alpha)
{
  return processedCopy(source, [&](HxSrVisTexture* t) { remapTextureChannels(t, red, green, blue, alpha); });
}

TexturePtr HxSrVisTextureManager::blur(const HxSrVisTexture* source, unsigned radius, float strength)
{
  // Blurs the copy itself and does not go through processedCopy, which would blur the palette
  // entries instead of the image.
  TexturePtr copy = clone(source);
  if (copy)
    blurTexture(copy.get(), radius, strength);
  return copy;
}

void HxSrVisTextureManager::negateTexture(HxSrVisTexture* texture)
{
  if (!texture)
    return;
  const Color max = texture->getMaxValues();
  const bool isFloat = texture->isFPImage();
  forEachPixel(texture, [&](Color& c) {
    // Only the three colour channels are mirrored and alpha stays. With a maximum of 255, a value
    // of 200 becomes 55.
    for (int i = 0; i < 3; ++i)
      if (isFloat)
        c.setFloat(i, max.flt(i) - c.flt(i));
      else
        c.setUInt(i, max.uint(i) - c.uint(i));
  });
}

void HxSrVisTextureManager::grayscaleTexture(HxSrVisTexture* texture, unsigned channelMask)
{
  if (!texture)
    return;
  const bool isFloat = texture->isFPImage();
  forEachPixel(texture, [&](Color& c) {
    Color gray;
    if (isFloat) {
      const float g = (c.flt(0) * 0.299f + c.flt(1) * 0.587f) + c.flt(2) * 0.114f;
      gray = Color::fromFloat(g, g, g, g);
    } else {
      // The sum needs 64 bits because 59 times a full 32-bit channel does not fit in 32. For (200,
      // 100, 50) it is 12450, which gives 124.
      const auto g = static_cast<std::uint32_t>(
          (30u * std::uint64_t(c.uint(0)) + 59u * std::uint64_t(c.uint(1)) + 11u * std::uint64_t(c.uint(2))) / 100u);
      gray = Color::fromUInt(g, g, g, g);
    }
    // Bit i of the mask selects channel i: mask 7 greys red, green and blue and keeps alpha, 8
    // puts the grey value into alpha, and 0 changes nothing.
    for (int i = 0; i < 4; ++i)
      if (channelMask & (1u << i))
        c.channel[i] = gray.channel[i];
  });
}

void HxSrVisTextureManager::remapTextureChannels(HxSrVisTexture* texture, const ChannelMapping& red,
                                                 const ChannelMapping& green, const ChannelMapping& blue,
                                                 const ChannelMapping& alpha)
{
  if (!texture)
    return;
  const bool isFloat = texture->isFPImage();
  const ChannelMapping* mappings[4] = {&red, &green, &blue, &alpha};
  forEachPixel(texture, [&](Color& c) {
    float in[4];
    // All inputs are read before any output is stored, so mappings can swap channels; otherwise a
    // new red would leak into green and blue.
    for (int i = 0; i < 4; ++i)
      in[i] = channelAsFloat(c, i, isFloat);
    for (int i = 0; i < 4; ++i) {
      const float* w = mappings[i]->weights;
      // A mapping left at its default weights sets its channel to 0. Integer channels keep their
      // own scale, so a weight of 0.5 turns 200 into 100.
      const float value = in[0] * w[0] + in[1] * w[1] + in[2] * w[2] + in[3] * w[3];
      storeChannel(c, i, value, isFloat);
    }
  });
}

std::vector<float> HxSrVisTextureManager::blurKernel(unsigned radius, float strength)
{
  const float r = float(radius);
  std::vector<float> weights(2 * radius + 1);
  float sum = 0.0f;
  for (unsigned i = 0; i < weights.size(); ++i) {
    // A larger strength stretches the distance and so narrows the blur, while strength 0 makes all
    // weights equal. The radius must be at least 1, as r is a divisor in the next step.
    const float v = (float(i) - r) * strength;
    weights[i] = std::exp(-v * v * (1.0f / (2.0f * r * r))) * (1.0f / (r * 2.5066283f));
    sum += weights[i];
  }
  // Dividing by the sum makes the weights add up to 1, which keeps the overall brightness. Radius
  // 1 with strength 1 gives about 0.274, 0.452 and 0.274.
  for (float& w : weights)
    w /= sum;
  return weights;
}

void HxSrVisTextureManager::blurTexture(HxSrVisTexture* texture, unsigned radius, float strength)
{
  if (!texture || radius == 0)
    return;
  const std::vector<float> kernel = blurKernel(radius, strength);
  const bool isFloat = texture->isFPImage();
  // Signed 64-bit values let positions run below 0 before they are clamped.
  const std::int64_t w = texture->width(), h = texture->height(), r = radius;
  // Weighted sum of the samples at offsets -r to r. The caller's sample function decides the
  // direction, so both passes share this code; alpha is blurred like the colours.
  const auto accumulate = [&](auto sample) {
    double sum[4] = {0, 0, 0, 0};
    for (std::int64_t i = 0; i < std::int64_t(kernel.size()); ++i) {
      const Color c = sample(i - r);
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += channelAsFloat(c, ch, isFloat) * kernel[std::size_t(i)];
    }
    Color out;
    for (int ch = 0; ch < 4; ++ch)
      storeChannel(out, ch, sum[ch], isFloat);
    return out;
  };
  // The horizontal pass writes here and leaves the texture untouched, so every pixel reads
  // unblurred neighbours. Two passes take 2 x (2r + 1) samples per pixel instead of (2r + 1)
  // squared.
  std::vector<Color> rows(std::size_t(w * h));
  for (std::int64_t y = 0; y < h; ++y)
    for (std::int64_t x = 0; x < w; ++x)
      rows[std::size_t(y * w + x)] = accumulate([&](std::int64_t d) {
        Color c;
        // Positions outside the image repeat the edge pixel: at x = 0, offsets -2 and -1 both read
        // column 0.
        texture->getColor(std::uint32_t(std::clamp<std::int64_t>(x + d, 0, w - 1)), std::uint32_t(y), c);
        return c;
      });
  texture->beginEditing();
  // The vertical pass reads only the intermediate rows, so the texture can be overwritten as it
  // goes.
  for (std::int64_t y = 0; y < h; ++y)
    for (std::int64_t x = 0; x < w; ++x)
      texture->setColor(std::uint32_t(x), std::uint32_t(y), accumulate([&](std::int64_t d) {
                          return rows[std::size_t(std::clamp<std::int64_t>(y + d, 0, h - 1) * w + x)];
                        }));
  texture->endEditing();
}

bool HxSrVisTextureManager::save(const HxSrVisTexture* texture, const HxString& fileName)
{
  if (!texture)
    return false;
  // Our reference is dropped on every path; the module itself stays loaded for others.
  const HxRxModulePtr module = hxrxDynamicLinker()->loadModule(L"RxRasterKit", true);
  if (module.isNull())
    return false;
  // A module that does not load gives false, but one that loads without offering the raster
  // services is reported as a wrong class.
  auto* services = dynamic_cast<HxRxRasterServices*>(module.get());
  if (!services)
    hxThrowNotThatKindOfClass(module->isA(), HxRxModule::desc());
  const auto image = HxSrVisTextureImageRGBA::createObject(texture);
  if (!image)
    return false;
  return services->saveRasterImage(image.get(), fileName);
}
