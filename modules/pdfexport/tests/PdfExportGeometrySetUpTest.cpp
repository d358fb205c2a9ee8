// The geometry's set-up: colours under the colour policy, contours, recording.
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace {

// A geometry wired to a device palette, parameters and a text content, so a test can read the PDF
// operators it wrote as a plain string. Members are initialised in the order they are declared,
// and that order matters: the holder is built on the document and the geometry on the device, so
// those two must come first. Colour values carry red in the low byte: 0x0000AA is red 170.
struct SetUpFixture
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  std::array<uint32_t, 256> palette{};
  // The parameters' copy of the palette, which indices do not go through.
  std::array<uint32_t, 256> paramsPalette{};
  HxSmartPtr<HxGsBaseVectorizeDevice> device = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  PDF2dExportGeometry geometry{device.get()};

  // Policy 0 keeps colours as they are, 1 is monochrome and 2 is greyscale; the cases below show
  // the effect of each.
  explicit SetUpFixture(int32_t colorPolicy)
  {
    // Entry 5 is a red whose grey is 0.2 (51 of 255); entry 6 a yellow whose grey,
    // 226.95 by the weights, is truncated to 226.
    palette[5] = 0x0000AA;
    palette[6] = 0x00FFFF;
    device->setLogicalPalette(palette.data(), int(palette.size()));
    // Filled with green so that a lookup in the wrong table shows up: index 5 in greyscale would
    // become 150 (0.59 of 255, truncated) instead of 51.
    paramsPalette.fill(0x00FF00);
    holder.params().m_palette = paramsPalette.data();
    holder.params().m_colorPolicy = colorPolicy;
    // With simplifying off, a polyline is in the content as soon as it is drawn, so tests can read
    // the text without first closing an open path.
    holder.params().m_flags &= ~uint32_t(kSimplifyGeometry);
    geometry.setParams(&holder);
    geometry.setContent(&content);
  }
  void polyline(std::vector<HxGePoint2d> points) { geometry.dc_polyline(unsigned(points.size()), points.data()); }
  void polygon(std::vector<HxGePoint2d> points) { geometry.dc_polygon(unsigned(points.size()), points.data()); }
};

struct PolicyCase
{
  const char* name;
  int32_t policy;
  std::function<void(SetUpFixture&)> draw;
  const char* expected;
};

