// The metafile player: scripted metafiles drawn offscreen and read back with pixel probes,
// and the draws that marker splitting makes.

#include "PlayerTestSupport.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "base/HxSrRndMarkersAccessor.h"
#include "lights/HxSrRndMaterialEntry.h"
#include "state/HxSrRndRenderSettings.h"
#include "transitions/HxSrRndTransitionSettings.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisViewDefs.h"

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using Reader = HxSrRndNoGLMetafileReader;
using Callback = HxSrRndNoGLMetafileReaderCallback;
using G = HxSrGL2ScGeneratedShaders;

// The owner of the reader: nested metafiles and textures by id, marker states by value.
class Owner : public Callback
{
public:
  // An id the map lacks leaves the binding as the reader passed it in, so an unknown texture is
  // neither an error nor a reset.
  void metafileGetTextureBinding(TextureType, std::uint64_t id, TextureBinding& binding) override
  {
    auto it = textures.find(id);
    if (it != textures.end())
      binding.name = it->second;
  }
  // Plays the nested metafile by calling back into the reader that is in the middle of a play,
  // unhighlighted and with marker splitting on. The reader pointer has to be set before a stream
  // with a nested record is played; an unknown id is passed over, so the outer play goes on.
  void metafilePlayMetafile(std::uint64_t id) override
  {
    auto it = metafiles.find(id);
    if (it != metafiles.end())
      reader->play(it->second, false, true);
  }
  // A marker without an entry gives back the state it was asked with, so it changes nothing and
  // the draw is not split there. States are bit sets: 1 highlights, 2 hides.
  std::uint8_t metafileCheckMarker(std::uint64_t marker, std::uint8_t state) override
  {
    auto it = markerStates.find(marker);
    return it != markerStates.end() ? it->second : state;
  }
  // The id is noted before the lookup, so a test can tell a material that was asked for and not
  // held from one that was never asked for. The pointer handed out goes into the map's node, which
  // stays put while other materials are added.
  const void* metafileGetMaterial(std::uint64_t id, const MtlCfgCtx**) override
  {
    askedMaterials.push_back(id);
    auto it = materials.find(id);
    return it != materials.end() ? &it->second : nullptr;
  }
  void metafilePushTransform(const HxGeMatrix3d&) override { ++pushes; }
  void metafilePopTransform() override { ++pops; }
  // Entries are appended without a separator, so two callbacks in one play run together in the log
  // and fail an exact comparison. Tests clear the log before the call they look at.
  void metafileFadingChanged(std::int64_t id, bool fade) override
  {
    log += "fade " + std::to_string(id) + (fade ? " on" : " off");
  }
  void metafileSetHighlightBranch(std::uint64_t id) override { log += "highlight branch " + std::to_string(id); }
  bool metafilePushVisualStyle(std::uint64_t id) override
  {
    log += "push style " + std::to_string(id);
    return true;
  }
  // Lineweight records above 1 pixel are drawn thick: the points are handed back here.
  bool metafileProcessLineweight(std::uint64_t value, std::uint8_t, bool) override { return value > 1; }
  // With thickPoints off this answers 1, which keeps the other tests' points on the ordinary GL
  // path; the single point test turns it on to have them handed back.
  int metafileGetLineweightConfiguration(std::uint8_t*) override { return thickPoints ? 4 : 1; }
  // Counts the point and draws nothing, so a point handed back here leaves no pixel behind.
  void metafileDrawExtendedPoint(const HxGePoint3d*, const LwVertexData*, std::uint16_t) override { ++pointsHanded; }
  bool thickPoints = false;
  int pointsHanded = 0;
  void metafileSetVisibilityBranch(std::uint64_t id) override { log += "visibility branch " + std::to_string(id); }
  bool metafileSwitchSelectionStyle(unsigned index) override
  {
    log += "selection style " + std::to_string(index);
    return true;
  }

  // Set by the fixture, or by the test for owners of its own, before the first play. It is not
  // owned; metafilePlayMetafile goes through it without a check.
  Reader* reader = nullptr;
  // Not owned: the containers are locals of the tests and have to outlive the plays that name
  // them.
  std::map<std::uint64_t, const HxSrVisFlatMetafileContainer*> metafiles;
  std::map<std::uint64_t, std::uint32_t> textures;
  std::map<std::uint64_t, std::uint8_t> markerStates;
  std::map<std::uint64_t, HxSrRndMaterialEntry> materials;
  // Ids in the order they were asked for, repeats included, which is how a test sees that the same
  // material twice in a row costs one question.
  std::vector<std::uint64_t> askedMaterials;
  int pushes = 0, pops = 0;
  std::string log;
};

// A square over the whole window in one colour, with `between` writing records after the Color one.
void colouredSquare(HxSrVisFlatMetafileContainer& c, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    const std::function<void(RecordWriter&)>& between = {})
{
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
  w.color(r, g, b);
  // Calling an empty std::function throws, so the default argument has to be tested first.
  if (between)
    between(w);
  w.enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
}

// A hundred white points, one a pixel along the rows, drawn in one go split at `markers`
// (marker id, vertex position); `between` adds records before the draw.
void markedPoints(HxSrVisFlatMetafileContainer& c, const std::vector<std::pair<std::uint64_t, std::uint32_t>>& markers,
                  const std::function<void(RecordWriter&)>& between = {})
{
  RecordWriter w(c);
  std::vector<float> points;
  // Point i stands at (i % 64 + 0.5, i / 64 + 0.5): point 70 falls on pixel (6, 1). The half puts
  // it in the middle of its pixel, away from the edge where rounding would choose the neighbour.
  for (int i = 0; i < 100; ++i)
    points.insert(points.end(), {float(i % 64) + 0.5f, float(i / 64) + 0.5f, 0});
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, points);
  const auto m = w.markers(markers);
  w.color(255, 255, 255);
  if (between)
    between(w);
  // The marker array has to be in force before the draw record, since the draw is what consumes
  // it. The leading 0 names the selection markers; the second operand is the index of the array
  // written above.
  w.enableArray(kArrVertexes, v).type(kMrEnableMarkerArray).put(std::uint8_t(0)).put(m);
  w.drawArrays(kPrimPoints, 0, 100);
}

class MetafileReaderTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    // The owner is handed to the reader and the reader to the owner: nested metafiles need both
    // directions, the reader asking for an id and the owner calling play again.
    setUpReader(owner);
    owner.reader = &reader;
  }

  // Marker splitting is off unless asked for, so a container with a marker array is drawn whole by
  // default.
  void playPass(const HxSrVisFlatMetafileContainer& container, bool inprocMarkers = false)
  {
    beginPass();
    reader.play(&container, false, inprocMarkers);
    endPass();
  }

  Owner owner;
};

// Coordinates are window pixels, and the metafiles are written in the same units: a square from 0
// to 64 covers the window.
struct Probe
{
  int x, y;
  Pixel color;
};

// Every row runs on the same reader, with a cleared window and a container of its own. Probes come
// in pairs where they can: one inside the shape for its colour and one outside, so a draw that
// floods the window fails as well.
TEST_F(MetafileReaderTest, RecordsDrawWhatTheyAsk)
{
  struct Row
  {
    const char* name;
    std::function<void(RecordWriter&)> script;
    std::vector<Probe> probes;
  };
  const std::vector<Row> rows = {
      {"filled triangle in the current colour",
       [](RecordWriter& w) {
         // The right angle is at the origin and the long side runs where x + y = 64: (10, 10) sums
         // to 20 and is inside, (60, 60) sums to 120 and is outside.
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 64, 0, 0, 0, 64, 0});
         w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 3).disableArray(kArrVertexes);
       },
       {{10, 10, kRed}, {60, 60, kBlack}}},
      {"per-vertex colours",
       [](RecordWriter& w) {
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 64));
         std::vector<std::uint8_t> green;
         for (int i = 0; i < 6; ++i)
           green.insert(green.end(), {0, 255, 0, 255});
         const auto c = w.bytes(HxSrVisArrayWrapper::kColors, green);
         // The current colour is red while the array is green, so a green pixel can come from the
         // array alone.
         w.color(255, 0, 0).withU8(kMrEnableShading, 0).enableArray(kArrVertexes, v).enableArray(kArrColors, c);
         w.drawArrays(kPrimTriangles, 0, 6).withU8(kMrDisableShading, 0).disableArray(kArrColors);
         w.drawArrays(kPrimTriangles, 3, 0); // nothing to draw
       },
       {{10, 10, kGreen}, {50, 10, kBlack}}},
      {"indexed triangles",
       [](RecordWriter& w) {
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {32, 0, 0, 64, 0, 0, 64, 64, 0, 32, 64, 0});
         // Two triangles share the corners 0 and 2, so six indices draw a square from four
         // vertices.
         const auto i = w.indexes({0, 1, 2, 0, 2, 3});
         w.color(0, 0, 255).enableArray(kArrVertexes, v).drawElements(kPrimTriangles, 6, i);
       },
       {{40, 40, kBlue}, {10, 40, kBlack}}},
      {"lines and single lines",
       [](RecordWriter& w) {
         // The y of 20.5 is the middle of pixel row 20, so the line covers that row and not the
         // one beside it.
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 20.5f, 0, 64, 20.5f, 0});
         w.color(0, 0, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
         // This record carries both ends itself as six floats and needs no vertex array; the one
         // enabled for the line before does not matter to it.
         w.color(0, 255, 0).type(kMrVLine).put(10.5f).put(0.f).put(0.f).put(10.5f).put(64.f).put(0.f);
       },
       {{30, 20, kBlue}, {10, 40, kGreen}, {30, 30, kBlack}}},
      {"points, single and indexed",
       [](RecordWriter& w) {
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {5.5f, 5.5f, 0, 50.5f, 50.5f, 0});
         w.color(255, 255, 255).type(kMrVPoint).put(40.5f).put(40.5f).put(0.f);
         // The operand is a vertex number: 1 picks (50.5, 50.5) from the array. The line record
         // after it names vertices 0 and 1 and passes through (20, 20) on the diagonal.
         w.enableArray(kArrVertexes, v).type(kMrIPoint).put(std::int32_t(1));
         w.type(kMrILine).put(std::int32_t(0)).put(std::int32_t(1));
       },
       {{40, 40, kWhite}, {50, 50, kWhite}, {20, 20, kWhite}, {41, 40, kBlack}}},
      {"hidden by visibility flags and geometry type",
       [](RecordWriter& w) {
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
         w.color(255, 0, 0).enableArray(kArrVertexes, v).withU8(kMrVisibilityFlags, 1).drawArrays(kPrimTriangles, 0, 6);
         // The flags go back to 0 first, so what hides the green square is the geometry type 4 and
         // not the flag that hid the red one. With both hidden, (10, 10) stays black.
         w.withU8(kMrVisibilityFlags, 0).withU8(kMrGeomMarker, 4).color(0, 255, 0).drawArrays(kPrimTriangles, 0, 6);
         // Geometry type 0 shows draws again. The blue square is the same array moved by (32, 32),
         // so it lands clear of the corner where the hidden ones would be.
         w.withU8(kMrGeomMarker, 0).color(0, 0, 255).withU64(kMrMaterial, 5).pushTranslation(32, 32);
         w.drawArrays(kPrimTriangles, 0, 6).type(kMrPopMatrix);
       },
       {{10, 10, kBlack}, {40, 40, kBlue}}},
      {"blending on for a half-transparent colour, then off",
       [](RecordWriter& w) {
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 64));
         const auto u = w.floats(HxSrVisArrayWrapper::kVertexes, square(32, 0, 64, 64));
         w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
         // The weight is 128 / 255, about 0.502. Over opaque red this leaves 255 * 0.498 = 127 of
         // red, adds 128 of blue, and the alpha becomes 128 * 0.502 + 255 * 0.498, about 191.
         w.withU8(kMrEnableOpt, kAttrBlending).color(0, 0, 255, 128).drawArrays(kPrimTriangles, 0, 6);
         // The second array covers the right half, which holds nothing yet; the half-transparent
         // blue has to arrive there unweighted, alpha 128 included.
         w.withU8(kMrDisableOpt, kAttrBlending).enableArray(kArrVertexes, u).drawArrays(kPrimTriangles, 0, 6);
       },
       // Alpha blends like the colour; without blending the colour is written as it is.
       {{10, 10, {127, 0, 128, 191}}, {50, 10, {0, 0, 255, 128}}}},
      {"depth test on: the nearer square stays in front",
       [](RecordWriter& w) {
         // The smaller z is the nearer one here. The two squares overlap from (20, 20) to (40,
         // 40), where the probe at (30, 30) lies.
         const auto nearSquare = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, -0.5f, 40, 0, -0.5f, 40, 40, -0.5f, 0,
                                                                           0, -0.5f, 40, 40, -0.5f, 0, 40, -0.5f});
         const auto farSquare = w.floats(HxSrVisArrayWrapper::kVertexes, {20, 20, 0.5f, 64, 20, 0.5f, 64, 64, 0.5f, 20,
                                                                          20, 0.5f, 64, 64, 0.5f, 20, 64, 0.5f});
         w.withU8(kMrDisableOpt, kAttrNoDepthTest); // not on: nothing to turn off
         // The option is a negative: turning it on switches the depth test off, and turning it off
         // switches the test back on. After this pair the test is in force, which the order of the
         // two draws depends on.
         w.withU8(kMrEnableOpt, kAttrNoDepthTest).withU8(kMrDisableOpt, kAttrNoDepthTest);
         // The near square goes first. Without a depth test the red one drawn after it would win
         // at (30, 30).
         w.color(0, 0, 255).enableArray(kArrVertexes, nearSquare).drawArrays(kPrimTriangles, 0, 6);
         w.color(255, 0, 0).enableArray(kArrVertexes, farSquare).drawArrays(kPrimTriangles, 0, 6);
       },
       {{30, 30, kBlue}, {50, 50, kRed}}},
      {"draws outside the arrays are refused",
       [](RecordWriter& w) {
         // Six vertices, numbered 0 to 5. The draws below go past them in different ways: vertices
         // 3 to 8, an index of 7, four indices out of an array of three, and an index array that
         // does not exist.
         const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
         const auto i = w.indexes({0, 1, 7});
         w.color(255, 0, 0)
             .enableArray(kArrVertexes, v)
             .drawArrays(kPrimTriangles, 3, 6)
             .drawElements(kPrimTriangles, 3, i);
         w.drawElements(kPrimTriangles, 4, i).drawElements(kPrimTriangles, 3, 99).enableArray(kArrColors, 99);
       },
       {{10, 10, kBlack}, {20, 20, kBlack}}},
  };
  // Each row is played from scratch, so a row may leave arrays or options on at its end, as
  // several do.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clear(0, 0, 0);
    HxSrVisFlatMetafileContainer container;
    {
      RecordWriter w(container);
      r.script(w);
    }
    playPass(container);
    for (const Probe& p : r.probes)
      EXPECT_TRUE(near(pixel(p.x, p.y), p.color)) << p.x << ", " << p.y;
  }
}

