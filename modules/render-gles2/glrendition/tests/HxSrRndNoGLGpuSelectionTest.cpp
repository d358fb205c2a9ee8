// Picking on the GPU: scripted picks at each selection level, the decoding of a read-back and
// the vertex preparation of the primitive-numbering level.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLGpuSelection.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "HxSrRndNoGLSelectionArrays.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

namespace {

using RenditionClient = ContextRenditionClient<HxGLES2LocalContextImpl>;

// Appends the 16-bit indexes of the two triangles of the quad whose first vertex is `base`.
std::uint32_t appendQuadIndexes(HxSrVisFlatMetafileContainer& c, std::uint16_t base)
{
  // Base 4 gives 4, 5, 6 and 4, 6, 7. The sums are ints, so each has to be cast back to fit the
  // braces without narrowing.
  const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                 base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
  HxSrVisArrayWrapper a;
  a.setArray(HxSrVisArrayWrapper::kIndexes, quad, 6, HxSrVisArrayWrapper::kDs16);
  return c.appendArray(std::move(a));
}

// A device drawing metafile 20, a square over window pixels 8..24 counted from the top left,
// into a 64-pixel window (GL rows count from the bottom).
class GpuSelectionTest : public ::testing::TestWithParam<unsigned>
{
protected:
  // The client context is set up before the script creates the viewport and the metafile. The
  // square is written to the container but not drawn yet: each test sets its properties first and
  // then runs the update.
  void SetUp() override
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
    HxSrVisViewParamsDef vp;
    // One unit is one pixel of the 64: x 8 goes to 16/64 - 1 = -0.75 and x 24 to -0.25. The
    // square's y 40 to 56 counts from the bottom and is 8 to 24 from the top.
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    rendition->onViewportViewParamsModified(1, vp);
    RecordWriter w(*device.container(20));
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {8, 40, 0, 24, 40, 0, 24, 56, 0, 8, 56, 0});
    const auto i = appendQuadIndexes(*device.container(20), 0);
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawElements(kPrimTriangles, 6, i);
  }
  void TearDown() override { rendition->destroyContext(); }

  // Takes pixels counted from the top left, so y 16 is GL row 63 - 16 = 47. The null says that no
  // marker is asked for.
  std::vector<std::uint64_t> pick(unsigned x, unsigned y)
  {
    HxArray<std::uint64_t> ids;
    rendition->getSelectedObject(1, x, y, ids, nullptr);
    return std::vector<std::uint64_t>(ids.begin(), ids.end());
  }

  HxRenderHarnessClient client{64, 64};
  RenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  // Built from the rendition and the client, so it has to be declared after both; members are
  // initialized in the order of their declaration.
  HxRenderHarnessScriptedDevice device{*rendition, client};
};

// The square covers pixel columns 8 to 23, so columns 7 and 24 hold background themselves and are
// found through the neighbour beside them. Column 27 has no neighbour on the square.
TEST_P(GpuSelectionTest, PicksFindTheMetafileUnderThePixelAndNothingElse)
{
  const unsigned requested = GetParam();
  // Set before the first update, so that the first frame is already drawn with the requested
  // level.
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(requested));
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  const std::vector<std::uint64_t> none, square{20};
  if (requested == 0) {
    EXPECT_EQ(pick(16, 16), none) << "level 0 picks nothing";
    // Picking at level 0 must not leave a texture or an object list behind either.
    EXPECT_TRUE(rendition->gpuSelection().textureA.empty() && rendition->gpuSelection().list.empty())
        << "nor draws the pass for it";
    return;
  }
  EXPECT_EQ(pick(16, 16), square) << "inside";
  EXPECT_EQ(pick(40, 40), none) << "background";
  EXPECT_EQ(pick(24, 16), square) << "one pixel right of the silhouette, found through a neighbour";
  EXPECT_EQ(pick(7, 16), square) << "one pixel left of it";
  EXPECT_EQ(pick(27, 16), none) << "three pixels off";
  EXPECT_EQ(pick(200, 16), none) << "outside the window";
  // A request is not always met exactly: request 1 can be raised to 2, and request 3 falls to 1
  // where the context cannot draw into several buffers, as the LevelChoice table has it. The check
  // therefore sets a lower bound.
  EXPECT_GE(rendition->gpuSelection().level, requested == 3 ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Levels, GpuSelectionTest, ::testing::Values(0u, 1u, 2u, 3u));

