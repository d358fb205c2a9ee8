// How lines, points and fills look when the device draws them through SrGL2: fills fill their
// outline, lineweights widen lines by their pixels, linetypes cut them into dashes, point
// clouds draw points of their size; and text draws letters of any code. A 128 x 128 view looks down on the plane z = 0,
// one unit to a pixel: world (x, y) shows at column x, row 128 - y.
#include "vectorizer/EntityPen.h"
#include "vectorizer/LumisteDeviceDriver.h"

#include "DeviceFrameTest.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kSize = 128;
constexpr std::uint32_t kBackground = 0x000000;

using Pixel = std::array<int, 3>;

// Every case runs twice: drawn from the device's lists, and through the scene graph.
class DevicePenDrawTest : public DeviceFrameTest<::testing::TestWithParam<bool>>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, kBackground, GetParam()))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({64, 64, 50}, {64, 64, 0}, {0, 1, 0}, kSize, kSize);
    v->setRenderMode(HxSkGsView::kWireframe);
  }

  // A new entity in red (by default) with one geometry made by the caller.
  HxSkEntityId entityWith(const std::function<HxSkGeometryDataId(HxSkEntity&)>& make,
                          HxSkGeometryDataId* made = nullptr)
  {
    const HxSkEntityId entity = model.openObject(HxSk::kForWrite)->appendEntity(L"drawn");
    auto e = entity.openObject(HxSk::kForWrite);
    e->setColor(HxSkColorDef(255, 0, 0));
    const HxSkGeometryDataId geometry = make(*e);
    if (made)
      *made = geometry;
    return entity;
  }
  // A red horizontal line across the view at row 64 (y 63.5 from the top).
  HxSkEntityId horizontalLine(HxSkGeometryDataId* made = nullptr)
  {
    return entityWith([](HxSkEntity& e) { return e.appendPolyline({{4, 64.5, 0}, {124, 64.5, 0}}); }, made);
  }

  bool lit(unsigned x, unsigned y) const { return pixel(x, y)[0] > 128; }
  // How many pixels of a column are lit.
  int litInColumn(unsigned x) const
  {
    int n = 0;
    for (unsigned y = 0; y < kSize; ++y)
      n += lit(x, y) ? 1 : 0;
    return n;
  }
  // The lengths of the lit and the dark runs along a row between two columns, whole runs only.
  void runsAlongRow(unsigned y, unsigned from, unsigned to, std::vector<int>& on, std::vector<int>& off) const
  {
    on.clear();
    off.clear();
    unsigned x = from;
    const bool first = lit(x, y);
    while (x < to && lit(x, y) == first)
      ++x;
    while (x < to) {
      const bool state = lit(x, y);
      unsigned end = x;
      while (end < to && lit(end, y) == state)
        ++end;
      if (end < to)
        (state ? on : off).push_back(int(end - x));
      x = end;
    }
  }
};

void setFilled(const HxSkGeometryDataId& geometry, bool filled)
{
  switch (geometry.getType()) {
  case HxSkGeometryData::kPolygon: geometry.openAsPolygon(HxSk::kForWrite)->setFilled(filled); break;
  case HxSkGeometryData::kCircle: geometry.openAsCircle(HxSk::kForWrite)->setFilled(filled); break;
  case HxSkGeometryData::kCircularArc: geometry.openAsCircleArc(HxSk::kForWrite)->setFilled(filled); break;
  case HxSkGeometryData::kCircleWedge: geometry.openAsCircleWedge(HxSk::kForWrite)->setFilled(filled); break;
  case HxSkGeometryData::kEllipse: geometry.openAsEllipse(HxSk::kForWrite)->setFilled(filled); break;
  case HxSkGeometryData::kEllipticArc: geometry.openAsEllipticArc(HxSk::kForWrite)->setFilled(filled); break;
  default: FAIL() << "no fill";
  }
}