// Indices kept in buffer objects are checked against the arrays of every draw, not only at the
// draw that made their buffer: the same indices over fewer vertices are refused, at every play.
TEST_F(MetafileReaderTest, IndexedDrawsFromKeptBuffersAreCheckedAtEveryDraw)
{
  // Turned on before the first play, so the indices go into buffer objects there and the later
  // plays meet buffers already made.
  reader.setStaticBuffers(true, 0);
  HxSrVisFlatMetafileContainer container;
  {
    RecordWriter w(container);
    const auto square6 = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 32, 32));
    const auto triangle3 = w.floats(HxSrVisArrayWrapper::kVertexes, {32, 32, 0, 64, 32, 0, 64, 64, 0});
    const auto six = w.indexes({0, 1, 2, 3, 4, 5});
    // The last index is 6, one past the square's last vertex.
    const auto past = w.indexes({0, 1, 2, 0, 1, 6});
    w.color(255, 0, 0).enableArray(kArrVertexes, square6).drawElements(kPrimTriangles, 6, six);
    w.drawElements(kPrimTriangles, 6, past);
    // The same index array again over three vertices: 0, 1 and 2 would pass, while 3, 4 and 5 lie
    // past the end. A check remembered from the first draw, where all six were in range, would let
    // this through.
    w.enableArray(kArrVertexes, triangle3).drawElements(kPrimTriangles, 6, six);
  }
  for (int play = 0; play < 3; ++play) {
    SCOPED_TRACE(play);
    clear(0, 0, 0);
    playPass(container);
    EXPECT_TRUE(near(pixel(10, 10), kRed));
    // The pixel lies inside the second triangle, 28 across and 4 up from its corner at (32, 32),
    // and outside the square, so red here would mean the refused draw was made.
    EXPECT_TRUE(near(pixel(60, 36), kBlack)) << "six indices over three vertices";
  }
}

TEST_F(MetafileReaderTest, NestedMetafilesDrawUnderTheTransformsPushedAroundThem)
{
  HxSrVisFlatMetafileContainer inner, outer;
  {
    // The inner metafile sets no colour, so it is drawn in whatever the outer one has current at
    // the time of the nested record. One container therefore gives three colours.
    RecordWriter w(inner);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 16, 16));
    w.enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  }
  {
    RecordWriter w(outer);
    // The first play lands at the origin, the second 32 to the right. The second push below adds
    // to the first, which puts the third at (32, 32); had it replaced it, blue would be at (8,
    // 40), where black is expected.
    w.color(255, 0, 0).withU64(kMrMetafile, 7).pushTranslation(32, 0).color(0, 255, 0).withU64(kMrMetafile, 7);
    w.pushTranslation(0, 32).color(0, 0, 255).withU64(kMrMetafile, 7).type(kMrPopMatrix).type(kMrPopMatrix);
    w.withU64(kMrMetafile, 8); // not held by the owner: nothing
  }
  owner.metafiles[7] = &inner;
  playPass(outer);
  EXPECT_TRUE(near(pixel(8, 8), kRed));
  EXPECT_TRUE(near(pixel(40, 8), kGreen));
  EXPECT_TRUE(near(pixel(40, 40), kBlue)) << "translations compose";
  EXPECT_TRUE(near(pixel(8, 40), kBlack));
  // The owner hears of each matrix pushed and popped, and the two counts have to match for its own
  // stack to stay level.
  EXPECT_EQ(owner.pushes, 2);
  EXPECT_EQ(owner.pops, 2);
}

