/*
 * Recovers each pixel's opacity from how much it changes between the two renders, then lays the
 * result over the background colour and stores it in the client's layout. Over black a pixel shows
 * colour x alpha, over white that plus 1 - alpha, so the difference is 1 - alpha.
 */
#include "HxSrRndNoGLTransparentComposer.h"

#include <algorithm>
#include <cmath>

bool HxSrRndNoGLTransparentComposer::compose(const std::uint8_t* black, const std::uint8_t* white, unsigned width,
                                             unsigned height, unsigned layout, unsigned alignment,
                                             std::uint32_t background, std::uint8_t* destination,
                                             std::uint64_t destinationBytes)
{
  const std::uint64_t row = rowBytes(width, layout, alignment);
  // An empty frame succeeds, and leaving here keeps `height - 1` below from wrapping around.
  if (!height || !width)
    return true;
  // The last row needs no padding: 3 x 2 RGB pixels at alignment 4 take 12 + 9 = 21 bytes.
  if (row * (height - 1) + std::uint64_t(width) * pixelBytes(layout) > destinationBytes)
    return false;
  const bool swapRedBlue = layout == 2 || layout == 3;
  const unsigned channels = pixelBytes(layout);
  double k[4];
  for (int i = 0; i < 4; ++i)
    k[i] = ((background >> (8 * i)) & 0xFF) / 255.0;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const std::uint8_t* b = black + (std::uint64_t(y) * width + x) * 4;
      const std::uint8_t* w = white + (std::uint64_t(y) * width + x) * 4;
      double d[3], color[3] = {0, 0, 0}, alpha = 0;
      for (int i = 0; i < 3; ++i)
        d[i] = (w[i] - b[i]) / 255.0;
      const double largest = std::max({d[0], d[1], d[2]}), smallest = std::min({d[0], d[1], d[2]});
      // Differences come in steps of 1/255, so this holds only for a full 0 to 255 change, and the
      // next test only for no change.
      if (std::fabs(largest - 1) <= 1e-10) {
        alpha = 0;
      } else if (std::fabs(smallest) <= 1e-10) {
        alpha = 1;
        for (int i = 0; i < 3; ++i)
          color[i] = b[i] / 255.0;
      } else {
        // With 64 over black and 191 over white in each channel, alpha is 128/255 and the colour
        // 64/128 = 0.5.
        alpha = 1 - (d[0] + d[1] + d[2]) / 3;
        if (alpha > 1e-10)
          for (int i = 0; i < 3; ++i)
            color[i] = b[i] / 255.0 / alpha;
        else
          alpha = 0;
      }
      std::uint8_t rgba[4];
      // The sum can exceed 1, hence the clamp; the conversion truncates, so 0.5 becomes 127.
      for (int i = 0; i < 3; ++i)
        rgba[i] = std::uint8_t(std::clamp(color[i] + k[i] * (1 - alpha), 0.0, 1.0) * 255);
      rgba[3] = std::uint8_t(std::clamp(alpha + k[3] * (1 - alpha), 0.0, 1.0) * 255);
      if (swapRedBlue)
        std::swap(rgba[0], rgba[2]);
      std::uint8_t* out = destination + std::uint64_t(y) * row + std::uint64_t(x) * channels;
      for (unsigned c = 0; c < channels; ++c)
        out[c] = rgba[c];
    }
  }
  return true;
}
