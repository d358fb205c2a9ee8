// Linetype stippling and the line extensions of visual styles (overhang, jitter, edge
// repetitions), drawn offscreen by the vertex stage and by the geometry stage and probed.

#include "PlayerTestSupport.h"

#include "HxSrGL2StpLenHelper.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "format/HxSrVisMetafileParser.h"
#include "kit/HxRxObjectImpl.h"
#include "state/HxSrRndRenderSettings.h"
#include "transitions/HxSrRndTransitionSettings.h"
#include "writer/HxSrVisMetafileWriter.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using Reader = HxSrRndNoGLMetafileReader;
using Callback = HxSrRndNoGLMetafileReaderCallback;
using G = HxSrGL2ScGeneratedShaders;
using GS = HxSrRndNoGLGeometryShaderState;

// Linetype 1 of the owner: 8 pixels drawn, 8 pixels left out.
constexpr int kDash = 8;

// The owner hands out a dashed linetype, a fill pattern of 4-pixel squares in an 8-pixel tile
// (fill 3) and a fixed noise texture, made on first use, and pushes the settings of the visual
// styles it knows as render states.
class PatternOwner : public Callback
{
public:
  ~PatternOwner()
  {
    for (GLuint name : {dash, quadrants, noise})
      if (name)
        glDeleteTextures(1, &name);
  }
  void metafileGetPredefinedTextureBinding(PredefinedTextureType type, unsigned index, TextureBinding& binding) override
  {
    if (type != kNoise)
      patternRequests.push_back({type, index});
    if (type == kLinetype && index == 1) {
      if (!dash) {
        std::uint8_t texels[2 * kDash * 4] = {};
        for (int i = 0; i < kDash; ++i)
          texels[4 * i] = texels[4 * i + 3] = 255;
        dash = upload(2 * kDash, 1, GL_RGBA, texels);
      }
      binding.name = dash;
      binding.paletteSize = 2 * kDash | (1u << 16);
    } else if (type == kFilltype && index == 3) {
      if (!quadrants) {
        std::uint8_t texels[8 * 8 * 4] = {};
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            if ((x < 4) == (y < 4))
              texels[4 * (8 * y + x)] = texels[4 * (8 * y + x) + 3] = 255;
        quadrants = upload(8, 8, GL_RGBA, texels);
      }
      binding.name = quadrants;
      binding.paletteSize = 8 | (8u << 16);
    } else if (type == kNoise) {
      if (!noise) {
        std::vector<std::uint8_t> texels(256 * 256 * 3);
        std::uint32_t seed = 12345;
        for (std::uint8_t& t : texels) {
          seed = seed * 1664525u + 1013904223u;
          t = std::uint8_t(seed >> 24);
        }
        noise = upload(256, 256, GL_RGB, texels.data());
      }
      binding.name = noise;
      ++noiseRequests;
    }
  }
  bool metafilePushVisualStyle(std::uint64_t id) override
  {
    auto it = styles.find(id);
    return it != styles.end() && reader->pushRenderState(it->second, nullptr, 0) != nullptr;
  }
  bool metafilePopVisualStyle() override { return reader->popRenderState(0); }
  void metafilePlayMetafile(std::uint64_t id) override
  {
    auto it = metafiles.find(id);
    if (it != metafiles.end())
      reader->play(it->second, false, false);
  }

  std::map<std::uint64_t, const HxSrVisFlatMetafileContainer*> metafiles;
  GLuint dash = 0, quadrants = 0, noise = 0;
  int noiseRequests = 0;
  std::vector<std::pair<PredefinedTextureType, unsigned>> patternRequests;
  Reader* reader = nullptr;
  std::map<std::uint64_t, HxSrRndRenderSettings::Ptr> styles;

private:
  static GLuint upload(int width, int height, GLenum format, const std::uint8_t* texels)
  {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
  }
};

// White lines of `mode` through `points` (window pixels), under line pattern `linetype`.
void whiteLines(HxSrVisFlatMetafileContainer& c, HxSrVisGeomPrim mode, const std::vector<float>& points,
                std::uint8_t linetype = 0)
{
  RecordWriter w(c);
  const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, points);
  if (linetype)
    w.withU8(kMrLStipple, linetype);
  w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(mode, 0, int(points.size() / 3));
  w.disableArray(kArrVertexes);
}

