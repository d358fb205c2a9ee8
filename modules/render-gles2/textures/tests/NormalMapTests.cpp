// Normal maps from heights, re-encoding, integration back to heights.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "format/SrVisError.h"
#include "kit/HxError.h"
#include "textures/HxSrVisBmKernels.h"
#include "textures/HxSrVisBmNormalMap.h"

namespace {

using Params = HxSrVisBmNormalMap::InputParams;

// Checks normal maps made from small images whose result can be worked out by hand, then the
// kernels, the bump map helpers and the error path. Most cases fill Params and go through run,
// which supplies the image and its size and returns the output pixels. In the byte encoding x, y
// and z lie in b, g and r as (v + 1) * 127.5 truncated, so 0 is stored as 127 and 1 as 255. The
// memory test lowers the limit of the whole process for a while and has to put it back.
std::vector<HxGiPixelBGRA32> uniform(int w, int h, HxGiPixelBGRA32 p)
{
  return std::vector<HxGiPixelBGRA32>(w * h, p);
}

HxArray<HxGiPixelBGRA32> run(Params p, const std::vector<HxGiPixelBGRA32>& image, int w, int h)
{
  // p is a copy, so a caller can change one setting and run again.
  p.image = image.data();
  p.width = w;
  p.height = h;
  HxArray<HxGiPixelBGRA32> out;
  std::uint32_t ow = 0, oh = 0;
  EXPECT_TRUE(HxSrVisBmNormalMap::normalMap(p, out, ow, oh));
  EXPECT_EQ(ow, std::uint32_t(w));
  EXPECT_EQ(oh, std::uint32_t(h));
  return out;
}

void expectPixel(const HxGiPixelBGRA32& p, int b, int g, int r, int a)
{
  EXPECT_EQ(p.b, b);
  EXPECT_EQ(p.g, g);
  EXPECT_EQ(p.r, r);
  EXPECT_EQ(p.a, a);
}

TEST(NormalMap, GreyImageGivesTheUpNormalWithEveryFilter)
{
  // Equal heights have no slope, so each filter must give (0, 0, 1), stored as 127, 127, 255,
  // whichever way edges are treated.
  for (int filter = 0; filter <= 8; ++filter)
    for (bool wrap : {false, true}) {
      Params p;
      p.filter = filter;
      p.wrap = wrap;
      p.alphaResult = 4;
      // 3 x 2 is narrower than every 5 x 5 and larger kernel: wrapping must stay inside.
      const auto out = run(p, uniform(3, 2, {90, 90, 90, 255}), 3, 2);
      for (const auto& px : out)
        expectPixel(px, 127, 127, 255, 255);
    }
  Params swapped;
  // The normal becomes (1, 0, 0), hence 255 in b and 127 in r; alphaResult 3 writes alpha 0 where
  // 4 writes 255.
  swapped.swapXZ = true;
  swapped.alphaResult = 3;
  expectPixel(run(swapped, uniform(2, 2, {9, 9, 9, 9}), 2, 2)[0], 255, 127, 127, 0);
}

TEST(NormalMap, KernelsHaveTheirSizesAndNormalisation)
{
  const int entries[9] = {2, 6, 20, 6, 20, 6, 20, 49, 81};
  for (int filter = 0; filter <= 8; ++filter) {
    const auto k = hxSrVisBmMakeKernels(filter);
    EXPECT_EQ(k.x.size(), std::size_t(entries[filter]));
    EXPECT_EQ(k.y.size(), std::size_t(entries[filter]));
  }
  // A reach of 4 to either side spans 9 pixels, which fits the 81 = 9 x 9 entries above.
  EXPECT_EQ(hxSrVisBmMakeKernels(8).reach(), 4);
  double sum = 0;
  // Absolute values, because the positive and negative weights of a slope kernel cancel in a plain
  // sum.
  for (const auto& e : hxSrVisBmMakeKernels(7).x)
    sum += std::abs(e.w);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_TRUE(hxSrVisBmMakeKernels(9).x.empty());
}

TEST(NormalMap, EdgesClampOrWrap)
{
  // A step from 0 to 255 between the last and first columns shows only when wrapping.
  std::vector<HxGiPixelBGRA32> image = {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}};
  Params p;
  p.filter = 0;
  p.alphaResult = 4;
  p.wrap = false;
  // With clamping, the pixel left of column 0 is column 0 itself, so no slope appears.
  expectPixel(run(p, image, 3, 1)[0], 127, 127, 255, 255);
  p.wrap = true;
  // With wrapping, the left neighbour is the 255 of column 2; heights falling to the right tilt x
  // upwards, above 127.
  EXPECT_GT(run(p, image, 3, 1)[0].b, 127);
}

