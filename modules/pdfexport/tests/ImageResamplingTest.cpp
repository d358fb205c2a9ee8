// Images brought to the export's image resolutions: which are resampled, to what size and
// with what pixels; pictures drawn in the hatch-drawing mode, and rendered ones, go out as they
// come.
#include "export/ImageResampling.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace SX_PDF_2D_EXPORT;

namespace {
SX_PDF::PDFImageData greyImage(int width, int height, const std::string& samples)
{
  SX_PDF::PDFImageData image;
  image.width = width;
  image.height = height;
  image.components = 1;
  image.pixels = samples;
  return image;
}

// A geometry writing into a bare document at 600 device units an inch.
struct ImageGeometry
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;
  SX_PDF::PDFObject resources = document.newDictionary(true);

  ImageGeometry()
  {
    holder.params().m_geomDPI = 600;
    geometry.setParams(&holder);
    geometry.setContent(&content);
    geometry.setResources(resources);
  }
  // The pixel size an image was written at.
  std::pair<int, int> writtenSize(const char* name)
  {
    SX_PDF::PDFObject written = resources.getKey("/XObject").getKey(name).getDict();
    return {written.getKey("/Width").getIntValue(), written.getKey("/Height").getIntValue()};
  }
};

std::string bytes(std::initializer_list<int> values)
{
  std::string out;
  for (int v : values)
    out += char(v);
  return out;
}
} // namespace

