// Image pixels under the colour policies: the black-and-white threshold and the colour an
// image is laid over.
#include "export/PdfImageConversion.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

TEST(PdfImageConversion, BlackAndWhiteTurnsPixelsAtTheThresholdGiven)
{
  // Greys 100, 200 and 255.
  HxGiRasterImageRGB image(3, 1);
  image.setPixel(0, 0, 100, 100, 100);
  image.setPixel(1, 0, 200, 200, 200);
  image.setPixel(2, 0, 255, 255, 255);
  const struct
  {
    int policy, threshold;
    const char* pixels;
    int components;
  } cases[] = {
      {1, kMonochromeThreshold, "\x00\xff\xff", 1},
      {1, kRenderedMonochromeThreshold, "\x00\x00\xff", 1},
      {2, kRenderedMonochromeThreshold, "\x64\xc8\xff", 1},
  };
  for (const auto& c : cases) {
    const SX_PDF::PDFImageData data = dcImageToPdfImage(image, c.policy, c.threshold);
    EXPECT_EQ(data.components, c.components);
    EXPECT_EQ(data.pixels, std::string(c.pixels, 3)) << c.policy << " " << c.threshold;
  }
  EXPECT_EQ(dcImageToPdfImage(image, 0).pixels.size(), 9u) << "colours as they are";
}

TEST(PdfImageConversion, BlackAndWhiteSwapsTheBackgroundUnderBrighterInk)
{
  const uint32_t white = 0xFFFFFF, black = 0x000000, navy = 0x800000, yellow = 0x00FFFF;
  const struct
  {
    uint32_t ink, background;
    int policy;
    uint32_t laidOver;
  } cases[] = {
      {black, white, 1, white},                  // dark drawing stays on white
      {yellow, navy, 1, black},                  // light drawing on a dark page: white on black
      {navy, yellow, 1, white},                  // dark drawing on a light page
      {white, 0xAB000000 | navy, 1, 0xAB000000}, // the top byte is kept
      {black, yellow, 2, 0xE3E3E3},              // greys: the background's grey
      {black, yellow, 0, yellow},                // colours as they are
  };
  for (const auto& c : cases)
    EXPECT_EQ(imageBackground(c.ink, c.background, c.policy), c.laidOver) << std::hex << c.ink << " " << c.background;
}
