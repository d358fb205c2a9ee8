// The latitude-longitude sphere map of six cube faces, cast ray by ray.
#include <algorithm>
#include <cmath>

#include "textures/HxSrVisTextureManager.h"

using TexturePtr = HxSrVisTextureManager::TexturePtr;
using Color = HxSrVisTexture::TextureColor;

namespace {

// Casts rays from the centre of a cube to turn six face images into one latitude-longitude image.
// sphereMap creates an output sized from the first face and passes it to sphereMapTexture, which
// turns each output position into two angles, then a direction, then a hit on a cube reaching from
// -1 to 1. A plane's table row names the face that was hit and maps the hit point to u and v in 0
// .. 2. Samples are summed as fractions of the channel maximum and averaged before the pixel is
// stored.
struct CubePlane {
  double n[3];
  int face;                  // index into the six faces
  int testA, testB;          // coordinates of q that must lie in -1 .. 1
  double uSign, uOffset;     // u = uSign * q[uAxis] + 1
  int uAxis;
  double vSign;
  int vAxis;
};

// In the order the planes are tried.
const CubePlane kPlanes[6] = {
    {{1, 0, 0}, 1, 1, 2, 1, 1, 2, 1, 1},   {{-1, 0, 0}, 0, 1, 2, -1, 1, 2, 1, 1},
    {{0, 1, 0}, 2, 0, 2, -1, 1, 0, -1, 2}, {{0, -1, 0}, 3, 0, 2, -1, 1, 0, 1, 2},
    {{0, 0, 1}, 4, 0, 1, -1, 1, 0, 1, 1},  {{0, 0, -1}, 5, 0, 1, 1, 1, 0, 1, 1},
};

const double kPi = 3.14159265358979323846;

} // namespace

TexturePtr HxSrVisTextureManager::sphereMap(const HxSrVisTexture* f1, const HxSrVisTexture* f2,
                                            const HxSrVisTexture* f3, const HxSrVisTexture* f4,
                                            const HxSrVisTexture* f5, const HxSrVisTexture* f6, int samples,
                                            bool sineCorrection)
{
  if (!f1)
    return TexturePtr();
  // Four faces span the full circle and two span pole to pole, so 256 x 256 faces give a 1024 x
  // 512 output.
  TexturePtr output = createTexture(f1->format(), 4 * f1->width(), 2 * f1->height(), f1->alignment());
  if (!output)
    return output;
  // The palette has to be in place before the cast, because writing a colour means finding its
  // index there.
  if (f1->format() == HxSrVisTexture::kPalette8)
    output->setPalette(f1->palette());
  if (!sphereMapTexture(output.get(), f1, f2, f3, f4, f5, f6, samples, sineCorrection))
    return TexturePtr();
  return output;
}

bool HxSrVisTextureManager::sphereMapTexture(HxSrVisTexture* output, const HxSrVisTexture* f1,
                                             const HxSrVisTexture* f2, const HxSrVisTexture* f3,
                                             const HxSrVisTexture* f4, const HxSrVisTexture* f5,
                                             const HxSrVisTexture* f6, int samples, bool sineCorrection)
{
  const HxSrVisTexture* faces[6] = {f1, f2, f3, f4, f5, f6};
  // The second face is the reference for size, channel type and maxima. Formats are not compared,
  // so the six faces and the output must share one value range.
  if (!output || !f2)
    return false;
  for (const HxSrVisTexture* face : faces)
    if (!face || face->width() != f2->width() || face->height() != f2->height() || !face->width() || !face->height())
      return false;
  const int n = std::max(samples, 1);
  const Color max = f2->getMaxValues();
  const bool faceIsFloat = f2->isFPImage(), outIsFloat = output->isFPImage();
  const double fw = f2->width(), fh = f2->height();
  const double W = output->width(), H = output->height();
  const auto channel = [](const Color& c, int i, bool isFloat) { return isFloat ? double(c.flt(i)) : double(c.uint(i)); };

  output->beginEditing();
  for (std::uint32_t y = 0; y < output->height(); ++y)
    for (std::uint32_t x = 0; x < output->width(); ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (int i = 0; i < n; ++i) {
        // The left edge looks along -z, a quarter of the width along +x and the middle along +z.
        // With n = 2 the samples sit at offsets 0 and 0.5 within the pixel.
        const double theta = ((double(i) / n + x) * 2.0 / W - 1.0) * kPi + kPi / 2.0;
        for (int j = 0; j < n; ++j) {
          const double w = (double(j) / n + y) * 2.0 / H - 1.0;
          // With the correction, rows are evenly spaced in the sine of the latitude, otherwise in
          // the latitude itself. w stays in -1 .. 1, as asin requires.
          const double phi = sineCorrection ? std::asin(w) : w * kPi / 2.0;
          const double d[3] = {std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
          for (const CubePlane& plane : kPlanes) {
            const double denom = -(plane.n[0] * d[0] + plane.n[1] * d[1] + plane.n[2] * d[2]);
            if (std::fabs(denom) < 0.000001)
              continue;
            // Scales the ray to meet the plane at distance 1 from the centre; a negative factor
            // means that the plane lies behind the ray.
            const double mu = -1.0 / denom;
            if (mu < 0)
              continue;
            const double q[3] = {d[0] * mu, d[1] * mu, d[2] * mu};
            if (std::fabs(q[plane.testA]) > 1.0 || std::fabs(q[plane.testB]) > 1.0)
              continue;
            const double u = plane.uSign * q[plane.uAxis] + plane.uOffset;
            const double v = plane.vSign * q[plane.vAxis] + 1.0;
            Color c;
            // Maps 0 .. 2 onto the first to last texel and truncates: at width 256, u = 1 gives
            // 127.5 and reads column 127.
            faces[plane.face]->getColor(std::uint32_t(u * (fw - 1) / 2), std::uint32_t(v * (fh - 1) / 2), c);
            for (int ch = 0; ch < 4; ++ch)
              sum[ch] += channel(c, ch, faceIsFloat) / channel(max, ch, faceIsFloat);
            // A hit on a shared edge passes the test of more than one plane; stopping here counts
            // it once, for the earlier one.
            break;
          }
        }
      }
      Color out;
      for (int ch = 0; ch < 4; ++ch) {
        const double value = sum[ch] / (n * n) * channel(max, ch, faceIsFloat);
        if (outIsFloat)
          out.setFloat(ch, float(value));
        else
          out.setUInt(ch, static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
      }
      output->setColor(x, y, out);
    }
  output->endEditing();
  return true;
}