TEST(ImageResampling, ScaleFollowsTheTargetResolutionOutsideATenthOfTheImages)
{
  struct Case
  {
    const char* name;
    double imageDPI, targetDPI;
    bool upsample;
    double scale;
  };
  const SX_PDF::PDFImageData image = greyImage(10, 10, std::string(100, '\x40'));
  const Case cases[] = {
      {"finer than the target shrinks", 600, 400, false, 400.0 / 600.0},
      {"within a tenth stays", 430, 400, false, 1.0},
      {"coarser stays without growing", 100, 400, false, 1.0},
      {"coarser grows when allowed", 100, 400, true, 4.0},
      {"zero target leaves the image", 600, 0, false, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(resamplingScale(image, c.imageDPI, c.targetDPI, c.upsample), c.scale) << c.name;
  // Growing a large image is held to the byte budget.
  const SX_PDF::PDFImageData large = greyImage(4000, 4000, std::string());
  const double s = resamplingScale(large, 100, 400, true);
  EXPECT_GT(s, 1.0);
  EXPECT_LE(s * s * 4000.0 * 4000.0, 8e7);
}

TEST(ImageResampling, GeometryResizesImagesFarFromTheImageResolution)
{
  struct Case
  {
    const char* name;
    int width, height;
    double pixelUnits, targetDPI;
    bool upsample;
    int newWidth, newHeight;
  };
  // 600 device units an inch throughout; an image that stays keeps its size.
  const Case cases[] = {
      {"1000 dpi down to 400", 100, 50, 0.6, 400, false, 40, 20},
      {"440 dpi is within a tenth", 100, 50, 600.0 / 440, 400, false, 100, 50},
      {"450 dpi is not", 90, 90, 600.0 / 450, 400, false, 80, 80},
      {"100 dpi stays without upsampling", 100, 50, 6.0, 400, false, 100, 50},
      {"100 dpi up to 400 when asked", 100, 50, 6.0, 400, true, 400, 200},
  };
  for (const Case& c : cases) {
    ImageGeometry page;
    page.holder.params().m_colorImagesDPI = uint16_t(c.targetDPI);
    page.holder.params().m_upsampleImages = c.upsample;
    SX_PDF::PDFImageData image;
    image.width = c.width;
    image.height = c.height;
    image.pixels.assign(size_t(c.width) * c.height * 3, '\x30');
    page.geometry.rasterImage({0, 0}, {c.pixelUnits, 0}, {0, c.pixelUnits}, image);
    EXPECT_EQ(page.writtenSize("/Im1"), std::make_pair(c.newWidth, c.newHeight)) << c.name;
  }
  // An RGB copy grown from 5000 x 5000 stays below 80 million bytes: 5084 pixels a side.
  SX_PDF::PDFImageData large;
  large.width = large.height = 5000;
  const double s = resamplingScale(large, 100, 400, true);
  EXPECT_EQ(std::lround(5000 * s), 5084);
}

// A line drawing of one black pixel in four, shrunk from 1000 to 400 dpi: a threshold would
// whiten every new pixel (each covers about a quarter black); dithering keeps the quarter.
TEST(ImageResampling, AShrunkTwoColourImageIsDitheredOnThePage)
{
  ImageGeometry page;
  page.holder.params().m_bwImagesDPI = 400;
  SX_PDF::PDFImageData image = greyImage(100, 50, std::string());
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels += (x % 2 == 0 && y % 2 == 0) ? '\0' : char(0xFF);
  page.geometry.rasterImage({0, 0}, {0.6, 0}, {0, 0.6}, image);
  ASSERT_EQ(page.writtenSize("/Im1"), std::make_pair(40, 20));

  const auto data = page.resources.getKey("/XObject").getKey("/Im1").getStreamData(qpdf_dl_all);
  const std::string pixels(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  ASSERT_EQ(pixels.size(), 40u * 20u);
  EXPECT_TRUE(pixels.find_first_not_of(std::string("\0\xFF", 2)) == std::string::npos) << "black and white only";
  const double black = double(std::count(pixels.begin(), pixels.end(), '\0')) / double(pixels.size());
  EXPECT_GT(black, 0.2);
  EXPECT_LT(black, 0.3);
  // Grown, the same image stays sharp black and white without spreading its error.
  const SX_PDF::PDFImageData grown = resampleImage(greyImage(2, 1, bytes({0, 255})), 4, 1, true);
  EXPECT_EQ(grown.pixels, bytes({0, 0, 255, 255}));
}

TEST(ImageResampling, SizesAreTruncated)
{
  // 7 pixels at 1000 dpi to 400: 2.8 pixels, written as 2.
  ImageGeometry page;
  page.holder.params().m_colorImagesDPI = 400;
  SX_PDF::PDFImageData image;
  image.width = 7;
  image.height = 7;
  image.pixels.assign(7 * 7 * 3, '\x30');
  page.geometry.rasterImage({0, 0}, {0.6, 0}, {0, 0.6}, image);
  EXPECT_EQ(page.writtenSize("/Im1"), std::make_pair(2, 2));
}

TEST(ImageResampling, ShrinkingAveragesGrowingInterpolatesAndTwoColourStaysTwoColour)
{
  // 4 x 2 grey: each 2 x 2 block shrinks to its mean.
  const SX_PDF::PDFImageData grey = greyImage(4, 2, bytes({0, 100, 200, 200, 100, 0, 40, 40}));
  const SX_PDF::PDFImageData half = resampleImage(grey, 2, 1, false);
  EXPECT_EQ(half.pixels, bytes({50, 120}));

  SX_PDF::PDFImageData masked = grey;
  masked.alpha = bytes({255, 255, 0, 0, 255, 255, 0, 0});
  EXPECT_EQ(resampleImage(masked, 2, 1, false).alpha, bytes({255, 0}));

  // 2 x 1 grown to 4 x 1: the ends keep their values, the middle is between them.
  const SX_PDF::PDFImageData grown = resampleImage(greyImage(2, 1, bytes({0, 200})), 4, 1, false);
  EXPECT_EQ(grown.pixels, bytes({0, 50, 150, 200}));

  // Black and white shrinks to black and white, never grey.
  const SX_PDF::PDFImageData bw = greyImage(6, 1, bytes({0, 0, 255, 255, 255, 0}));
  ASSERT_TRUE(isTwoColorImage(bw));
  EXPECT_EQ(resampleImage(bw, 2, 1, true).pixels, bytes({0, 255}));
  EXPECT_FALSE(isTwoColorImage(grey));

  // RGB: every component on its own.
  SX_PDF::PDFImageData rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.pixels = bytes({255, 0, 0, 0, 0, 255});
  EXPECT_EQ(resampleImage(rgb, 1, 1, false).pixels, bytes({128, 0, 128}));

  // 8 x 2 RGB: columns 0..3 red, 4..5 blue, 6..7 white; every row alike.
  SX_PDF::PDFImageData stripes;
  stripes.width = 8;
  stripes.height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      stripes.pixels += x < 4 ? bytes({200, 0, 0}) : x < 6 ? bytes({0, 0, 200}) : bytes({255, 255, 255});
  EXPECT_EQ(resampleImage(stripes, 4, 1, false).pixels, bytes({200, 0, 0, 200, 0, 0, 0, 0, 200, 255, 255, 255}));
  // Three columns of 2.67 source columns each: the middle one covers red and blue alike.
  const std::string third = resampleImage(stripes, 3, 2, false).pixels.substr(3 * 4, 3);
  EXPECT_EQ(third, bytes({100, 0, 100}));
}

TEST(ImageResampling, GeometryWritesImagesAtTheirResolutionUnlessDrawingAHatchOrRendered)
{
  ImageGeometry page;
  PdfExportParamsHolder& holder = page.holder;
  PDF2dExportGeometry& geometry = page.geometry;
  holder.params().m_colorImagesDPI = 300;

  // One device unit per pixel: 600 dots per inch, twice the colour resolution.
  SX_PDF::PDFImageData image;
  image.width = image.height = 8;
  image.pixels.assign(8 * 8 * 3, '\x7f');
  auto writtenWidth = [&](const char* name) { return page.writtenSize(name).first; };
  geometry.rasterImage({0, 0}, {1, 0}, {0, 1}, image);
  EXPECT_EQ(writtenWidth("/Im1"), 4);
  // The image keeps its place: twice the pixel step for half the pixels.
  EXPECT_NE(page.content.text().find("8 0 0 8 0 0 cm"), std::string::npos) << page.content.text();

  geometry.setHatchDrawingMode(true);
  geometry.rasterImage({0, 0}, {1, 0}, {0, 1}, image);
  EXPECT_EQ(writtenWidth("/Im2"), 8);
  geometry.setHatchDrawingMode(false);
  // Rendered pictures are placed as given, whatever their resolution.
  geometry.dc_raster_image({0, 0}, {1, 0}, {0, 1}, image);
  EXPECT_EQ(writtenWidth("/Im3"), 8);

  // Black and white goes by its own resolution.
  holder.params().m_bwImagesDPI = 600;
  SX_PDF::PDFImageData bw;
  bw.width = bw.height = 8;
  bw.components = 1;
  bw.pixels.assign(8 * 8, '\xff');
  geometry.rasterImage({0, 0}, {1, 0}, {0, 1}, bw);
  EXPECT_EQ(writtenWidth("/Im4"), 8);
}