// A pattern step measures in viewport pixels: a parallel view takes the transform's linear part
// (translations drop out), a perspective one divides by w.
TEST(StippleLengths, StepsMeasureInViewportPixelsByTheViewsProjection)
{
  HxGeMatrix3d shifted = HxGeMatrix3d::translation(HxGeVector3d(0.25, -0.5, 0));
  HxGeMatrix3d halvedByW;
  halvedByW.setToIdentity();
  halvedByW(3, 2) = 1; // w = z + 1
  const float viewport[2] = {200, 100};
  const struct
  {
    const char* name;
    const HxGeMatrix3d& matrix;
    bool perspective;
    double a[3], b[3];
    double pixels;
  } cases[] = {
      {"parallel: half the width across", shifted, false, {0, 0, 0}, {1, 0, 0}, 100},
      {"parallel: a unit up is half the height", shifted, false, {0, 0, 5}, {0, 1, 5}, 50},
      {"parallel: depth does not count", shifted, false, {0, 0, 0}, {0, 0, 3}, 0},
      {"perspective: at w 1 as parallel", halvedByW, true, {0, 0, 0}, {1, 0, 0}, 100},
      {"perspective: at w 2 half as long", halvedByW, true, {0, 0, 1}, {1, 0, 1}, 50},
  };
  for (const auto& c : cases) {
    const HxSrGL2StpLenHelper lengths(c.matrix, viewport, c.perspective);
    double a[2], b[2];
    ASSERT_TRUE(lengths.transform(c.a, a)) << c.name;
    ASSERT_TRUE(lengths.transform(c.b, b)) << c.name;
    EXPECT_NEAR(lengths.stepLength(a, b), c.pixels, 1e-9) << c.name;
  }
  const HxSrGL2StpLenHelper lengths(halvedByW, viewport, true);
  double onEyePlane[2];
  const double eye[3] = {1, 1, -1};
  EXPECT_FALSE(lengths.perspectiveTransform(eye, onEyePlane)) << "w 0 has no place on the view plane";
}

class LineExtensionsTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    setUpReader(owner);
    owner.reader = &reader;
  }

  // Geometry-shader usage 2 lets the geometry stage stipple and extend line lists.
  void useGeometryShader(bool on) { reader.setGeometryShaderUsage(on ? 2 : 0, on, gl->isExtensionBasedEmulation()); }

  // One pass over a black window; `styled` switches line extensions on for it.
  void playPass(const HxSrVisFlatMetafileContainer& container, const std::function<void()>& styled = {})
  {
    clear(0, 0, 0);
    beginPass();
    if (styled)
      styled();
    reader.play(&container, false, false);
    endPass();
  }

  // The lit pixels of row y, and the first and last of them.
  struct Row
  {
    int lit = 0, first = -1, last = -1;
  };
  static Row row(int y)
  {
    Row r;
    for (int x = 0; x < kSize; ++x)
      if (pixel(x, y)[0] > 128) {
        ++r.lit;
        r.last = x;
        if (r.first < 0)
          r.first = x;
      }
    return r;
  }
  static int litPixels()
  {
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
      lit += row(y).lit;
    return lit;
  }

  // Columns [lo, hi) of row y show the dashes of linetype 1 along a line from x `from` to `to`
  // lengthened by `overhang` at both ends, the pattern starting at x `origin`; answers the
  // pixels probed (those at the end of a dash are left out).
  static int expectDashes(int y, int from, int to, int overhang, double origin, int lo = 0, int hi = kSize)
  {
    int probed = 0;
    for (int x = lo; x < hi; ++x) {
      const double phase = std::fmod(x + 0.5 - origin + 4 * kDash, 2.0 * kDash);
      if (std::fmod(phase, kDash) < 1 || std::fmod(phase, kDash) > kDash - 1)
        continue;
      const bool inside = x >= from - overhang && x < to + overhang;
      EXPECT_EQ(pixel(x, y)[0] > 128, inside && phase < kDash) << "x " << x << ", row " << y;
      ++probed;
    }
    return probed;
  }

  PatternOwner owner;
};

const char* pathName(bool geometryShader)
{
  return geometryShader ? "geometry stage" : "vertex stage";
}