TEST_F(MetafileReaderTest, DisplayStreamItemsReachTheOwnerAndTheExplodedFlag)
{
  struct Case
  {
    const char* name;
    std::function<void()> play;
    std::string expected;
  };
  // Each call is expected to write exactly one entry, or none for the exploded flag, which changes
  // the reader's own state and does not reach the owner.
  const Case cases[] = {
      {"fade", [&] { reader.playMetafileFade(2); }, "fade 2 on"},
      {"unfade", [&] { reader.playMetafileUnfade(1); }, "fade 1 off"},
      {"highlight branch", [&] { reader.playMetafileHlMarkers(7); }, "highlight branch 7"},
      {"visibility branch", [&] { reader.playMetafileVsMarkers(9); }, "visibility branch 9"},
      {"selection style", [&] { reader.playMetafileSelectionStyle(3); }, "selection style 3"},
      {"exploded", [&] { reader.playMetafileExploded(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.log.clear();
    c.play();
    EXPECT_EQ(owner.log, c.expected);
  }
  // The flags without the exploded bit, taken now to show further down that closing the section
  // leaves the other bits alone.
  const std::uint16_t others = reader.metafileReaderState().flags & ~Reader::kStateExploded;
  EXPECT_TRUE(reader.metafileReaderState().flags & Reader::kStateExploded);
  // Opened a second time on purpose: the state is a single bit and not a depth, so one closing
  // call is enough however often it was opened.
  reader.playMetafileExploded();
  reader.playMetafileNonExploded();
  EXPECT_FALSE(reader.metafileReaderState().flags & Reader::kStateExploded) << "one end closes the section";
  EXPECT_EQ(reader.metafileReaderState().flags, others);
  EXPECT_TRUE(others & Reader::kStateHighlightingAllowed);
}

// Through its interface the reader answers with its own render-state stack and settings, and
// the stream's items and plays reach what the reader does with them.
TEST_F(MetafileReaderTest, TheReaderInterfaceReachesTheGlReader)
{
  // From here on the calls go through the base interface while the checks read the concrete
  // reader, so an interface method that did not reach the reader would show.
  HxSrRndMetafileReaderBase& base = reader;
  // The reader is a render-state manager and a render configuration by inheritance, and each base
  // may sit at its own offset. The casts give the address of the right base for the comparison.
  EXPECT_EQ(base.renderStateManager(), static_cast<HxSrRndRenderStateManager*>(&reader));
  EXPECT_EQ(base.renderConfig(), static_cast<HxSrRndNoGLRenderConfig*>(&reader));
  EXPECT_EQ(&base.metafileReaderState(), &reader.metafileReaderState());
  HxSrVisFlatMetafileContainer red;
  colouredSquare(red, 255, 0, 0);
  owner.metafiles[5] = &red;
  struct Case
  {
    const char* name;
    std::function<void()> play;
    std::string log;
    Pixel centre;
  };
  // The stream items are expected to log and draw nothing, the plays to draw and log nothing;
  // checking both for every case catches one that does the other's work.
  const Case cases[] = {
      {"fade", [&] { base.playMetafileFade(2); }, "fade 2 on", kBlack},
      {"highlight branch", [&] { base.playMetafileHlMarkers(7); }, "highlight branch 7", kBlack},
      {"selection style", [&] { base.playMetafileSelectionStyle(3); }, "selection style 3", kBlack},
      {"a play", [&] { base.playMetafile(&red, false, false); }, "", kRed},
      {"a nested play", [&] { base.playNestedMetafile(5); }, "", kRed},
  };
  for (const Case& c : cases) {
    owner.log.clear();
    clear(0, 0, 0);
    beginPass();
    c.play();
    endPass();
    EXPECT_EQ(owner.log, c.log) << c.name;
    EXPECT_TRUE(near(pixel(32, 32), c.centre)) << c.name;
  }
  beginPass();
  // The result says whether anything changed: true for the first call, false when the same pair is
  // set again.
  EXPECT_TRUE(base.setFadingAmount(true, 100));
  EXPECT_FALSE(base.setFadingAmount(true, 100)) << "the same amount again";
  EXPECT_TRUE(reader.option(G::fading)) << "the GL reader fades";
  base.playMetafileExploded();
  EXPECT_TRUE(reader.metafileReaderState().flags & Reader::kStateExploded);
  base.playMetafileNonExploded();
  endPass();
}

// Shading records take face normals and leave lineweights out only where the settings in force
// ask for it, and style records are kept out by settings that draw every metafile alike.
TEST_F(MetafileReaderTest, ShadingAndStyleRecordsFollowTheSettingsInForce)
{
  // The inner lambda copies the type and the value: it is called long after this function's
  // parameters are gone.
  const auto u8 = [](HxSrVisMetaRecType t, std::uint8_t v) { return [=](RecordWriter& w) { w.withU8(t, v); }; };
  // These three read the reader when called, not when defined, so they see the state the play has
  // just left.
  const auto hasFaceNormals = [&] { return reader.option(G::secondaryNormal); };
  const auto lineweightsLeftOut = [&] { return bool(reader.registers().flags & Reader::kLineweightSuppressed); };
  const auto stylePushed = [&] { return owner.log == "push style 9"; };
  struct Case
  {
    const char* what;
    std::uint32_t option;
    bool optionOn;
    std::function<void(RecordWriter&)> records;
    std::function<bool()> effect;
    bool expected;
  };
  const std::uint32_t drawOrder2d = HxSrRndTransitionSettings::kDrawOrder2d, faceNormals = 22, noStyles = 40;
  const auto style9 = [](RecordWriter& w) { w.withU64(kMrVisualStyle, 9); };
  const Case cases[] = {
      {"face normals asked for", faceNormals, true, u8(kMrEnableShading, 1), hasFaceNormals, true},
      {"face normals not asked for", faceNormals, false, u8(kMrEnableShading, 1), hasFaceNormals, false},
      {"lineweights left out in 2D order", drawOrder2d, true, u8(kMrEnableShading, 2), lineweightsLeftOut, true},
      {"lineweights kept otherwise", drawOrder2d, false, u8(kMrEnableShading, 2), lineweightsLeftOut, false},
      {"a style pushed", noStyles, false, style9, stylePushed, true},
      {"styles kept out", noStyles, true, style9, stylePushed, false},
  };
  for (const Case& c : cases) {
    HxSrVisFlatMetafileContainer m;
    RecordWriter w(m);
    c.records(w);
    // The play's registers reach the reader's through a style record of id 0.
    w.withU64(kMrVisualStyle, 0);
    // New settings for every case, so an option switched on by one does not carry over to the
    // next.
    auto settings = std::make_shared<HxSrRndRenderSettings>(0, 0);
    settings->setOption(c.option, c.optionOn);
    owner.log.clear();
    beginPass();
    // The pushed state lies over the pass's defaults, so the push has to come after the pass has
    // begun and before the play whose records consult it.
    ASSERT_TRUE(reader.pushRenderState(settings, nullptr, 0)) << c.what;
    reader.play(&m, false, false);
    // Checked with the pass still open, while the settings and registers of this play are in
    // force.
    EXPECT_EQ(c.effect(), c.expected) << c.what;
    endPass();
  }
}

// Single point records under a lineweight are drawn as thick points, like the points of arrays.
TEST_F(MetafileReaderTest, SinglePointRecordsTakeTheLineweightInForce)
{
  struct Case
  {
    const char* what;
    std::function<void(RecordWriter&)> point;
  };
  // The three records differ in what they read: three floats, three doubles, or one 32-bit vertex
  // number. The operand types have to fit exactly, since the next record is found right behind
  // them.
  const Case cases[] = {
      {"VPoint", [](RecordWriter& w) { w.type(kMrVPoint).put(40.5f).put(40.5f).put(0.f); }},
      {"DPoint", [](RecordWriter& w) { w.type(kMrDPoint).put(40.5).put(40.5).put(0.0); }},
      {"IPoint", [](RecordWriter& w) { w.type(kMrIPoint).put(std::int32_t(1)); }},
  };
  owner.thickPoints = true;
  for (const Case& c : cases)
    for (const std::int16_t lineweight : {1, 4}) {
      HxSrVisFlatMetafileContainer m;
      RecordWriter w(m);
      // Vertex 1 stands where the other two records put their point, so one probe at (40, 40)
      // serves all three.
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {20.5f, 20.5f, 0, 40.5f, 40.5f, 0});
      // This comes before the point, which takes the lineweight in force when it is read. The
      // owner treats values above 1 as thick, so 4 hands the point back and 1 leaves it to GL.
      w.type(kMrLineweight).put(std::uint8_t(0)).put(lineweight);
      w.color(255, 255, 255).enableArray(kArrVertexes, v);
      c.point(w);
      owner.pointsHanded = 0;
      clear(0, 0, 0);
      playPass(m);
      EXPECT_EQ(owner.pointsHanded, lineweight > 1 ? 1 : 0) << c.what << " at lineweight " << lineweight;
      // The pixel is looked at for lineweight 1 alone: at 4 the point goes to the owner, which
      // counts it and draws nothing.
      if (lineweight == 1) {
        EXPECT_TRUE(near(pixel(40, 40), kWhite)) << c.what << " drawn as it is";
      }
    }
}

// Visibility flags hide by the bit of the render mode in force: a state pushed over the pass
// (a visual style) decides as much as the pass's own mode.
TEST_F(MetafileReaderTest, VisibilityFlagsFollowTheRenderModeInForce)
{
  struct Case
  {
    const char* what;
    unsigned passMode;
    int pushedMode; // -1: none pushed
    std::uint8_t flags;
    Pixel seen;
  };
  // The last three cases pair a pass mode with a pushed mode that would decide the other way. In
  // the fourth, wireframe alone would draw a square flagged 0x40, as the second shows, but the
  // shaded state on top hides it.
  const Case cases[] = {
      {"wireframe hides by 0x10", 1, -1, 0x10, kBlack},
      {"and draws what 0x40 hides", 1, -1, 0x40, kRed},
      {"shaded hides by 0x40", 3, -1, 0x40, kBlack},
      {"a shaded style over wireframe hides by 0x40", 1, 3, 0x40, kBlack},
      {"and draws what 0x10 hides", 1, 3, 0x10, kRed},
      {"a wireframe style over shaded hides by 0x10", 3, 1, 0x10, kBlack},
  };
  for (const Case& c : cases) {
    HxSrVisFlatMetafileContainer m;
    colouredSquare(m, 255, 0, 0, [&](RecordWriter& w) { w.withU8(kMrVisibilityFlags, c.flags); });
    HxSrRndRenderState pushed;
    pushed.renderMode.setFrom(c.pushedMode);
    // The -1 that stands for no pushed state is raised to 0, as it would turn into a huge mode in
    // the unsigned parameter. That state is then not pushed at all.
    pushed.settings = std::make_shared<HxSrRndRenderSettings>(std::uint32_t(std::max(c.pushedMode, 0)), 0);
    persistent.renderMode = c.passMode;
    clear(0, 0, 0);
    beginPass();
    if (c.pushedMode >= 0) {
      ASSERT_TRUE(reader.pushRenderState(&pushed)) << c.what;
    }
    reader.play(&m, false, false);
    endPass();
    EXPECT_TRUE(near(pixel(32, 32), c.seen)) << c.what;
  }
}

TEST_F(MetafileReaderTest, TexturedQuadSamplesTheBoundTexture)
{
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Two rows of two texels: red and green, then blue and white. Four different colours show a flip
  // or a swap of the axes as well as a missing texture.
  const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // GL's default minifying filter expects mipmaps, and a texture without them counts as incomplete
  // and samples black. Nearest filtering also keeps the probes on pure texel colours instead of a
  // mixture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Unbound again, so the quad is textured only if the reader binds what the owner names for id 3.
  glBindTexture(GL_TEXTURE_2D, 0);
  owner.textures[3] = texture;

  HxSrVisFlatMetafileContainer container;
  {
    RecordWriter w(container);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    // One pair for each of the square's six vertices in the order of its two triangles. Texture
    // (0, 0) falls on the window's (0, 0), so the red texel covers the quarter around (10, 10).
    const auto t = w.floats(HxSrVisArrayWrapper::kTexCoords, {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1});
    w.color(255, 255, 255).enableArray(kArrVertexes, v).enableArray(kArrDiffuseTexCoords, t);
    w.type(kMrInitTexture).put(std::uint64_t(3)).put(std::uint8_t(0));
    w.drawArrays(kPrimTriangles, 0, 6).type(kMrUninitTexture);
  }
  playPass(container);
  EXPECT_TRUE(near(pixel(10, 10), kRed));
  EXPECT_TRUE(near(pixel(50, 10), kGreen));
  EXPECT_TRUE(near(pixel(10, 50), kBlue));
  EXPECT_TRUE(near(pixel(50, 50), kWhite));
  // The record that ends the texture has to give back the sampler unit and switch the shader
  // option off; otherwise later untextured draws would go on sampling.
  EXPECT_EQ(reader.samplers().unitsInUse(), 0u) << "the unit is given back";
  EXPECT_FALSE(reader.option(HxSrGL2ScGeneratedShaders::texture));
  glDeleteTextures(1, &texture);
}

TEST_F(MetafileReaderTest, FogBlendsTowardsItsColourWithDistance)
{
  HxSrVisFlatMetafileContainer container;
  {
    RecordWriter w(container);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  persistent.fog = true;
  // The eye stands 10 in front of the square, so the middle of the window is at distance 10 in
  // every row below.
  persistent.eyePosition = HxGePoint3d(0, 0, 10);
  persistent.viewDirection = HxGeVector3d(0, 0, 1);
  // The bytes run alpha, blue, green, red from the top down, so the set colour byte is blue.
  persistent.fogColor = 0xFFFF0000; // blue, fully opaque at the far distance
  struct Row
  {
    float nearDistance, farDistance;
    Pixel color;
  };
  // At distance 10, a fog from 0 to 5 is already complete, one from 0 to 20 is half way and mixes
  // red and blue evenly, and one from 20 to 30 has not begun.
  for (const Row r : {Row{0, 5, kBlue}, Row{0, 20, {128, 0, 127, 255}}, Row{20, 30, kRed}}) {
    const float values[4] = {r.nearDistance, r.farDistance, 0, 1};
    std::copy(values, values + 4, persistent.fogValues);
    clear(0, 0, 0);
    playPass(container);
    EXPECT_TRUE(near(pixel(32, 32), r.color)) << r.nearDistance << " " << r.farDistance;
  }
}

TEST_F(MetafileReaderTest, MarkersSplitADrawWhereTheStateChanges)
{
  // Each draw is tagged with the highlighting in force when it is made.
  struct Row
  {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> markers;
    std::map<std::uint64_t, std::uint8_t> states; // bit 0 highlighted, bit 1 hidden
    // A draw is written as primitive, first vertex, count and tag. In the first row the draw is
    // cut at 30, and not at 60, because marker 2 asks for the state already in force.
    std::vector<LoggingContext::Draw> draws;
  };
  const std::vector<Row> rows = {
      {"only the first marker changes the state",
       {{1, 30}, {2, 60}},
       {{1, 1}, {2, 1}},
       {{GL_POINTS, 0, 30, 0}, {GL_POINTS, 30, 70, 1}}},
      {"a marker at the start changes the state before anything is drawn",
       {{1, 0}, {2, 50}},
       {{1, 1}, {2, 0}},
       {{GL_POINTS, 0, 50, 1}, {GL_POINTS, 50, 50, 0}}},
      {"a hidden range is not drawn",
       {{1, 20}, {2, 40}},
       {{1, 2}, {2, 0}},
       {{GL_POINTS, 0, 20, 0}, {GL_POINTS, 40, 60, 0}}},
      {"markers outside the range wait for later draws", {{1, 100}}, {{1, 1}}, {{GL_POINTS, 0, 100, 0}}},
  };
  // Called by the context for each draw, so the tag is the highlighting at that moment and not the
  // one the pass ends with.
  gl->tagger = [this] { return reader.metafileReaderState().flags & Reader::kStateHighlighted; };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSrVisFlatMetafileContainer container;
    // The markers become part of the container; what they do is decided by the owner's states set
    // next, which are looked up during the play.
    markedPoints(container, r.markers);
    owner.markerStates = r.states;
    gl->draws.clear();
    playPass(container, true);
    EXPECT_EQ(gl->draws, r.draws);
  }
  // The tagger refers to the fixture and is taken off so that nothing drawn later calls it.
  gl->tagger = nullptr;
}

// A branch's marker list as its owner gives it, counting the markers it is asked about.
class BranchMarkers : public HxSrRndMarkersAccessor
{
public:
  // With bounded set to false the list refuses to give its bounds, which makes the reader ask
  // about each marker instead of skipping those outside.
  explicit BranchMarkers(std::vector<std::uint64_t> listed, bool bounded = true)
      : m_listed(std::move(listed)), m_bounded(bounded)
  {}
  bool isEmpty() const override { return m_listed.empty(); }
  // On false the two outputs are left alone and mean nothing. The empty case has to be caught
  // before the search, because there is no smallest element to read.
  bool bounds(std::uint64_t& lowest, std::uint64_t& highest) const override
  {
    if (!m_bounded || m_listed.empty())
      return false;
    lowest = *std::min_element(m_listed.begin(), m_listed.end());
    highest = *std::max_element(m_listed.begin(), m_listed.end());
    return true;
  }
  // The count goes up for hits and misses alike: the tests look at how often the question is put,
  // not at its answer.
  bool hasMarker(std::uint64_t marker) const override
  {
    ++asked;
    return std::find(m_listed.begin(), m_listed.end(), marker) != m_listed.end();
  }
  // Mutable because the question is const in the interface and still has to be counted.
  mutable int asked = 0;

private:
  std::vector<std::uint64_t> m_listed;
  bool m_bounded;
};

// An owner whose branches in force list their markers; it logs the accessors given back.
class BranchOwner : public Owner
{
public:
  // Null means that no branch is in force, which is not the same as an accessor with an empty
  // list: for null the owner's per-marker answer is used.
  HxSrRndMarkersAccessor* metafileHighlightBranchMarkers() override { return highlight; }
  HxSrRndMarkersAccessor* metafileVisibilityBranchMarkers() override { return visibility; }
  void releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) override { released.push_back(accessor); }
  HxSrRndMarkersAccessor* highlight = nullptr;
  HxSrRndMarkersAccessor* visibility = nullptr;
  // Pointers in the order they were given back, kept for counting. The accessors are locals of the
  // tests, so a release must not delete them.
  std::vector<HxSrRndMarkersAccessor*> released;
};

// The same setup as the fixture above, with an owner that can supply marker lists.
class BranchMarkersTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    setUpReader(owner);
    owner.reader = &reader;
  }
  void playPass(const HxSrVisFlatMetafileContainer& container, bool inprocMarkers)
  {
    beginPass();
    reader.play(&container, false, inprocMarkers);
    endPass();
  }
  BranchOwner owner;
};

