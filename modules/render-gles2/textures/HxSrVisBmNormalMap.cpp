// The normal-map generator: heights, kernels, normals, encodings and integration.
#include "textures/HxSrVisBmNormalMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "format/SrVisError.h"
#include "ge/HxGeContext.h"
#include "textures/HxSrVisBmKernels.h"

namespace {

using Params = HxSrVisBmNormalMap::InputParams;

double colorHeight(const HxGiPixelBGRA32& p, std::int32_t conversion, const double (&avg)[3])
{
  // The result runs from 0 to 255, and the caller divides it by 255. The averages are stored blue
  // first, so avg[2] belongs to red; they are filled only for conversion 1, which counts just what
  // exceeds the average.
  const double r = p.r, g = p.g, b = p.b;
  switch (conversion) {
  case 0: return 0.3 * r + 0.59 * g + 0.11 * b;
  case 1: return 0.3 * std::max(0.0, r - avg[2]) + 0.59 * std::max(0.0, g - avg[1]) + 0.11 * std::max(0.0, b - avg[0]);
  case 2: return r;
  case 3: return g;
  case 4: return b;
  case 5: return std::max({r, g, b});
  case 6: return (r + g + b) / 3.0;
  case 7: return std::min({r, g, b});
  case 8: return 255.0 * (1.0 - (1.0 - r / 255.0) * (1.0 - g / 255.0) * (1.0 - b / 255.0));
  default: return 255.0;
  }
}

// Average blue, green and red of the image shrunk to 16 x 16.
void averageColor(const Params& p, double (&avg)[3])
{
  std::vector<std::uint8_t> small(16 * 16 * 4);
  // The shrink interpolates at 256 positions, so in a large image many pixels have no part in the
  // average. Channel order in the small image is that of the bytes in memory, which is why c = 0
  // is blue.
  HxSrVisBmNormalMapScale::scalePixels(small.data(), 16, 16, reinterpret_cast<const std::uint8_t*>(p.image),
                                       std::uint32_t(p.width), std::uint32_t(p.height), 4);
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int i = 0; i < 256; ++i)
      sum += small[i * 4 + c];
    // The factor is 1/256, one share for each of the 16 x 16 samples.
    avg[c] = sum * 0.00390625;
  }
}

// A sample index: wrapped into the image (however far it reaches) or clamped to it.
std::int32_t sampleIndex(std::int32_t i, std::int32_t size, bool wrap)
{
  // The remainder of a negative number is negative or zero in C++, hence the added size and second
  // remainder: -9 in a size of 8 gives -1, then 7.
  if (wrap)
    return ((i % size) + size) % size;
  return std::clamp(i, 0, size - 1);
}

double derivative(const std::vector<HxSrVisBmKernelEntry>& kernel, const std::vector<double>& heights, const Params& p,
                  std::int32_t column, std::int32_t row)
{
  double sum = 0;
  for (const auto& e : kernel) {
    // A positive dy reads a later row of the buffer. Both indices go through sampleIndex, so a
    // kernel may be wider than the image.
    const std::int32_t c = sampleIndex(column + e.dx, p.width, p.wrap);
    const std::int32_t r = sampleIndex(row + e.dy, p.height, p.wrap);
    sum += e.w * heights[std::size_t(r) * p.width + c];
  }
  return sum;
}

double unitByte(std::uint8_t b)
{
  // Maps 0 to -1 and 255 to 1. No byte gives exactly 0: 127 and 128 fall about 0.004 to either
  // side.
  return 2.0 * (b / 255.0 - 0.5);
}