TEST(NormalMap, MinimumZAndHeightConversions)
{
  // A normal of (0.6, 0, 0.8) raised to z 1: (0.6, 0, 1) normalised.
  std::vector<HxGiPixelBGRA32> tilted = {{204, 128, 229, 0}}; // x 0.6, y 0, z 0.8 as bytes
  Params p;
  // Conversion 9 takes the pixel as a normal, not a height: 204 / 127.5 - 1 = 0.6. The tolerance
  // of 1 below absorbs the rounding of the input bytes.
  p.conversion = 9;
  p.minZ = 1.0;
  p.alphaResult = 4;
  const auto out = run(p, tilted, 1, 1);
  EXPECT_NEAR(out[0].b, 193, 1); // (0.514 + 1) * 127.5
  EXPECT_NEAR(out[0].r, 236, 1); // (0.857 + 1) * 127.5

  const struct
  {
    int conversion;
    HxGiPixelBGRA32 pixel;
    int heightByte;
  } cases[] = {{6, {90, 60, 30, 0}, 60}, {8, {0, 0, 255, 0}, 255}, {0, {0, 0, 100, 0}, 30}, {5, {1, 2, 3, 0}, 3}};
  for (const auto& c : cases) {
    Params h;
    h.conversion = c.conversion;
    // Alpha receives the height, which makes the conversion visible as a byte. Conversion 0 weighs
    // the channels: red 100 alone gives 30.
    h.alphaResult = 1;
    EXPECT_EQ(run(h, {c.pixel}, 1, 1)[0].a, c.heightByte) << c.conversion;
  }
  Params complement;
  // Alpha receives the complement of the height, so black gives 255; the input alpha of 7 plays no
  // part.
  complement.alphaResult = 2;
  EXPECT_EQ(run(complement, {{0, 0, 0, 7}}, 1, 1)[0].a, 255);
}

// Encoding 1 stores signed bytes, so 1 is 127 and -1 is 0x81. Encodings 3 and 4 pack x and y as
// 16-bit words, low byte first: signed 1 is 0x7FFF, while unsigned 1 is 0xFFFF and 0 is 0x7FFF.
// The decoded x in encoding 3 is 0x8002 and not 0x8001 because normalising with the small y and z
// shortens it slightly.
TEST(NormalMap, EncodingsWriteTheirBytes)
{
  // A flat image's normal (0, 0, 1) with x and z exchanged is (1, 0, 0); a decoded
  // normal of bytes (0, 128, 128) is almost (-1, 0, 0).
  const struct
  {
    int encoding;
    bool decoded;
    HxGiPixelBGRA32 bytes;
  } cases[] = {
      {1, false, {127, 0, 0, 255}},      {1, true, {0x81, 0, 0, 255}},     {2, false, {255, 127, 0, 255}},
      {3, false, {0xFF, 0x7F, 0, 0}},    {3, true, {0x02, 0x80, 0x80, 0}}, {4, false, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0, false, {255, 127, 127, 0xAB}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "encoding " << c.encoding << (c.decoded ? ", decoded" : ""));
    Params p;
    p.encoding = c.encoding;
    p.conversion = c.decoded ? 9 : 0;
    p.filter = 1;
    p.swapXZ = !c.decoded;
    // One pixel serves both readings: as a height it has no differing neighbour and is flat, as a
    // normal its bytes are decoded.
    const auto out = run(p, {{0, 128, 128, 0xAB}}, 1, 1);
    expectPixel(out[0], c.bytes.b, c.bytes.g, c.bytes.r, c.bytes.a);
  }
}