TEST_P(DevicePenDrawTest, FilledPolygonsCirclesArcsAndEllipsesFillWhatTheirOutlineClosesUnfilledOnesOnlyShowIt)
{
  using Points = std::vector<std::array<double, 2>>;
  struct Case
  {
    const char* name;
    std::function<HxSkGeometryDataId(HxSkEntity&)> make;
    Points inside, outside; // world x, y
    double transparency = 0.0;
  };
  // An L whose notch (around 90, 90) lies outside it: ear clipping must not fill it.
  const std::vector<HxGePoint3d> ell{{40, 40, 0}, {110, 40, 0}, {110, 70, 0}, {70, 70, 0}, {70, 110, 0}, {40, 110, 0}};
  const std::vector<HxGePoint3d> reversed(ell.rbegin(), ell.rend());
  const Points ellInside{{55, 55}, {100, 50}, {50, 100}}, ellOutside{{90, 90}, {20, 20}};
  const double q = 30 / std::sqrt(2.0);
  const Case cases[] = {
      {"L polygon", [&](HxSkEntity& e) { return e.appendPolygon(ell); }, ellInside, ellOutside},
      {"L polygon the other way round", [&](HxSkEntity& e) { return e.appendPolygon(reversed); }, ellInside,
       ellOutside},
      {"L polygon, half see-through", [&](HxSkEntity& e) { return e.appendPolygon(ell); }, ellInside, ellOutside, 0.5},
      {"circle",
       [](HxSkEntity& e) {
         return e.appendCircle({64, 64, 0}, 30, {0, 0, 1});
       },
       {{64, 64}, {50, 58}, {80, 73}},
       {{64, 100}, {90, 90}}},
      // Up to its chord: the upper half of the disc.
      {"half-circle arc",
       [](HxSkEntity& e) {
         return e.appendCircleArc({94, 64, 0}, {64, 94, 0}, {34, 64, 0});
       },
       {{64, 80}, {50, 70}},
       {{64, 50}, {64, 100}}},
      // A quarter up to its chord, against the quarter's sector as a wedge.
      {"quarter arc",
       [&](HxSkEntity& e) {
         return e.appendCircleArc({94, 64, 0}, {64 + q, 64 + q, 0}, {64, 94, 0});
       },
       {{83, 83}},
       {{72, 72}, {60, 90}}},
      {"quarter wedge",
       [&](HxSkEntity& e) {
         return e.appendCircleWedge({94, 64, 0}, {64 + q, 64 + q, 0}, {64, 94, 0});
       },
       {{72, 72}, {83, 83}},
       {{60, 90}, {50, 50}}},
      {"ellipse",
       [](HxSkEntity& e) {
         return e.appendEllipse({64, 64, 0}, {104, 64, 0}, {64, 84, 0});
       },
       {{64, 64}, {90, 66}},
       {{64, 90}, {110, 64}}},
      {"upper half of an ellipse",
       [](HxSkEntity& e) {
         return e.appendEllipticArc({64, 64, 0}, {104, 64, 0}, {64, 84, 0}, 0.0, std::acos(-1.0));
       },
       {{64, 74}},
       {{64, 54}}},
  };
  for (const Case& c : cases)
    for (const bool filled : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (filled ? ", filled" : ", outlined"));
      HxSkGeometryDataId geometry;
      const HxSkEntityId entity = entityWith(c.make, &geometry);
      setFilled(geometry, filled);
      geometry.openObject(HxSk::kForWrite)->setTransparency(c.transparency);
      draw();
      const auto red = [&](const std::array<double, 2>& p) { return pixel(unsigned(p[0]), unsigned(128 - p[1]))[0]; };
      for (const auto& p : c.inside) {
        EXPECT_EQ(red(p) > 40, filled) << p[0] << ", " << p[1];
        // Over the black background: red at the fill's opacity.
        if (filled) {
          EXPECT_NEAR(red(p), 255 * (1.0 - c.transparency), 8) << p[0] << ", " << p[1];
        }
      }
      for (const auto& p : c.outside)
        EXPECT_LT(red(p), 40) << p[0] << ", " << p[1];
      // The outline is as see-through as the polygon.
      int outline = 0;
      for (unsigned x = 0; x < kSize; ++x)
        for (unsigned y = 0; y < kSize; ++y)
          outline += pixel(x, y)[0] > 128 * (1.0 - c.transparency) ? 1 : 0;
      EXPECT_GT(outline, 40) << "the outline shows";
      model.openObject(HxSk::kForWrite)->removeEntity(entity);
    }
}

