// Images brought to the export's image resolutions: which are resampled, to what size and
// with what pixels; pictures drawn in the hatch-drawing mode go out as they come.
#include "export/ImageResampling.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

namespace
{
SX_PDF::PDFImageData greyImage(int width, int height, const std::string& samples)
{
  SX_PDF::PDFImageData image;
  image.width = width;
  image.height = height;
  image.components = 1;
  image.pixels = samples;
  return image;
}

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

TEST(ImageResampling, ShrinkingAveragesGrowingInterpolatesAndTwoColourStaysTwoColour)
{
  // 4 x 2 grey: each 2 x 2 block shrinks to its mean.
  const SX_PDF::PDFImageData grey = greyImage(4, 2, bytes({0, 100, 200, 200, 100, 0, 40, 40}));
  const SX_PDF::PDFImageData half = resampleImage(grey, 2, 1);
  EXPECT_EQ(half.pixels, bytes({50, 120}));

  SX_PDF::PDFImageData masked = grey;
  masked.alpha = bytes({255, 255, 0, 0, 255, 255, 0, 0});
  EXPECT_EQ(resampleImage(masked, 2, 1).alpha, bytes({255, 0}));

  // 2 x 1 grown to 4 x 1: the ends keep their values, the middle is between them.
  const SX_PDF::PDFImageData grown = resampleImage(greyImage(2, 1, bytes({0, 200})), 4, 1);
  EXPECT_EQ(grown.pixels, bytes({0, 50, 150, 200}));

  // Black and white shrinks to black and white, never grey.
  const SX_PDF::PDFImageData bw = greyImage(6, 1, bytes({0, 0, 255, 255, 255, 0}));
  ASSERT_TRUE(isTwoColorImage(bw));
  EXPECT_EQ(resampleImage(bw, 2, 1).pixels, bytes({0, 255}));
  EXPECT_FALSE(isTwoColorImage(grey));

  // RGB: every component on its own.
  SX_PDF::PDFImageData rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.pixels = bytes({255, 0, 0, 0, 0, 255});
  EXPECT_EQ(resampleImage(rgb, 1, 1).pixels, bytes({128, 0, 128}));
}

TEST(ImageResampling, GeometryWritesImagesAtTheirResolutionUnlessDrawingAHatch)
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  holder.params().m_geomDPI = 600;
  holder.params().m_colorImagesDPI = 300;
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;
  geometry.setParams(&holder);
  geometry.setContent(&content);
  SX_PDF::PDFObject resources = document.newDictionary(true);
  geometry.setResources(resources);

  // One device unit per pixel: 600 dots per inch, twice the colour resolution.
  SX_PDF::PDFImageData image;
  image.width = image.height = 8;
  image.pixels.assign(8 * 8 * 3, '\x7f');
  auto writtenWidth = [&](const char* name) {
    return resources.getKey("/XObject").getKey(name).getDict().getKey("/Width").getIntValue();
  };
  geometry.dc_raster_image({0, 0}, {1, 0}, {0, 1}, image);
  EXPECT_EQ(writtenWidth("/Im1"), 4);
  // The image keeps its place: twice the pixel step for half the pixels.
  EXPECT_NE(content.text().find("8 0 0 8 0 0 cm"), std::string::npos) << content.text();

  geometry.setHatchDrawingMode(true);
  geometry.dc_raster_image({0, 0}, {1, 0}, {0, 1}, image);
  EXPECT_EQ(writtenWidth("/Im2"), 8);
  geometry.setHatchDrawingMode(false);

  // Black and white goes by its own resolution.
  holder.params().m_bwImagesDPI = 600;
  SX_PDF::PDFImageData bw;
  bw.width = bw.height = 8;
  bw.components = 1;
  bw.pixels.assign(8 * 8, '\xff');
  geometry.dc_raster_image({0, 0}, {1, 0}, {0, 1}, bw);
  EXPECT_EQ(writtenWidth("/Im3"), 8);
}