// The branches' marker lists decide the state at each selection marker: the per-marker
// question goes unasked, and a highlighted part is drawn highlighted, a hidden one not at all.
TEST_F(BranchMarkersTest, BranchMarkerListsSplitTheDraws)
{
  // The points are split by marker 1 at 0, 2 at 50 and 3 at 80. In the first row the list holds 2
  // alone, so its bounds are 2 to 2: markers 1 and 3 are answered without a question and the list
  // is asked once. Without bounds the same picture takes three questions.
  struct Row
  {
    const char* name;
    std::vector<std::uint64_t> highlighted, hidden; // the branches' lists; empty: no branch
    bool bounded;
    std::vector<LoggingContext::Draw> draws;
    int asked; // how often the highlighting list is asked
  };
  const std::vector<Row> rows = {
      {"a highlighted part: markers outside the list's bounds go unasked",
       {2},
       {},
       true,
       {{GL_POINTS, 0, 50, 0}, {GL_POINTS, 50, 30, 1}, {GL_POINTS, 80, 20, 0}},
       1},
      {"an unbounded list is asked about every marker",
       {2},
       {},
       false,
       {{GL_POINTS, 0, 50, 0}, {GL_POINTS, 50, 30, 1}, {GL_POINTS, 80, 20, 0}},
       3},
      {"a hidden part", {}, {3}, true, {{GL_POINTS, 0, 80, 0}}, 0},
      {"highlighted and hidden parts", {1, 2}, {2}, true, {{GL_POINTS, 0, 50, 1}, {GL_POINTS, 80, 20, 0}}, 2},
  };
  // The tag 1 in the rows is this highlighting bit, read as each draw is made.
  gl->tagger = [this] { return reader.metafileReaderState().flags & Reader::kStateHighlighted; };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSrVisFlatMetafileContainer container;
    // Each marker opens a part: points 0 to 49 belong to 1, 50 to 79 to 2 and 80 to 99 to 3. In
    // the last row the middle part is both highlighted and hidden, and hiding wins: nothing is
    // drawn there.
    markedPoints(container, {{1, 0}, {2, 50}, {3, 80}});
    // The owner's per-marker answer would highlight everything: the lists must win.
    owner.markerStates = {{1, 1}, {2, 1}, {3, 1}};
    // Made anew for every row, so the count of questions starts at zero.
    BranchMarkers highlighted(r.highlighted, r.bounded), hidden(r.hidden, r.bounded);
    // An empty column stands for no branch, so null is given rather than an empty list; the empty
    // list has a test of its own below.
    owner.highlight = r.highlighted.empty() ? nullptr : &highlighted;
    owner.visibility = r.hidden.empty() ? nullptr : &hidden;
    owner.released.clear();
    gl->draws.clear();
    playPass(container, true);
    EXPECT_EQ(gl->draws, r.draws);
    EXPECT_EQ(highlighted.asked, r.asked);
    // The two conditions add up to 0, 1 or 2, the number of lists handed out. Giving one back
    // twice fails as much as keeping it.
    EXPECT_EQ(owner.released.size(), std::size_t(!r.highlighted.empty()) + !r.hidden.empty())
        << "every accessor is given back";
  }
  gl->tagger = nullptr;
}

// An empty list answers "not listed" without being asked; without lists the owner decides.
TEST_F(BranchMarkersTest, EmptyListsAndNoListsFallBackAsTheyShould)
{
  gl->tagger = [this] { return reader.metafileReaderState().flags & Reader::kStateHighlighted; };
  HxSrVisFlatMetafileContainer container;
  markedPoints(container, {{1, 0}, {2, 50}});
  // By the owner's answer marker 2 is highlighted, so the two plays differ: with the empty list
  // the hundred points stay in one plain draw, without a list they are cut at 50.
  owner.markerStates = {{1, 0}, {2, 1}};
  BranchMarkers empty({});
  owner.highlight = &empty;
  playPass(container, true);
  EXPECT_EQ(gl->draws, (std::vector<LoggingContext::Draw>{{GL_POINTS, 0, 100, 0}}));
  // An empty list is recognised by isEmpty before its members are asked about.
  EXPECT_EQ(empty.asked, 0);
  owner.highlight = nullptr;
  // The draws add up over plays, so the first play's entry has to go before the second is
  // compared.
  gl->draws.clear();
  playPass(container, true);
  EXPECT_EQ(gl->draws, (std::vector<LoggingContext::Draw>{{GL_POINTS, 0, 50, 0}, {GL_POINTS, 50, 50, 1}}));
  gl->tagger = nullptr;
}

TEST(MetafileReaderMarkers, SkippedRangesConsumeTheirMarkersInOrder)
{
  // The second number is the vertex position, in ascending order in both arrays. The cursors point
  // into these arrays, which therefore have to outlive the registers.
  const HxSrVisMarker selection[] = {{1, 10, 0}, {2, 20, 0}, {3, 30, 0}};
  const HxSrVisMarker metafile[] = {{4, 15, 0}, {5, 40, 0}};
  Reader::InprocRegisters r;
  r.cursor[0] = selection;
  r.cursor[1] = metafile;
  r.count[0] = 3;
  r.count[1] = 2;
  // One bit for each array: 1 for the selection markers at cursor 0, 2 for the metafile markers at
  // cursor 1.
  r.markersEnabled = 3;
  // The arguments are first vertex and count, and the range is half open: 0 and 30 cover positions
  // 0 to 29. A marker at 30 belongs to the next range, and must stay there to change the state
  // before that range is drawn.
  Reader::annihilateInprocMarkers(r, 0, 30);
  EXPECT_EQ(r.cursor[0], selection + 2) << "10 and 20 consumed, 30 left";
  EXPECT_EQ(r.count[0], 1u);
  EXPECT_EQ(r.cursor[1], metafile + 1) << "15 consumed, 40 left";
  r.markersEnabled = 1;
  // Now positions 30 to 49. Marker 30 goes and empties the selection array; 40 lies in the range
  // too but its array is switched off, so cursor and count stay.
  Reader::annihilateInprocMarkers(r, 30, 20);
  EXPECT_EQ(r.count[0], 0u);
  EXPECT_EQ(r.count[1], 1u) << "a disabled array keeps its entries";
}

} // namespace

