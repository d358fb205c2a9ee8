// Sections: a box seen from above, cut by a horizontal plane. Its top is red and its other faces
// green; the cut takes the top away and the cap closes the opening in the fill colour, only
// inside the box.

#include "LitViewportTest.h"
#include "PlayerTestSupport.h"

#include "persistence/HxSrVisRenditionDefs.h"
#include "srvis/HxSrVisVisualStyle.h"

namespace {

constexpr std::uint16_t kSectionable = 0x40;

// The box spans x and y 16..48 and z 2..14, its faces wound counter-clockwise seen from outside.
void box(HxSrVisFlatMetafileContainer& c, bool faceMarker = false)
{
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  RecordWriter w(c);
  if (faceMarker)
    w.withU8(kMrGeomMarker, 3);
  const float lo[3] = {16, 16, 2}, hi[3] = {48, 48, 14};
  std::vector<float> top, sides;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const int u = side ? (axis + 1) % 3 : (axis + 2) % 3, v = side ? (axis + 2) % 3 : (axis + 1) % 3;
      float corners[4][3];
      for (int k = 0; k < 4; ++k) {
        corners[k][axis] = side ? hi[axis] : lo[axis];
        corners[k][u] = (k == 1 || k == 2) ? hi[u] : lo[u];
        corners[k][v] = (k >= 2) ? hi[v] : lo[v];
      }
      std::vector<float>& out = axis == 2 && side ? top : sides;
      for (int k : {0, 1, 2, 0, 2, 3})
        out.insert(out.end(), corners[k], corners[k] + 3);
    }
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
  for (const auto& [vertices, red] : {std::pair{&top, true}, std::pair{&sides, false}}) {
    const auto array = w.floats(HxSrVisArrayWrapper::kVertexes, *vertices);
    w.color(red ? 255 : 0, red ? 0 : 255, 0).enableArray(kArrVertexes, array);
    w.drawArrays(kPrimTriangles, 0, std::int32_t(vertices->size() / 3)).disableArray(kArrVertexes);
  }
}

HxSrVisSectionDef cutAt(float z, std::uint32_t fill)
{
  HxSrVisSectionDef sectioning;
  sectioning.flags = HxSrVisSectionDef::kEnabled;
  HxSrVisSectionPlane plane;
  plane.origin[0] = plane.origin[1] = 32;
  plane.origin[2] = z;
  plane.normal[2] = -1; // what lies below stays
  sectioning.planes.push_back(plane);
  sectioning.fillColor = fill;
  return sectioning;
}

class GlSectionsTest : public LitViewportTest
{
protected:
  void SetUp() override
  {
    // The screen matrix and the surface as a device sends them: the caps are clipped by the
    // view volume.
    HxSrVisViewParamsDef view = topView();
    view.matrices[0](0, 0) = view.matrices[0](1, 1) = 32;
    view.matrices[0](0, 3) = view.matrices[0](1, 3) = 32;
    setUpViewport(view, 1.0f);
    HxSrVisSurfaceDef surface;
    surface.deviceRect.m_min = {0, 64};
    surface.deviceRect.m_max = {64, 0};
    rendition->onSurfaceChanged(surface);
    shade(true);
    box(*device.container(20));
    HxSrVisMetafileContainer& c = *device.container(20);
    c.setDisplayFlags(std::uint16_t(c.displayFlags() | kSectionable));
    HxSrVisExtentsDef extents;
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(64, 64, 16));
    rendition->onOverlayExtentsOverride(1, 0, extents);
  }

  // The colour inside the box and outside it, as red, green and blue.
  std::array<std::array<int, 3>, 2> frame()
  {
    device.run("update");
    EXPECT_TRUE(client.readBack());
    EXPECT_TRUE(client.errors().empty()) << client.errors().front();
    std::array<std::array<int, 3>, 2> colours{};
    const unsigned probes[2][2] = {{32, 32}, {6, 6}};
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 3; ++k)
        colours[i][k] = client.pixel(probes[i][0], probes[i][1])[k];
    return colours;
  }
};

using Rgb = std::array<int, 3>;

TEST_F(GlSectionsTest, ACutTakesTheTopAwayAndTheCapClosesTheBox)
{
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};
  struct Case
  {
    const char* name;
    HxSrVisSectionDef sectioning;
    Rgb inside;
  };
  HxSrVisSectionDef disabled = cutAt(8, 0xFFFF0000);
  disabled.flags = 0;
  for (const Case& c : {Case{"no sectioning", HxSrVisSectionDef(), red}, Case{"sectioning off", disabled, red},
                        Case{"a cut with a blue fill", cutAt(8, 0xFFFF0000), blue},
                        Case{"a fill without alpha leaves the cut open", cutAt(8, 0x00FF0000), green},
                        Case{"a plane above the box cuts nothing", cutAt(15, 0xFFFF0000), red},
                        Case{"a plane below the box cuts it all", cutAt(1, 0xFFFF0000), black}}) {
    SCOPED_TRACE(c.name);
    rendition->onViewportSectioningChanged(1, c.sectioning);
    const auto colours = frame();
    EXPECT_EQ(colours[0], c.inside);
    EXPECT_EQ(colours[1], black) << "the cap stays inside the box";
  }
}

