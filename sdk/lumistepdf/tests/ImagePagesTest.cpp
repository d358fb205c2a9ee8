#include "lumistepdf/ImagePages.h"

#include "PdfCheckTools.h"

#include <gtest/gtest.h>

namespace
{
// A picture wider than one tile goes out as several images that together fill the page.
TEST(ImagePages, WidePicturesGoOutInTilesThatFillThePage)
{
  lumistepdf::ImagePage page;
  page.widthPoints = 600;
  page.heightPoints = 100;
  page.image.width = 3000;
  page.image.height = 100;
  for (unsigned y = 0; y < page.image.height; ++y)
    for (unsigned x = 0; x < page.image.width; ++x)
      page.image.rgb += x < 1500 ? std::string{char(220), 0, 0} : std::string{0, 0, char(220)};
  const std::string path = PdfTest::writeFile("tiled-picture.pdf", lumistepdf::writeImagePages({page}));
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  EXPECT_NE(images.find("  2048    98  rgb"), std::string::npos) << images;
  EXPECT_NE(images.find("   950    98  rgb"), std::string::npos) << images;

  const PdfTest::RenderedPixels rendered = PdfTest::renderFirstPage(path, 72);
  ASSERT_EQ(rendered.width, 600);
  for (int x : {1, 200, 299})
    EXPECT_GT(rendered.at(x, 50)[0], 180) << x;
  for (int x : {301, 450, 598})
    EXPECT_GT(rendered.at(x, 50)[2], 180) << x;
  EXPECT_GT(rendered.at(599, 99)[2], 180) << "the last tile reaches the page's corner";

  // A picture whose pixels fall short of its size gives an empty page, not a crash.
  page.image.rgb.resize(10);
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(PdfTest::writeFile("short-picture.pdf", lumistepdf::writeImagePages({page}))));
}
} // namespace