// Curves with a thickness swept along their normal, here across the view: a line from x 30.5
// to 90.5 at y 64.5, swept 20 up the view; its band filled in the shaded modes.
TEST_P(DevicePenDrawTest, CurvesWithAThicknessShowTheBandTheySweep)
{
  struct Case
  {
    const char* name;
    std::function<HxSkGeometryDataId(HxSkEntity&)> make;
    std::function<void(const HxSkGeometryDataId&, double)> thicken;
  };
  const Case cases[] = {
      {"polyline",
       [](HxSkEntity& e) {
         return e.appendPolyline({{30.5, 64.5, 0}, {90.5, 64.5, 0}});
       },
       [](const HxSkGeometryDataId& g, double t) {
         auto polyline = g.openAsPolyline(HxSk::kForWrite);
         polyline->setNormal({0, 1, 0});
         polyline->setThickness(t, false);
       }},
      // Upright over the line: seen from above, the line itself.
      {"arc",
       [](HxSkEntity& e) {
         return e.appendCircleArc({30.5, 64.5, 0}, {60.5, 64.5, 30}, {90.5, 64.5, 0});
       },
       [](const HxSkGeometryDataId& g, double t) { g.openAsCircleArc(HxSk::kForWrite)->setThickness(t); }},
  };
  for (const Case& c : cases)
    for (const int mode : {int(HxSkGsView::kWireframe), int(HxSkGsView::kFlatShaded)})
      for (const double thickness : {0.0, 20.0}) {
        SCOPED_TRACE(std::string(c.name) + (mode == HxSkGsView::kWireframe ? ", wireframe" : ", shaded") +
                     ", thickness " + std::to_string(thickness));
        view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::RenderMode(mode));
        HxSkGeometryDataId geometry;
        const HxSkEntityId entity = entityWith(c.make, &geometry);
        c.thicken(geometry, thickness);
        draw();
        const bool swept = thickness > 0.0;
        EXPECT_TRUE(lit(60, 128 - 65)) << "the curve";
        EXPECT_EQ(lit(60, 128 - 85), swept) << "its copy at the sweep's end";
        EXPECT_EQ(lit(30, 128 - 75), swept) << "the sweep at its start";
        EXPECT_EQ(pixel(60, 128 - 75)[0] > 40, swept && mode != HxSkGsView::kWireframe) << "the band";
        model.openObject(HxSk::kForWrite)->removeEntity(entity);
      }
}

// Pixels of a lineweight in hundredths of a millimetre at the screen's 96 dots per inch.
int pixelsOf(int weight, double scale = 1.0)
{
  return std::max(1, int(std::lround(weight / 100.0 * 96.0 / 25.4 * scale)));
}