TEST_F(LineExtensionsTest, OverhangLengthensLineListsAtBothEndsByItsLength)
{
  struct Case
  {
    const char* what;
    HxSrVisGeomPrim mode;
    std::vector<float> points;
    unsigned overhang;
    int first, last;
  };
  const Case cases[] = {
      {"no overhang", kPrimLines, {20, 32.5f, 0, 44, 32.5f, 0}, 0, 20, 43},
      {"4 pixels", kPrimLines, {20, 32.5f, 0, 44, 32.5f, 0}, 4, 16, 47},
      {"9 pixels on two segments", kPrimLines, {20, 32.5f, 0, 30, 32.5f, 0, 40, 32.5f, 0, 50, 32.5f, 0}, 9, 11, 58},
      {"a segment shorter than the overhang", kPrimLines, {30, 32.5f, 0, 33, 32.5f, 0}, 4, 30, 32},
      {"strips are not extended", kPrimLineStrip, {20, 32.5f, 0, 44, 32.5f, 0}, 4, 20, 43},
  };
  for (const bool geometryShader : {false, true}) {
    SCOPED_TRACE(pathName(geometryShader));
    useGeometryShader(geometryShader);
    for (const Case& c : cases) {
      HxSrVisFlatMetafileContainer m;
      whiteLines(m, c.mode, c.points);
      playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, c.overhang != 0, c.overhang); });
      const Row r = row(32);
      EXPECT_EQ(r.first, c.first) << c.what;
      EXPECT_EQ(r.last, c.last) << c.what;
      EXPECT_EQ(row(36).lit, 0) << c.what << ": lengthened along the line only";
    }
    // A single indexed line record takes the overhang too.
    HxSrVisFlatMetafileContainer m;
    {
      RecordWriter w(m);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 20, 32.5f, 0, 44, 32.5f, 0});
      w.color(255, 255, 255).enableArray(kArrVertexes, v);
      w.type(kMrILine).put(std::int32_t(1)).put(std::int32_t(2));
    }
    playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, true, 4); });
    EXPECT_EQ(row(32).first, 16) << "ILine";
    EXPECT_EQ(row(32).last, 47) << "ILine";
  }
  const std::uint32_t gs = reader.geometryShaderState().flags();
  EXPECT_TRUE(gs & GS::kSupported) << "the geometry stage ran";
  EXPECT_FALSE(gs & GS::kHolders) << "and was given back";
  EXPECT_FALSE(reader.option(G::overhang));
}

TEST_F(LineExtensionsTest, IndexedSegmentsSharingAVertexKeepTheirOwnDirectionsAndPattern)
{
  // An L of two indexed segments through vertex 1: across row 20 from x 8 to 30, then up
  // column 30 to y 52; one of them stippled.
  for (const bool stippled : {false, true}) {
    SCOPED_TRACE(stippled ? "stippled" : "plain");
    HxSrVisFlatMetafileContainer m;
    {
      RecordWriter w(m);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {8, 20.5f, 0, 30.5f, 20.5f, 0, 30.5f, 52, 0});
      const auto i = w.indexes({0, 1, 1, 2});
      w.withU8(kMrLStipple, stippled ? 1 : 0).color(255, 255, 255).enableArray(kArrVertexes, v);
      w.drawElements(kPrimLines, 4, i);
    }
    useGeometryShader(false);
    gl->draws.clear();
    playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, true, 4); });
    EXPECT_EQ(gl->draws.size(), 2u) << "one batch a segment";
    if (stippled) {
      EXPECT_GT(expectDashes(20, 8, 31, 4, 8, 0, 29), 15) << "the pattern of the first segment, extensions too";
    } else {
      EXPECT_EQ(row(20).first, 4) << "lengthened to the left";
      EXPECT_EQ(row(20).last, 33) << "and to the right, along the row";
    }
  }
}

TEST_F(LineExtensionsTest, StippledLineListsShowGapsWhereThePatternSays)
{
  // A segment from x 8 to 56, dashes of 8 pixels. With an overhang the pattern runs on into
  // both extensions: the vertex stage keeps it where it was (its start coordinate is lowered
  // by the overhang), the geometry stage starts it at the tip of the first extension.
  for (const bool geometryShader : {false, true}) {
    SCOPED_TRACE(pathName(geometryShader));
    useGeometryShader(geometryShader);
    for (const int overhang : {0, 4}) {
      HxSrVisFlatMetafileContainer m;
      whiteLines(m, kPrimLines, {8, 32.5f, 0, 56, 32.5f, 0}, 1);
      playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, overhang != 0, unsigned(overhang)); });
      SCOPED_TRACE(overhang);
      EXPECT_GT(expectDashes(32, 8, 56, overhang, geometryShader ? 8 - overhang : 8), 40);
    }
  }
  EXPECT_FALSE(reader.geometryShaderState().flags() & GS::kHolders);
  EXPECT_FALSE(reader.option(G::stippling));
}