namespace {

TEST_F(MetafileReaderTest, AWrappedUniformCounterStillReachesNewPrograms)
{
  HxSrVisFlatMetafileContainer container;
  {
    RecordWriter w(container);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  // The colour's next change wraps its counter; a program that has never received the
  // colour must not take the wrapped counter for its own.
  reader.uniforms()->setVersion(HxSrGL2ScGeneratedShaders::u_ColorVec, 0xFFFFFFFFu);
  playPass(container);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  // Adding one to 0xFFFFFFFF in 32 bits gives 0, yet the counter is expected at 1: it must not
  // come to rest on zero after wrapping.
  EXPECT_EQ(reader.uniforms()->version(HxSrGL2ScGeneratedShaders::u_ColorVec), 1u);
}

} // namespace

namespace {

// A nested play whose owner fails part-way.
struct FailingOwner : Owner
{
  void metafilePlayMetafile(std::uint64_t id) override
  {
    // The nested metafile is played to its end before the throw, so its records have already
    // changed the registers when the exception passes through the outer play.
    Owner::metafilePlayMetafile(id);
    throw HxError(HxResult(5));
  }
};

TEST_F(MetafileReaderTest, DamagedStreamsAndFailingCallbacksLeaveTheReaderUsable)
{
  HxSrVisFlatMetafileContainer truncated, good, inner, outer;
  {
    RecordWriter w(truncated);
    // The record gives the primitive and the first vertex and then the stream stops: the count is
    // not there to be read.
    w.color(255, 0, 0).type(kMrDrawArrays).put(std::uint8_t(kPrimTriangles)).put(std::int32_t(0));
  }
  {
    RecordWriter w(good);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  {
    RecordWriter w(inner);
    // Hides what follows and writes the play's registers into the reader's.
    w.withU8(kMrVisibilityFlags, 1).withU64(kMrVisualStyle, 0);
  }
  {
    RecordWriter w(outer);
    w.withU64(kMrMetafile, 7);
  }
  // Begun by hand instead of through playPass, so one pass spans both failing plays and the good
  // one after them.
  reader.initiateDefaults(persistent);
  EXPECT_THROW(reader.play(&truncated, false, false), HxError) << "a record cut short is an error";
  FailingOwner failing;
  failing.reader = &reader;
  failing.metafiles[7] = &inner;
  reader.setCallback(&failing);
  // A copy by value, to have the flags from before the nested records touched them.
  const Reader::InprocRegisters before = reader.registers();
  EXPECT_THROW(reader.play(&outer, false, false), HxError);
  EXPECT_EQ(reader.registers().flags, before.flags) << "the reader's registers come back";
  // The failing owner goes before the next play, and before it leaves its scope while the reader
  // still points to it.
  reader.setCallback(&owner);
  reader.play(&good, false, false);
  reader.disembodyDefaults();
  glFinish();
  // Green shows that nothing from the failed plays lasts: the visibility flags set by the inner
  // metafile would have hidden this square, and the truncated stream's colour was red.
  EXPECT_TRUE(near(pixel(32, 32), kGreen)) << "the next play draws";
}

} // namespace

#include "writer/HxSrVisMetafileWriter.h"

namespace {

TEST_F(MetafileReaderTest, TextPlaysItsGlyphMetafilesAlongTheDirection)
{
  HxSrVisFlatMetafileContainer glyph, text;
  {
    RecordWriter w(glyph);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 8, 8));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  }
  owner.metafiles[40] = &glyph;
  {
    HxSrVisMetafileWriter writer;
    writer.beginWriting(&text, false);
    // Four rows of four, with the translation in the last column: the text starts at (10, 10).
    const double at[16] = {1, 0, 0, 10, 0, 1, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1};
    const double direction[3] = {1, 0, 0};
    const std::uint64_t glyphs[] = {40, 40, 41};
    // Each advance moves the next glyph 20 along the direction, so the origins are at x = 10, 30
    // and 50. With squares 8 wide, (14, 14) and (34, 14) are inside the first two, and (24, 14) is
    // in the gap between them.
    const double advances[] = {20, 20, 20};
    writer.appendTtfText(at, direction, 3, glyphs, advances);
    writer.completeWriting(false);
  }
  playPass(text);
  EXPECT_TRUE(near(pixel(14, 14), kWhite)) << "the first glyph";
  EXPECT_TRUE(near(pixel(34, 14), kWhite)) << "the second, one advance on";
  EXPECT_TRUE(near(pixel(24, 14), kBlack));
  EXPECT_TRUE(near(pixel(54, 14), kBlack)) << "an unknown glyph draws nothing";
  // Three, although the owner does not hold the last glyph: its matrix is pushed before the owner
  // is asked and has to be popped all the same.
  EXPECT_EQ(owner.pushes, 3);
  EXPECT_EQ(owner.pops, 3);
  EXPECT_EQ(reader.metafileReaderState().transforms.top(), nullptr) << "every glyph's matrix is popped";
}

// A fonts cache of one font (keys 7, 8) whose characters 'A' and 'B' are glyph metafiles 40
// and 41, each 20 units wide.
class OneFontCache : public HxSrVisTtfFontsCacheClient
{
public:
  // The pointer is an opaque handle for the reader to pass back to getCharMetafile. Null says the
  // font is not cached.
  void* getFontCache(std::uint64_t key1, std::uint64_t key2) override
  {
    return key1 == 7 && key2 == 8 ? this : nullptr;
  }
  // The advance is filled in even for a character without a glyph, where the metafile id is 0.
  std::uint64_t getCharMetafile(void*, std::uint32_t code, double& advance) override
  {
    advance = 20;
    return code == 'A' ? 40 : code == 'B' ? 41 : 0;
  }
};

class CachedFontsOwner : public Owner
{
public:
  HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() override { return &cache; }
  HxSrVisTtfFontsCacheClient* metafileBeginCachedTtfFont() override
  {
    ++begun;
    return &cache;
  }
  // Counts an end only when it comes with the cache that the begin call gave out, so ending with
  // another one shows up as a missing end.
  void metafileEndCachedTtfFont(HxSrVisTtfFontsCacheClient* client) override { ended += client == &cache; }
  OneFontCache cache;
  int begun = 0, ended = 0;
};

// Built on the plain reader fixture because the owner here is of another type and is set up by the
// test itself.
TEST_F(ReaderTest, TextByCharacterTakesItsGlyphsFromTheOwnersFontsCache)
{
  CachedFontsOwner cached;
  cached.reader = &reader;
  setUpReader(cached);
  HxSrVisFlatMetafileContainer a, b;
  {
    RecordWriter w(a);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 8, 8));
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  }
  {
    RecordWriter w(b);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 8, 8));
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6).disableArray(kArrVertexes);
  }
  cached.metafiles[40] = &a;
  cached.metafiles[41] = &b;
  const struct
  {
    const char* what;
    std::uint64_t key1;
    Pixel at14, at34, at54;
  } rows[] = {
      {"the cached font's glyphs along the direction", 7, kWhite, kRed, kBlack},
      {"a font the cache lacks draws nothing", 9, kBlack, kBlack, kBlack},
  };
  for (const auto& row : rows) {
    HxSrVisFlatMetafileContainer text;
    HxSrVisMetafileWriter writer;
    writer.beginWriting(&text, false);
    const double at[16] = {1, 0, 0, 10, 0, 1, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1};
    const double direction[3] = {1, 0, 0};
    // The third character has no glyph in the cache, so the place at x = 50 stays empty even when
    // the font is found.
    const std::uint32_t codes[] = {'A', 'B', 'C'};
    writer.appendTtfText(row.key1, 8, codes, 3, at, direction);
    writer.completeWriting(false);
    // The same owner serves both rows, so the counters start again for each.
    cached.pushes = cached.pops = cached.begun = cached.ended = 0;
    clear(0, 0, 0);
    beginPass();
    reader.play(&text, false, false);
    endPass();
    EXPECT_TRUE(near(pixel(14, 14), row.at14)) << row.what;
    EXPECT_TRUE(near(pixel(34, 14), row.at34)) << row.what;
    EXPECT_TRUE(near(pixel(54, 14), row.at54)) << row.what;
    // Also true of the font the cache lacks: begin and end go with the text record and not with
    // finding the font, so the owner may rely on the pair.
    EXPECT_EQ(cached.begun, 1) << row.what;
    EXPECT_EQ(cached.ended, 1) << row.what << ": the record ends with the cache it began with";
    EXPECT_EQ(cached.pushes, cached.pops) << row.what;
  }
}

// A material whose own diffuse colour (not the object's) is lit, with an alpha multiplier.
HxSrRndMaterialEntry diffuseEntry(float r, float g, float b, float alpha)
{
  HxSrRndMaterialEntry entry;
  entry.block[4] = r, entry.block[5] = g, entry.block[6] = b;
  entry.block[7] = alpha;
  entry.block[11] = 50;
  return entry;
}

TEST_F(MetafileReaderTest, MaterialRecordsTakeEffectUnderSettingsThatLightOrDrawMaterials)
{
  using S = HxSrRndTransitionSettings;
  // An option's number is its bit in the 64-bit set. The 1 is widened before the shift, since
  // shifting a plain int that far is undefined.
  constexpr std::uint64_t kLighting = std::uint64_t(1) << S::kDrawLighting;
  constexpr std::uint64_t kMaterials = std::uint64_t(1) << S::kDrawMaterials;
  // Entry 0 is the default material, taken when lighting is on and materials are not drawn. Its
  // white differs from both the stream's red and the blue of the other two.
  owner.materials[0] = diffuseEntry(1, 1, 1, 1);
  owner.materials[7] = diffuseEntry(0, 0, 1, 1);
  owner.materials[8] = diffuseEntry(0, 0, 1, 0.5f);
  // One distant light straight at the faces, no ambient light.
  persistent.lights = {0, 0, 0, 1, 0, 0, -1, 0, 1, 1, 1, 0, 1, 0, 0, 0};
  persistent.ambientLight[3] = 1;
  persistent.viewDirection = HxGeVector3d(0, 0, 1);
  struct Row
  {
    const char* name;
    std::uint64_t settings;
    std::vector<std::uint64_t> materials; // Material records in order
    std::vector<std::uint64_t> asked;
    Pixel color;
  };
  // Without either setting the record asks nothing and the current red stays. With lighting alone
  // the recorded 7 is set aside and 0 is asked instead. In the fourth row id 5 is asked and not
  // found, and the blue of 7 stays in force. The last row lays blue with alpha 0.5 over the red
  // background.
  const std::vector<Row> rows = {
      {"settings without lighting or materials", 0, {7}, {}, kRed},
      {"lighting alone lights the default material", kLighting, {7}, {0}, kWhite},
      {"materials: the same id twice is asked once", kLighting | kMaterials, {7, 7}, {7}, kBlue},
      {"a material the owner does not hold changes nothing", kLighting | kMaterials, {7, 5}, {7, 5}, kBlue},
      {"a half-transparent material blends", kLighting | kMaterials, {8}, {8}, {127, 0, 128, 191}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clear(0, 0, 0);
    // The red background is there for the blending row: half-transparent blue over it gives 127 of
    // red, which black would not.
    HxSrVisFlatMetafileContainer background, container;
    {
      RecordWriter w(background);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
      w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
    }
    playPass(background);
    {
      RecordWriter w(container);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
      const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(6));
      // The current colour is red although none of the materials is, so a red result means that
      // the material was not used.
      w.color(255, 0, 0).withU8(kMrEnableOpt, kAttrLighting);
      for (std::uint64_t id : r.materials)
        w.withU64(kMrMaterial, id);
      w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, 6);
    }
    // Emptied after the background, so only the ids asked for by the container under test are
    // compared.
    owner.askedMaterials.clear();
    persistent.settingsOptions = r.settings;
    playPass(container);
    EXPECT_EQ(owner.askedMaterials, r.asked);
    EXPECT_TRUE(near(pixel(32, 32), r.color));
  }
}