TEST(NormalMap, BumpMapsRoundTripToGrey)
{
  std::vector<HxGiPixelBGRA32> heights(8 * 8);
  for (int i = 0; i < 64; ++i) {
    // A ramp along x from 0 to 210, the same in each row.
    const auto v = static_cast<std::uint8_t>((i % 8) * 30);
    heights[i] = {v, v, v, 255};
  }
  HxArray<HxGiPixelBGRA32> normals;
  std::uint32_t w = 0, h = 0;
  HxSrVisBmUtils::computeBumpMap(normals, w, h, {heights.data(), 8, 8}, false);
  ASSERT_EQ(normals.size(), 64u);
  HxArray<HxGiPixelBGRA32> grey;
  HxSrVisBmUtils::extractBumpMap(grey, w, h, {normals.asArrayPtr(), 8, 8}, false);
  ASSERT_EQ(grey.size(), 64u);
  for (const auto& px : grey) {
    EXPECT_EQ(px.b, px.g);
    EXPECT_EQ(px.g, px.r);
    EXPECT_EQ(px.a, 255);
  }
  // A single pixel has no slope to integrate and must come out as opaque black.
  HxSrVisBmUtils::extractBumpMap(grey, w, h, {normals.asArrayPtr(), 1, 1}, false);
  expectPixel(grey[0], 0, 0, 0, 255);
  EXPECT_THROW(HxSrVisBmUtils::extractBumpMap(grey, w, h, {nullptr, 1, 1}, false), HxError);
}

TEST(NormalMap, ChannelSwapKeepsGreenAndAlpha)
{
  std::uint32_t values[2] = {0x11223344u, 0xAABBCCDDu};
  // Source and destination are the same array, so the conversion must work in place; the lowest
  // and the third byte change places.
  HxSrVisBmUtils::doBgRaRgBaConvertion(values, values, 2);
  EXPECT_EQ(values[0], 0x11443322u);
  EXPECT_EQ(values[1], 0xAADDCCBBu);
}

// Runs `work` with the address space limited to what the process maps now and `room` more;
// false when no limit could be set.
bool withAddressSpaceRoom(std::uint64_t room, const std::function<void()>& work)
{
  rlimit before{};
  getrlimit(RLIMIT_AS, &before);
  std::uint64_t pages = 0;
  // The first number in statm is the total mapped size in pages.
  std::ifstream("/proc/self/statm") >> pages;
  rlimit limited = before;
  // Only the soft limit is lowered, so an unprivileged process may raise it again afterwards.
  limited.rlim_cur = rlim_t(pages * std::uint64_t(sysconf(_SC_PAGESIZE)) + room);
  if (setrlimit(RLIMIT_AS, &limited) != 0)
    return false;
  try {
    work();
  } catch (...) {
    // Restored before the exception leaves, or the tests that follow would run under the limit.
    setrlimit(RLIMIT_AS, &before);
    throw;
  }
  setrlimit(RLIMIT_AS, &before);
  return true;
}

// Both failures carry the renderer's code and words: no image, and an integration whose
// buffers do not fit beside an image that did.
TEST(NormalMap, FailuresAreTheRenderersErrors)
{
  HxArray<HxGiPixelBGRA32> out;
  std::uint32_t w = 0, h = 0;
  const auto message = [&](const Params& p) {
    try {
      HxSrVisBmNormalMap::normalMap(p, out, w, h);
    } catch (const HxError& e) {
      EXPECT_EQ(int(e.code()), int(kSrVisTextError));
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(Params()), "No input image");

#if defined(__SANITIZE_ADDRESS__)
  // The check for a missing image has already run by this point.
  GTEST_SKIP() << "the address sanitizer maps more than any limit leaves room for";
#endif
  // 2048 x 2048 pixels: the output and the heights take 48 MiB, the integration 224 MiB more.
  constexpr int kSide = 2048;
  const std::vector<HxGiPixelBGRA32> image = uniform(kSide, kSide, {128, 128, 255, 255});
  Params p;
  p.conversion = 11;
  p.image = image.data();
  p.width = p.height = kSide;
  std::string said;
  // The 48 MiB fit into 128 MiB of room and the further 224 MiB do not, so it is the integration
  // that fails. The input image was allocated before the limit is measured and takes none of the
  // room.
  ASSERT_TRUE(withAddressSpaceRoom(std::uint64_t(128) << 20, [&] { said = message(p); }));
  EXPECT_EQ(said, "Memory allocation error");
  out = HxArray<HxGiPixelBGRA32>();
}

} // namespace
