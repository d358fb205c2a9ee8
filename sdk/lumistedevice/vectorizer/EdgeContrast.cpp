/*
 * Moves a packed colour towards black or white until its contrast with a ground reaches a ratio,
 * and picks edge colours that way. Contrast comes from the luminance of both colours, each channel
 * made linear first; edgeColor runs the search against the faces, the background or both.
 */
#include "vectorizer/EdgeContrast.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {

namespace {

// Only the low byte counts, so callers shift the wanted channel down and leave the higher ones in
// place.
double linear(std::uint32_t channel)
{
  const double c = double(channel & 0xFFu) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t)
{
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double a = double((from >> shift) & 0xFFu), b = double((to >> shift) & 0xFFu);
    out |= std::uint32_t(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

} // namespace

// In tenths of the way.
std::uint32_t standingOut(std::uint32_t color, std::uint32_t ground, double ratio)
{
  if (contrastRatio(color, ground) >= ratio)
    return color;
  const std::uint32_t black = 0x000000u, white = 0xFFFFFFu;
  const std::uint32_t target = contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
  constexpr int kSteps = 10;
  for (int step = 1; step < kSteps; ++step) {
    const std::uint32_t moved = mix(color, target, double(step) / kSteps);
    if (contrastRatio(moved, ground) >= ratio)
      return moved;
  }
  // Plain black or white is the last resort, returned even where it falls short of the ratio.
  return target;
}

double relativeLuminance(std::uint32_t color)
{
  return 0.2126 * linear(color) + 0.7152 * linear(color >> 8) + 0.0722 * linear(color >> 16);
}

double contrastRatio(std::uint32_t a, std::uint32_t b)
{
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t edgeColor(std::uint32_t faces, std::uint32_t background, bool facesShown)
{
  faces &= 0xFFFFFFu;
  background &= 0xFFFFFFu;
  if (!facesShown)
    return standingOut(faces, background, kEdgeOnBackground);
  // Over their faces, and along the outline over the background too: a black part on a white
  // ground gets grey edges, which show on both.
  const std::uint32_t onFaces = standingOut(faces, faces, kEdgeOnFaces);
  // Black faces on white: the third step's grey reaches 2 against the faces but contrasts less
  // with white than black does, so it is tested against the background at 1.5 and passes
  // unchanged.
  return contrastRatio(onFaces, background) >= contrastRatio(faces, background) ? onFaces
                                                                                : standingOut(onFaces, background, 1.5);
}

} // namespace lumistedevice