// The viewport clipped to an L over the square (GL rows: x 8 to 24 over rows 40 to 46, and x 8
// to 14 over rows 46 to 56): what the clip takes away is not drawn, so it is not picked, and
// a pixel next to the clip's edge is found through the neighbour the clip shows.
TEST_P(GpuSelectionTest, APickInTheNotchOfAClippedViewportFindsNothing)
{
  const unsigned requested = GetParam();
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(requested));
  HxSrVisViewportClipDef clip;
  clip.clip = true;
  // Two pieces of four points, each point an x and a y. The points of a piece go in strip order,
  // lower pair and then upper pair: first the arm over rows 40 to 46, then the one over rows 46 to
  // 56.
  clip.clipRegion.counts = {4, 4};
  clip.clipRegion.points = {8, 40, 24, 40, 8, 46, 24, 46, 8, 46, 14, 46, 8, 56, 14, 56};
  rendition->onViewportClipModified(1, clip);
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  if (requested == 0) {
    EXPECT_TRUE(pick(10, 12).empty()) << "level 0 picks nothing";
    return;
  }
  struct Probe
  {
    unsigned x, y; // from the top left
    bool picked;
    const char* where;
  };
  // From the top, y 12 is GL row 51 and y 21 is row 42. At (17, 14) the neighbours span x 16 to 18
  // and rows 48 to 50, all in the notch though inside the square, so an unclipped pass would find
  // 20 there. At (14, 12) the neighbour at x 13 is the last column of the upper arm.
  for (const Probe& p : {Probe{10, 12, true, "upper arm"}, Probe{20, 21, true, "lower arm"},
                         Probe{20, 12, false, "notch"}, Probe{17, 14, false, "notch, all neighbours in it"},
                         Probe{14, 12, true, "a pixel past the edge, through the neighbour the clip shows"}})
    EXPECT_EQ(pick(p.x, p.y), p.picked ? std::vector<std::uint64_t>{20} : std::vector<std::uint64_t>{}) << p.where;
}

// A half transparent square drawn over the first (vertex colours and transparent materials
// switch blending on): the pass writes its id as it is, not mixed with the one behind.
TEST_P(GpuSelectionTest, ABlendedDrawIsPickedAsItsOwnMetafile)
{
  const unsigned requested = GetParam();
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(requested));
  // Metafile 21 comes after 20 in the list, so it is drawn over it. Its square reaches from x 4 to
  // 20 and from 12 to 28 counted from the top.
  device.run("metafile+ 21\nlist 1 0 20 21");
  RecordWriter w(*device.container(21));
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {4, 36, 0, 20, 36, 0, 20, 52, 0, 4, 52, 0});
  const auto i = appendQuadIndexes(*device.container(21), 0);
  // With alpha 128 a blended pass would write a mix of two ids, which could decode to neither
  // metafile.
  w.type(kMrEnableOpt).put(std::uint8_t(kAttrBlending));
  w.color(0, 0, 255, 128).enableArray(kArrVertexes, v).drawElements(kPrimTriangles, 6, i);
  w.type(kMrDisableOpt).put(std::uint8_t(kAttrBlending));
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  if (requested == 0) {
    EXPECT_TRUE(pick(12, 20).empty()) << "level 0 picks nothing";
    return;
  }
  EXPECT_EQ(pick(12, 20), std::vector<std::uint64_t>{21}) << "where both lie";
  // Pixel (22, 10) is to the right of the second square and above it, and more than one pixel
  // away, so no neighbour brings in 21.
  EXPECT_EQ(pick(22, 10), std::vector<std::uint64_t>{20}) << "where the first shows alone";
}

// A line 8 pixels wide, widened on the processor, is picked across its whole width.
TEST_P(GpuSelectionTest, AThickLineIsPickedAcrossItsWidth)
{
  const unsigned requested = GetParam();
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(requested));
  client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(0u));
  client.defineProperty(L"LineweightOptimization", HxRxVariantValue(0u));
  device.run("metafile+ 21\nlist 1 0 20 21");
  RecordWriter w(*device.container(21));
  // The line lies at y 20 from the bottom, 44 from the top, so a width of 8 covers pixel rows 40
  // to 47 from the top.
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {36, 20, 0, 56, 20, 0});
  w.type(kMrLineweight).put(std::uint8_t(2)).put(std::int16_t(8));
  w.color(0, 0, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  if (requested == 0)
    return;
  // Rows 41 and 47 are inside the widened line, 47 being its last row. Row 36 is far enough out
  // that its neighbours, up to row 37, miss the line too.
  EXPECT_EQ(pick(46, 41), std::vector<std::uint64_t>{21}) << "three pixels off its middle";
  EXPECT_EQ(pick(46, 47), std::vector<std::uint64_t>{21});
  EXPECT_TRUE(pick(46, 36).empty()) << "beyond its width";
}