TEST_F(LineExtensionsTest, GeometryFromTheMetafileWriterPlaysStippledAndExtended)
{
  // The writer makes a lone line a VLine record (written before any vertex array is
  // enabled) and two segments a DrawArrays of a list, both after the LStipple record of the
  // linetype, and a band of faces under fill style 67 a DrawArrays after a PStipple record
  // of fill pattern 3.
  HxSrVisFlatMetafileContainer m;
  HxSrVisMetafileWriter writer;
  writer.beginWriting(&m, false);
  writer.setLineStipple(nullptr, 1);
  auto add = [&](const std::vector<HxGePoint3d>& points) {
    HxSrVisMetafileWriter::Entry* e = writer.getPackEntry(kPrimLines, nullptr, kWrCreateEntry);
    writer.setColor(e, {255, 255, 255, 255});
    writer.addVertexes(e, std::uint32_t(points.size()), points.data(), nullptr, 0x20);
    writer.releasePackEntry(e);
  };
  add({{8, 20.5, 0}, {56, 20.5, 0}});
  writer.flush();
  constexpr std::uint32_t kTriangleList = 2;
  HxSrVisMetafileWriter::Entry* band = writer.getPackEntry(kTriangleList, nullptr, kWrCreateEntry);
  writer.setColor(band, {255, 255, 255, 255});
  writer.setPolygonStipple(band, HxPs::kFsDiamonds);
  const HxGePoint3d corners[6] = {{0, 0, 0}, {64, 0, 0}, {64, 8, 0}, {0, 0, 0}, {64, 8, 0}, {0, 8, 0}};
  writer.addVertexes(band, 6, corners, nullptr, 0x20);
  writer.releasePackEntry(band);
  add({{8, 44.5, 0}, {24, 44.5, 0}, {40, 44.5, 0}, {56, 44.5, 0}});
  writer.completeWriting(false);
  std::vector<std::uint8_t> types;
  HxSrVisMetafileParser parser;
  parser.initialize(&m, HxSrVisMetafileParser::kScheme1);
  for (std::uint32_t t; (t = parser.nextStep(HxSrVisMetafileParser::kNextRecord).recType) != kMrNumTypes;)
    types.push_back(std::uint8_t(t));
  for (const HxSrVisMetaRecType wanted : {kMrLStipple, kMrVLine, kMrDrawArrays, kMrPStipple})
    EXPECT_NE(std::find(types.begin(), types.end(), wanted), types.end()) << "record type " << int(wanted);

  for (const bool geometryShader : {false, true}) {
    SCOPED_TRACE(pathName(geometryShader));
    useGeometryShader(geometryShader);
    playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, true, 4); });
    const double origin = geometryShader ? 4 : 8;
    EXPECT_GT(expectDashes(20, 8, 56, 4, origin), 40) << "the lone line";
    // Each segment of the list is dashed from its own start.
    EXPECT_GT(expectDashes(44, 8, 24, 4, origin, 0, 32), 20);
    EXPECT_GT(expectDashes(44, 40, 56, 4, origin + 32, 32, kSize), 20);
    int band = 0;
    for (int y = 0; y < 8; ++y)
      band += row(y).lit;
    EXPECT_EQ(band, 8 * kSize / 2) << "the faces show half of every tile of fill pattern 3";
  }
}

TEST_F(LineExtensionsTest, FacesTakeTheirFillPatternTiledInWindowSpace)
{
  // Two triangles over the whole window under a PStipple record.
  auto draw = [&](std::uint8_t pattern) {
    HxSrVisFlatMetafileContainer m;
    RecordWriter w(m);
    const auto v =
        w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 0, 0, 64, 64, 0, 0, 64, 0});
    w.withU8(kMrPStipple, pattern).color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
    playPass(m);
  };
  draw(0);
  EXPECT_EQ(litPixels(), kSize * kSize) << "no pattern: solid";
  draw(3);
  EXPECT_EQ(litPixels(), kSize * kSize / 2) << "half of every tile is left out";
  int periodic = 0;
  for (int y = 0; y + 8 < kSize; y += 3)
    for (int x = 0; x + 8 < kSize; x += 3) {
      const bool lit = pixel(x, y)[0] > 128;
      periodic += lit == (pixel(x + 8, y)[0] > 128) && lit == (pixel(x, y + 8)[0] > 128);
      EXPECT_NE(lit, pixel(x + 4, y)[0] > 128) << x << ", " << y;
    }
  EXPECT_EQ(periodic, 19 * 19) << "the tile repeats every 8 pixels across and up";
  EXPECT_FALSE(reader.option(G::stippling));
}

