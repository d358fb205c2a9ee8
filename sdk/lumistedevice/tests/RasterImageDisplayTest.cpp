// Raster images drawn as cells of their pixels' colours: the pixel formats, the placement,
// the clip boundary and the cell budget of large images.
#include "vectorizer/RasterImageDisplay.h"

#include "DeviceTestScene.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

using namespace lumistedevice;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

class RasterImageDisplayTest : public DeviceTestScene
{
protected:
  ImagePixels decoded(const HxSkRasterImageDesc& desc)
  {
    const HxSkRasterImageId image =
        db.openObject(HxSk::kForWrite)->createRasterImage(HxString(L"image" + std::to_wstring(++m_count)), desc);
    return decodePixels(*image.openObject());
  }
  static HxSkRasterImageDesc desc(int type, int format, std::uint32_t width, std::uint32_t height,
                                  std::vector<std::uint8_t> pixels)
  {
    HxSkRasterImageDesc d;
    d.type = type;
    d.format = format;
    d.width = width;
    d.height = height;
    d.pixels = std::move(pixels);
    return d;
  }
  int m_count = 0;
};

// The colour of the cell whose triangles start at vertex 6 * cell.
std::uint32_t cellColor(const DisplayBatch& b, std::size_t cell) { return b.colors.at(6 * cell); }

} // namespace