// A TEST_F on this parameterized fixture runs once without a parameter, so its body must not call
// GetParam. No level is defined here, which leaves the choice to the context.
TEST_F(GpuSelectionTest, AKeptDrawingIsDroppedWhenTheViewportChanges)
{
  device.run("update");
  ASSERT_EQ(pick(16, 16), std::vector<std::uint64_t>{20});
  // The pick above made the drawing, and it belongs to viewport 1 alone of the two asked about.
  EXPECT_TRUE(rendition->isSelectTextureValid(1));
  EXPECT_FALSE(rendition->isSelectTextureValid(2));
  device.run("metafile- 20\nupdate");
  // The same pixel as before: a kept drawing that outlived the change would still answer 20.
  EXPECT_EQ(pick(16, 16), std::vector<std::uint64_t>{}) << "the metafile is gone";
}

TEST_F(GpuSelectionTest, AKeptDrawingIsDroppedWhenGpuSelectionIsTurnedOff)
{
  device.run("update");
  ASSERT_EQ(pick(16, 16), std::vector<std::uint64_t>{20});
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(0u));
  // The drawing was made by the first pick, so it has to be given up by this update rather than
  // simply never be made.
  device.run("update");
  EXPECT_EQ(pick(16, 16), std::vector<std::uint64_t>{});
  EXPECT_FALSE(rendition->isSelectTextureValid(1));
  EXPECT_TRUE(rendition->gpuSelection().textureA.empty());
}

// An explicit id in the display stream comes first; the same id as the metafile's comes once.
TEST_F(GpuSelectionTest, ExplicitSelectionIdsComeWithTheMetafile)
{
  device.run("update");
  for (const auto& [explicitId, expected] :
       {std::pair<std::uint64_t, std::vector<std::uint64_t>>{77, {77, 20}}, {20, {20}}}) {
    // The code word announces that the next word is an id; the metafile it goes with follows as
    // the third word. Without the code the 77 would stand where a metafile is expected.
    const std::uint64_t words[] = {HxSrRndBaseLocalRendition::kCodeSelectionId, explicitId, 20};
    rendition->onMetafileOrderChanged(1, 0, 0, 1, words, 3);
    device.run("update");
    EXPECT_EQ(pick(16, 16), expected) << explicitId;
    // An explicit id is tied to what is drawn and does not turn up where nothing is.
    EXPECT_EQ(pick(40, 40), std::vector<std::uint64_t>{}) << "background";
  }
}

// Two squares over one vertex array, each drawn through its own index array after its own
// selection marker: a copy shared between the index arrays would pick the wrong square.
class GpuSelectionMarkerTest : public GpuSelectionTest
{};

// The square that SetUp wrote is cleared away first, since its records would otherwise be drawn
// along with the two new ones. The device keeps the same container, so the viewport's list needs
// no change.
TEST_P(GpuSelectionMarkerTest, EachIndexedDrawIsPickedWithItsMarker)
{
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    // Eight vertices in one array: 0 to 3 are the square at x 8 to 24, 4 to 7 the one at x 40 to
    // 56.
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes,
                            {8, 40, 0, 24, 40, 0, 24, 56, 0, 8, 56, 0, 40, 40, 0, 56, 40, 0, 56, 56, 0, 40, 56, 0});
    const auto left = appendQuadIndexes(c, 0), right = appendQuadIndexes(c, 4);
    w.enableArray(kArrVertexes, v);
    // A marker holds for the draws after it, so each has to be written ahead of its draw.
    w.type(kMrSelectionMarker).put(std::uint64_t(501)).drawElements(kPrimTriangles, 6, left);
    w.type(kMrSelectionMarker).put(std::uint64_t(502)).drawElements(kPrimTriangles, 6, right);
  }
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(GetParam()));
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  for (const auto& [x, expected] : {std::pair<unsigned, std::uint64_t>{16, 501}, {48, 502}}) {
    HxArray<std::uint64_t> ids;
    std::uint64_t marker = 0;
    rendition->getSelectedObject(1, x, 16, ids, &marker);
    EXPECT_EQ(std::vector<std::uint64_t>(ids.begin(), ids.end()), std::vector<std::uint64_t>{20}) << x;
    EXPECT_EQ(marker, expected) << x;
  }
  // Starts from a value that no draw carries, so that a write would show. Column 32 is midway
  // between the squares, out of reach of either edge.
  std::uint64_t marker = 77;
  HxArray<std::uint64_t> ids;
  rendition->getSelectedObject(1, 32, 16, ids, &marker);
  EXPECT_EQ(marker, 77u) << "the background leaves the marker alone";
  // The copies belong to level 3, which the context may not offer, so the count is checked where
  // that level is really in use.
  if (GetParam() == 3 && rendition->gpuSelection().level == 3) {
    EXPECT_EQ(rendition->gpuSelection().arrays.cachedCount(), 2u) << "one copy per index array";
  }
}