// In the expected text upper-case colour operators (CS, SC, RG) set the stroke colour and
// lower-case ones (cs, sc, rg) the fill colour. S strokes, f* fills by the even-odd rule and b
// closes, fills and strokes.
const PolicyCase kPolicyCases[] = {
    {"a palette index as it is keeps the palette", 0,
     [](SetUpFixture& f) {
       f.geometry.set_ColorIndex(5);
       f.polyline({{0, 0}, {10, 0}});
     },
     "/DWGPalette CS\n/DWGPalette cs\n5 SC\n5 sc\n0 0 m\n10 0 l\nS\n"},
    {"a palette index in monochrome is black", 1,
     [](SetUpFixture& f) {
       // The palette is not selected at all here: monochrome turns the index into plain RGB black.
       f.geometry.set_ColorIndex(5);
       f.polyline({{0, 0}, {10, 0}});
     },
     "0 0 0 RG\n0 0 0 rg\n0 0 m\n10 0 l\nS\n"},
    {"a palette index in greyscale is its grey", 2,
     [](SetUpFixture& f) {
       f.geometry.set_ColorIndex(5);
       f.polyline({{0, 0}, {10, 0}});
     },
     "0.2 0.2 0.2 RG\n0.2 0.2 0.2 rg\n0 0 m\n10 0 l\nS\n"},
    {"a secondary palette fill in greyscale is its grey, the outline the main colour", 2,
     [](SetUpFixture& f) {
       // The polygon itself ends with one rg that puts the main fill colour back. The RG and rg
       // pair after it comes from the processModifiedTraits call in the test body.
       f.geometry.set_Color(0x000000);
       f.geometry.set_SecondaryColorIndex(5);
       f.geometry.setDrawFlags(PDF2dExportGeometry::kSecondaryColorFill);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
     },
     "0.2 0.2 0.2 RG\n0.2 0.2 0.2 rg\n0 0 m\n10 0 l\n10 10 l\nb\n0 0 0 rg\n0 0 0 RG\n0 0 0 rg\n"},
    {"a secondary true colour in monochrome is black", 1,
     [](SetUpFixture& f) {
       // White stays white in monochrome, as the closing 1 1 1 shows, while the green secondary
       // colour turns black.
       f.geometry.set_Color(0xFFFFFF);
       f.geometry.set_SecondaryColor(0x00FF00);
       f.geometry.setDrawFlags(PDF2dExportGeometry::kSecondaryColorFill);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
     },
     "0 0 0 RG\n0 0 0 rg\n0 0 m\n10 0 l\n10 10 l\nb\n1 1 1 rg\n1 1 1 RG\n1 1 1 rg\n"},
    {"after a secondary fill the next line is stroked in the traits' colour again", 0,
     [](SetUpFixture& f) {
       f.geometry.set_Color(0x0000FF);
       f.geometry.set_SecondaryColor(0x00FF00);
       f.geometry.setDrawFlags(PDF2dExportGeometry::kSecondaryColorFill);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
       // Without clearing the flag the next shape would still be drawn with the secondary colour
       // switched on.
       f.geometry.setDrawFlags(0);
       f.polyline({{0, 0}, {5, 0}});
     },
     "0 1 0 RG\n0 1 0 rg\n0 0 m\n10 0 l\n10 10 l\nb\n1 0 0 rg\n1 0 0 RG\n1 0 0 rg\n0 0 m\n5 0 l\nS\n"},
    {"after a secondary fill a fill in the secondary colour is not left in the traits' colour", 0,
     [](SetUpFixture& f) {
       f.geometry.set_Color(0x0000FF);
       f.geometry.set_SecondaryColor(0x00FF00);
       f.geometry.setDrawFlags(PDF2dExportGeometry::kSecondaryColorFill);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
       f.geometry.setDrawFlags(0);
       // After the polygon the fill is red again although the last full colour pair written was
       // green. Comparing the new green with that pair alone would skip it and leave this polygon
       // filled in red.
       f.geometry.set_Color(0x00FF00);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
     },
     "0 1 0 RG\n0 1 0 rg\n0 0 m\n10 0 l\n10 10 l\nb\n1 0 0 rg\n0 1 0 RG\n0 1 0 rg\n0 w\n0 0 m\n10 0 l\n10 10 l\nb\n"},
    {"after a secondary fill a palette colour is drawn again", 0,
     [](SetUpFixture& f) {
       // Writing RG and rg leaves the palette colour space, so the palette has to be selected
       // again before index 5 means anything.
       f.geometry.set_ColorIndex(5);
       f.geometry.set_SecondaryColor(0x00FF00);
       f.geometry.setDrawFlags(PDF2dExportGeometry::kSecondaryColorFill);
       f.polygon({{0, 0}, {10, 0}, {10, 10}});
       f.geometry.setDrawFlags(0);
       f.polyline({{0, 0}, {5, 0}});
     },
     "0 1 0 RG\n0 1 0 rg\n0 0 m\n10 0 l\n10 10 l\nb\n/DWGPalette CS\n/DWGPalette cs\n5 SC\n5 sc\n0 0 m\n5 0 l\nS\n"},
    {"a contour draws its subpaths without weight, fills once and gives the weight back", 0,
     [](SetUpFixture& f) {
       f.geometry.set_LineWeight(3.0);
       f.geometry.setFillRule(PDF2dExportGeometry::kFillEvenOdd);
       f.geometry.startDrawingContour();
       f.polyline({{0, 0}, {40, 0}, {40, 40}});
       // A second start before the end adds a subpath to the same path. Both triangles share one
       // f*, and as the second lies inside the first, the even-odd rule leaves it as a hole.
       f.geometry.startDrawingContour();
       f.polyline({{10, 10}, {20, 10}, {20, 20}});
       f.geometry.endDrawingContour();
       f.geometry.setFillRule(PDF2dExportGeometry::kFillStroke);
       // The weight of 3 is written only now, in front of the first line that needs it.
       f.polyline({{50, 0}, {60, 0}});
     },
     "0 w\n0 0 m\n40 0 l\n40 40 l\n10 10 m\n20 10 l\n20 20 l\nf*\n3 w\n50 0 m\n60 0 l\nS\n"},
    {"a contour that drew nothing fills nothing", 0,
     [](SetUpFixture& f) {
       f.geometry.startDrawingContour();
       // Ending an empty contour writes no fill operator and also returns to normal stroking, so
       // the next polyline gets its own S.
       f.geometry.endDrawingContour();
       f.polyline({{0, 0}, {5, 0}});
     },
     "0 0 m\n5 0 l\nS\n"},
};

