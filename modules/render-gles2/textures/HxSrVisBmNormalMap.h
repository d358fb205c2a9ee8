#pragma once
// Normal maps for bump mapping: heights from an image's colour or alpha differentiated by
// one of nine kernels, normal maps re-encoded, and normal maps integrated back into grey
// height maps.

#include <cstdint>

#include "gi/HxGiImageBGRA32.h"
#include "kit/HxArray.h"

class HxSrVisBmNormalMap {
public:
  struct InputParams {
    std::int32_t filter = 1;
    double minZ = 0.0;
    double scale = 1.0;
    bool wrap = true;
    std::int32_t heightSource = 0;
    std::int32_t alphaResult = 0;
    std::int32_t conversion = 0;
    std::int32_t encoding = 0;
    bool invertX = false;
    bool invertY = false;
    bool swapXZ = false;
    double contrast = 0.0;
    const HxGiPixelBGRA32* image = nullptr;
    const std::uint8_t* alphaMap = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t alphaMapWidth = 0;
    std::int32_t alphaMapHeight = 0;
  };

  // Fills the output with the normal map of the input; throws the renderer's error
  // "No input image" for a missing or empty input, leaving the output as it was.
  static bool normalMap(const InputParams& params, HxArray<HxGiPixelBGRA32>& output, std::uint32_t& outWidth,
                        std::uint32_t& outHeight);
};

class HxSrVisBmNormalMapScale {
public:
  static double cubicInterpolate(double p0, double p1, double p2, double p3, double t);
  static float cubicInterpolate(float p0, float p1, float p2, float p3, float t);
  // Bicubic resampling of interleaved 8-bit channels, clamped to the edges.
  static void scalePixels(std::uint8_t* destination, std::uint32_t destinationWidth, std::uint32_t destinationHeight,
                          const std::uint8_t* source, std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                          std::uint32_t channels);
  // Unit length in place; a vector too short to normalise becomes (0, 0, 1).
  static void normalize(double (&v)[3]);
};

class HxSrVisBmUtils {
public:
  // Copies count 32-bit values exchanging bytes 0 and 2; the arrays may be the same.
  static void doBgRaRgBaConvertion(std::uint32_t* destination, const std::uint32_t* source, std::uint32_t count);
  // The normal map of a height image (brightness as height).
  static void computeBumpMap(HxArray<HxGiPixelBGRA32>& output, std::uint32_t& width, std::uint32_t& height,
                             const HxGiImageBGRA32& source, bool swap);
  // The grey height map of a normal map.
  static void extractBumpMap(HxArray<HxGiPixelBGRA32>& output, std::uint32_t& width, std::uint32_t& height,
                             const HxGiImageBGRA32& source, bool swap);
};
