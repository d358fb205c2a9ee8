// What an entity's transparency, material and layer do to the frame the device draws through
// SrGL2 into an offscreen GL context: see-through faces mix with what lies behind them,
// materials colour and texture the faces, layers switched off hide what lies on them.
#include "vectorizer/LumisteDeviceDriver.h"

#include "DeviceFrameTest.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr unsigned kSize = 64;
constexpr std::uint32_t kBackground = 0x402010;

using Pixel = std::array<int, 3>;

std::string text(const Pixel& p)
{
  return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

bool near(const Pixel& a, const Pixel& b, int tolerance = 3)
{
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance)
      return false;
  return true;
}

// What shows where a front at an opacity covers what lies behind.
Pixel blended(const Pixel& front, const Pixel& behind, double opacity)
{
  Pixel out;
  for (int k = 0; k < 3; ++k)
    out[k] = int(std::lround(opacity * front[k] + (1.0 - opacity) * behind[k]));
  return out;
}

// A red unit cube seen from the front, filling the middle half of a 64 x 64 view, a blue wall
// behind it; a pane in front of the cube's lower half, also filling the middle half across.
// Every case runs drawn from the lists and from the rendition's scene graph.
class DeviceAppearanceDrawTest : public DeviceFrameTest<::testing::TestWithParam<bool>>
{
protected:
  void SetUp() override
  {
    if (!openFrame(kSize, kBackground, GetParam()))
      GTEST_SKIP() << "no offscreen GL: " << m_glError;
    auto m = model.openObject(HxSk::kForWrite);
    cube = appendRedUnitCube(*m);
    wall = appendBlueWallBehind(*m);
    pane = m->appendEntity(L"pane");
    {
      auto p = pane.openObject(HxSk::kForWrite);
      paneMesh = p->appendMesh(2, 2, {{0, -1, 0}, {1, -1, 0}, {0, -1, 0.5}, {1, -1, 0.5}});
      p->setColor(HxSkColorDef(0, 255, 0));
      p->setVisibility(false);
    }
    auto v = view.openObject(HxSk::kForWrite);
    v->setView({0.5, -5, 0.5}, {0.5, 0.5, 0.5}, {0, 0, 1}, 2, 2);
    v->setRenderMode(HxSkGsView::kGouraudShaded);
  }

  static bool isRed(const Pixel& p) { return p[0] > 100 && p[1] < p[0] / 2 && p[2] < p[0] / 2; }
  static bool isBlue(const Pixel& p) { return p[2] > 100 && p[0] < p[2] / 2 && p[1] < p[2] / 2; }

  HxSkMaterialId material(const wchar_t* name, double opacity)
  {
    const HxSkMaterialId id = db.openObject(HxSk::kForWrite)->createMaterial(name);
    id.openObject(HxSk::kForWrite)->setOpacity(opacity);
    return id;
  }
  HxSkLayerId layer(const wchar_t* name) { return db.openObject(HxSk::kForWrite)->createLayer(name); }
  // A material whose diffuse colour overrides the object's.
  static void overrideDiffuse(const HxSkMaterialId& id, const HxSkColorDef& color, const HxSkMaterialMap& map = {})
  {
    HxSkMaterialColor diffuse;
    diffuse.setMethod(HxSkMaterialColor::kOverride);
    diffuse.setColor(color);
    id.openObject(HxSk::kForWrite)->setDiffuse(diffuse, map);
  }

  HxSkEntityId cube, wall, pane;
  HxSkGeometryDataId paneMesh;
};

INSTANTIATE_TEST_SUITE_P(ListsAndSceneGraph, DeviceAppearanceDrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SceneGraph" : "Lists";
                         });