// Draws of one pattern after each other leave it bound; another pattern is bound on the same
// texture unit, which the pass gives back when it ends.
TEST_F(LineExtensionsTest, APatternStaysBoundUntilAnotherIsDrawn)
{
  HxSrVisFlatMetafileContainer m;
  {
    RecordWriter w(m);
    const auto lines = w.floats(HxSrVisArrayWrapper::kVertexes,
                                {8, 20.5f, 0, 56, 20.5f, 0, 8, 44.5f, 0, 56, 44.5f, 0, 8, 32.5f, 0, 56, 32.5f, 0});
    const auto band =
        w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 64, 0, 0, 64, 8, 0, 0, 0, 0, 64, 8, 0, 0, 8, 0});
    w.withU8(kMrLStipple, 1).color(255, 255, 255).enableArray(kArrVertexes, lines);
    w.drawArrays(kPrimLines, 0, 2).drawArrays(kPrimLines, 2, 2).disableArray(kArrVertexes);
    w.withU8(kMrPStipple, 3).enableArray(kArrVertexes, band).drawArrays(kPrimTriangles, 0, 6);
    w.withU8(kMrPStipple, 0).enableArray(kArrVertexes, lines).drawArrays(kPrimLines, 4, 2).disableArray(kArrVertexes);
  }
  useGeometryShader(false);
  owner.patternRequests.clear();
  playPass(m);
  using P = std::pair<Callback::PredefinedTextureType, unsigned>;
  EXPECT_EQ(owner.patternRequests,
            (std::vector<P>{{Callback::kLinetype, 1}, {Callback::kFilltype, 3}, {Callback::kLinetype, 1}}))
      << "the second line asks for nothing";
  EXPECT_GT(expectDashes(20, 8, 56, 0, 8), 40);
  EXPECT_GT(expectDashes(44, 8, 56, 0, 8), 40) << "drawn with the pattern left bound";
  EXPECT_GT(expectDashes(32, 8, 56, 0, 8), 40) << "the dashes again after the fill pattern";
  int band = 0;
  for (int y = 0; y < 8; ++y)
    band += row(y).lit;
  EXPECT_EQ(band, 8 * kSize / 2) << "the fill pattern in place of the dashes";
  for (int unit = 0; unit < 8; ++unit)
    EXPECT_FALSE(reader.samplers().isUsed(unit)) << "unit " << unit << " given back";
}

TEST_F(LineExtensionsTest, PatternRecordsSwitchStipplingInBothRegisterSetsAndGiveItsUnitBack)
{
  // A dashed list drawn under LStipple 1, then the records named by each case.
  struct Case
  {
    const char* what;
    std::function<void(RecordWriter&)> after;
    bool stippling;
  };
  const Case cases[] = {
      {"a line pattern keeps it on", [](RecordWriter&) {}, true},
      {"a fill pattern keeps it on when the line pattern ends",
       [](RecordWriter& w) { w.withU8(kMrPStipple, 3).withU8(kMrLStipple, 0); }, true},
      {"both patterns ended switch it off", [](RecordWriter& w) { w.withU8(kMrLStipple, 0); }, false},
  };
  useGeometryShader(false);
  for (const Case& c : cases) {
    HxSrVisFlatMetafileContainer m;
    whiteLines(m, kPrimLines, {8, 32.5f, 0, 56, 32.5f, 0}, 1);
    RecordWriter w(m);
    c.after(w);
    clear(0, 0, 0);
    beginPass();
    reader.play(&m, false, false);
    EXPECT_EQ(bool(reader.registers().flags & Reader::kStippling), c.stippling) << c.what;
    int used = 0;
    for (int unit = 0; unit < 8; ++unit)
      used += reader.samplers().isUsed(unit);
    EXPECT_EQ(used, c.stippling ? 1 : 0) << c.what << ": the pattern's unit is held only while stippling is on";
    endPass();
    EXPECT_GT(expectDashes(32, 8, 56, 0, 8), 40) << c.what;
    EXPECT_FALSE(reader.option(G::stippling)) << c.what;
  }
}

TEST_F(LineExtensionsTest, SingleLineRecordsAreStippledByThePatternInForce)
{
  // A VLine record from x 8 to 56 under LStipple 1, with no line effect of the registers besides.
  HxSrVisFlatMetafileContainer m;
  RecordWriter w(m);
  w.withU8(kMrLStipple, 1).color(255, 255, 255).type(kMrVLine);
  for (const float f : {8.0f, 32.5f, 0.0f, 56.0f, 32.5f, 0.0f})
    w.put(f);
  useGeometryShader(false);
  playPass(m);
  EXPECT_GT(expectDashes(32, 8, 56, 0, 8), 40);
}

TEST_F(LineExtensionsTest, StipplingANestedPlayTurnsOnOutlivesItWhileItsOtherRegistersAreRestored)
{
  HxSrVisFlatMetafileContainer inner, outer;
  RecordWriter(inner).withU8(kMrLStipple, 1).type(kMrLineweight).put(std::uint8_t(0)).put(std::int16_t(3));
  RecordWriter(outer).withU64(kMrMetafile, 7);
  owner.metafiles[7] = &inner;
  beginPass();
  reader.registers().flags |= Reader::kLineweight;
  reader.play(&outer, false, false);
  EXPECT_TRUE(reader.registers().flags & Reader::kStippling) << "turned on by the nested play";
  EXPECT_TRUE(reader.registers().flags & Reader::kLineweight) << "the refused lineweight stays in the nested play";
  endPass();
}

