// Shared texture behaviour: row layout, per-pixel row access and the colour context.
#include "textures/HxSrVisTexture.h"

#include <cmath>
#include <limits>

#include "kit/HxError.h"

namespace {

// Computes row lengths, walks rows pixel by pixel through the virtual accessors and converts
// colours between the value ranges of two textures. Conversion takes two steps: prepareContext
// compares the textures and records flags and factors, then prepareTextureColors applies them to a
// block of colours. This table is indexed by the Format value, so its order must follow the enum:
// kRGBA32F is 18 and finds 16 bytes.
constexpr std::uint8_t kPixelSizes[HxSrVisTexture::kNumFormats] = {
    1, 1, 2, 3, 4, 3, 4, 1, 1, 2, 4, 4, 2, 4, 8, 2, 4, 8, 16, 2, 4, 8, 1, 1, 2, 4, 2, 2, 4, 8};

// Truncation toward zero to 64 bits, then the low 32 bits; NaN and values beyond 64 bits give 0.
std::uint32_t truncateToUInt32(double value)
{
  // The negated comparison also catches NaN, for which every comparison is false; casting such
  // values to an integer would be undefined.
  if (!(std::fabs(value) < 9223372036854775808.0))
    return 0;
  // The signed step lets negative values wrap: -1.0 becomes 4294967295.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

double maxAsDouble(const HxSrVisTexture::TextureColor& max, int channel, bool isInteger)
{
  return isInteger ? double(max.uint(channel)) : double(max.flt(channel));
}

} // namespace

// The pixel size comes in as an argument because the virtual pixelSize() of the derived class
// cannot be reached during base construction. m_pData stays null until the derived class supplies
// the rows.
HxSrVisTexture::HxSrVisTexture(std::uint32_t width, std::uint32_t height, std::uint32_t alignment,
                               std::uint32_t pixelSize)
    : m_width(width), m_height(height), m_alignment(alignment),
      m_scanlineLength(scanlineLengthFor(width, pixelSize, alignment))
{
}

std::uint32_t HxSrVisTexture::formatPixelSize(std::uint32_t format)
{
  return format < kNumFormats ? kPixelSizes[format] : 0;
}

std::uint32_t HxSrVisTexture::scanlineLengthFor(std::uint32_t width, std::uint32_t pixelSize, std::uint32_t alignment)
{
  if (alignment == 0)
    throw HxError(kInvalidInput, HxString(L"Texture row alignment must be at least 1"));
  // The 64-bit product cannot overflow, so the limit check below sees the true length. Five pixels
  // of 3 bytes at alignment 4 take 15 bytes, padded to 16.
  std::uint64_t length = std::uint64_t(width) * pixelSize;
  if (const std::uint64_t rest = length % alignment)
    length += alignment - rest;
  if (length > std::numeric_limits<std::uint32_t>::max())
    throw HxError(kInvalidInput, HxString(L"Texture row is too long"));
  return static_cast<std::uint32_t>(length);
}

void HxSrVisTexture::getScanline(std::uint32_t first, std::uint32_t numRows, TextureColor* colors) const
{
  // The colour array is packed, without row padding, and the rows are not clipped to the height.
  for (std::uint32_t y = first; y < first + numRows; ++y)
    for (std::uint32_t x = 0; x < m_width; ++x)
      getColor(x, y, *colors++);
}

void HxSrVisTexture::setScanline(std::uint32_t first, std::uint32_t numRows, const TextureColor* colors)
{
  for (std::uint32_t y = first; y < first + numRows; ++y)
    for (std::uint32_t x = 0; x < m_width; ++x)
      setColor(x, y, *colors++);
}

// All-zero bits read as 0 in both the integer and the float view, so one value serves both kinds.
HxSrVisTexture::TextureColor HxSrVisTexture::getMinValues() const { return TextureColor(); }

void HxSrVisTexture::TextureColorContext::prepareContext(const HxSrVisTexture* source,
                                                         const HxSrVisTexture* destination)
{
  flags = 0;
  sourceIsInteger = !source->isFPImage();
  sourceMax = source->getMaxValues();
  destinationIsInteger = !destination->isFPImage();
  destinationMax = destination->getMaxValues();
  if (sourceIsInteger != destinationIsInteger)
    flags |= kTypeDiffers;
  // This compares raw bits, so an integer maximum of 255 and a float maximum of 1.0 count as
  // different ranges.
  if (sourceMax != destinationMax)
    flags |= kRangeDiffers;
  // Without a range difference, scale may keep factors from an earlier use; prepareTextureColors
  // applies them only when the flag is set. From 8 to 16 bits the factor is 65535 / 255 = 257,
  // taking 128 to 32896.
  if (flags & kRangeDiffers)
    for (int i = 0; i < 4; ++i)
      scale[i] = maxAsDouble(destinationMax, i, destinationIsInteger) / maxAsDouble(sourceMax, i, sourceIsInteger);
}

void HxSrVisTexture::prepareTextureColors(TextureColor* colors, std::uint32_t count,
                                          const TextureColorContext& context)
{
  const bool typeDiffers = context.flags & TextureColorContext::kTypeDiffers;
  const bool rangeDiffers = context.flags & TextureColorContext::kRangeDiffers;
  if (!typeDiffers && !rangeDiffers)
    return;
  const bool fromInteger = context.sourceIsInteger;
  for (std::uint32_t n = 0; n < count; ++n) {
    TextureColor& c = colors[n];
    for (int i = 0; i < 4; ++i) {
      const double scale = context.scale[i];
      if (rangeDiffers && !typeDiffers) {
        if (fromInteger)
          c.setUInt(i, truncateToUInt32(double(c.uint(i)) * scale));
        else
          c.setFloat(i, float(double(c.flt(i)) * scale));
      } else if (typeDiffers && !rangeDiffers) {
        // With equal maxima only the representation changes, so the number itself is kept apart
        // from float rounding or truncation.
        if (fromInteger)
          c.setFloat(i, float(c.uint(i)));
        else
          c.setUInt(i, truncateToUInt32(c.flt(i)));
      } else if (fromInteger) {
        c.setFloat(i, float(double(c.uint(i)) * scale));
      } else {
        // Fractions are cut, not rounded: 0.5 with factor 255 gives 127.
        c.setUInt(i, truncateToUInt32(double(c.flt(i)) * scale));
      }
    }
  }
}