// Once warmed, frames of a capped cut make no GL objects: the face counts are drawn into the
// target kept from frame to frame, made anew for a window of another size only.
TEST_F(GlSectionsTest, CappedFramesOnceWarmedMakeNoGlObjects)
{
  rendition->onViewportSectioningChanged(1, cutAt(8, 0xFFFF0000));
  frame();
  frame();
  renditionClient.context->objectsMade = 0;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(frame()[0], (Rgb{0, 0, 255})) << "frame " << i;
  EXPECT_EQ(renditionClient.context->objectsMade, 0u);
}

// Planes cut each other's caps; a cap lies behind what is drawn in front of it.
TEST_F(GlSectionsTest, CapsMeetOtherPlanesAndHideBehindNearerGeometry)
{
  HxSrVisSectionDef sectioning = cutAt(8, 0xFFFF0000);
  HxSrVisSectionPlane side;
  side.origin[0] = 40;
  side.normal[0] = -1; // what lies left of x = 40 stays
  side.normal[2] = 0;
  sectioning.planes.push_back(side);
  rendition->onViewportSectioningChanged(1, sectioning);
  frame();
  const auto rgb = [&](unsigned x, unsigned y) {
    const auto p = client.pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(24, 32), (Rgb{0, 0, 255}));
  EXPECT_EQ(rgb(44, 32), (Rgb{0, 0, 0})) << "right of the second plane the box is gone";

  // A white square over the middle, above the box and not cut.
  device.run("metafile+ 21\nlist 1 0 20 21");
  RecordWriter w(*device.container(21));
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes,
                          {28, 28, 15, 36, 28, 15, 36, 36, 15, 28, 28, 15, 36, 36, 15, 28, 36, 15});
  w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  frame();
  EXPECT_EQ(rgb(32, 32), (Rgb{255, 255, 255})) << "the cap is behind the square";
  EXPECT_EQ(rgb(24, 32), (Rgb{0, 0, 255}));
}

// The fill style pattern goes over the caps in the hatch colour: slot 0 is solid, slot 4 sets
// one row in eight; a pattern without a fill style leaves the fill plain.
TEST_F(GlSectionsTest, HatchedCapsShowThePatternInTheHatchColour)
{
  const auto column = [&](std::uint8_t pattern) {
    HxSrVisSectionDef sectioning = cutAt(8, 0xFFFF0000);
    sectioning.flags |= HxSrVisSectionDef::kHatched;
    sectioning.patternColor = 0xFF00FFFF; // yellow
    sectioning.pattern = pattern;
    rendition->onViewportSectioningChanged(1, sectioning);
    frame();
    int yellow = 0, blue = 0;
    for (unsigned y = 20; y < 44; ++y) {
      const auto p = client.pixel(32, y);
      yellow += p[0] == 255 && p[1] == 255 && p[2] == 0;
      blue += p[0] == 0 && p[1] == 0 && p[2] == 255;
    }
    return std::array<int, 2>{yellow, blue};
  };
  EXPECT_EQ(column(0), (std::array<int, 2>{24, 0}));
  EXPECT_EQ(column(4), (std::array<int, 2>{3, 21}));
  EXPECT_EQ(column(200), (std::array<int, 2>{0, 24}));
}

// A style that paints faces in one colour (yellow) leaves the caps in the fill: they draw under
// the settings in force with the fill as their faces colour and opacity.
TEST_F(GlSectionsTest, CapsKeepTheFillUnderAStyleThatColoursEveryFace)
{
  HxSrVisVisualStyle yellowFaces;
  const std::int32_t ints[][2] = {{0, 2},  {1, 2},  {2, 3},  {3, 0},  {7, 2},  {8, 0},  {11, 0}, {12, 0},
                                  {14, 0}, {17, 1}, {18, 0}, {19, 0}, {21, 0}, {22, 0}, {25, 0}, {27, 0}};
  for (auto [n, v] : ints)
    yellowFaces.property(std::uint32_t(n)).set(v, true);
  for (std::uint32_t n : {4u, 5u, 13u, 16u})
    yellowFaces.property(n).set(0.0, true);
  for (std::uint32_t n : {9u, 10u, 15u, 20u})
    yellowFaces.property(n).setColor(0, true);
  yellowFaces.property(6).setColor(0xFF00FFFFu, true);
  yellowFaces.property(28).set(false, true);
  client.visualStyles = true;
  rendition->onVisualStyleAdded(5, yellowFaces);
  HxSrVisViewportShadingDef shading;
  shading.flags[0] = shading.flags[3] = 1;
  shading.visualStyleId = 5;
  rendition->onViewportShadingModified(1, shading);
  frame(); // the client's switch for styles is read at the update
  rendition->onViewportSectioningChanged(1, cutAt(8, 0xFFFF0000));
  EXPECT_EQ(frame()[0], (Rgb{0, 0, 255})) << "not the style's yellow";
  // Faces the style paints are counted all the same.
  box(*device.container(20), true);
  EXPECT_EQ(frame()[0], (Rgb{0, 0, 255}));
  rendition->onViewportSectioningChanged(1, cutAt(15, 0xFFFF0000));
  EXPECT_EQ(frame()[0], (Rgb{255, 255, 0})) << "the style paints the uncut top";
}

TEST_F(GlSectionsTest, OnlySectionableMetafilesAreCut)
{
  HxSrVisMetafileContainer& c = *device.container(20);
  c.setDisplayFlags(std::uint16_t(c.displayFlags() & ~kSectionable));
  rendition->onViewportSectioningChanged(1, cutAt(8, 0xFFFF0000));
  EXPECT_EQ(frame()[0], (Rgb{255, 0, 0}));
}

} // namespace
