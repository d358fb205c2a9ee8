// Bringing images to the export's image resolutions.
#include "export/ImageResampling.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr double kMaxGrownBytes = 8e7;

// One plane of samples (a colour component or the mask) at a new size.
std::string resamplePlane(const std::string& samples, int components, int component, int width, int height,
                          int newWidth, int newHeight)
{
  // Samples are interleaved by component, rows following one another without padding. Reading
  // through uint8_t keeps values above 127 from turning negative where char is signed.
  auto at = [&](int x, int y) { return double(uint8_t(samples[(size_t(y) * width + x) * components + component])); };
  std::string out(size_t(newWidth) * newHeight, '\0');
  const double sx = double(width) / newWidth, sy = double(height) / newHeight;
  for (int y = 0; y < newHeight; ++y)
    for (int x = 0; x < newWidth; ++x) {
      double value = 0.0;
      // Averaging needs both axes to keep or lose pixels; if either one grows, both are
      // interpolated.
      if (sx >= 1.0 && sy >= 1.0) {
        // Bounds round outwards, so neighbours can share a source column: from 10 columns to 4, sx
        // is 2.5, and new columns 0 and 1 average 0-2 and 2-4. At least one column remains, so the
        // divisor below is never zero.
        const int x0 = int(x * sx), x1 = std::max(x0 + 1, std::min(width, int(std::ceil((x + 1) * sx))));
        const int y0 = int(y * sy), y1 = std::max(y0 + 1, std::min(height, int(std::ceil((y + 1) * sy))));
        for (int j = y0; j < y1; ++j)
          for (int i = x0; i < x1; ++i)
            value += at(i, j);
        value /= double(x1 - x0) * (y1 - y0);
      } else {
        // Pixel centres are matched, not corners: doubling 2 columns to 4 puts new column 1 at
        // 0.25 and column 0 at -0.25, which the clamp moves onto the edge pixel.
        const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(width - 1));
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(height - 1));
        const int ix = int(fx), iy = int(fy);
        const int nx = std::min(ix + 1, width - 1), ny = std::min(iy + 1, height - 1);
        const double tx = fx - ix, ty = fy - iy;
        value = (at(ix, iy) * (1 - tx) + at(nx, iy) * tx) * (1 - ty) + (at(ix, ny) * (1 - tx) + at(nx, ny) * tx) * ty;
      }
      out[size_t(y) * newWidth + x] = char(std::lround(std::clamp(value, 0.0, 255.0)));
    }
  return out;
}

// Black and white from grey levels by Floyd-Steinberg error diffusion: a shrunk line drawing
// keeps its thin and half-covered strokes, which a plain threshold would drop or thicken.
std::string ditherToTwoColors(const std::string& plane, int width, int height)
{
  // The plane's bytes are grey levels 0-255: read as unsigned, not as the chars they are.
  std::vector<double> level(plane.size());
  std::transform(plane.begin(), plane.end(), level.begin(),
                 [](char byte) { return double(static_cast<unsigned char>(byte)); });
  std::string out(plane.size(), '\0');
  // Error falling beyond the left, right or bottom edge is dropped. Rows above need no check, as
  // error only moves right or down.
  auto spread = [&](int x, int y, double error) {
    if (x >= 0 && x < width && y < height)
      level[size_t(y) * width + x] += error;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The level already holds error from earlier pixels and may lie outside 0-255. Two
      // neighbours of 100: the first becomes 0 and passes on 43.75, so the second reaches 143.75
      // and turns white.
      const double value = level[size_t(y) * width + x];
      const double chosen = value < 128.0 ? 0.0 : 255.0;
      out[size_t(y) * width + x] = char(uint8_t(chosen));
      const double error = value - chosen;
      spread(x + 1, y, error * 7.0 / 16.0);
      spread(x - 1, y + 1, error * 3.0 / 16.0);
      spread(x, y + 1, error * 5.0 / 16.0);
      spread(x + 1, y + 1, error * 1.0 / 16.0);
    }
  return out;
}

std::string thresholdToTwoColors(std::string plane)
{
  for (char& value : plane)
    value = uint8_t(value) < 128 ? '\0' : char(0xFF);
  return plane;
}
} // namespace

bool isTwoColorImage(const SX_PDF::PDFImageData& image)
{
  // An empty image has to be ruled out first, because all_of is true for an empty range.
  return image.components == 1 && !image.pixels.empty() &&
         std::all_of(image.pixels.begin(), image.pixels.end(), [](char c) { return c == '\0' || c == char(0xFF); });
}

SX_PDF::PDFImageData resampleImage(const SX_PDF::PDFImageData& image, int width, int height, bool twoColor)
{
  // Copying first carries over the fields that are not set again below.
  SX_PDF::PDFImageData out = image;
  out.width = width;
  out.height = height;
  out.pixels.assign(size_t(width) * height * image.components, '\0');
  // Shrinking along one axis is enough to choose dithering, even if the other grows.
  const bool shrunk = width < image.width || height < image.height;
  for (int c = 0; c < image.components; ++c) {
    std::string plane = resamplePlane(image.pixels, image.components, c, image.width, image.height, width, height);
    if (twoColor)
      plane = shrunk ? ditherToTwoColors(plane, width, height) : thresholdToTwoColors(std::move(plane));
    for (size_t i = 0; i < plane.size(); ++i)
      out.pixels[i * image.components + c] = plane[i];
  }
  // The mask is read as one byte per pixel at the image's own size, and keeps its intermediate
  // levels even for a two-colour image.
  if (!image.alpha.empty())
    out.alpha = resamplePlane(image.alpha, 1, 0, image.width, image.height, width, height);
  return out;
}

double resamplingScale(const SX_PDF::PDFImageData& image, double imageDPI, double targetDPI, bool upsample)
{
  const double t = std::round(imageDPI);
  // Written as negated comparisons so that NaN also ends in a scale of 1.
  if (!(t > 0.0) || !(targetDPI > 0.0))
    return 1.0;
  const bool shrink = t > targetDPI + 0.1 * t;
  const bool grow = upsample && t < targetDPI - 0.1 * t;
  if (!shrink && !grow)
    return 1.0;
  double s = targetDPI / t;
  if (s > 1.0) {
    const double bytes = double(image.width) * image.height * image.components;
    // Each step takes off a tenth: 2000 x 2000 pixels of 3 components at scale 4 would need 192
    // million bytes, and come down to about 2.36. An image already over the limit ends at 1, not
    // below.
    while (s * s * bytes > kMaxGrownBytes && s > 1.0)
      s -= s / 10.0;
    s = std::max(s, 1.0);
  }
  return s;
}

} // namespace SX_PDF_2D_EXPORT