// A fixture derived from a parameterized one needs an instantiation of its own.
INSTANTIATE_TEST_SUITE_P(Levels, GpuSelectionMarkerTest, ::testing::Values(2u, 3u));

// Vertex numbering needs the position array the draw reads: an indexed draw met before any is
// refused, and the draw after it is numbered from its own array.
TEST_F(GpuSelectionTest, ADrawBeforeAnyPositionArrayIsRefused)
{
  // The container is emptied of SetUp's square, which would otherwise enable a position array
  // before the first draw.
  HxSrVisFlatMetafileContainer& c = *device.container(20);
  c.freeBuffer();
  c.clearSrVisFlatContainer();
  {
    RecordWriter w(c);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {8, 40, 0, 24, 40, 0, 24, 56, 0, 8, 56, 0});
    const auto i = appendQuadIndexes(c, 0);
    // The order is the point here: the indexed draw comes ahead of enableArray, the second draw
    // after it. That one takes vertices 0 to 2, the lower right half of the square.
    w.drawElements(kPrimTriangles, 6, i).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 3);
  }
  client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(3u));
  device.run("update");
  ASSERT_TRUE(renditionClient.context);
  // Pixel (20, 12) is GL row 51, just under the diagonal y = x + 32. Pixel (10, 10) is row 53,
  // well above it, in the half that just the refused draw would have covered.
  EXPECT_EQ(pick(20, 12), std::vector<std::uint64_t>{20}) << "inside the triangle drawn after the position array";
  EXPECT_EQ(pick(10, 10), std::vector<std::uint64_t>{}) << "the refused draw left nothing";
  // No copy is made for the refused draw, and a draw without indexes needs none.
  EXPECT_EQ(rendition->gpuSelection().arrays.cachedCount(), 0u);
}

// Decoding ---------------------------------------------------------------------------------------

GPUSelection::Texture texture(std::uint32_t w, std::uint32_t h, std::uint16_t fill)
{
  // Four channels to a texel, held in 16 bits each even for the levels whose encoding uses bytes.
  GPUSelection::Texture t;
  t.width = w;
  t.height = h;
  t.texels.assign(std::size_t(w) * h * 4, fill);
  return t;
}

// Rows are stored from the bottom, so the row is turned round: in a 4 by 4 texture (2, 1) is row 2
// and starts at (2 * 4 + 2) * 4 = 40. The position has to be inside the texture, as nothing checks
// it.
void setTexel(GPUSelection::Texture& t, unsigned x, unsigned yFromTop, std::array<std::uint16_t, 4> value)
{
  std::copy(value.begin(), value.end(), t.texels.begin() + (std::size_t(t.height - 1 - yFromTop) * t.width + x) * 4);
}

