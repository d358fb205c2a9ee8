// Half floats, signed normalised values and depth words, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "textures/HxHalfFloat.h"
#include "textures/HxSNorm.h"
#include "textures/HxSrVisTextureFormats.h"

namespace {

// Compares encoders and decoders with exact bit patterns at the edges of their ranges: ties,
// overflow, subnormals, NaNs and signed zeros. bitsOf and floatOf move a float to and from its
// bits, since == cannot compare NaNs and treats both zeros as equal. The tables pair an input with
// its stored code, one loop covers all half values, and the depth test writes pixels into a raw
// buffer and reads the words back.
std::uint32_t bitsOf(float f)
{
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

float floatOf(std::uint32_t b)
{
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

TEST(HalfFloat, EncodesFloats)
{
  // 65504 is the largest finite half. 65520 lies midway to 65536 and rounds up to infinity, while
  // 65519 still rounds down. Likewise 2^-25 is half the smallest subnormal and becomes 1, and
  // 2^-26 becomes 0.
  const struct {
    float value;
    std::uint16_t half;
  } cases[] = {
      {1.0f, 0x3C00},
      {-2.0f, 0xC000},
      {65504.0f, 0x7BFF},
      {65519.0f, 0x7BFF},
      {65520.0f, 0x7C00},
      {1e10f, 0x7C00},
      {std::numeric_limits<float>::infinity(), 0x7C00},
      {-std::numeric_limits<float>::infinity(), 0xFC00},
      {1.0f + std::ldexp(1.0f, -11), 0x3C01}, // a tie goes away from zero
      {std::ldexp(1.0f, -14), 0x0400},
      {std::ldexp(1.0f, -24), 0x0001},
      {std::ldexp(1.0f, -25), 0x0001},
      {std::ldexp(1.0f, -26), 0x0000},
      {std::ldexp(1023.0f, -24) + std::ldexp(1.0f, -25), 0x0400}, // rounding carries into the normals
      {-0.0f, 0x8000},
      {floatOf(0x7FC00000), 0x7E00},
      {floatOf(0x7F800001), 0x7C01}, // a payload only in the dropped bits stays a NaN
  };
  for (const auto& c : cases)
    EXPECT_EQ(HxHalfFloat::fromFloat(c.value), c.half) << c.value;
}

TEST(HalfFloat, DecodesHalves)
{
  // Widening moves the payload up by 13 bits, so the NaN 0x7C01 becomes 0x7F802000.
  const struct {
    std::uint16_t half;
    std::uint32_t bits;
  } cases[] = {
      {0x0001, bitsOf(std::ldexp(1.0f, -24))},
      {0x8001, bitsOf(-std::ldexp(1.0f, -24))},
      {0x03FF, bitsOf(std::ldexp(1023.0f, -24))},
      {0x0400, bitsOf(std::ldexp(1.0f, -14))},
      {0x7C00, 0x7F800000},
      {0xFC00, 0xFF800000},
      {0x7E00, 0x7FC00000},
      {0x7C01, 0x7F802000},
      {0x8000, 0x80000000},
      {0x3C00, bitsOf(1.0f)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bitsOf(HxHalfFloat::toFloat(c.half)), c.bits) << std::hex << c.half;
}

TEST(HalfFloat, EveryHalfSurvivesARoundTrip)
{
  // The counter is wider than 16 bits, because a 16-bit one would wrap after 0xFFFF and the loop
  // would not end.
  for (std::uint32_t h = 0; h <= 0xFFFF; ++h) {
    const auto half = static_cast<std::uint16_t>(h);
    ASSERT_EQ(HxHalfFloat::fromFloat(HxHalfFloat::toFloat(half)), half) << std::hex << h;
  }
}

TEST(SNorm, WritesRoundHalfWayAwayFromZeroAndClampToTheSymmetricRange)
{
  // The scale is 127 or 32767: 0.5 gives 63.5 and rounds to 64, 0.004 gives 0.508 and 131.07,
  // hence 1 and 131. NaN is stored as 0.
  const struct {
    float value;
    int snorm8;
    int snorm16;
  } cases[] = {
      {1.0f, 127, 32767},   {2.0f, 127, 32767},   {-1.0f, -127, -32767}, {-2.0f, -127, -32767},
      {0.5f, 64, 16384},    {-0.5f, -64, -16384}, {0.2f, 25, 6553},      {0.004f, 1, 131},
      {0.001f, 0, 33},      {0.0f, 0, 0},         {-0.0f, 0, 0},         {std::nanf(""), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HxSNorm8(c.value).stored(), c.snorm8) << c.value;
    EXPECT_EQ(HxSNorm16(c.value).stored(), c.snorm16) << c.value;
  }
}

TEST(SNorm, ReadsTheMostNegativeCodesAsMinusOne)
{
  // -128 / 127 would fall below -1, so the lowest code shares its value with -127.
  EXPECT_EQ(float(HxSNorm8::fromStored(-128)), -1.0f);
  EXPECT_EQ(float(HxSNorm8::fromStored(-127)), -1.0f);
  EXPECT_EQ(float(HxSNorm8::fromStored(-126)), -126.0f / 127.0f);
  EXPECT_EQ(float(HxSNorm8::fromStored(127)), 1.0f);
  EXPECT_EQ(float(HxSNorm16::fromStored(-32768)), -1.0f);
  EXPECT_EQ(float(HxSNorm16::fromStored(-32767)), -1.0f);
  EXPECT_EQ(float(HxSNorm16::fromStored(32767)), 1.0f);
}

TEST(DepthPixels, WriteTheLuminanceAndKeepTheLowBits)
{
  using namespace HxSrVisPixels;
  using View = TextureColorTemplate<unsigned int>;
  const auto color = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return HxSrVisTexture::TextureColor::fromUInt(r, g, b, 7);
  };
  std::uint8_t bytes[4] = {};
  PixelDepth<unsigned char, View, 255u>::set(bytes, color(10, 20, 30));
  // (10 * 30 + 20 * 59 + 30 * 11) / 100 = 18.1, truncated.
  EXPECT_EQ(bytes[0], 18);
  PixelDepth<unsigned char, View, 255u>::set(bytes, color(1000, 0, 0));
  // The luminance is 300, and its low 8 bits are 300 - 256 = 44; the 16-bit word below holds all
  // of it.
  EXPECT_EQ(bytes[0], 44);
  std::uint16_t d16;
  PixelDepth<unsigned short, View, 65535u>::set(bytes, color(1000, 0, 0));
  std::memcpy(&d16, bytes, 2);
  EXPECT_EQ(d16, 300);
  std::uint32_t d32;
  // The weighted sum of full-range channels does not fit 32 bits, so it has to be formed in a
  // wider type to come back unchanged.
  PixelDepth<unsigned int, View, 4294967295u>::set(bytes, color(4294967295u, 4294967295u, 4294967295u));
  std::memcpy(&d32, bytes, 4);
  EXPECT_EQ(d32, 4294967295u);
  // The depth is red alone, shifted up by 8 bits: 2^24 leaves the word entirely, and the 5s do not
  // count.
  PixelDepth24Stencil8<16777215u>::set(bytes, color(16777216u, 5, 5));
  std::memcpy(&d32, bytes, 4);
  EXPECT_EQ(d32, 0u);
}

} // namespace