TEST_F(LineExtensionsTest, ContinuedLineListsCarryThePatternOnOnlyUnderShadingKindFour)
{
  // Two joined segments of 12 pixels, the second from x 18; the geometry stage may stipple
  // them only while each restarts its pattern.
  for (const bool continued : {false, true}) {
    HxSrVisFlatMetafileContainer m;
    {
      RecordWriter w(m);
      if (continued)
        w.withU8(kMrEnableShading, 4);
      const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {6, 32.5f, 0, 18, 32.5f, 0, 18, 32.5f, 0, 30, 32.5f, 0});
      w.withU8(kMrLStipple, 1).color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 4);
    }
    useGeometryShader(true);
    playPass(m);
    // Restarting at x 18: x 20 is 2 pixels in (dash) and x 27 is 9 in (gap). Carried on: x 20
    // is 14 from the start (gap) and x 27 is 21 (dash).
    EXPECT_EQ(pixel(20, 32)[0] > 128, !continued) << (continued ? "carried on" : "restarted");
    EXPECT_EQ(pixel(27, 32)[0] > 128, continued) << (continued ? "carried on" : "restarted");
    // With an overhang of 2 the pattern still runs on across the joint (x 27 is 21 from the
    // first segment's start), and its first extension starts in the pattern's last gap.
    playPass(m, [&] { reader.updateOverhangState(reader.registers(), nullptr, true, 2); });
    EXPECT_EQ(pixel(27, 32)[0] > 128, continued) << (continued ? "carried on" : "restarted");
    EXPECT_FALSE(pixel(4, 32)[0] > 128 && continued) << "x 4 lies 1.5 pixels before the start";
  }
}

