#pragma once
// The byte colour of colour arrays, Color records and the colour trait, and the
// byte orders (representations) in which callers may hand colours over.

#include <cmath>
#include <cstdint>

struct HxSrVisColorRGBA {
  enum ColorRep : uint32_t {
    kRGBA = 0,
    kBGRA = 1,
    kARGB = 2,
    kABGR = 3,
    kRGBX = 4,
    kBGRX = 5,
    kXRGB = 6,
    kXBGR = 7
  };

  uint8_t red = 0, green = 0, blue = 0, alpha = 0;

  // Composes this colour from a source read in a representation; representations 4 to
  // 7 take the given alpha. A representation above 7 leaves the colour unchanged.
  void setRep(const HxSrVisColorRGBA& source, ColorRep rep, uint8_t alphaValue);

  // The alpha byte an alpha-source colour supplies in a representation (255 for none).
  static uint8_t alphaOf(const HxSrVisColorRGBA& source, ColorRep alphaRep);

  // One colour component from a float: scaled by 255 in single precision, truncated
  // toward zero, low 8 bits kept (so 1.5 stores 126 and -0.1 stores 231). Values whose
  // product does not fit 32 bits saturate first (+inf gives 255, -inf 0), NaN gives 0.
  static uint8_t componentFromFloat(float value) {
    const float scaled = value * 255.0f;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483648.0f) return 0xFF;
    if (scaled < -2147483648.0f) return 0;
    return uint8_t(uint32_t(int32_t(scaled)) & 0xFF);
  }
  static float componentToFloat(uint8_t value) { return float(value) / 255.0f; }

  bool operator==(const HxSrVisColorRGBA& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
  }
  bool operator!=(const HxSrVisColorRGBA& o) const { return !(*this == o); }
};
static_assert(sizeof(HxSrVisColorRGBA) == 4, "a colour is four bytes");