// The reader has to take exactly the operand's eight bytes and resume at the record behind them,
// or the green square is lost.
TEST_F(MetafileReaderTest, ProgramRecordsArePassedOverWithTheirOperand)
{
  HxSrVisFlatMetafileContainer container;
  {
    RecordWriter w(container);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    // The operand's bytes would read as a Color record if they were not skipped.
    w.type(kMrProgram).put(std::uint64_t(0x00000000FF000000ull | kMrColor));
    w.color(0, 255, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  playPass(container);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
}

// The reader is set up again at every device update; the programs it built before must take
// the new uniform states' values even where the change counts coincide.
TEST_F(MetafileReaderTest, ASecondSetupSendsEveryValueAfresh)
{
  HxSrVisFlatMetafileContainer red, green;
  colouredSquare(red, 255, 0, 0);
  colouredSquare(green, 0, 255, 0);
  playPass(red);
  EXPECT_TRUE(near(pixel(32, 32), kRed));
  // Both streams change the colour equally often, so after this the new state's count can equal
  // the one the existing program remembers for red. Comparing counts alone would then leave the
  // square red.
  reader.setup(runtime, gl.get());
  playPass(green);
  EXPECT_TRUE(near(pixel(32, 32), kGreen));
}

// The line and filter stages read the viewport as the size of a pixel in clip units.
TEST_F(MetafileReaderTest, APassStartsWithThePixelSizeOfItsViewport)
{
  // The inverse of each side: 200 x 50 gives 0.005 and 0.02. A side below 1 counts as 1, so an
  // empty viewport gives 1 and not a division by zero.
  const struct
  {
    float width, height;
  } viewports[] = {{64, 64}, {200, 50}, {1, 1}, {0, 0}};
  for (const auto& v : viewports) {
    persistent.viewportSize[0] = v.width;
    persistent.viewportSize[1] = v.height;
    beginPass();
    // Copied out while the pass is open, to be compared once it is over.
    const std::vector<float> dims = reader.uniforms()->floats(G::u_ViewportDims);
    endPass();
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_FLOAT_EQ(dims[0], 1 / std::max(v.width, 1.0f)) << v.width << " x " << v.height;
    EXPECT_FLOAT_EQ(dims[1], 1 / std::max(v.height, 1.0f)) << v.width << " x " << v.height;
  }
}

// The view data of a pass come from the view parameters: the device transform is the
// projection of the device (M3) after the camera's (M2) after the model's (M4).
TEST(MetafileReaderPersistentState, ViewDataComeFromTheViewParameters)
{
  // The third case leaves the axes unset, and the state then takes them from the rows of the
  // viewing matrix.
  const struct
  {
    const char* name;
    double perspectiveTerm; // M2[3][2]
    bool withAxes;
  } cases[] = {{"parallel, axes given", 0, true},
               {"perspective, axes given", -0.5, true},
               {"parallel, axes from the viewing matrix", 0, false}};
  for (const auto& c : cases) {
    HxSrVisViewParamsDef vp;
    for (HxGeMatrix3d& m : vp.matrices)
      m.setToIdentity();
    vp.matrices[1](0, 1) = 1; // viewing: the eye's x axis is the rows' first, (1, 1, 0)
    // Scales of 0.5 and 4, different in each direction, and the translations below in x and y
    // separately, so that multiplying the matrices in another order gives another result: with the
    // camera before the model the y translation would be 3 and not 12.
    vp.matrices[2](0, 0) = 0.5;
    vp.matrices[2](1, 1) = 4;
    vp.matrices[2](3, 2) = c.perspectiveTerm;
    vp.matrices[3](0, 3) = 2;
    vp.matrices[4](1, 3) = 3;
    vp.origin = HxGePoint3d(1, 2, 3);
    if (c.withAxes) {
      vp.axes[0] = HxGeVector3d(0, 1, 0);
      vp.axes[1] = HxGeVector3d(0, 0, 1);
      vp.axes[2] = HxGeVector3d(1, 0, 0);
    }
    HxSrRndNoGLMetafileReader::PersistentState state;
    state.set_vp(vp);
    const HxGeMatrix3d expected = vp.matrices[3] * vp.matrices[2] * vp.matrices[4];
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(state.deviceTransform(r, k), expected(r, k)) << c.name << " at " << r << ", " << k;
    // A point of the model at the origin lands 2 across (the device) and 12 up (model, then camera).
    EXPECT_DOUBLE_EQ(state.deviceTransform(0, 3), 2) << c.name;
    EXPECT_DOUBLE_EQ(state.deviceTransform(1, 3), 12) << c.name;
    // The view counts as perspective when the term that makes w depend on z is not zero.
    EXPECT_EQ(state.perspective, c.perspectiveTerm != 0) << c.name;
    EXPECT_DOUBLE_EQ(state.halfSize[0], 0.5) << c.name;
    EXPECT_DOUBLE_EQ(state.projection(1, 1), 4) << c.name;
    EXPECT_EQ(state.eyePosition, vp.origin) << c.name;
    const HxGeVector3d x = c.withAxes ? vp.axes[0] : HxGeVector3d(1, 1, 0);
    const HxGeVector3d z = c.withAxes ? vp.axes[2] : HxGeVector3d(0, 0, 1);
    EXPECT_EQ(state.viewAxes[0], x) << c.name;
    EXPECT_EQ(state.viewDirection, z) << c.name;
  }
}

// Lighting looks from the near plane in front of the target, from before the centre of the
// viewport as the window shows it; a perspective view's field shrinks there, and a skewed
// projection trades the axes.
TEST_F(MetafileReaderTest, TheViewPositionStandsOnTheNearPlaneBeforeTheViewportsCentre)
{
  // In parallel view the 64 units of the view fall on 64 pixels. The left half is centred on pixel
  // 16, which is 16 left of the middle, so x becomes 10 - 16 = -6. In perspective the field at the
  // near plane, half way to the eye, is half as wide: the width is 32 and the shift 8, giving x =
  // 2.
  const struct
  {
    const char* name;
    bool perspective, skewed;
    HxGsDCRect viewport; // GL rows, from the bottom
    float position[3], width;
  } cases[] = {
      {"centred", false, false, {{0, 0}, {64, 64}}, {10, 20, 80}, 64},
      {"left half of the view", false, false, {{0, 0}, {32, 64}}, {-6, 20, 80}, 64},
      {"perspective, centred", true, false, {{0, 0}, {64, 64}}, {10, 20, 80}, 32},
      {"perspective, left half", true, false, {{0, 0}, {32, 64}}, {2, 20, 80}, 32},
      {"skewed a quarter turn", false, true, {{0, 0}, {64, 64}}, {10, 20, 80}, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HxSrVisViewParamsDef vp;
    // Looking down z at the target (10, 20, 30), the near plane 50 in front of it, the eye 100.
    vp.matrices[1](0, 3) = -10;
    vp.matrices[1](1, 3) = -20;
    vp.matrices[1](2, 3) = -30;
    HxGeMatrix3d& projection = vp.matrices[2];
    // The matrix starts as identity, so the diagonal is cleared before the scales go in; the
    // skewed case puts them off the diagonal, which sends x to the window's y and y to its x.
    projection(0, 0) = projection(1, 1) = 0;
    projection((c.skewed ? 1 : 0), 0) = projection((c.skewed ? 0 : 1), 1) = 2.0 / 64;
    projection(2, 2) = 0.01;
    projection(2, 3) = 0.5;
    if (c.perspective)
      projection(3, 2) = -0.01;
    // Clip space to window pixels, rows from the top.
    vp.matrices[0](0, 0) = 32;
    vp.matrices[0](0, 3) = 32;
    // Negative because window rows count from the top while clip space points up. The rectangles
    // of the cases count from the bottom instead.
    vp.matrices[0](1, 1) = -32;
    vp.matrices[0](1, 3) = 32;
    vp.axes[0] = HxGeVector3d(1, 0, 0);
    vp.axes[1] = HxGeVector3d(0, 1, 0);
    vp.axes[2] = HxGeVector3d(0, 0, 1);
    persistent.set_vp(vp);
    persistent.windowSize[0] = persistent.windowSize[1] = 64;
    // Lighting is switched on because the view position read below is a value that lighting works
    // with.
    persistent.settingsOptions = std::uint64_t(1) << HxSrRndTransitionSettings::kDrawLighting;
    reader.glStates().viewport.setRect(c.viewport);
    beginPass();
    const std::vector<float> view = reader.uniforms()->floats(G::u_ViewPosition);
    endPass();
    // Sixteen values in rows of four: the first axis in 0 to 2, the width in 3 and again in 7, the
    // position in 12 to 14 and the perspective flag in 15. The size is asserted first since the
    // indexing below does not check it.
    ASSERT_EQ(view.size(), 16u);
    const float first[3] = {c.skewed ? 0.0f : 1.0f, c.skewed ? 1.0f : 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(view[i], first[i]) << "first axis " << i;
      EXPECT_FLOAT_EQ(view[12 + i], c.position[i]) << "position " << i;
    }
    EXPECT_FLOAT_EQ(view[3], c.width);
    EXPECT_FLOAT_EQ(view[7], c.width);
    EXPECT_FLOAT_EQ(view[15], c.perspective ? 1.0f : 0.0f);
  }
  reader.glStates().viewport.setRect({{0, 0}, {kSize, kSize}});
}

// A plane under a point light, looked at in perspective: a viewport that shows one part of a
// view (off the projection's centre), or the view through a projection that trades its axes,
// is lit pixel for pixel as the whole view is there.
TEST_F(MetafileReaderTest, OffCentreAndSkewedViewportsAreLitAsTheWholeViewIsThere)
{
  using S = HxSrRndTransitionSettings;
  HxSrRndMaterialEntry shiny;
  shiny.block[4] = shiny.block[5] = shiny.block[6] = 0.2f, shiny.block[7] = 1;
  shiny.block[8] = shiny.block[9] = shiny.block[10] = 1, shiny.block[11] = 12;
  owner.materials[3] = shiny;
  // A white point light over the plane's upper left, without falling off, with specular.
  persistent.lights = {-12, 6, 24, 2, 0, 0, -1, 0, 1, 1, 1, 0, 1, 0, 0, 1};
  persistent.ambientLight[3] = 1;
  persistent.settingsOptions = std::uint64_t(1) << S::kDrawLighting | std::uint64_t(1) << S::kDrawMaterials;
  // The plane z = 0 over the whole view, in cells small enough for the light to vary smoothly.
  HxSrVisFlatMetafileContainer plane;
  {
    std::vector<float> vertices;
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) {
        // Sixteen cells of 4 units each way cover -32 to 32. With six vertices to a cell that
        // makes 16 * 16 * 6 = 1536 in all.
        const std::vector<float> cell = square(-32 + 4.0f * i, -32 + 4.0f * j, -28 + 4.0f * i, -28 + 4.0f * j);
        vertices.insert(vertices.end(), cell.begin(), cell.end());
      }
    const std::int32_t count = std::int32_t(vertices.size() / 3);
    RecordWriter w(plane);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, vertices);
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(count));
    w.color(255, 255, 255).withU8(kMrEnableOpt, kAttrLighting).withU64(kMrMaterial, 3);
    w.enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n).drawArrays(kPrimTriangles, 0, count);
  }
  // Eye coordinates are world coordinates; the eye stands 100 before the plane, the near
  // plane 50; the plane fills the 64 x 64 window.
  const auto view = [](bool skewed, bool leftHalf) {
    // Builds the same view each time and varies one thing: which clip axis x and y go to, or which
    // part of the view the device stretches over its viewport.
    HxSrVisViewParamsDef vp;
    HxGeMatrix3d& projection = vp.matrices[2];
    projection(0, 0) = projection(1, 1) = 0;
    projection(skewed ? 1 : 0, 0) = projection(skewed ? 0 : 1, 1) = 2.0 / 64;
    projection(2, 2) = 0.01;
    projection(2, 3) = 0.5;
    projection(3, 2) = -0.01;
    vp.matrices[0](0, 0) = 32;
    vp.matrices[0](0, 3) = 32;
    vp.matrices[0](1, 1) = -32;
    vp.matrices[0](1, 3) = 32;
    if (leftHalf) {
      // The device's correction of the view to its left half, drawn into the left half.
      vp.matrices[3](0, 0) = 2;
      vp.matrices[3](0, 3) = 1;
    }
    vp.axes[0] = HxGeVector3d(1, 0, 0);
    vp.axes[1] = HxGeVector3d(0, 1, 0);
    vp.axes[2] = HxGeVector3d(0, 0, 1);
    return vp;
  };
  // The view and the viewport have to be set before playPass, as beginning the pass is what
  // derives the view position from them. The pixels come back row by row, so (x, y) is at y *
  // kSize + x.
  const auto render = [&](const HxSrVisViewParamsDef& vp, const HxGsDCRect& rect) {
    clear(0, 0, 0);
    persistent.set_vp(vp);
    reader.glStates().viewport.setRect(rect);
    playPass(plane);
    std::vector<Pixel> image;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        image.push_back(pixel(x, y));
    return image;
  };
  // The reference picture: centred and unskewed. The other two are compared with it and not with
  // fixed colours.
  const std::vector<Pixel> whole = render(view(false, false), {{0, 0}, {kSize, kSize}});
  const std::vector<Pixel> left = render(view(false, true), {{0, 0}, {kSize / 2, kSize}});
  const std::vector<Pixel> skewed = render(view(true, false), {{0, 0}, {kSize, kSize}});
  reader.glStates().viewport.setRect({{0, 0}, {kSize, kSize}});

  int darkest = 255, brightest = 0;
  // Every fourth pixel from 2 on, a 16 x 16 grid, which is dense enough to follow a smooth
  // highlight.
  for (int y = 2; y < kSize; y += 4)
    for (int x = 2; x < kSize; x += 4) {
      const Pixel& expected = whole[std::size_t(y * kSize + x)];
      darkest = std::min(darkest, expected[0]);
      brightest = std::max(brightest, expected[0]);
      // The second picture was drawn into the left half alone, so there is nothing to compare to
      // the right of it.
      if (x < kSize / 2) {
        EXPECT_TRUE(near(left[std::size_t(y * kSize + x)], expected)) << "left half at " << x << ", " << y;
      }
      // The traded axes mirror the picture over its diagonal.
      EXPECT_TRUE(near(skewed[std::size_t(x * kSize + y)], expected)) << "skewed at " << y << ", " << x;
    }
  // A plane lit evenly, or not at all, would pass the comparisons above. The spread in brightness
  // shows that there was a highlight to misplace.
  EXPECT_GT(brightest - darkest, 80) << "the highlight stands out of the diffuse light";
}