TEST_F(LineExtensionsTest, EdgeRepetitionsDrawJitteredCopiesOnePassEach)
{
  // Seven short horizontal segments across the window.
  std::vector<float> points;
  for (int i = 0; i < 7; ++i)
    points.insert(points.end(), {4.0f + 8 * i, 32.5f, 0, 10.0f + 8 * i, 32.5f, 0});
  HxSrVisFlatMetafileContainer m;
  whiteLines(m, kPrimLines, points);
  gl->tagger = [this] {
    const std::vector<int>& pass = reader.uniforms()->ints(G::u_CurrentPass);
    return reader.option(G::multipass) && !pass.empty() ? pass[0] : -1;
  };
  auto play = [&](unsigned repetitions, unsigned jitter) {
    gl->draws.clear();
    playPass(m, [&] {
      reader.updateJitterState(reader.registers(), nullptr, jitter != 0, jitter);
      reader.updateEdgeRepetitionsState(reader.registers(), nullptr, repetitions > 1, repetitions);
    });
    std::vector<int> passes;
    for (const LoggingContext::Draw& d : gl->draws)
      passes.push_back(d.tag);
    return passes;
  };
  useGeometryShader(false);
  EXPECT_EQ(play(1, 0), std::vector<int>{-1});
  const int plain = litPixels();
  EXPECT_EQ(plain, 7 * 6);
  EXPECT_EQ(play(1, 6), std::vector<int>{-1});
  const int jittered = litPixels();
  EXPECT_GT(jittered - row(32).lit, 0) << "jitter moves segments off their row";
  EXPECT_EQ(play(3, 6), (std::vector<int>{0, 1, 2})) << "one draw a pass, numbered";
  const int repeated = litPixels();
  EXPECT_FALSE(reader.option(G::multipass));
  EXPECT_FALSE(reader.option(G::jitter));
  // Every pass reads the noise at another scale, so the copies fall apart from each other.
  EXPECT_GT(repeated, jittered + 7);
  EXPECT_EQ(play(3, 0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(litPixels(), plain) << "without jitter the copies coincide";
}

TEST_F(LineExtensionsTest, SwitchesFollowTheirRegisterBitsAndMirrorThem)
{
  clear(0, 0, 0);
  reader.initiateDefaults(persistent);
  Reader::InprocRegisters& registers = reader.registers();
  Reader::InprocRegisters mirror;

  reader.updateJitterState(registers, &mirror, true, 4);
  const int unit = reader.jitterTextureUnit();
  ASSERT_GE(unit, 0);
  reader.updateJitterState(registers, &mirror, true, 6);
  EXPECT_EQ(reader.jitterTextureUnit(), unit) << "switched on twice, one texture unit";
  EXPECT_EQ(owner.noiseRequests, 1);
  EXPECT_EQ(reader.jitterAmount(), 6) << "the new amount replaces the old";
  EXPECT_TRUE(registers.flags & Reader::kJitter);
  EXPECT_TRUE(mirror.flags & Reader::kJitter);
  reader.updateJitterState(registers, &mirror, false, 0);
  EXPECT_EQ(reader.jitterTextureUnit(), -1);
  EXPECT_FALSE(mirror.flags & Reader::kJitter);
  EXPECT_FALSE(reader.option(G::jitter));

  reader.updateOverhangState(registers, nullptr, true, 0x1FF);
  EXPECT_EQ(reader.overhangLength(), 0xFF) << "the low byte is the length";
  EXPECT_TRUE(registers.flags & Reader::kOverhang);
  EXPECT_FALSE(mirror.flags & Reader::kOverhang) << "no mirror given";
  reader.updateEdgeRepetitionsState(registers, &mirror, true, 3);
  EXPECT_EQ(reader.edgeRepetitions(), 3);
  EXPECT_EQ(registers.flags & Reader::kLineExtensions, Reader::kOverhang | Reader::kEdgeRepetitions);

  // A pass that ends with the jitter on gives its texture unit back.
  reader.updateJitterState(registers, nullptr, true, 2);
  EXPECT_GE(reader.jitterTextureUnit(), 0);
  reader.disembodyDefaults();
  EXPECT_EQ(reader.jitterTextureUnit(), -1);
  EXPECT_FALSE(reader.registers().flags & Reader::kLineExtensions);
}

// Settings of a sketchy visual style: line extensions on where their value asks for them.
HxSrRndRenderSettings::Ptr sketchy(std::uint32_t overhang, std::uint32_t jitter, std::uint32_t repetitions)
{
  using Settings = HxSrRndRenderSettings;
  using Options = HxSrRndTransitionSettings;
  auto s = std::make_shared<Settings>(0, 0);
  s->setOption(Options::kEdgesOverhang, overhang != 0);
  s->setOption(Options::kEdgesJitter, jitter != 0);
  s->setOption(Options::kEdgesMultipass, repetitions > 1);
  s->setIntValue(Settings::kOverhangLength, overhang);
  s->setIntValue(Settings::kJitterAmount, jitter);
  s->setIntValue(Settings::kRepetitionsCount, repetitions);
  return s;
}

TEST_F(LineExtensionsTest, APushedStateDrawsTheLineExtensionsItAsksForAndItsPopEndsThem)
{
  HxSrVisFlatMetafileContainer m;
  whiteLines(m, kPrimLines, {20, 32.5f, 0, 44, 32.5f, 0});
  gl->tagger = [this] {
    const std::vector<int>& pass = reader.uniforms()->ints(G::u_CurrentPass);
    return reader.option(G::multipass) && !pass.empty() ? pass[0] : -1;
  };
  auto drawnPasses = [&] {
    std::vector<int> passes;
    for (const LoggingContext::Draw& d : gl->draws)
      passes.push_back(d.tag);
    gl->draws.clear();
    return passes;
  };
  for (const bool geometryShader : {false, true}) {
    SCOPED_TRACE(pathName(geometryShader));
    useGeometryShader(geometryShader);
    clear(0, 0, 0);
    beginPass();
    ASSERT_TRUE(reader.pushRenderState(sketchy(4, 0, 1), nullptr, 0));
    reader.play(&m, false, false);
    EXPECT_EQ(row(32).first, 16);
    EXPECT_EQ(row(32).last, 47);
    ASSERT_TRUE(reader.popRenderState(0));
    EXPECT_FALSE(reader.registers().flags & Reader::kLineExtensions);
    clear(0, 0, 0);
    reader.play(&m, false, false);
    EXPECT_EQ(row(32).first, 20) << "the pop ends the overhang";
    EXPECT_EQ(row(32).last, 43);
    endPass();
  }

  // Jitter and repetitions: one jittered draw a pass while the state is in force.
  useGeometryShader(false);
  clear(0, 0, 0);
  beginPass();
  gl->draws.clear();
  ASSERT_TRUE(reader.pushRenderState(sketchy(0, 6, 3), nullptr, 0));
  EXPECT_GE(reader.jitterTextureUnit(), 0);
  reader.play(&m, false, false);
  EXPECT_EQ(drawnPasses(), (std::vector<int>{0, 1, 2}));
  EXPECT_GT(litPixels() - row(32).lit, 0) << "jittered off the row";
  ASSERT_TRUE(reader.popRenderState(0));
  EXPECT_EQ(reader.jitterTextureUnit(), -1) << "the pop gives the noise texture unit back";
  clear(0, 0, 0);
  reader.play(&m, false, false);
  EXPECT_EQ(drawnPasses(), std::vector<int>{-1});
  EXPECT_EQ(litPixels(), 24);
  endPass();
}

TEST_F(LineExtensionsTest, VisualStyleRecordsBringTheirLineExtensionsIntoThePlay)
{
  // A plain line, one under style 5 (overhang 4), one under style 6 pushed over it (no
  // extensions), one after popping style 6, one after popping style 5.
  owner.styles[5] = sketchy(4, 0, 1);
  owner.styles[6] = sketchy(0, 0, 1);
  HxSrVisFlatMetafileContainer m;
  {
    RecordWriter w(m);
    std::vector<float> points;
    for (float y : {10.5f, 20.5f, 30.5f, 40.5f, 50.5f})
      points.insert(points.end(), {20, y, 0, 44, y, 0});
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, points);
    const std::uint64_t pop = ~std::uint64_t(0);
    w.color(255, 255, 255).enableArray(kArrVertexes, v).drawArrays(kPrimLines, 0, 2);
    w.withU64(kMrVisualStyle, 5).drawArrays(kPrimLines, 2, 2);
    w.withU64(kMrVisualStyle, 6).drawArrays(kPrimLines, 4, 2);
    w.withU64(kMrVisualStyle, pop).drawArrays(kPrimLines, 6, 2);
    w.withU64(kMrVisualStyle, pop).drawArrays(kPrimLines, 8, 2);
  }
  for (const bool geometryShader : {false, true}) {
    SCOPED_TRACE(pathName(geometryShader));
    useGeometryShader(geometryShader);
    playPass(m);
    const struct
    {
      int y, first, last;
    } expected[] = {{10, 20, 43}, {20, 16, 47}, {30, 20, 43}, {40, 16, 47}, {50, 20, 43}};
    for (const auto& e : expected) {
      EXPECT_EQ(row(e.y).first, e.first) << "row " << e.y;
      EXPECT_EQ(row(e.y).last, e.last) << "row " << e.y;
    }
    EXPECT_EQ(reader.top(), reader.base());
  }
}

TEST_F(LineExtensionsTest, PatternGapsShowTheBackgroundColourOutsideTwoDimensionalDrawingOrder)
{
  // A dashed white line from x 4 over a red square: dashes at x 4-11, gaps at x 12-19.
  HxSrVisFlatMetafileContainer m;
  {
    RecordWriter w(m);
    const auto faces = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    w.color(255, 0, 0).enableArray(kArrVertexes, faces).drawArrays(kPrimTriangles, 0, 6);
  }
  whiteLines(m, kPrimLines, {4, 32.5f, 0, 60, 32.5f, 0}, 1);
  using Settings = HxSrRndRenderSettings;
  struct Case
  {
    const char* what;
    bool drawOrder2d;
    Settings::Color background, contrast;
    std::array<int, 4> gap;
    bool highlighted = false;
    std::uint32_t styleFlags = 0;
  };
  const Settings::Color green{Settings::kColorSourceRgba, 0xFF00FF00u}, blue{Settings::kColorSourceRgba, 0xFFFF0000u};
  const Settings::Color contrast{Settings::kColorSourceContrast, 0xFF00FF00u};
  const Case cases[] = {
      {"two-dimensional order leaves gaps undrawn", true, green, blue, kRed},
      {"otherwise they take the background colour", false, green, blue, kGreen},
      {"or the contrast colour the background refers to", false, contrast, blue, kBlue},
      {"highlighting that draws its lines unhighlighted keeps them undrawn", true, green, blue, kRed, true, 0x1B},
  };
  useGeometryShader(false);
  Reader::HighlightingStyle style;
  for (const Case& c : cases) {
    style.flags = c.styleFlags;
    auto settings = std::make_shared<Settings>(0, 0);
    settings->setOption(HxSrRndTransitionSettings::kDrawOrder2d, c.drawOrder2d);
    settings->setColor(Settings::kBackgroundColor, c.background);
    settings->setColor(Settings::kContrastColor, c.contrast);
    playPass(m, [&] {
      ASSERT_TRUE(reader.pushRenderState(settings, nullptr, 0));
      if (c.highlighted) {
        reader.setSelectionStyle(&style, false);
        reader.playMetafileHighlight();
      }
    });
    EXPECT_TRUE(near(pixel(16, 32), c.gap)) << c.what;
    EXPECT_TRUE(near(pixel(8, 32), kWhite)) << c.what << ": dashes keep the line's colour";
    EXPECT_TRUE(near(pixel(16, 40), kRed)) << c.what << ": off the line";
  }
}

} // namespace