TEST(GpuSelectionDecode, EachLevelDecodesItsEncodingAndTheBackgroundDecodesToNothing)
{
  struct Case
  {
    unsigned level;
    std::array<std::uint16_t, 4> a, b;
    std::uint32_t index;
    std::uint64_t primitiveStart;
  };
  // Level 1 has the index in three bytes, lowest first. Level 2 splits it into 16-bit halves,
  // 0x1234 and 1, and puts the primitive in the other two channels: 5 + 65536. Level 3 has the
  // primitive in the first texture, 7 + 256 = 263, and the index in the second. A primitive starts
  // at three times its number, here vertex 789; level 1 carries none and gives 0.
  const Case cases[] = {
      {1, {0x34, 0x12, 0x01, 0}, {}, 0x11234, 0},
      {2, {0x1234, 0x0001, 5, 1}, {}, 0x11234, 3 * (5 + 65536)},
      {3, {7, 1, 0, 255}, {0x34, 0x12, 0x01, 0}, 0x11234, 3 * (7 + 256)},
  };
  for (const Case& c : cases) {
    // The clear colour: 0xCC, 0xFF, 0xCC, 0xFF, and 16-bit channels at level 2.
    const std::uint16_t clear = c.level == 2 ? 0xCCCC : 0xCC;
    auto a = texture(4, 4, clear), b = texture(4, 4, 0xCC);
    setTexel(a, 2, 1, c.a);
    setTexel(b, 2, 1, c.b);
    GPUSelection::Hit hit;
    ASSERT_TRUE(GPUSelection::pickPixel(c.level, a, b, 1.0f, 2, 1, 0x20000, hit)) << c.level;
    EXPECT_EQ(hit.index, c.index) << c.level;
    EXPECT_EQ(hit.primitiveStart, c.primitiveStart) << c.level;
    // The limit is the list's length, so an index equal to it is already refused.
    EXPECT_FALSE(GPUSelection::pickPixel(c.level, a, b, 1.0f, 2, 1, c.index, hit)) << "an index past the list";
    // Pixel (0, 3) is not next to the texel set at (2, 1), so its neighbours are background too.
    EXPECT_FALSE(GPUSelection::pickPixel(c.level, a, b, 1.0f, 0, 3, 0x20000, hit)) << "background";
  }
  // Filled with zeros, which at level 1 would be index 0 of a list of 10, so it is the level that
  // makes these two picks fail.
  auto a = texture(4, 4, 0);
  GPUSelection::Hit hit;
  EXPECT_FALSE(GPUSelection::pickPixel(0, a, a, 1.0f, 1, 1, 10, hit)) << "level 0 decodes nothing";
  EXPECT_FALSE(GPUSelection::pickPixel(4, a, a, 1.0f, 1, 1, 10, hit)) << "nor does a level above 3";
}

// The middle texel is background with a hit on either side, 1 on the left and 3 on the right, so
// the answer shows which column was tried first.
TEST(GpuSelectionDecode, NeighboursAreTriedRightColumnFirst)
{
  auto a = texture(5, 5, 0xCC);
  setTexel(a, 1, 2, {1, 0, 0, 0});
  setTexel(a, 3, 2, {3, 0, 0, 0});
  GPUSelection::Hit hit;
  ASSERT_TRUE(GPUSelection::pickPixel(1, a, a, 1.0f, 2, 2, 10, hit));
  EXPECT_EQ(hit.index, 3u);
}