// However the pane is made half clear (by itself, its geometry, its layer, its material or
// its layer's material), where it covers the cube the frame is half the pane, half the cube;
// above it the cube shows untouched.
TEST_P(DeviceAppearanceDrawTest, AHalfClearPaneMixesWithTheOpaqueCubeBehindIt)
{
  const HxSkLayerId clearLayer = layer(L"glass"), materialLayer = layer(L"glazing");
  clearLayer.openObject(HxSk::kForWrite)->setTransparency(HxSkTransparencyDef(0.5));
  materialLayer.openObject(HxSk::kForWrite)->setMaterial(material(L"layer half", 0.5));
  const HxSkMaterialId half = material(L"half", 0.5);
  struct Case
  {
    const char* name;
    std::function<void(HxSkEntity&, HxSkGeometryData&)> clear;
  };
  const Case cases[] = {
      {"the entity's transparency",
       [](HxSkEntity& p, HxSkGeometryData&) { p.setTransparency(HxSkTransparencyDef(0.5)); }},
      {"the geometry's transparency", [](HxSkEntity&, HxSkGeometryData& g) { g.setTransparency(0.5); }},
      {"the layer's transparency", [&](HxSkEntity& p, HxSkGeometryData&) { p.setLayer(clearLayer); }},
      {"the entity's material", [&](HxSkEntity& p, HxSkGeometryData&) { p.setMaterial(half); }},
      {"the layer's material",
       [&](HxSkEntity& p, HxSkGeometryData&) {
         p.setLayer(materialLayer);
         p.setMaterial(HxSkMaterialDef::byLayer());
       }},
  };
  for (const HxSkGsView::RenderMode mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded}) {
    view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == HxSkGsView::kFlatShaded ? ", flat" : ", Gouraud"));
      {
        auto p = pane.openObject(HxSk::kForWrite);
        p->setTransparency(HxSkTransparencyDef());
        p->setLayer(HxSkLayerId());
        p->setMaterial(HxSkMaterialDef());
        p->setVisibility(false);
        paneMesh.openObject(HxSk::kForWrite)->setTransparency(0.0);
      }
      draw();
      const Pixel behind = pixel(32, 40), above = pixel(32, 24);
      ASSERT_TRUE(isRed(behind)) << text(behind);
      pane.openObject(HxSk::kForWrite)->setVisibility(true);
      draw();
      const Pixel front = pixel(32, 40);
      ASSERT_FALSE(isRed(front)) << "the opaque pane hides the cube: " << text(front);
      c.clear(*pane.openObject(HxSk::kForWrite), *paneMesh.openObject(HxSk::kForWrite));
      draw();
      for (const unsigned x : {24u, 32u, 40u})
        EXPECT_TRUE(near(pixel(x, 40), blended(front, behind, 0.5)))
            << x << ": " << text(pixel(x, 40)) << ", expected " << text(blended(front, behind, 0.5));
      EXPECT_EQ(pixel(32, 24), above) << "the cube above the pane";
    }
  }
}