TEST_F(RasterImageDisplayTest, EveryPixelFormatGivesItsColoursBottomRowFirst)
{
  // 2 x 2 images: red, green in the first (bottom) row; blue, white above. Rows are padded to
  // four bytes.
  struct Case
  {
    const char* name;
    HxSkRasterImageDesc image;
  };
  HxSkRasterImageDesc palette8 = desc(HxSkRasterImage::kPaletteBased, HxSkRasterImage::kBGR, 2, 2,
                                      {0, 1, 0, 0, 2, 3, 0, 0});
  palette8.palette = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  HxSkRasterImageDesc palette4 = palette8;
  palette4.eightBitsPerIndex = false;
  palette4.pixels = {0x01, 0, 0, 0, 0x23, 0, 0, 0};
  const Case cases[] = {
      {"RGB", desc(HxSkRasterImage::kBinary, HxSkRasterImage::kRGB, 2, 2,
                   {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0})},
      {"BGR", desc(HxSkRasterImage::kBinary, HxSkRasterImage::kBGR, 2, 2,
                   {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
      {"RGBA", desc(HxSkRasterImage::kBinary, HxSkRasterImage::kRGBA, 2, 2,
                    {255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9, 255, 255, 255, 9})},
      {"BGRA", desc(HxSkRasterImage::kBinary, HxSkRasterImage::kBGRA, 2, 2,
                    {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9})},
      // Five bits of blue at the bottom, six of green, five of red; low byte first.
      {"BGR_16", desc(HxSkRasterImage::kBinary, HxSkRasterImage::kBGR_16, 2, 2,
                      {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF})},
      {"palette, 8 bits", palette8},
      {"palette, 4 bits", palette4},
  };
  for (const Case& c : cases)
  {
    const ImagePixels pixels = decoded(c.image);
    ASSERT_EQ(pixels.width, 2u) << c.name;
    ASSERT_EQ(pixels.height, 2u) << c.name;
    EXPECT_EQ(pixels.at(0, 0), kRed) << c.name;
    EXPECT_EQ(pixels.at(1, 0), kGreen) << c.name;
    EXPECT_EQ(pixels.at(0, 1), kBlue) << c.name;
    EXPECT_EQ(pixels.at(1, 1), kWhite) << c.name;
  }

  // Monochrome: set bits white, first pixel in the highest bit; inverted swaps them.
  HxSkRasterImageDesc mono = desc(HxSkRasterImage::kMonochrome, 0, 3, 1, {0xA0, 0, 0, 0});
  ImagePixels pixels = decoded(mono);
  EXPECT_EQ(pixels.colors, (std::vector<std::uint32_t>{kWhite, kBlack, kWhite}));
  mono.inverted = true;
  pixels = decoded(mono);
  EXPECT_EQ(pixels.colors, (std::vector<std::uint32_t>{kBlack, kWhite, kBlack}));

  // A file image whose pixels were never read has nothing to show.
  HxSkRasterImageDesc file;
  file.type = HxSkRasterImage::kFile;
  file.width = 4;
  file.height = 4;
  file.filePath = L"/nowhere/picture.png";
  EXPECT_TRUE(decoded(file).empty());
}

TEST_F(RasterImageDisplayTest, CellsLieWhereThePlacementPutsThePixelsAndTheClipKeepsItsSide)
{
  ImagePixels pixels;
  pixels.width = 2;
  pixels.height = 2;
  pixels.colors = {kRed, kGreen, kBlue, kWhite};
  ImagePlacement placement;
  placement.origin = {10, 0, 0};
  placement.u = {0.5, 0, 0};
  placement.v = {0, 0, 3};
  DisplayBatch cells;
  imageTriangles(pixels, placement, cells);
  ASSERT_EQ(cells.vertexCount(), 24u);
  ASSERT_EQ(cells.colors.size(), 24u);
  // The second cell is pixel (1, 0): x from 10.5 to 11, z from 0 to 3, green.
  EXPECT_EQ(cellColor(cells, 1), kGreen);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (std::size_t k = 6; k < 12; ++k)
    for (int a = 0; a < 3; ++a)
    {
      lo[a] = std::min(lo[a], cells.positions[3 * k + std::size_t(a)]);
      hi[a] = std::max(hi[a], cells.positions[3 * k + std::size_t(a)]);
    }
  EXPECT_FLOAT_EQ(lo[0], 10.5f);
  EXPECT_FLOAT_EQ(hi[0], 11.0f);
  EXPECT_FLOAT_EQ(lo[2], 0.0f);
  EXPECT_FLOAT_EQ(hi[2], 3.0f);
  EXPECT_EQ(cellColor(cells, 3), kWhite);

  // A clip rectangle (two corners) around the left column keeps red and blue; inverted, the
  // other two.
  placement.clip = {{0, 0}, {1, 2}};
  for (const bool inverted : {false, true})
  {
    placement.clipInverted = inverted;
    DisplayBatch clipped;
    imageTriangles(pixels, placement, clipped);
    ASSERT_EQ(clipped.vertexCount(), 12u) << inverted;
    EXPECT_EQ(cellColor(clipped, 0), inverted ? kGreen : kRed);
    EXPECT_EQ(cellColor(clipped, 1), inverted ? kWhite : kBlue);
  }
  // A triangle boundary over the lower left corner keeps pixel (0, 0) only.
  placement.clip = {{0, 0}, {1.8, 0}, {0, 1.8}};
  placement.clipInverted = false;
  DisplayBatch corner;
  imageTriangles(pixels, placement, corner);
  ASSERT_EQ(corner.vertexCount(), 6u);
  EXPECT_EQ(cellColor(corner, 0), kRed);
}

TEST_F(RasterImageDisplayTest, LargeImagesAreDrawnInBlocksOfPixels)
{
  ImagePixels pixels;
  pixels.width = 1000;
  pixels.height = 600;
  pixels.colors.resize(std::size_t(pixels.width) * pixels.height);
  for (std::uint32_t y = 0; y < pixels.height; ++y)
    for (std::uint32_t x = 0; x < pixels.width; ++x)
      pixels.colors[std::size_t(y) * pixels.width + x] = x < 500 ? kRed : kBlue;
  ImagePlacement placement;
  placement.u = {1, 0, 0};
  placement.v = {0, 1, 0};
  DisplayBatch cells;
  imageTriangles(pixels, placement, cells);
  const std::size_t count = cells.vertexCount() / 6;
  EXPECT_LE(count, std::size_t(kMaxImageCells));
  EXPECT_GT(count, std::size_t(kMaxImageCells) / 2);
  // The cells still cover the whole image, each in the colour of the half it lies in.
  float right = 0, top = 0;
  for (std::size_t k = 0; k < cells.vertexCount(); ++k)
  {
    right = std::max(right, cells.positions[3 * k]);
    top = std::max(top, cells.positions[3 * k + 1]);
  }
  EXPECT_FLOAT_EQ(right, 1000.0f);
  EXPECT_FLOAT_EQ(top, 600.0f);
  for (std::size_t cell = 0; cell < count; ++cell)
  {
    const float left = std::min({cells.positions[18 * cell], cells.positions[18 * cell + 3], cells.positions[18 * cell + 6]});
    const float rightEdge = std::max({cells.positions[18 * cell], cells.positions[18 * cell + 3], cells.positions[18 * cell + 6]});
    ASSERT_TRUE(rightEdge <= 500.0f || left >= 500.0f) << "no cell straddles the halves here";
    ASSERT_EQ(cellColor(cells, cell), rightEdge <= 500.0f ? kRed : kBlue) << "cell " << cell;
  }
}