// Modifier priorities ----------------------------------------------------------------------

TEST(MetafileReaderModifiers, PrioritiesResolveUpwardFromTheBase)
{
  struct Row
  {
    // Four levels of one digit each, the base lowest. The result is written the other way round,
    // base highest. For 0x4661 the base is 1, the two 6s take over what is below them and the 4
    // stands for itself: 1, 1, 1, 4, so 0x1114, and the last level is the final 4.
    std::uint16_t nibbles;
    std::uint8_t final;
    std::uint16_t resolved; // untouched (0xABCD) when the base is none
  };
  const std::vector<Row> rows = {
      {0x6660, 0, 0x0000},                      // neutral base, nothing above
      {0x6661, 1, 0x1111}, {0x6612, 1, 0x2111}, // geometry faces over base edges
      {0x6652, 2, 0x2222},                      // edges like below, below is edges
      {0x6651, 3, 0x1333},                      // edges like below, below is not edges: other edges
      {0x4661, 4, 0x1114},                      // highlighting overrides through two transparent levels
      {0x5646, 6, 0xABCD},                      // a base of none resolves nothing
  };
  for (const Row& r : rows) {
    // Set to a value that no resolved row produces, so that leaving it untouched can be told from
    // writing it.
    std::uint16_t resolved = 0xABCD;
    EXPECT_EQ(Reader::resolveModifierStates(r.nibbles, resolved), r.final) << std::hex << r.nibbles;
    EXPECT_EQ(resolved, r.resolved) << std::hex << r.nibbles;
  }
}

// Faces draw through the faces branch (reset to green), edges through the edges branch (reset
// to blue); anything else through no branch (the metafile's red).
TEST_F(MetafileReaderTest, GeometryRecordsPickTheModifierBranchTheirColoursGoThrough)
{
  using M = HxSrRndRenderDataModifiers;
  struct Row
  {
    const char* name;
    std::function<void(RecordWriter&)> records;
    Pixel color;
  };
  const auto u8 = [](HxSrVisMetaRecType t, std::uint8_t v) { return [=](RecordWriter& w) { w.withU8(t, v); }; };
  // Runs a and then b, both copied into the result. The order counts, because rows use the second
  // record to undo or cover the first.
  const auto both = [](std::function<void(RecordWriter&)> a, std::function<void(RecordWriter&)> b) {
    return [=](RecordWriter& w) {
      a(w);
      b(w);
    };
  };
  const std::vector<Row> rows = {
      {"no record: neutral", [](RecordWriter&) {}, kRed},
      {"hidden-line stencil on: faces", u8(kMrHLRStencil, 1), kGreen},
      {"hidden-line stencil off again", both(u8(kMrHLRStencil, 1), u8(kMrHLRStencil, 0)), kRed},
      {"face geometry", u8(kMrGeomMarker, 3), kGreen},
      {"edge geometry", u8(kMrGeomMarker, 7), kBlue},
      {"silhouette edges", u8(kMrGeomMarker, 9), kBlue},
      {"lighting on marks faces", u8(kMrEnableOpt, kAttrLighting), kGreen},
      {"shading override hides the faces branch", both(u8(kMrGeomMarker, 3), u8(kMrEnableShading, 3)), kRed},
      {"shading override off lets faces show through",
       both(both(u8(kMrGeomMarker, 3), u8(kMrEnableShading, 3)), u8(kMrDisableShading, 3)), kGreen},
  };
  persistent.renderMode = 5; // faces and edges drawn
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clear(0, 0, 0);
    HxSrVisFlatMetafileContainer container;
    colouredSquare(container, 255, 0, 0, r.records);
    // The steps of a pass are taken by hand here, because the modifiers have to go in after the
    // pass has begun: a pass starts with its branches cleared.
    reader.initiateDefaults(persistent);
    // Colours are packed with red in the lowest byte: 0x00ff00 is green and 0xff0000 is blue.
    reader.setModifier(0, 2, M::kColorReset, M::kColors, M::colorVar(0x00ff00));
    reader.setModifier(1, 2, M::kColorReset, M::kColors, M::colorVar(0xff0000));
    reader.play(&container, false, false);
    reader.disembodyDefaults();
    glFinish();
    EXPECT_TRUE(near(pixel(32, 32), r.color));
    // Branches 0 and 1 are faces and edges; 4 is the value when none is held.
    EXPECT_EQ(reader.modifierBranch(), 4u) << "the pass lets go of its branch";
  }
}

// A modifier set while its branch is grabbed reaches the colour already sent; the next pass
// starts without it.
TEST_F(MetafileReaderTest, ModifiersSetWhilePlayingReachTheHeldColourAndEndWithThePass)
{
  using M = HxSrRndRenderDataModifiers;
  // The reader calls this when it meets the user entry in the stream, which puts the change of
  // modifier in the middle of a play. This owner hides the fixture's member of the same name until
  // the end of the test.
  struct SetsModifier : Owner
  {
    void metafileProcessUserEntry(std::uint32_t, const std::uint8_t*) override
    {
      reader->setModifier(0, 2, M::kColorReset, M::kColors, M::colorVar(0xff0000));
    }
  } owner;
  owner.reader = &reader;
  reader.setCallback(&owner);
  HxSrVisFlatMetafileContainer container;
  // The order in the stream makes the case: red is sent, the stencil record grabs the faces
  // branch, the user entry changes that branch, and then the square is drawn. Without sending the
  // held colour again it would still be red.
  colouredSquare(container, 255, 0, 0,
                 [](RecordWriter& w) { w.withU8(kMrHLRStencil, 1).type(kMrUserEntry).put(std::uint32_t(0)); });
  playPass(container);
  EXPECT_TRUE(near(pixel(32, 32), kBlue));
  EXPECT_EQ(reader.modifiers().colorModificationActive(), false);
  // Back to the fixture's owner, which sets no modifier at the user entry, so the second play
  // shows what is left of the first. It also lets go of the local owner before it ends.
  reader.setCallback(&this->owner);
  playPass(container);
  EXPECT_TRUE(near(pixel(32, 32), kRed)) << "the pass cleared the branches";
}

// Faces whose settings override their opacity draw blended: the alpha a modifier gives them
// only shows with the override.
TEST_F(MetafileReaderTest, OpacityOverrideHoldsBlendingForFaces)
{
  using M = HxSrRndRenderDataModifiers;
  using S = HxSrRndTransitionSettings;
  struct Row
  {
    const char* name;
    std::uint64_t settings;
    float facesOpacity;
    Pixel color;
  };
  // Green at 0.5 over the red window gives 127 and 128. The third row has the same alpha from the
  // modifier but no override, so blending stays off and green is written as it is.
  const std::vector<Row> rows = {
      {"override below 1 blends", std::uint64_t(1) << S::kOpacityOverride, 0.5f, {127, 128, 0, 255}},
      {"override of 1 stays opaque", std::uint64_t(1) << S::kOpacityOverride, 1.0f, {0, 255, 0, 255}},
      {"no override stays opaque", 0, 0.5f, {0, 255, 0, 255}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clear(1, 0, 0);
    HxSrVisFlatMetafileContainer container;
    // The stencil record makes the square count as faces, which the opacity and the modifier on
    // branch 0 are meant for.
    colouredSquare(container, 0, 255, 0, [](RecordWriter& w) { w.withU8(kMrHLRStencil, 1); });
    persistent.settingsOptions = r.settings;
    persistent.facesOpacity = r.facesOpacity;
    HxSrRndNoGLMultiBufOperation& states = reader.glStates();
    HxSrRndNoGLMultiBufOperation::configure(&states.blending, &states.polygonOffset, &states.culling, &states.scissor);
    reader.initiateDefaults(persistent);
    reader.setModifier(0, 2, M::kResetAlpha, M::kColors, M::floatVar(r.facesOpacity));
    reader.play(&container, false, false);
    reader.disembodyDefaults();
    glFinish();
    const Pixel p = pixel(32, 32);
    // The alpha read back is replaced by 255, so the comparison rests on the three colours alone.
    EXPECT_TRUE(near({p[0], p[1], p[2], 255}, r.color));
  }
}

// A colour converter passes every neutral colour through it; the colours of a shading
// override go through it only when highlighting colours are converted too.
TEST_F(MetafileReaderTest, ColorConverterAppliesToNeutralFacesAndEdgesBranches)
{
  struct ToBlue : HxSrRndColorUserFunction
  {
    // Keeps the alpha in the top byte and replaces the rest by blue: opaque red, 0xff0000ff,
    // becomes 0xffff0000.
    std::uint32_t apply(std::uint32_t color) const override { return 0x00ff0000u | (color & 0xff000000u); }
  } toBlue;
  struct Row
  {
    const char* name;
    std::vector<std::pair<HxSrVisMetaRecType, std::uint8_t>> records;
    bool highlightColors;
    Pixel color;
  };
  const std::vector<Row> rows = {
      {"neutral", {}, false, kBlue},
      {"faces", {{kMrHLRStencil, 1}}, false, kBlue},
      {"shading override", {{kMrEnableShading, 3}}, false, kRed},
      {"shading override, highlighting colours converted", {{kMrEnableShading, 3}}, true, kBlue},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Given before the pass, so that the colour record already meets it. The flag widens the
    // converter to the colours of a shading override, which the last two rows tell apart.
    reader.setColorConverter(&toBlue, r.highlightColors);
    clear(0, 0, 0);
    HxSrVisFlatMetafileContainer container;
    colouredSquare(container, 255, 0, 0, [&r](RecordWriter& w) {
      for (const auto& record : r.records)
        w.withU8(record.first, record.second);
    });
    playPass(container);
    EXPECT_TRUE(near(pixel(32, 32), r.color));
  }
  // The converter is a local of this test and is taken back before it goes out of scope.
  reader.setColorConverter(nullptr);
}

// A highlighting style with render settings of its own draws highlighted faces through the
// faces branch and highlighted lines through the edges branch, over what the geometry records
// ask for; without settings of its own, or unhighlighted, the records decide.
TEST_F(MetafileReaderTest, HighlightingWithOwnSettingsPicksTheBranchOfItsPrimitive)
{
  struct Row
  {
    const char* name;
    bool ownSettings;
    bool highlighted;
    HxSrVisGeomPrim primitive;
    std::uint8_t geometry; // a geometry marker's type, 0 for none
    int branch;
  };
  // The second and fourth rows set the geometry record against the primitive: type 7 alone means
  // edges, yet highlighted triangles go to branch 0. In the fifth row the style has no settings of
  // its own and the same record leads to branch 1.
  const std::vector<Row> rows = {
      {"highlighted faces", true, true, kPrimTriangles, 0, 0},
      {"highlighted faces over edge geometry", true, true, kPrimTriangles, 7, 0},
      {"highlighted lines", true, true, kPrimLines, 0, 1},
      {"highlighted lines over face geometry", true, true, kPrimLines, 3, 1},
      {"no settings of its own: the records decide", false, true, kPrimTriangles, 7, 1},
      {"unhighlighted: the records decide", true, false, kPrimLines, 3, 0},
  };
  gl->tagger = [this] { return int(reader.modifierBranch()); };
  persistent.renderMode = 5;
  // The reader is given a pointer to the style, so it stands outside the loop and is changed in
  // place for each row.
  Reader::HighlightingStyle style;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSrVisFlatMetafileContainer container;
    {
      RecordWriter w(container);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
      w.color(255, 0, 0);
      if (r.geometry)
        w.withU8(kMrGeomMarker, r.geometry);
      w.enableArray(kArrVertexes, v).drawArrays(r.primitive, 0, 6);
    }
    style.ownSettings = r.ownSettings;
    // Set again after each change of the style, before the pass in which it counts.
    reader.setSelectionStyle(&style, false);
    gl->draws.clear();
    reader.initiateDefaults(persistent);
    reader.play(&container, r.highlighted, false);
    reader.disembodyDefaults();
    // One draw and no more, asserted because the next line reads the first entry.
    ASSERT_EQ(gl->draws.size(), 1u);
    EXPECT_EQ(gl->draws[0].tag, r.branch);
  }
  gl->tagger = nullptr;
}

