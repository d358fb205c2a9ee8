/*
 * Checks colour views of raster images, growing storages for face and edge attributes, and
 * conversion between 24 and 32 bit pixels. The views read from a shared original and must not
 * alter it. The storages gather attributes by index from plain pointer sets, and copies share
 * arrays until one grows. Pixels are checked as raw bytes, so the tests rely on the channel order
 * red, green, blue, alpha.
 */
#include "gi/HxGiRasterTransformers.h"
#include "gi/HxGiShellDataStorage.h"
#include "kit/HxError.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {
// One pixel of each colour: what the grey and the black-and-white views make of it.
TEST(RasterTransformers, GreyAndBlackAndWhiteKeepAlphaAndTheOriginalUnchanged)
{
  struct Case
  {
    uint8_t r, g, b;
    uint8_t grey, mono;
  };
  // Pure red gives 77 and pure green 150, so the channels are weighted unequally; a plain average
  // would give 85 for both. The greys 127 and 128 fix the default black-and-white cut between
  // them.
  const std::vector<Case> cases = {
      {255, 255, 255, 255, 255}, {0, 0, 0, 0, 0},         {255, 0, 0, 77, 0},
      {0, 255, 0, 150, 255},     {127, 127, 127, 127, 0}, {128, 128, 128, 128, 255},
  };
  auto pImage = std::make_shared<HxGiRasterImageRGBA>(unsigned(cases.size()), 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    uint8_t* p = pImage->row(0) + 4 * i;
    // Alpha is 0, 40, 80 and so on, different for each pixel, so a lost or shifted alpha shows up.
    p[0] = cases[i].r, p[1] = cases[i].g, p[2] = cases[i].b, p[3] = uint8_t(i * 40);
  }
  HxGiGrayscaleRasterTransformer grey;
  grey.setOriginal(pImage);
  HxGiMonochromaticRasterTransformer mono;
  mono.setOriginal(pImage);
  ASSERT_EQ(grey.colorDepth(), 32u);
  ASSERT_EQ(grey.pixelWidth(), cases.size());
  // Both scanLine calls must return the same pointer, or the two ends would not form a range.
  const std::vector<uint8_t> greyRow(grey.scanLine(0), grey.scanLine(0) + 4 * cases.size());
  const std::vector<uint8_t> monoRow(mono.scanLine(0), mono.scanLine(0) + 4 * cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(greyRow[4 * i], cases[i].grey) << i;
    EXPECT_EQ(greyRow[4 * i + 2], cases[i].grey) << i;
    EXPECT_EQ(monoRow[4 * i + 1], cases[i].mono) << i;
    EXPECT_EQ(monoRow[4 * i + 3], uint8_t(i * 40)) << "alpha stays " << i;
    EXPECT_EQ(pImage->scanLine(0)[4 * i], cases[i].r) << "the original is left alone " << i;
  }
  // Changed after a row was already read, so the next read has to use the new threshold: green's
  // 150 now falls below it, white's 255 does not.
  mono.setThreshold(254);
  EXPECT_EQ(mono.scanLine(0)[4 * 3], 0) << "a light green is black under a high threshold";
  EXPECT_EQ(mono.scanLine(0)[0], 255);
}

// Storages present exactly the attributes they hold, also in a copy.
TEST(ShellDataStorage, PresentsTheAttributesItHoldsAndAppendsOnlyThoseTheSourceHas)
{
  const std::vector<uint16_t> colors = {7, 8, 9};
  const std::vector<HxGeVector3d> normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  HxGiFaceData source;
  source.setColors(colors.data());
  source.setNormals(normals.data());
  HxGiFaceDataStorage faces;
  EXPECT_EQ(faces.colors(), nullptr);
  // Entries land in the order of the calls, not of the source: index 2 gives 9, then index 0 gives
  // 7. The source carries no lengths, so an index must lie within its arrays.
  faces.append(source, 2);
  faces.append(source, 0);
  ASSERT_NE(faces.colors(), nullptr);
  EXPECT_EQ(faces.colors()[0], 9);
  EXPECT_EQ(faces.colors()[1], 7);
  EXPECT_DOUBLE_EQ(faces.normals()[0].x, 1.0);
  EXPECT_EQ(faces.materials(), nullptr);
  EXPECT_EQ(faces.transparency(), nullptr);

  HxGiFaceDataStorage more = faces;
  more.append(faces);
  EXPECT_EQ(std::vector<uint16_t>(more.m_colors.begin(), more.m_colors.end()), (std::vector<uint16_t>{9, 7, 9, 7}));
  // The pointer handed out must follow the array when growth moves it.
  EXPECT_EQ(more.colors(), more.m_colors.getPtr());
  EXPECT_EQ(faces.m_colors.size(), 2u) << "the copy's appends leave the original alone";
  EXPECT_EQ(faces.colors()[1], 7);
  // A copy shares the arrays until one of them grows.
  const HxGiFaceDataStorage shared = faces;
  EXPECT_EQ(shared.colors(), faces.colors());
  faces.append(source, 1);
  EXPECT_NE(shared.colors(), faces.colors());
  EXPECT_EQ(shared.m_colors.size(), 2u);
  EXPECT_EQ(faces.colors()[2], 8);

  const std::vector<int64_t> markers = {5, 6};
  HxGiEdgeData edges;
  edges.setSelectionMarkers(markers.data());
  HxGiEdgeDataStorage edgeStorage;
  edgeStorage.append(edges, 1);
  EXPECT_EQ(edgeStorage.selectionMarkers()[0], 6);
  EXPECT_EQ(edgeStorage.visibility(), nullptr);
  EXPECT_THROW(edgeStorage.append(edges, -1), HxError_InvalidIndex);
}
} // namespace

namespace {
// A converted copy takes the layout asked for: alpha added opaque, or dropped; a layout of
// another size or depth gives nothing.
TEST(RasterImageConvert, AddsOrDropsAlphaAndRefusesOtherLayouts)
{
  HxGiRasterImageRGB rgb(2, 1, HxString(L"photo.png"));
  rgb.setPixel(1, 0, 10, 20, 30);
  const auto withAlpha = rgb.convert({2, 1, 32});
  ASSERT_TRUE(withAlpha);
  ASSERT_EQ(withAlpha->colorDepth(), 32u);
  EXPECT_EQ((std::vector<int>(withAlpha->scanLine(0) + 4, withAlpha->scanLine(0) + 8)),
            (std::vector<int>{10, 20, 30, 255}));

  HxGiRasterImageRGBA rgba(2, 1);
  // Bytes 4 and 7 are the second pixel's red and alpha. Without alpha that pixel starts at byte 3,
  // and its red stays 40 although it was fully transparent.
  rgba.row(0)[4] = 40, rgba.row(0)[7] = 0;
  const auto flat = rgba.convert({2, 1, 24});
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->colorDepth(), 24u);
  EXPECT_EQ(flat->scanLine(0)[3], 40);
  EXPECT_EQ(rgb.convert({2, 1, 24})->sourceFileName(), HxString(L"photo.png"));
  EXPECT_FALSE(rgb.convert({3, 1, 32}));
  EXPECT_FALSE(rgb.convert({2, 1, 8}));
}
} // namespace