// The cube on a layer, or its shell on one: switched off or totally invisible, the wall shows
// where the cube was; switched on again, the cube is back.
TEST_P(DeviceAppearanceDrawTest, WhatLiesOnALayerSwitchedOffIsNotDrawnAndComesBackWhenSwitchedOn)
{
  const HxSkLayerId onLayer = layer(L"cube");
  const HxSkGeometryDataId shell = cube.openObject()->getGeometryDataList().front();
  struct Case
  {
    const char* name;
    bool geometryOnLayer;
    std::function<void(HxSkLayer&, bool)> hide;
  };
  const Case cases[] = {
      {"entity, off", false, [](HxSkLayer& l, bool hidden) { l.setVisible(!hidden); }},
      {"entity, totally invisible", false, [](HxSkLayer& l, bool hidden) { l.setTotallyInvisible(hidden); }},
      {"geometry, off", true, [](HxSkLayer& l, bool hidden) { l.setVisible(!hidden); }},
      {"geometry, totally invisible", true, [](HxSkLayer& l, bool hidden) { l.setTotallyInvisible(hidden); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cube.openObject(HxSk::kForWrite)->setLayer(c.geometryOnLayer ? HxSkLayerId() : onLayer);
    shell.openObject(HxSk::kForWrite)->setLayer(c.geometryOnLayer ? onLayer : HxSkLayerId());
    draw();
    EXPECT_TRUE(isRed(pixel(32, 32))) << text(pixel(32, 32));
    c.hide(*onLayer.openObject(HxSk::kForWrite), true);
    draw();
    EXPECT_TRUE(isBlue(pixel(32, 32))) << "the wall behind: " << text(pixel(32, 32));
    c.hide(*onLayer.openObject(HxSk::kForWrite), false);
    draw();
    EXPECT_TRUE(isRed(pixel(32, 32))) << "back on: " << text(pixel(32, 32));
  }
}

// A material whose diffuse colour overrides the object's colours the shaded faces, whether
// the entity or its layer names it; edited, the faces follow; the edges keep the entity's colour.
TEST_P(DeviceAppearanceDrawTest, AMaterialsOverridingColourShowsOnTheShadedFaces)
{
  const HxSkMaterialId green = db.openObject(HxSk::kForWrite)->createMaterial(L"green");
  overrideDiffuse(green, HxSkColorDef(0, 255, 0));
  const HxSkLayerId layered = layer(L"green faces");
  layered.openObject(HxSk::kForWrite)->setMaterial(green);
  const auto isGreen = [](const Pixel& p) { return p[1] > 100 && p[0] < p[1] / 2 && p[2] < p[1] / 2; };
  for (const bool byLayer : {false, true}) {
    SCOPED_TRACE(byLayer ? "the layer's" : "the entity's");
    {
      auto c = cube.openObject(HxSk::kForWrite);
      c->setMaterial(byLayer ? HxSkMaterialDef::byLayer() : HxSkMaterialDef(green));
      c->setLayer(byLayer ? layered : HxSkLayerId());
    }
    draw();
    EXPECT_TRUE(isGreen(pixel(32, 32))) << text(pixel(32, 32));
    overrideDiffuse(green, HxSkColorDef(255, 0, 0));
    draw();
    EXPECT_TRUE(isRed(pixel(32, 32))) << "the material edited: " << text(pixel(32, 32));
    overrideDiffuse(green, HxSkColorDef(0, 255, 0));
  }
  HxSkMaterialColor inherited;
  inherited.setColor(HxSkColorDef(0, 255, 0));
  green.openObject(HxSk::kForWrite)->setDiffuse(inherited, {});
  draw();
  EXPECT_TRUE(isRed(pixel(32, 32))) << "a colour that inherits the object's: " << text(pixel(32, 32));
}

// A material whose diffuse map is an image of the database lays it across the cube's front:
// each quarter of the face shows its pixel's colour.
TEST_P(DeviceAppearanceDrawTest, AMaterialsDiffuseMapShowsItsImageOnTheFaces)
{
  HxSkRasterImageDesc desc;
  desc.type = HxSkRasterImage::kBinary;
  desc.format = HxSkRasterImage::kRGB;
  desc.width = 2;
  desc.height = 2;
  // Red, green in the first row; blue, white in the second.
  desc.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  const HxSkRasterImageId image = db.openObject(HxSk::kForWrite)->createRasterImage(L"quadrants", desc);
  const HxSkMaterialId mapped = db.openObject(HxSk::kForWrite)->createMaterial(L"mapped");
  HxSkMaterialMap map;
  map.setSourceRasterImage(image);
  HxSkMaterialColor diffuse;
  mapped.openObject(HxSk::kForWrite)->setDiffuse(diffuse, map);
  cube.openObject(HxSk::kForWrite)->setMaterial(mapped);
  draw();
  const Pixel quarters[2][2] = {{pixel(24, 40), pixel(40, 40)}, {pixel(24, 24), pixel(40, 24)}};
  const Pixel expected[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      EXPECT_TRUE(near(quarters[row][column], expected[row][column], 8))
          << row << "," << column << ": " << text(quarters[row][column]);
}

// A diffuse map whose image holds no pixels (a file image never read) leaves the faces in their own
// colour, and the device says which material's map it left out and which image it is.
TEST_P(DeviceAppearanceDrawTest, ADiffuseMapThatCannotBeDecodedIsNamed)
{
  HxSkRasterImageDesc fileNeverRead;
  fileNeverRead.type = HxSkRasterImage::kFile;
  fileNeverRead.width = 64;
  fileNeverRead.height = 64;
  fileNeverRead.filePath = L"/textures/brick.png";
  // A file image kept by its name alone.
  HxSkRasterImageDesc noFile = fileNeverRead;
  noFile.filePath = HxString();
  const struct
  {
    const wchar_t* name;
    HxSkRasterImageDesc desc;
    const char* note;
  } cases[] = {
      {L"brick", fileNeverRead,
       "The diffuse map of the material \"brick\" is not drawn: the image file \"/textures/brick.png\" cannot "
       "be decoded."},
      {L"cut", noFile,
       "The diffuse map of the material \"cut\" is not drawn: the image \"cut\" cannot be "
       "decoded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const HxSkRasterImageId image = db.openObject(HxSk::kForWrite)->createRasterImage(c.name, c.desc);
    const HxSkMaterialId mapped = db.openObject(HxSk::kForWrite)->createMaterial(c.name);
    HxSkMaterialMap map;
    map.setSourceRasterImage(image);
    mapped.openObject(HxSk::kForWrite)->setDiffuse(HxSkMaterialColor(), map);
    cube.openObject(HxSk::kForWrite)->setMaterial(mapped);
    draw();
    EXPECT_TRUE(isRed(pixel(32, 32))) << text(pixel(32, 32));
    const std::wstring notes(device.openObject()->getDrawingNotes().c_str());
    const std::string lines(notes.begin(), notes.end());
    EXPECT_NE(lines.find(c.note), std::string::npos) << lines;
  }
}

// The see-through parts the viewer's tools draw, as they make them: the measured line (an
// entity three and a half tenths clear), the collision source (a shell three quarters clear),
// the selection frame and the measurement's text box (polygons seven and eight tenths clear).
// In front of the cube, each lets it show: a line or face by exactly its opacity, a polygon's
// outline at least so that the cube's red keeps most of its strength.
TEST_P(DeviceAppearanceDrawTest, TheToolsSeeThroughPartsShowTheCubeBehindThem)
{
  // Rows 36 and 27 of the view, at the middle of their pixels.
  constexpr double kLow = 0.5 - 4.5 / 32, kHigh = 0.5 + 4.5 / 32;
  struct Case
  {
    const char* name;
    double opacity;
    bool exact;
    std::function<void(HxSkEntity&)> make;
    std::function<void(HxSkEntity&)> clear;
  };
  const auto geometryClear = [](double transparency) {
    return [transparency](HxSkEntity& e) {
      e.getGeometryDataList().front().openObject(HxSk::kForWrite)->setTransparency(transparency);
    };
  };
  const auto polygon = [&](HxSkEntity& e) {
    e.appendPolygon({{0.1, -1, kLow}, {0.9, -1, kLow}, {0.9, -1, kHigh}, {0.1, -1, kHigh}});
  };
  const Case cases[] = {
      {"measured line", 0.65, true,
       [&](HxSkEntity& e) {
         e.appendPolyline({{0.1, -1, kLow}, {0.9, -1, kLow}});
       },
       [](HxSkEntity& e) { e.setTransparency(HxSkTransparencyDef(0.35)); }},
      {"collision source", 0.25, true,
       [](HxSkEntity& e) {
         e.appendMesh(2, 2, {{0, -1, 0}, {1, -1, 0}, {0, -1, 0.5}, {1, -1, 0.5}});
       },
       geometryClear(0.75)},
      {"selection frame", 0.3, false, polygon, geometryClear(0.7)},
      {"measurement box", 0.2, false, polygon, geometryClear(0.8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HxSkEntityId tool = model.openObject(HxSk::kForWrite)->appendEntity(L"tool");
    {
      auto t = tool.openObject(HxSk::kForWrite);
      t->setColor(HxSkColorDef(0, 255, 0));
      c.make(*t);
    }
    draw();
    const Pixel front = pixel(32, 36);
    tool.openObject(HxSk::kForWrite)->setVisibility(false);
    draw();
    const Pixel behind = pixel(32, 36);
    ASSERT_TRUE(isRed(behind)) << text(behind);
    ASSERT_FALSE(isRed(front)) << "drawn opaque, the part hides the cube: " << text(front);
    {
      auto t = tool.openObject(HxSk::kForWrite);
      t->setVisibility(true);
      c.clear(*t);
    }
    draw();
    const Pixel seen = pixel(32, 36);
    if (c.exact)
      EXPECT_TRUE(near(seen, blended(front, behind, c.opacity)))
          << text(seen) << ", expected " << text(blended(front, behind, c.opacity));
    else {
      EXPECT_NE(seen, front);
      EXPECT_GE(seen[0], 0.4 * behind[0]) << text(seen);
    }
    model.openObject(HxSk::kForWrite)->removeEntity(tool);
  }
}

} // namespace