class GeometryColourPolicy : public ::testing::TestWithParam<PolicyCase>
{};

TEST_P(GeometryColourPolicy, WritesTheColoursThePolicyShows)
{
  SetUpFixture f(GetParam().policy);
  GetParam().draw(f);
  // Writes out traits that are set but still wait for a drawing. Cases that end with a secondary
  // fill expect the main colour's RG and rg from this call.
  f.geometry.processModifiedTraits();
  EXPECT_EQ(f.content.text(), GetParam().expected) << GetParam().name;
}

// No name generator is given, so the tests are numbered; the case name in the failure message
// tells which one it was.
INSTANTIATE_TEST_SUITE_P(Cases, GeometryColourPolicy, ::testing::ValuesIn(kPolicyCases));

// Grey is 0.30 red + 0.59 green + 0.11 blue, cut down to a whole number and repeated in the three
// low bytes. Red 170 gives 51, which is 0x33. White has to stay at 255, so the weighted sum must
// not fall just short of it before it is cut.
TEST(GeometrySetUp, GreyKeepsTheTopByteAndTruncatesTheWeightedSum)
{
  const struct
  {
    uint32_t color, grey;
  } cases[] = {
      {0x000000AA, 0x00333333}, // red 170: 51
      {0x0000FFFF, 0x00E2E2E2}, // red and green 255: 226.95, truncated
      {0xC3FF0000, 0xC31C1C1C}, // blue 255 with a top byte: 28.05
      {0x00FFFFFF, 0x00FFFFFF},
  };
  for (const auto& c : cases) {
    // The conversion changes its argument in place, so it works on a copy of the constant case.
    uint32_t color = c.color;
    PDF2dExportGeometry::convertColorToGrayscale(color);
    EXPECT_EQ(color, c.grey) << std::hex << c.color;
  }
}

TEST(GeometrySetUp, AnIndexBeyondTheDevicesPaletteIsRefusedUnderEveryPolicy)
{
  for (int32_t policy : {0, 1, 2}) {
    SetUpFixture f(policy);
    // The device now has 8 entries, so 7 is the last valid index. Monochrome refuses index 8 as
    // well, although its black does not depend on the entry.
    f.device->setLogicalPalette(f.palette.data(), 8);
    EXPECT_THROW(f.geometry.set_ColorIndex(8), HxError_InvalidIndex) << policy;
    EXPECT_THROW(f.geometry.set_SecondaryColorIndex(300), HxError_InvalidIndex) << policy;
    EXPECT_NO_THROW(f.geometry.set_ColorIndex(7)) << policy;
  }
  // A geometry of no device has no palette.
  PDF2dExportGeometry bare;
  EXPECT_THROW(bare.set_ColorIndex(1), HxError_InvalidIndex);
}