TEST_P(DevicePenDrawTest, LineweightsWidenLinesByTheirPixelsFromGeometryEntityOrLayer)
{
  const HxSkLayerId heavy = db.openObject(HxSk::kForWrite)->createLayer(L"Heavy");
  heavy.openObject(HxSk::kForWrite)->setLineWeight(HxSkLineWeightDef(100));
  struct Case
  {
    const char* name;
    int geometryWeight; // -1: none of its own
    int entityWeight;
    bool onHeavyLayer;
    double viewScale;
    int expected;
    int mode = HxSkGsView::kDeviceFixed;
  };
  const Case cases[] = {
      {"hairline", -1, -1, false, 1.0, 1},
      {"0.5 mm", -1, 50, false, 1.0, pixelsOf(50)},
      {"1 mm", -1, 100, false, 1.0, pixelsOf(100)},
      {"2.11 mm", -1, 211, false, 1.0, pixelsOf(211)},
      {"0.5 mm at the view's scale 2", -1, 50, false, 2.0, pixelsOf(50, 2.0)},
      {"lineweights off at the view's scale 0", -1, 100, false, 0.0, 1},
      {"the layer's 1 mm", -1, -1, true, 1.0, pixelsOf(100)},
      {"the entity's own over its layer's", -1, 50, true, 1.0, pixelsOf(50)},
      {"the geometry's own over its entity's", 140, 50, false, 1.0, pixelsOf(140)},
      // Fixed in world units: hundredths of a unit, here a unit to a pixel.
      {"3 units wide, fixed in the world", -1, 200, false, 1.5, 3, HxSkGsView::kWorldFixed},
  };
  ASSERT_EQ(pixelsOf(50), 2) << "0.5 mm is two pixels wide at 96 dots per inch";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto v = view.openObject(HxSk::kForWrite);
      v->setLineweightScale(c.viewScale);
      v->setLineweightMode(c.mode);
    }
    HxSkGeometryDataId line;
    const HxSkEntityId entity = horizontalLine(&line);
    {
      auto e = entity.openObject(HxSk::kForWrite);
      if (c.entityWeight >= 0)
        e->setLineWeight(HxSkLineWeightDef(std::uint8_t(c.entityWeight)));
      if (c.onHeavyLayer)
        e->setLayer(heavy);
    }
    if (c.geometryWeight >= 0)
      line.openObject(HxSk::kForWrite)->setLineWeight(HxSkLineWeightDef(std::uint8_t(c.geometryWeight)));
    // A thin line beside it keeps its hairline after the thick one's metafile.
    const HxSkEntityId thin = entityWith([](HxSkEntity& e) {
      return e.appendPolyline({{4, 20.5, 0}, {124, 20.5, 0}});
    });
    draw();
    for (unsigned x : {30u, 64u, 100u}) {
      int n = 0;
      for (unsigned y = 40; y < 90; ++y)
        n += lit(x, y) ? 1 : 0;
      EXPECT_EQ(n, c.expected) << "column " << x;
    }
    EXPECT_EQ(litInColumn(64) - c.expected, 1) << "the other line stays a hairline";
    auto m = model.openObject(HxSk::kForWrite);
    m->removeEntity(entity);
    m->removeEntity(thin);
  }
}

