// Transparent-background composition into the client's pixel layouts.

#include <gtest/gtest.h>

#include "HxSrRndNoGLTransparentComposer.h"

#include <vector>

TEST(TransparentComposer, EveryLayoutKeepsItsPixelSizeAndRowPadding)
{
  // Three pixels: background (black over black, white over white), opaque red, half grey.
  const std::vector<std::uint8_t> black = {0, 0, 0, 255, 255, 0, 0, 255, 64, 64, 64, 255};
  const std::vector<std::uint8_t> white = {255, 255, 255, 255, 255, 0, 0, 255, 191, 191, 191, 255};
  const std::uint32_t background = 0x00000000;
  struct Row
  {
    unsigned layout, alignment;
    std::vector<std::uint8_t> expected; // one row, padding included
  };
  const Row rows[] = {
      // The grey: d = 127/255 on every channel, alpha 128/255, colour 64/128.
      {0, 4, {0, 0, 0, 0, 255, 0, 0, 255, 127, 127, 127, 128}},
      {2, 4, {0, 0, 0, 0, 0, 0, 255, 255, 127, 127, 127, 128}},
      {1, 4, {0, 0, 0, 255, 0, 0, 127, 127, 127, 0xEE, 0xEE, 0xEE}},
      {3, 1, {0, 0, 0, 0, 0, 255, 127, 127, 127}},
  };
  for (const Row& r : rows) {
    const std::uint64_t rowBytes = HxSrRndNoGLTransparentComposer::rowBytes(3, r.layout, r.alignment);
    ASSERT_EQ(rowBytes, r.expected.size()) << r.layout;
    // Two rows: the second must start exactly one padded row in, and nothing may be written
    // past the buffer.
    std::vector<std::uint8_t> out(rowBytes * 2, 0xEE);
    std::vector<std::uint8_t> black2 = black, white2 = white;
    black2.insert(black2.end(), black.begin(), black.end());
    white2.insert(white2.end(), white.begin(), white.end());
    const std::uint64_t exact = rowBytes + 3 * HxSrRndNoGLTransparentComposer::pixelBytes(r.layout);
    ASSERT_TRUE(HxSrRndNoGLTransparentComposer::compose(black2.data(), white2.data(), 3, 2, r.layout, r.alignment,
                                                        background, out.data(), exact));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + long(rowBytes)), r.expected) << r.layout;
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + long(exact - rowBytes), out.begin() + long(rowBytes)));
    EXPECT_FALSE(HxSrRndNoGLTransparentComposer::compose(black2.data(), white2.data(), 3, 2, r.layout, r.alignment,
                                                         background, out.data(), exact - 1))
        << "a buffer one byte short is refused";
  }
}