// With merging on, an index already written does not break the path it continues; an
// index set again after an RGB colour is written again.
TEST(GeometrySetUp, AnUnchangedIndexKeepsThePathOpen)
{
  SetUpFixture f(0);
  f.holder.params().m_flags |= uint32_t(kSimplifyGeometry);
  f.holder.params().m_geomDPI = 600;
  f.geometry.set_ColorIndex(5);
  f.polyline({{0, 0}, {10, 0}});
  f.geometry.set_ColorIndex(5);
  f.polyline({{10, 0}, {10, 10}});
  f.geometry.set_Color(0x0000FF);
  f.polyline({{20, 0}, {30, 0}});
  f.geometry.set_ColorIndex(5);
  f.polyline({{40, 0}, {50, 0}});
  // The last path is still open for a possible continuation; without this call its closing S would
  // be missing.
  f.geometry.ClosePolyline();
  EXPECT_EQ(f.content.text(), "/DWGPalette CS\n/DWGPalette cs\n5 SC\n5 sc\n0 0 m\n10 0 l\n10 10 l\nS\n"
                              "1 0 0 RG\n1 0 0 rg\n20 0 m\n30 0 l\nS\n"
                              "/DWGPalette CS\n/DWGPalette cs\n5 SC\n5 sc\n40 0 m\n50 0 l\nS\n");
}

// The last of a colour and an index set before drawing is the one drawn.
TEST(GeometrySetUp, TheLastColourSetBeforeDrawingIsDrawn)
{
  SetUpFixture f(0);
  f.geometry.set_ColorIndex(5);
  f.polyline({{0, 0}, {10, 0}});
  f.geometry.set_Color(0x0000FF);
  // Index 5 is already in effect in the content, so going to red and back before drawing writes no
  // colour at all.
  f.geometry.set_ColorIndex(5);
  f.polyline({{0, 0}, {10, 0}});
  f.geometry.set_ColorIndex(6);
  f.geometry.set_Color(0x0000FF);
  f.polyline({{0, 0}, {10, 0}});
  EXPECT_EQ(f.content.text(), "/DWGPalette CS\n/DWGPalette cs\n5 SC\n5 sc\n0 0 m\n10 0 l\nS\n"
                              "0 0 m\n10 0 l\nS\n"
                              "1 0 0 RG\n1 0 0 rg\n0 0 m\n10 0 l\nS\n");
}

TEST(GeometrySetUp, NothingReachesTheStreamWhileRecordingIsOff)
{
  SetUpFixture f(0);
  f.geometry.enableRecording(false);
  EXPECT_FALSE(f.geometry.recordingEnabled());
  f.polyline({{0, 0}, {10, 0}});
  EXPECT_EQ(f.content.text(), "");
  f.geometry.enableRecording(true);
  // The line drawn while recording was off is dropped, not kept for later: the content holds one
  // line, not two.
  f.polyline({{0, 0}, {10, 0}});
  EXPECT_EQ(f.content.text(), "0 0 m\n10 0 l\nS\n");
}

} // namespace

namespace {

// On success the pixels are copied unchanged and an alpha of one byte per pixel is added: 0 where
// the pixel equals the background, 255 elsewhere.
TEST(GeometrySetUp, ARenderedPictureLosesItsBackgroundOnlyWhenAskedAndInTrueColour)
{
  SetUpFixture f(0);
  SX_PDF::PDFImageData picture;
  picture.width = 2;
  picture.height = 1;
  picture.components = 3;
  // A white background pixel, then a red one.
  picture.pixels = std::string("\xFF\xFF\xFF\xFF\x00\x00", 6);
  SX_PDF::PDFImageData shown;
  EXPECT_FALSE(f.geometry.transformImage(picture, shown, 0xFFFFFF)) << "the switch is off";
  f.holder.params().m_transformTrueColorImages = true;
  SX_PDF::PDFImageData grey = picture;
  grey.components = 1;
  grey.pixels = std::string("\xFF\x10", 2);
  EXPECT_FALSE(f.geometry.transformImage(grey, shown, 0xFFFFFF)) << "one component";
  ASSERT_TRUE(f.geometry.transformImage(picture, shown, 0xFFFFFF));
  EXPECT_EQ(shown.pixels, picture.pixels);
  EXPECT_EQ(shown.alpha, std::string("\x00\xFF", 2));
  // The background is given with red in the high byte, the other way round from set_Color, where
  // red is 0x0000FF. The second pixel, FF 00 00, is the one that turns transparent here.
  ASSERT_TRUE(f.geometry.transformImage(picture, shown, 0xFF0000));
  EXPECT_EQ(shown.alpha, std::string("\xFF\x00", 2)) << "a red background";
}

} // namespace
