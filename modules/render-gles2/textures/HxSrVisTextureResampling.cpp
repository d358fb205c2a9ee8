// Resampling into an existing texture: nearest sample (with raw copies between textures
// of one format) and bilinear interpolation.
#include <cstring>
#include <vector>

#include "textures/HxSrVisTextureManager.h"

namespace {

using Color = HxSrVisTexture::TextureColor;
using Context = HxSrVisTexture::TextureColorContext;

// Fills the whole of a destination texture from a source of another size or format. execResampling
// checks its arguments, builds the grid of sizes and scales and the colour context once, then runs
// one of two pixel loops inside the destination's editing bracket. Both loops map a destination
// index to index * scale in the source, with no half-pixel offset, so index 0 samples source index
// 0. Colours are converted to the destination's range before they are stored or blended, except
// where the nearest loop copies raw bytes.
struct Grid {
  std::uint32_t sw, sh, dw, dh;
  double xs, ys;
};

std::uint32_t nearestIndex(std::uint32_t i, double scale, std::uint32_t size)
{
  // Truncates to the sample at or before the position: 2 source pixels over 4 have scale 0.5 and
  // give 0, 0, 1, 1. The clamp catches a product that rounds up to size; size must not be 0, or
  // size - 1 would wrap.
  const auto s = static_cast<std::uint64_t>(double(i) * scale);
  return s < size ? static_cast<std::uint32_t>(s) : size - 1;
}

bool canCopyBytes(const HxSrVisTexture* source, const HxSrVisTexture* destination)
{
  if (source->format() != destination->format() || source->subDivLimit() > 1)
    return false;
  // Indexes mean the same colours only under the same palette; otherwise the pixels go through
  // colour lookup and search.
  return source->format() != HxSrVisTexture::kPalette8 || source->palette() == destination->palette();
}

void resampleNearest(const Grid& g, const HxSrVisTexture* source, HxSrVisTexture* destination, const Context& context)
{
  const bool copyBytes = canCopyBytes(source, destination);
  const std::uint32_t pixelSize = source->pixelSize();
  for (std::uint32_t y = 0; y < g.dh; ++y) {
    const std::uint32_t sy = nearestIndex(y, g.ys, g.sh);
    const std::uint8_t* sourceRow = source->data() + std::size_t(sy) * source->scanlineLength();
    std::uint8_t* destinationRow = destination->data() + std::size_t(y) * destination->scanlineLength();
    for (std::uint32_t x = 0; x < g.dw; ++x) {
      const std::uint32_t sx = nearestIndex(x, g.xs, g.sw);
      if (copyBytes) {
        std::memcpy(destinationRow + std::size_t(x) * pixelSize, sourceRow + std::size_t(sx) * pixelSize, pixelSize);
      } else {
        Color c;
        source->getColor(sx, sy, c);
        HxSrVisTexture::prepareTextureColors(&c, 1, context);
        destination->setColor(x, y, c);
      }
    }
  }
}

// The axis position of destination index i: the sample, its whole part, the fraction, and
// whether a next sample exists.
struct Axis {
  std::uint32_t index;
  double fraction;
  bool hasNext;
};

Axis bilinearAxis(std::uint32_t i, double scale, std::uint32_t size)
{
  const double f = double(i) * scale;
  const double last = double(size) - 1.0;
  // At or past the last sample the position is clamped and the fraction becomes 0. Size 2 over 4
  // gives positions 0, 0.5, 1 and 1.5; the last two both become index 1 with no next sample.
  const bool hasNext = f < last;
  const double c = hasNext ? f : last;
  const auto whole = static_cast<std::uint32_t>(c);
  return {whole, c - double(whole), hasNext};
}

// The weighted sum of four samples in the destination's arithmetic. Integer sums are
// formed in 64 bits: weights and samples of 24- and 32-bit formats reach 2^32.
void blend(const Color (&c)[4], const double (&w)[4], const Color& max, bool isFloat, Color& out)
{
  for (int ch = 0; ch < 4; ++ch) {
    if (isFloat) {
      const float m = max.flt(ch);
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k)
        sum += float(w[k] * double(m)) * c[k].flt(ch);
      out.setFloat(ch, sum / m);
    } else {
      // Weights are scaled by the channel maximum and truncated, so the sum stays in integers:
      // with maximum 255, two weights of 0.5 become 127 each, and samples 100 and 200 give 38100 /
      // 255 = 149.
      const std::uint64_t m = max.uint(ch);
      std::uint64_t sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += static_cast<std::uint64_t>(w[k] * double(m)) * c[k].uint(ch);
      out.setUInt(ch, m ? static_cast<std::uint32_t>(sum / m) : 0);
    }
  }
}

void resampleBilinear(const Grid& g, const HxSrVisTexture* source, HxSrVisTexture* destination,
                      const Context& context)
{
  // The maxima are the destination's because the samples are already in its range when they are
  // blended.
  const Color max = destination->getMaxValues();
  const bool isFloat = destination->isFPImage();
  for (std::uint32_t y = 0; y < g.dh; ++y) {
    const Axis ay = bilinearAxis(y, g.ys, g.sh);
    for (std::uint32_t x = 0; x < g.dw; ++x) {
      const Axis ax = bilinearAxis(x, g.xs, g.sw);
      Color c[4]; // c00, c10, c01, c11
      source->getColor(ax.index, ay.index, c[0]);
      // Neighbours beyond the edge keep a valid colour for the conversion below; their weights are
      // 0 because the fraction is 0 there.
      c[1] = c[2] = c[3] = c[0];
      if (ax.hasNext)
        source->getColor(ax.index + 1, ay.index, c[1]);
      if (ay.hasNext) {
        source->getColor(ax.index, ay.index + 1, c[2]);
        if (ax.hasNext)
          source->getColor(ax.index + 1, ay.index + 1, c[3]);
      }
      HxSrVisTexture::prepareTextureColors(c, 4, context);
      const double dx = ax.fraction, dy = ay.fraction;
      // In the order of c; the weights add up to 1. For dx 0.25 and dy 0.5 they are 0.375, 0.125,
      // 0.375, 0.125.
      const double w[4] = {(1 - dy) * (1 - dx), (1 - dy) * dx, (1 - dx) * dy, dx * dy};
      Color out;
      blend(c, w, max, isFloat, out);
      destination->setColor(x, y, out);
    }
  }
}

} // namespace

bool HxSrVisTextureManager::execResampling(Resampler method, const HxSrVisTexture* source,
                                           HxSrVisTexture* destination)
{
  if (!source || !destination || (method != kNearest && method != kBilinear))
    return false;
  const Grid g{source->width(), source->height(), destination->width(), destination->height(),
               double(source->width()) / double(destination->width()),
               double(source->height()) / double(destination->height())};
  if (g.dw && g.dh && (!g.sw || !g.sh))
    return false; // nothing to sample from
  Context context;
  context.prepareContext(source, destination);
  // A palette texture throws on setColor outside this bracket.
  destination->beginEditing();
  if (method == kNearest)
    resampleNearest(g, source, destination, context);
  else
    resampleBilinear(g, source, destination, context);
  destination->endEditing();
  return true;
}