TEST_P(DevicePenDrawTest, LinetypesLeaveGapsOfTheirPeriodWhetherOwnByLayerOrByBlock)
{
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkLinetypeId dashes = database->createLinetype(L"Ten-Five");
  dashes.openObject(HxSk::kForWrite)->setPattern({10.0, -5.0});
  const HxSkLayerId dashedLayer = database->createLayer(L"Dashed");
  dashedLayer.openObject(HxSk::kForWrite)->setLinetype(HxSkLinetypeDef(dashes));
  // A block holding the line ByBlock, placed by an insert of the dashed linetype.
  const HxSkBlockId block = database->createBlock(L"Line");
  {
    const HxSkEntityId inBlock = block.openObject(HxSk::kForWrite)->appendEntity(L"line");
    auto e = inBlock.openObject(HxSk::kForWrite);
    e->setColor(HxSkColorDef(255, 0, 0));
    e->appendPolyline({{4, 64.5, 0}, {124, 64.5, 0}});
    e->setLinetype(HxSkLinetypeDef::byBlock());
  }
  struct Case
  {
    const char* name;
    std::function<HxSkEntityId()> make;
    int dash, gap; // pixels
  };
  const auto withLinetype = [&](const HxSkLinetypeDef& linetype, double scale) {
    return [&, linetype, scale] {
      const HxSkEntityId entity = horizontalLine();
      auto e = entity.openObject(HxSk::kForWrite);
      e->setLinetype(linetype);
      e->setLinetypeScale(scale);
      return entity;
    };
  };
  const Case cases[] = {
      // The render module's built-in dashes: 16 pixels on, 9 off, whatever the zoom.
      {"predefined Dashed", withLinetype(HxSkLinetypeDef::predefined(HxSkLinetypeDef::kDashed), 1.0), 16, 9},
      {"a linetype of the database", withLinetype(HxSkLinetypeDef(dashes), 1.0), 10, 5},
      {"its linetype scale", withLinetype(HxSkLinetypeDef(dashes), 2.0), 20, 10},
      {"the layer's, by layer",
       [&] {
         const HxSkEntityId entity = horizontalLine();
         auto e = entity.openObject(HxSk::kForWrite);
         e->setLayer(dashedLayer);
         e->setLinetype(HxSkLinetypeDef::byLayer());
         return entity;
       },
       10, 5},
      {"the insert's, by block",
       [&] {
         const HxSkEntityId insert = model.openObject(HxSk::kForWrite)->appendInsert(block, L"insert");
         insert.openObject(HxSk::kForWrite)->setLinetype(HxSkLinetypeDef(dashes));
         return insert;
       },
       10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HxSkEntityId entity = c.make();
    draw();
    std::vector<int> on, off;
    runsAlongRow(63, 6, 122, on, off);
    ASSERT_GE(on.size(), 3u);
    ASSERT_GE(off.size(), 3u);
    for (int run : on)
      EXPECT_NEAR(run, c.dash, 1);
    for (int run : off)
      EXPECT_NEAR(run, c.gap, 1);
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
  }
  // Scaled to fit, a line ends with a whole dash; else wherever the pattern stands there.
  const HxSkLinetypeId fitted = database->createLinetype(L"Fitted");
  fitted.openObject(HxSk::kForWrite)->setPattern({26.0, -13.0});
  for (const bool scaledToFit : {false, true}) {
    SCOPED_TRACE(scaledToFit);
    fitted.openObject(HxSk::kForWrite)->setScaledToFit(scaledToFit);
    const HxSkEntityId entity = withLinetype(HxSkLinetypeDef(fitted), 1.0)();
    draw();
    unsigned x = 123;
    while (x > 4 && lit(x, 63))
      --x;
    // The line runs over columns 4 to 123: 120 pixels, 3 periods and a dash of 3 more; fitted,
    // 3 dashes and the 2 gaps between them, stretched by 15/13 to dashes of 30.
    EXPECT_TRUE(lit(123, 63));
    EXPECT_NEAR(int(123 - x), scaledToFit ? 30 : 3, 1);
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
  }
  // Continuous without a linetype: one run across.
  const HxSkEntityId plain = horizontalLine();
  draw();
  std::vector<int> on, off;
  runsAlongRow(63, 6, 122, on, off);
  EXPECT_TRUE(off.empty());
  model.openObject(HxSk::kForWrite)->removeEntity(plain);
}

TEST_P(DevicePenDrawTest, PointCloudsDrawPointsOfTheirSizeOrWiderOfTheirLineweight)
{
  struct Case
  {
    int size;
    int entityWeight; // -1: none
    bool pointLineweights;
    int expected;
  };
  const Case cases[] = {
      {1, -1, false, 1},
      {2, -1, false, 2},
      {3, -1, false, 3},
      // 0.8 mm is 3 pixels; the device draws points with lineweights only when it is told to.
      {1, 80, false, 1},
      {1, 80, true, pixelsOf(80)},
      {3, 25, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.entityWeight << " " << c.pointLineweights);
    device.openObject(HxSk::kForWrite)
        ->setLineWeightConfiguration(HxSkGsDevice::kLineWeightPoints, c.pointLineweights ? 1 : 0);
    // Odd sizes centred on a pixel's centre, even ones on its corner.
    const double o = c.expected % 2 ? 0.5 : 0.0;
    HxSkGeometryDataId cloud;
    const HxSkEntityId entity = entityWith(
        [o](HxSkEntity& e) {
          return e.appendPointCloud({{64 + o, 64 + o, 0}, {30 + o, 90 + o, 0}});
        },
        &cloud);
    cloud.openAsPointCloud(HxSk::kForWrite)->setPointSize(std::uint8_t(c.size));
    if (c.entityWeight >= 0)
      entity.openObject(HxSk::kForWrite)->setLineWeight(HxSkLineWeightDef(std::uint8_t(c.entityWeight)));
    draw();
    // Each point a square of expected x expected pixels around its centre.
    for (const auto& [cx, cy] : {std::array<unsigned, 2>{64, 63}, std::array<unsigned, 2>{30, 37}}) {
      unsigned minX = kSize, maxX = 0, minY = kSize, maxY = 0;
      int n = 0;
      for (unsigned y = cy - 5; y <= cy + 5; ++y)
        for (unsigned x = cx - 5; x <= cx + 5; ++x)
          if (lit(x, y)) {
            ++n;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
      EXPECT_EQ(n, c.expected * c.expected);
      EXPECT_EQ(int(maxX - minX) + 1, c.expected);
      EXPECT_EQ(int(maxY - minY) + 1, c.expected);
    }
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
  }
}

TEST_P(DevicePenDrawTest, LettersPastCode255DrawTheirOwnGlyphsNotQuestionMarks)
{
  const auto drawText = [&](const wchar_t* string) {
    HxSkGeometryDataId text;
    const HxSkEntityId entity = entityWith(
        [string](HxSkEntity& e) {
          return e.appendText(string, {10, 50, 0}, 20.0);
        },
        &text);
    draw();
    // Letters stand about 18 pixels apart; the middle 12 of each 18 are about the letter's own.
    std::vector<std::vector<bool>> cells;
    for (std::size_t i = 0; i < std::wcslen(string); ++i) {
      std::vector<bool> cell;
      for (unsigned y = 128 - 70; y < 128 - 50; ++y)
        for (unsigned x = 13 + 18 * unsigned(i); x < 25 + 18 * unsigned(i); ++x)
          cell.push_back(lit(x, y));
      cells.push_back(std::move(cell));
    }
    model.openObject(HxSk::kForWrite)->removeEntity(entity);
    return cells;
  };
  const auto question = drawText(L"?").front();
  const auto litCount = [](const std::vector<bool>& cell) { return std::count(cell.begin(), cell.end(), true); };
  ASSERT_GT(litCount(question), 10);
  // Greek, Cyrillic and a sign far past them come from atlases of their own.
  const wchar_t* const strings[] = {L"\u03A9\u03BC\u03AD\u03B3\u03B1", L"\u0416\u0431", L"\u20AC"};
  for (const wchar_t* string : strings) {
    const auto cells = drawText(string);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(litCount(cells[i]), 10) << "the letter shows";
      EXPECT_NE(cells[i], question) << "not as a question mark";
    }
  }
  // Letters of different atlases in one string keep their places: the pen goes on past a
  // letter of another atlas by its advance, so what stands before a letter is as it was, and
  // the letter after it shows where the pen left it.
  const auto mixed = drawText(L"A\u03A9B");
  const auto other = drawText(L"A\u03A9.");
  EXPECT_EQ(mixed[0], other[0]);
  EXPECT_EQ(mixed[1], other[1]);
  EXPECT_NE(mixed[2], other[2]);
  EXPECT_GT(litCount(mixed[2]), 10) << "the B after the omega";
}

INSTANTIATE_TEST_SUITE_P(ListsAndSceneGraph, DevicePenDrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SceneGraph" : "Lists";
                         });

} // namespace