std::uint8_t alphaFromMap(const Params& p, std::int32_t column, std::int32_t row)
{
  // The pixel is scaled to the map's own size: row 5 of a 10-row image falls on row 10 of a 20-row
  // map. u runs down the rows and v along the columns.
  const double u = double(row) / p.height * p.alphaMapHeight;
  const double v = double(column) / p.width * p.alphaMapWidth;
  const auto r = static_cast<std::int32_t>(std::floor(u)), c = static_cast<std::int32_t>(std::floor(v));
  const auto at = [&](std::int32_t y, std::int32_t x) {
    return double(p.alphaMap[std::size_t(std::clamp(y, 0, p.alphaMapHeight - 1)) * p.alphaMapWidth +
                             std::clamp(x, 0, p.alphaMapWidth - 1)]);
  };
  double rows[4];
  // Four rows are interpolated along the columns, and their results are then interpolated once
  // down the rows. The 4 x 4 neighbourhood may leave the map, so the lookup clamps both indices.
  for (int k = 0; k < 4; ++k)
    rows[k] = HxSrVisBmNormalMapScale::cubicInterpolate(at(r - 1 + k, c - 1), at(r - 1 + k, c), at(r - 1 + k, c + 1),
                                                        at(r - 1 + k, c + 2), v - c);
  const double value = HxSrVisBmNormalMapScale::cubicInterpolate(rows[0], rows[1], rows[2], rows[3], u - r);
  // The cubic can overshoot its samples, and converting an out-of-range double to a byte is
  // undefined, so the value is clamped first.
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

std::uint8_t alphaByte(const Params& p, const HxGiPixelBGRA32& in, double height, bool useMap, std::int32_t column,
                       std::int32_t row)
{
  // For normal-map input the heights stay 0, so alphaResult 1 then gives 0 and alphaResult 2 gives
  // 255.
  const auto heightByte = static_cast<std::uint8_t>(static_cast<std::int64_t>(height * 255.0));
  switch (p.alphaResult) {
  case 1: return heightByte;
  case 2: return static_cast<std::uint8_t>(~heightByte);
  case 3: return 0;
  case 4: return 255;
  case 5: return static_cast<std::uint8_t>(~in.a);
  // Without a usable map this falls back to the alpha of the input pixel.
  case 6: return useMap ? alphaFromMap(p, column, row) : in.a;
  default: return in.a;
  }
}

std::uint8_t low8(double v)
{
  // Going through a 64-bit integer makes negative values wrap to two's complement bytes instead of
  // being undefined: -63.75 is cut to -63 and stored as 193.
  return static_cast<std::uint8_t>(static_cast<std::int64_t>(v));
}

void encode(const Params& p, const double (&n)[3], std::uint8_t alpha, HxGiPixelBGRA32& out)
{
  std::uint16_t words[2];
  switch (p.encoding) {
  // Moves -1..1 to 0..255, cutting off the fraction, so 0 becomes 127. This is the only encoding
  // that stores the alpha passed in.
  case 0: out = {low8((n[0] + 1) * 127.5), low8((n[1] + 1) * 127.5), low8((n[2] + 1) * 127.5), alpha}; return;
  // Without the + 1 the two components are stored as signed bytes: 0.5 gives 63 and -0.5 gives
  // 193.
  case 1: out = {low8(n[0] * 127.5), low8(n[1] * 127.5), 0, 255}; return;
  case 2: out = {low8((n[0] + 1) * 127.5), low8((n[1] + 1) * 127.5), 0, 255}; return;
  case 3:
  case 4: {
    // Encoding 4 shifts the range to be unsigned, while encoding 3 keeps it signed. Two 16-bit
    // components fill the whole pixel, low byte first: with encoding 4 a component of 0 is 32767
    // and is written as 0xFF, 0x7F.
    const double offset = p.encoding == 4 ? 1.0 : 0.0;
    words[0] = static_cast<std::uint16_t>(static_cast<std::int64_t>((n[0] + offset) * 32767.5));
    words[1] = static_cast<std::uint16_t>(static_cast<std::int64_t>((n[1] + offset) * 32767.5));
    out = {std::uint8_t(words[0]), std::uint8_t(words[0] >> 8), std::uint8_t(words[1]), std::uint8_t(words[1] >> 8)};
    return;
  }
  default: return;
  }
}

// Rebuilds heights from slopes by walking in from each of the four corners and adding the four
// results. Each walk starts at 0 in its own corner; the constant offsets between walks vanish when
// the sum is stretched over its range. The input is the already encoded output, and only its blue,
// green and red are replaced, so the alpha chosen earlier survives.
void integrate(const Params& p, HxGiPixelBGRA32* out)
{
  const std::int32_t w = p.width, h = p.height;
  const std::size_t n = std::size_t(w) * h;
  // Seven buffers of the image's size: one too large for them is refused in the renderer's
  // words, as the image itself could be held.
  std::vector<double> nx, ny, t[4], heights;
  try {
    nx.resize(n);
    ny.resize(n);
    for (auto& field : t)
      field.assign(n, 0.0);
    heights.resize(n);
  } catch (const std::bad_alloc&) {
    throwSrVisError("Memory allocation error");
  } catch (const std::length_error&) {
    throwSrVisError("Memory allocation error");
  }
  // The slopes come from bytes written by encode and match its encoding 0, which puts x in blue
  // and y in green.
  for (std::size_t i = 0; i < n; ++i)
    nx[i] = unitByte(out[i].b), ny[i] = unitByte(out[i].g);
  const auto at = [w](std::int32_t y, std::int32_t x) { return std::size_t(y) * w + x; };
  // t0 from the top-left, t1 top-right, t2 bottom-left, t3 bottom-right.
  for (std::int32_t x = 1; x < w; ++x) {
    t[0][at(0, x)] = t[0][at(0, x - 1)] + nx[at(0, x - 1)];
    t[2][at(h - 1, x)] = t[2][at(h - 1, x - 1)] + nx[at(h - 1, x - 1)];
  }
  for (std::int32_t x = w - 2; x >= 0; --x) {
    t[1][at(0, x)] = t[1][at(0, x + 1)] - nx[at(0, x + 1)];
    t[3][at(h - 1, x)] = t[3][at(h - 1, x + 1)] - nx[at(h - 1, x + 1)];
  }
  for (std::int32_t y = 1; y < h; ++y) {
    t[0][at(y, 0)] = t[0][at(y - 1, 0)] + ny[at(y - 1, 0)];
    t[1][at(y, w - 1)] = t[1][at(y - 1, w - 1)] + ny[at(y - 1, w - 1)];
  }
  for (std::int32_t y = h - 2; y >= 0; --y) {
    t[2][at(y, 0)] = t[2][at(y + 1, 0)] - ny[at(y + 1, 0)];
    t[3][at(y, w - 1)] = t[3][at(y + 1, w - 1)] - ny[at(y + 1, w - 1)];
  }
  // An inner pixel takes the mean of two estimates, one from its neighbour in the row and one from
  // its neighbour in the column. The loop directions guarantee that both are already computed.
  for (std::int32_t y = 1; y < h; ++y) {
    for (std::int32_t x = 1; x < w; ++x)
      t[0][at(y, x)] = 0.5 * (t[0][at(y, x - 1)] + nx[at(y, x - 1)] + t[0][at(y - 1, x)] + ny[at(y - 1, x)]);
    for (std::int32_t x = w - 2; x >= 0; --x)
      t[1][at(y, x)] = 0.5 * (t[1][at(y, x + 1)] - nx[at(y, x + 1)] + t[1][at(y - 1, x)] + ny[at(y - 1, x)]);
  }
  for (std::int32_t y = h - 2; y >= 0; --y) {
    for (std::int32_t x = 1; x < w; ++x)
      t[2][at(y, x)] = 0.5 * (t[2][at(y, x - 1)] + nx[at(y, x - 1)] + t[2][at(y + 1, x)] - ny[at(y + 1, x)]);
    for (std::int32_t x = w - 2; x >= 0; --x)
      t[3][at(y, x)] = 0.5 * (t[3][at(y, x + 1)] - nx[at(y, x + 1)] + t[3][at(y + 1, x)] - ny[at(y + 1, x)]);
  }
  double lo = 1e10, hi = -1e10;
  for (std::size_t i = 0; i < n; ++i) {
    // In a single row of three pixels with slope 0.5 the sums are -2, 0 and 2, which stretch to 0,
    // 0.5 and 1 and are written as 0, 127 and 255 when contrast is 0.
    heights[i] = t[0][i] + t[1][i] + t[2][i] + t[3][i];
    lo = std::min(lo, heights[i]);
    hi = std::max(hi, heights[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Equal heights have no range: the grey is 0.
    double v = hi > lo ? (heights[i] - lo) / (hi - lo) : 0.0;
    // Contrast pushes values away from the middle grey: with contrast 1, 0.75 becomes 1 and 0.25
    // becomes 0. The clamp catches what goes beyond.
    v = std::clamp((v - 0.5) * p.contrast + v, 0.0, 1.0);
    out[i].b = out[i].g = out[i].r = low8(v * 255.0);
  }
}

} // namespace

bool HxSrVisBmNormalMap::normalMap(const InputParams& p, HxArray<HxGiPixelBGRA32>& output, std::uint32_t& outWidth,
                                   std::uint32_t& outHeight)
{
  // Comes before the first write, which is what leaves the output and both sizes unchanged on
  // failure.
  if (!p.image || p.width <= 0 || p.height <= 0)
    throwSrVisError("No input image");
  outWidth = std::uint32_t(p.width);
  outHeight = std::uint32_t(p.height);
  const std::size_t count = std::size_t(p.width) * p.height;
  output.resize(static_cast<HxArray<HxGiPixelBGRA32>::size_type>(count));
  HxGiPixelBGRA32* out = output.asArrayPtr();
  std::vector<double> heights(count, 0.0);
  // The map's sizes are checked here because alphaFromMap clamps to size - 1, which needs at least
  // one row and column.
  const bool useAlphaMap =
      p.encoding == 0 && p.alphaResult == 6 && p.alphaMap && p.alphaMapWidth > 0 && p.alphaMapHeight > 0;
  const HxSrVisBmKernels kernels = hxSrVisBmMakeKernels(p.filter);
  const bool isNormalInput = p.conversion >= 9 && p.conversion <= 11;
  double avg[3] = {0, 0, 0};
  if (p.conversion == 1)
    averageColor(p, avg);
  // All heights must be ready before the main loop, since a kernel reads neighbours on every side.
  // A non-zero heightSource takes the alpha channel and overrides the conversion. Heights end up
  // between 0 and 1.
  if (!isNormalInput)
    for (std::size_t i = 0; i < count; ++i)
      heights[i] = (p.heightSource ? double(p.image[i].a) : colorHeight(p.image[i], p.conversion, avg)) / 255.0;

  for (std::int32_t row = 0; row < p.height; ++row)
    for (std::int32_t column = 0; column < p.width; ++column) {
      const std::size_t i = std::size_t(row) * p.width + column;
      const HxGiPixelBGRA32& in = p.image[i];
      double n[3];
      if (isNormalInput) {
        const double u0 = unitByte(in.b), u1 = unitByte(in.g);
        n[0] = p.scale * u0;
        n[1] = p.scale * u1;
        // Conversion 10 rebuilds z from the unscaled x and y of a unit vector; the maximum keeps
        // the root real when byte rounding makes them slightly too long. Conversions 9 and 11 read
        // z from red.
        n[2] = p.conversion == 10 ? std::sqrt(std::max(0.0, 1.0 - u0 * u0 - u1 * u1)) : unitByte(in.r);
      } else {
        // The normal leans away from rising heights, hence the minus. With filter 0 and scale 1, a
        // left neighbour of 0 and a right one of 1 give a slope of 0.5, so (-0.5, 0, 1) before
        // normalising.
        n[0] = -p.scale * derivative(kernels.x, heights, p, column, row);
        n[1] = -p.scale * derivative(kernels.y, heights, p, column, row);
        n[2] = 1.0;
      }
      HxSrVisBmNormalMapScale::normalize(n);
      // The second normalise shortens z again: (0.8, 0, 0.6) with minZ 0.8 becomes (0.8, 0, 0.8)
      // and then about (0.707, 0, 0.707).
      if (n[2] < p.minZ) {
        n[2] = p.minZ;
        HxSrVisBmNormalMapScale::normalize(n);
      }
      if (p.invertX)
        n[0] = -n[0];
      if (p.invertY)
        n[1] = -n[1];
      // Swapping after the inversions means that invertX has acted on the component that now lands
      // in the third place.
      if (p.swapXZ)
        std::swap(n[0], n[2]);
      encode(p, n, alphaByte(p, in, heights[i], useAlphaMap, column, row), out[i]);
    }
  // Has to wait until the whole output is encoded, because it reads the normals of the complete
  // image back from there.
  if (p.conversion == 11)
    integrate(p, out);
  return true;
}

double HxSrVisBmNormalMapScale::cubicInterpolate(double p0, double p1, double p2, double p3, double t)
{
  // The curve passes through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the slopes. It
  // can leave the range of its inputs: 0, 255, 255, 0 at t = 0.5 gives 318.75.
  const double a = p3 - p2 - p0 + p1;
  return a * t * t * t + (p0 - p1 - a) * t * t + (p2 - p0) * t + p1;
}

float HxSrVisBmNormalMapScale::cubicInterpolate(float p0, float p1, float p2, float p3, float t)
{
  const float a = p3 - p2 - p0 + p1;
  return a * t * t * t + (p0 - p1 - a) * t * t + (p2 - p0) * t + p1;
}

void HxSrVisBmNormalMapScale::scalePixels(std::uint8_t* destination, std::uint32_t dw, std::uint32_t dh,
                                          const std::uint8_t* source, std::uint32_t sw, std::uint32_t sh,
                                          std::uint32_t channels)
{
  const auto at = [&](std::int64_t y, std::int64_t x, std::uint32_t ch) {
    // Signed 64-bit indices let the neighbourhood start at -1. The source needs at least one row
    // and column, since a clamp with its upper bound below the lower one is undefined.
    y = std::clamp<std::int64_t>(y, 0, std::int64_t(sh) - 1);
    x = std::clamp<std::int64_t>(x, 0, std::int64_t(sw) - 1);
    return double(source[(std::size_t(y) * sw + std::size_t(x)) * channels + ch]);
  };
  for (std::uint32_t i = 0; i < dh; ++i)
    for (std::uint32_t j = 0; j < dw; ++j) {
      // Positions have no half-pixel shift: going from 8 columns to 4, column 1 falls exactly on
      // source column 2 and copies it. The destination must not overlap the source, which is still
      // being read.
      const double y = double(i) / dh * sh, x = double(j) / dw * sw;
      const auto r = static_cast<std::int64_t>(y), c = static_cast<std::int64_t>(x);
      for (std::uint32_t ch = 0; ch < channels; ++ch) {
        double rows[4];
        for (int k = 0; k < 4; ++k)
          rows[k] = cubicInterpolate(at(r - 1 + k, c - 1, ch), at(r - 1 + k, c, ch), at(r - 1 + k, c + 1, ch),
                                     at(r - 1 + k, c + 2, ch), x - c);
        const double value = cubicInterpolate(rows[0], rows[1], rows[2], rows[3], y - r);
        destination[(std::size_t(i) * dw + j) * channels + ch] =
            static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
      }
    }
}

void HxSrVisBmNormalMapScale::normalize(double (&v)[3])
{
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Written as a negated comparison so that a NaN length also takes this branch.
  if (!(length > HxGeContext::gTol.equalVector())) {
    v[0] = 0, v[1] = 0, v[2] = 1;
    return;
  }
  v[0] /= length, v[1] /= length, v[2] /= length;
}

void HxSrVisBmUtils::doBgRaRgBaConvertion(std::uint32_t* destination, const std::uint32_t* source, std::uint32_t count)
{
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t v = source[i];
    // Bytes 1 and 3 stay in place: 0x11223344 becomes 0x11443322. The value is read in full before
    // the write, so converting in place works.
    destination[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

void HxSrVisBmUtils::computeBumpMap(HxArray<HxGiPixelBGRA32>& output, std::uint32_t& width, std::uint32_t& height,
                                    const HxGiImageBGRA32& source, bool swap)
{
  // Height source, conversion and encoding keep their defaults, so the height is weighted
  // brightness. Wrapping makes the map continue across opposite edges, and alphaResult 1 stores
  // the height in alpha.
  HxSrVisBmNormalMap::InputParams p;
  p.filter = 1;
  p.wrap = true;
  p.alphaResult = 1;
  p.invertX = p.invertY = true;
  p.swapXZ = swap;
  p.image = source.pixels;
  p.width = std::int32_t(source.width);
  p.height = std::int32_t(source.height);
  // Working in a separate array means the source is fully read before the output changes, and an
  // error from normalMap leaves the output alone.
  HxArray<HxGiPixelBGRA32> result;
  HxSrVisBmNormalMap::normalMap(p, result, width, height);
  output = result;
}

void HxSrVisBmUtils::extractBumpMap(HxArray<HxGiPixelBGRA32>& output, std::uint32_t& width, std::uint32_t& height,
                                    const HxGiImageBGRA32& source, bool swap)
{
  // normalMap makes the same check, but the copy below already needs valid pixels.
  if (!source.pixels || !source.width || !source.height)
    throwSrVisError("No input image");
  const std::size_t count = std::size_t(source.width) * source.height;
  std::vector<HxGiPixelBGRA32> copy(source.pixels, source.pixels + count);
  // Conversion 11 expects x in blue, so a map holding it in red has the two channels exchanged
  // first. The copy keeps the caller's image unchanged.
  if (swap)
    for (auto& pixel : copy)
      std::swap(pixel.b, pixel.r);
  HxSrVisBmNormalMap::InputParams p;
  p.filter = 0;
  p.wrap = false;
  p.heightSource = 1;
  p.alphaResult = 4;
  p.conversion = 11;
  p.image = copy.data();
  p.width = std::int32_t(source.width);
  p.height = std::int32_t(source.height);
  HxSrVisBmNormalMap::normalMap(p, output, width, height);
}