TEST(GpuSelectionDecode, LevelChoice)
{
  const unsigned zero = 0, one = 1, three = 3, five = 5;
  struct Case
  {
    // Null when the client has not set a level.
    const unsigned* requested;
    const char* version;
    bool drawBuffers;
    unsigned level;
  };
  // Version 1.50 is enough for level 2 even when 1 was requested. At 1.20 the same request becomes
  // 3 with several draw buffers and 1 without. Request 3 depends on the draw buffers in the same
  // way. 0 and 5 pass unchanged, and a version that cannot be read counts as an old one.
  const Case cases[] = {
      {nullptr, "4.50 Mesa", true, 2}, {&one, "1.50", false, 2},   {&one, "1.20", true, 3},
      {&one, "1.20", false, 1},        {&three, "4.50", false, 1}, {&three, "4.50", true, 3},
      {&zero, "4.50", true, 0},        {&five, "4.50", true, 5},   {nullptr, "garbage", false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GPUSelection::selectionLevel(c.requested, c.version, c.drawBuffers), c.level) << c.version;
}

TEST(GpuSelectionDecode, TheListIsWalkedBackToTheOwningMetafile)
{
  using K = GPUSelection::Kind;
  const std::vector<GPUSelection::Object> list = {{K::kMetafile, 100}, {K::kMarker, 7},     {K::kDraw, 0},
                                                  {K::kExplicitId, 9}, {K::kMetafile, 200}, {K::kMarkerArray, 2},
                                                  {K::kNothing, 0},    {K::kDraw, 30}};
  // From the draw at 7 the scan goes back past the marker array at 5 and ends at the metafile at
  // 4, so marker 7 of the first metafile is not taken for this one.
  const GPUSelection::Nearest nearest = GPUSelection::nearestObjects(list, 7);
  EXPECT_TRUE(nearest.found[K::kDraw]);
  EXPECT_EQ(nearest.value[K::kDraw], 30u);
  EXPECT_EQ(nearest.value[K::kMarkerArray], 2u);
  EXPECT_FALSE(nearest.found[K::kMarker]) << "the scan stops at the metafile";
  const GPUSelection::Object *metafile = nullptr, *id = nullptr;
  // An explicit id is listed ahead of its metafile, so this search looks one step further back
  // than the scan above: 200 is at 4 and its id 9 at 3.
  GPUSelection::owners(list, 7, metafile, id);
  ASSERT_TRUE(metafile && id);
  EXPECT_EQ(metafile->value, 200u);
  EXPECT_EQ(id->value, 9u);
  GPUSelection::owners(list, 2, metafile, id);
  EXPECT_EQ(metafile->value, 100u);
  // The pointer held the id from the call before, so it has to be reset when there is none.
  EXPECT_EQ(id, nullptr);
  EXPECT_THROW(GPUSelection::nearestObjects(list, 8), HxError_InvalidIndex);

  // The first number is the marker and the second the vertex its range starts at: 11 from 10 and
  // 12 from 20. A start belongs to its own range, so vertex 20 is already in 12.
  const HxSrVisMarker ranges[] = {{11, 10, 0}, {12, 20, 0}};
  EXPECT_EQ(GPUSelection::rangeHolding(ranges, 2, 5)->marker, 11u) << "before them all: the first";
  EXPECT_EQ(GPUSelection::rangeHolding(ranges, 2, 20)->marker, 12u);
  EXPECT_EQ(GPUSelection::rangeHolding(ranges, 0, 20), nullptr);
}

// A metafile that packs several products into one draw picks them by its marker array; a
// draw after the array under a marker of its own is picked as that marker, and one after the
// array ended without a new marker keeps the array's last.
TEST(GpuSelectionDecode, AMarkerArrayNamesOnlyTheDrawsItIsInForceFor)
{
  using K = GPUSelection::Kind;
  // An array's end is recorded as an entry of the same kind with this value in place of an array.
  constexpr std::uint64_t kEnded = HxSrRndNoGLSelectionRecorder::kArrayEnded;
  struct Case
  {
    const char* what;
    std::vector<GPUSelection::Object> list; // the hit is the last entry, a draw
    bool array;                             // the array at 3 is in force
    bool ended;
    std::uint64_t marker; // the single marker found, 0 for none
  };
  // The scan runs backwards, so what it meets first decides. A marker met before the array puts
  // the array out of force, whichever of marker and end came first. An end with no marker since
  // keeps the array but flags it as ended. In the last case array 3 is met first, so the older end
  // and marker 8 before it do not count against it.
  const std::vector<Case> cases = {
      {"under the array", {{K::kMetafile, 1}, {K::kMarker, 7}, {K::kMarkerArray, 3}, {K::kDraw, 0}}, true, false, 7},
      {"a marker after the array",
       {{K::kMetafile, 1},
        {K::kMarkerArray, 3},
        {K::kDraw, 0},
        {K::kMarkerArray, kEnded},
        {K::kMarker, 8},
        {K::kDraw, 0}},
       false,
       false,
       8},
      {"a marker before the array ends",
       {{K::kMetafile, 1},
        {K::kMarkerArray, 3},
        {K::kDraw, 0},
        {K::kMarker, 8},
        {K::kMarkerArray, kEnded},
        {K::kDraw, 0}},
       false,
       false,
       8},
      {"the array ended, no marker since",
       {{K::kMetafile, 1},
        {K::kMarker, 7},
        {K::kMarkerArray, 3},
        {K::kDraw, 0},
        {K::kMarkerArray, kEnded},
        {K::kDraw, 0}},
       true,
       true,
       7},
      {"an array enabled again",
       {{K::kMetafile, 1},
        {K::kMarkerArray, 2},
        {K::kDraw, 0},
        {K::kMarkerArray, kEnded},
        {K::kMarker, 8},
        {K::kMarkerArray, 3},
        {K::kDraw, 0}},
       true,
       false,
       8},
  };
  for (const Case& c : cases) {
    const GPUSelection::Nearest nearest = GPUSelection::nearestObjects(c.list, std::uint32_t(c.list.size() - 1));
    EXPECT_EQ(nearest.found[K::kMarkerArray], c.array) << c.what;
    if (c.array) {
      EXPECT_EQ(nearest.value[K::kMarkerArray], 3u) << c.what;
    }
    EXPECT_EQ(nearest.ended[K::kMarkerArray], c.ended) << c.what;
    EXPECT_EQ(nearest.value[K::kMarker], c.marker) << c.what;
    EXPECT_FALSE(nearest.found[K::kMetafileMarkerArray]) << c.what;
  }
  // An ended array is read at its last range.
  const HxSrVisMarker ranges[] = {{11, 0, 0}, {12, 6, 0}};
  // Picks cases by position: 3 has to stay the ended array and 0 the one in force. Both ask for
  // vertex 0. In force that is range 11, which starts at 0; once ended, rangeVertex gives a vertex
  // past the last start, so 12 answers.
  const GPUSelection::Nearest ended = GPUSelection::nearestObjects(cases[3].list, 5);
  EXPECT_EQ(GPUSelection::rangeHolding(ranges, 2, GPUSelection::rangeVertex(ended, K::kMarkerArray, 0))->marker, 12u);
  const GPUSelection::Nearest inForce = GPUSelection::nearestObjects(cases[0].list, 3);
  EXPECT_EQ(GPUSelection::rangeHolding(ranges, 2, GPUSelection::rangeVertex(inForce, K::kMarkerArray, 0))->marker, 11u);
}

// Level-3 vertex preparation ----------------------------------------------------------------------

HxSrVisArrayWrapper indexArray(std::vector<std::uint16_t> values)
{
  HxSrVisArrayWrapper a;
  a.setArray(HxSrVisArrayWrapper::kIndexes, values.data(), std::uint32_t(values.size()), HxSrVisArrayWrapper::kDs16);
  return a;
}

TEST(GpuSelectionArrays, EachIndexArrayHasItsOwnCopyAndBadIndexesAreRefused)
{
  HxSrVisArrayWrapper vertices;
  // Three vertices whose coordinates all equal the vertex's own number, so a copy shows which
  // vertex each entry came from: indexes 2 and 0 give 2, 2, 2, 0, 0, 0.
  const float xyz[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  vertices.setArray(HxSrVisArrayWrapper::kVertexes, xyz, 9, HxSrVisArrayWrapper::kDs32);
  const HxSrVisArrayWrapper first = indexArray({2, 0}), second = indexArray({1}), bad = indexArray({0, 3});
  HxSrRndNoGLSelectionArrays arrays;
  const auto* a = arrays.deindexed(nullptr, 0, 1, vertices, first);
  // The same vertices under another index array number. The first copy is still read after this
  // call, so adding a copy must not move the ones already made.
  const auto* b = arrays.deindexed(nullptr, 0, 2, vertices, second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "two index arrays over one vertex array";
  EXPECT_EQ(std::vector<float>(a->dataAs<float>(), a->dataAs<float>() + 6), (std::vector<float>{2, 2, 2, 0, 0, 0}));
  EXPECT_EQ(b->dataAs<float>()[0], 1.0f);
  EXPECT_EQ(arrays.deindexed(nullptr, 0, 1, vertices, first), a) << "made once";
  // Index 3 is one past the last of the three vertices. The whole array is refused, although its
  // index 0 is good.
  EXPECT_EQ(arrays.deindexed(nullptr, 0, 3, vertices, bad), nullptr) << "an index past the vertices";

  // One float to a vertex, holding the number of its triangle: vertices 0 to 2 give 0, 3 to 5 give
  // 1 and vertex 6 gives 2. The count need not be a multiple of three.
  const HxSrVisArrayWrapper& numbers = arrays.numbering(7);
  ASSERT_GE(numbers.count(), 7u);
  EXPECT_EQ(numbers.dataAs<float>()[2], 0.0f);
  EXPECT_EQ(numbers.dataAs<float>()[3], 1.0f);
  EXPECT_EQ(numbers.dataAs<float>()[6], 2.0f);
  arrays.clear();
  EXPECT_EQ(arrays.cachedCount(), 0u);
}

} // namespace