// The default style carries an index no device style has: the first selection-style record
// switches to the style it names, 0 included; once a style of that index is in force the
// record switches nothing.
TEST_F(MetafileReaderTest, SelectionStyleRecordsSwitchAwayFromTheDefaultStyle)
{
  const Reader::HighlightingStyle& initial = Reader::HxSrRndMetafileReaderState::g_defaultHltStyle;
  // The largest unsigned value, which no recorded index below equals. Had it been 0, a record
  // naming style 0 would look like one already in force and the switch would be skipped.
  EXPECT_EQ(initial.index, ~0u);
  EXPECT_EQ(initial.flags, 27u);
  EXPECT_EQ(initial.lines.flags, 1u);
  EXPECT_EQ(initial.faces.flags, 1u);
  EXPECT_EQ(initial.lines.transparency, 255u);
  EXPECT_EQ(initial.faces.transparency, 255u);

  struct Row
  {
    const char* name;
    bool defaultInForce;
    std::uint32_t recorded;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"default in force, style 0 recorded", true, 0, "selection style 0"},
      {"default in force, style 3 recorded", true, 3, "selection style 3"},
      {"style 0 in force, style 0 recorded", false, 0, ""},
      {"style 0 in force, style 3 recorded", false, 3, "selection style 3"},
  };
  Reader::HighlightingStyle styleZero;
  styleZero.index = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HxSrVisFlatMetafileContainer container;
    // A temporary writer is enough for a stream of one record. The index goes in as 32 bits.
    RecordWriter(container).type(kMrSelectionStyle).put(r.recorded);
    // Null puts the default style in force, the other choice a style whose index is 0. The record
    // compares its own index with that one and asks the owner only when they differ.
    reader.setSelectionStyle(r.defaultInForce ? nullptr : &styleZero, false);
    owner.log.clear();
    playPass(container);
    EXPECT_EQ(owner.log, r.expected);
  }
}

// Once highlighting ends the highlighting priority lets go: the rest of the draw goes through
// the branch the geometry records ask for.
TEST_F(MetafileReaderTest, UnhighlightedRangesLeaveTheHighlightingBranch)
{
  Reader::HighlightingStyle style;
  style.ownSettings = true;
  reader.setSelectionStyle(&style, false);
  HxSrVisFlatMetafileContainer container;
  // The geometry type asks for the faces branch, and points under highlighting go to the edges
  // branch. The two therefore differ, and the tag shows which one decided.
  markedPoints(container, {{1, 0}, {2, 40}}, [](RecordWriter& w) { w.withU8(kMrGeomMarker, 3); });
  owner.markerStates = {{1, 1}, {2, 0}};
  gl->tagger = [this] { return int(reader.modifierBranch()); };
  playPass(container, true);
  gl->tagger = nullptr;
  // Forty points through branch 1 while marker 1 highlights, then the sixty from marker 2 on
  // through branch 0, as the geometry record asks.
  const std::vector<LoggingContext::Draw> expected = {{GL_POINTS, 0, 40, 1}, {GL_POINTS, 40, 60, 0}};
  EXPECT_EQ(gl->draws, expected);
}

} // namespace

TEST_F(MetafileReaderTest, LinesAreSmoothedOnlyWhereTheSettingsDrawAntiAliasing)
{
  // The render-settings option "Draw anti-aliasing".
  constexpr std::uint64_t kDrawAntiAliasing = std::uint64_t(1) << 16;
  // Counts pixels that are neither clearly black nor clearly white. The margin of 8 at each end
  // keeps rounding from being taken for smoothing.
  const auto partlyCovered = [this] {
    int count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int red = pixel(x, y)[0];
        count += red > 8 && red < 247;
      }
    return count;
  };
  for (const bool draw : {false, true}) {
    SCOPED_TRACE(draw ? "anti-aliasing drawn" : "anti-aliasing not drawn");
    clear(0, 0, 0);
    HxSrVisFlatMetafileContainer container;
    {
      RecordWriter w(container);
      // A slanted line, because one along a pixel row could cover its pixels fully even when
      // smoothed.
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {3, 5, 0, 60, 41, 0});
      w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
    }
    persistent.settingsOptions = draw ? kDrawAntiAliasing : 0;
    beginPass();
    // Pushing the mode only records it; the switch that follows makes it take effect, and the same
    // goes for the pop below. Both runs push the same mode, so the setting alone makes the
    // difference.
    reader.pushLinesAntiAliasing(1);
    reader.switchLinesAntiAliasingState(nullptr);
    reader.play(&container, false, false);
    reader.popLinesAntiAliasing();
    reader.switchLinesAntiAliasingState(nullptr);
    endPass();
    if (draw)
      EXPECT_GT(partlyCovered(), 10) << "a smoothed line has partly covered pixels";
    else
      EXPECT_EQ(partlyCovered(), 0);
  }
}

// A thin line under line anti-aliasing: the viewport's mode with no level is smoothed by GL;
// the highlight mode goes through the thick-line path, faded by its shader, whatever the
// highlight width (none here).
TEST_F(MetafileReaderTest, HighlightAntiAliasedLinesTakeTheThickLinePathAtAnyWidth)
{
  constexpr std::uint64_t kDrawAntiAliasing = std::uint64_t(1) << 16;
  // Single bits, so a line that took both ways at once would give 3 and fit neither case.
  enum Path
  {
    kSmoothedByGl = 1,
    kShaderAntiAlias = 2
  };
  struct Case
  {
    unsigned mode;
    int path;
  } cases[] = {{1, kSmoothedByGl}, {2, kShaderAntiAlias}};
  reader.setGeometryShaderUsage(1, true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE("anti-aliasing mode " + std::to_string(c.mode));
    HxSrVisFlatMetafileContainer container;
    {
      RecordWriter w(container);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {3, 5, 0, 60, 41, 0});
      w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
    }
    persistent.settingsOptions = kDrawAntiAliasing;
    gl->draws.clear();
    // Asked at the moment of the draw, since both the GL state and the shader option are put back
    // by the time the pass is over.
    gl->tagger = [this] {
      return (glIsEnabled(GL_LINE_SMOOTH) ? kSmoothedByGl : 0) | (reader.option(G::antiAlias) ? kShaderAntiAlias : 0);
    };
    beginPass();
    reader.pushLinesAntiAliasing(c.mode);
    reader.switchLinesAntiAliasingState(nullptr);
    reader.play(&container, false, false);
    reader.popLinesAntiAliasing();
    reader.switchLinesAntiAliasingState(nullptr);
    endPass();
    gl->tagger = nullptr;
    // Exactly one draw, so the tag read next belongs to the line and the line was not drawn twice.
    ASSERT_EQ(gl->draws.size(), 1u);
    EXPECT_EQ(gl->draws[0].tag, c.path);
  }
}

// A line written after a fill of the same traits (colours per vertex, so neither flushes the
// other) is drawn over the fill whichever kind the writer met first: faces go before lines.
TEST_F(MetafileReaderTest, WrittenLinesLieOverTheFacesWrittenWithThem)
{
  constexpr std::uint32_t kColouredLines = 1 | 0x40, kColouredTriangles = 2 | 0x40;
  // Writes the same fill and the same line in either order, so the order in which the writer meets
  // them is the one thing that differs between the two metafiles.
  auto write = [](HxSrVisFlatMetafileContainer& m, bool linesFirst) {
    HxSrVisMetafileWriter writer;
    writer.beginWriting(&m, false);
    auto add = [&](std::uint32_t flags, const std::vector<HxGePoint3d>& points, const HxSrVisColorRGBA& colour) {
      HxSrVisMetafileWriter::Entry* e = writer.getPackEntry(flags, nullptr, kWrCreateEntry);
      writer.enableShading(e, kShadingVertexColors);
      // The same colour repeated for each point: the colours are per vertex, so their number has
      // to follow the number of vertices.
      const std::vector<HxSrVisColorRGBA> colours(points.size(), colour);
      writer.addVertexes(e, std::uint32_t(points.size()), points.data(), nullptr, 0x20);
      writer.addColors(e, std::uint32_t(colours.size()), colours.data(), HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x20);
      // Given back once its vertices and colours are in, before an entry of the other kind is
      // asked for.
      writer.releasePackEntry(e);
    };
    const std::vector<HxGePoint3d> fill = {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 0, 0}, {64, 64, 0}, {0, 64, 0}};
    const std::vector<HxGePoint3d> line = {{0, 20.5, 0}, {64, 20.5, 0}};
    if (linesFirst)
      add(kColouredLines, line, {0, 255, 0, 255});
    add(kColouredTriangles, fill, {255, 0, 0, 255});
    if (!linesFirst)
      add(kColouredLines, line, {0, 255, 0, 255});
    // The container is played after this call, which ends the writing and leaves the fill and the
    // line in it.
    writer.completeWriting(false);
  };
  for (const bool linesFirst : {false, true}) {
    SCOPED_TRACE(linesFirst ? "lines met first" : "faces met first");
    HxSrVisFlatMetafileContainer m;
    write(m, linesFirst);
    clear(0, 0, 0);
    playPass(m);
    // On the line, at row 20, where the fill lies underneath: green requires the line to be drawn
    // after the fill. The probe at row 40 is off the line and shows that the fill was drawn at
    // all.
    EXPECT_TRUE(near(pixel(32, 20), kGreen));
    EXPECT_TRUE(near(pixel(32, 40), kRed));
  }
}
