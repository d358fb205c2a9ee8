#include "vectorizer/DeviceVectorizer.h"
#include "vectorizer/EdgeContrast.h"
#include "lumiste/geom/NurbsCurve.h"

#include "kit/HxRxDynamicLinker.h"
#include "DeviceTestScene.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace lumistedevice;
using lumiste::NurbsCurve;

namespace {

// A device whose one view shows a unit cube shell (entity "cube", red), a 3 x 3 mesh, an
// open three-point polyline and a two-point cloud (default colour).
class VectorizerTest : public DeviceTestScene
{
protected:
  void SetUp() override
  {
    DeviceTestScene::SetUp();
    model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
    auto m = model.openObject(HxSk::kForWrite);
    cube = appendRedUnitCube(*m);
    mesh = m->appendEntity(L"mesh");
    std::vector<HxGePoint3d> grid;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k)
        grid.emplace_back(k, r, 5);
    mesh.openObject(HxSk::kForWrite)->appendMesh(3, 3, grid);
    line = m->appendEntity(L"line");
    line.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    cloud = m->appendEntity(L"cloud");
    cloud.openObject(HxSk::kForWrite)->appendPointCloud({{2, 2, 2}, {3, 3, 3}});
    device.openObject(HxSk::kForWrite)->setBackgroundColor(0x000000);
    view.openObject(HxSk::kForWrite)->addModel(model);
  }

  void setMode(HxSkGsView::RenderMode mode) { view.openObject(HxSk::kForWrite)->setRenderMode(mode); }

  const DisplayEntity& displayOf(const DeviceVectorizer& v, const HxSkEntityId& entity) const
  {
    for (const auto& e : v.views().at(view.getHandle()).entities)
      if (e->entity == entity.getHandle())
        return *e;
    throw std::runtime_error("entity not displayed");
  }

  static std::size_t vertices(const DisplayEntity& e, DisplayBatch::Kind kind)
  {
    std::size_t n = 0;
    for (const DisplayBatch& b : e.batches)
      n += b.kind == kind ? b.vertexCount() : 0;
    return n;
  }

  HxSkModelId model;
  HxSkEntityId cube, mesh, line, cloud;
};

} // namespace

TEST_F(VectorizerTest, RenderModesGiveEdgesFacesOrBoth)
{
  // The cube: 12 edges (24 line vertices), 12 triangles (36 vertices); the mesh: 4 quads,
  // 12 edges, 8 triangles.
  struct Case
  {
    HxSkGsView::RenderMode mode;
    std::size_t cubeLines, cubeTriangles, meshLines, meshTriangles;
  };
  const Case cases[] = {{HxSkGsView::kWireframe, 24, 0, 24, 0},
                        {HxSkGsView::kHiddenLine, 24, 36, 24, 24},
                        {HxSkGsView::kFlatShaded, 0, 36, 0, 24},
                        {HxSkGsView::kGouraudShaded, 0, 36, 0, 24},
                        {HxSkGsView::kGouraudShadedWithWireframe, 24, 36, 24, 24}};
  for (const Case& c : cases) {
    setMode(c.mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayEntity& cubeDisplay = displayOf(v, cube);
    EXPECT_EQ(vertices(cubeDisplay, DisplayBatch::kLines), c.cubeLines) << c.mode;
    EXPECT_EQ(vertices(cubeDisplay, DisplayBatch::kTriangles), c.cubeTriangles) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, mesh), DisplayBatch::kLines), c.meshLines) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, mesh), DisplayBatch::kTriangles), c.meshTriangles) << c.mode;
    EXPECT_EQ(vertices(displayOf(v, line), DisplayBatch::kLines), 4u);
    EXPECT_EQ(vertices(displayOf(v, cloud), DisplayBatch::kPoints), 2u);
    for (const DisplayBatch& b : cubeDisplay.batches) {
      // Hidden line fills in the background; everything else shows the entity's red, but the
      // edges over shaded faces, which stand out from those in a darker red.
      const bool overFaces = c.mode == HxSkGsView::kGouraudShadedWithWireframe && b.kind == DisplayBatch::kLines;
      if (overFaces) {
        EXPECT_GE(contrastRatio(b.color, 0x0000FFu), kEdgeOnFaces);
      } else {
        EXPECT_EQ(b.color,
                  c.mode == HxSkGsView::kHiddenLine && b.kind == DisplayBatch::kTriangles ? 0x000000u : 0x0000FFu);
      }
    }
  }
  // Default colours follow a dark background: white.
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(displayOf(v, cloud).batches.front().color, 0xFFFFFFu);
}

// A shell that says which sides of its faces are edges (a CAD part's faces, whose cut makes
// creases where its faces are smooth) is drawn by those, each once; sides it leaves to inherit
// take the outline and creases any shell shows.
TEST_F(VectorizerTest, AShellsEdgeVisibilitiesChooseItsWireframe)
{
  setMode(HxSkGsView::kWireframe);
  // A flat square of two triangles: sides 0-1, 1-2, 2-0, then 0-2, 2-3, 3-0.
  const HxSkEntityId square = model.openObject(HxSk::kForWrite)->appendEntity(L"square");
  const HxSkGeometryDataId shell =
      square.openObject(HxSk::kForWrite)
          ->appendShell({{0, 0, 9}, {1, 0, 9}, {1, 1, 9}, {0, 1, 9}}, {3, 0, 1, 2, 3, 0, 2, 3});
  struct Case
  {
    std::vector<int> visibilities;
    std::size_t lineVertices;
  };
  const Case cases[] = {
      {{}, 8},                 // its outline
      {{2, 2, 1, 1, 2, 2}, 2}, // the diagonal alone, once though both faces show it
      {{1, 2, 2, 2, 2, 2}, 2}, // one side
      {{1, 2}, 2 + 8},         // one side, and the outline for the sides that inherit
  };
  for (const Case& c : cases) {
    shell.openAsShell(HxSk::kForWrite)->setEdgeVisibilities(c.visibilities);
    DeviceVectorizer v(device);
    v.update();
    EXPECT_EQ(vertices(displayOf(v, square), DisplayBatch::kLines), c.lineVertices) << c.visibilities.size();
  }
}

// A display lives as long as its entity is drawn unchanged: its arrays hold their vertices
// and no room they grew into, whatever the render mode makes of the shell, mesh and lines.
TEST_F(VectorizerTest, DisplaysKeepNoRoomBeyondTheirVertices)
{
  for (const HxSkGsView::RenderMode mode :
       {HxSkGsView::kWireframe, HxSkGsView::kHiddenLine, HxSkGsView::kGouraudShadedWithWireframe}) {
    setMode(mode);
    DeviceVectorizer v(device);
    v.update();
    for (const auto& e : v.views().at(view.getHandle()).entities) {
      EXPECT_EQ(e->batches.capacity(), e->batches.size()) << mode;
      for (const DisplayBatch& b : e->batches) {
        EXPECT_EQ(b.positions.capacity(), b.positions.size()) << mode << " kind " << int(b.kind);
        EXPECT_EQ(b.normals.capacity(), b.normals.size()) << mode << " kind " << int(b.kind);
        EXPECT_EQ(b.colors.capacity(), b.colors.size()) << mode << " kind " << int(b.kind);
      }
    }
  }
}

TEST_F(VectorizerTest, EdgesStandOutFromTheBackgroundAndFromTheirFacesFacesKeepTheirOwn)
{
  // Colours are 0x00BBGGRR. Edges drawn alone (wireframe) keep their entity's colour where it
  // stands out from the background and are made darker or lighter where it does not (a pale
  // grey part on white); edges over shaded faces stand out from those (a near-black part) and
  // are still seen on the background. Faces are seen by their lighting and keep the entity's
  // colour.
  struct Case
  {
    std::uint32_t entity, background;
    HxSkGsView::RenderMode mode;
    bool kept; // the edges keep the entity's colour
  };
  const Case cases[] = {
      {0x0000FF, 0x000000, HxSkGsView::kWireframe, true},
      {0x0000FF, 0x0000FF, HxSkGsView::kWireframe, false},
      {0xC8C8C8, 0xFFFFFF, HxSkGsView::kWireframe, false},
      {0xC8C8C8, 0xFFFFFF, HxSkGsView::k2DOptimized, false},
      {0x404040, 0xFFFFFF, HxSkGsView::kWireframe, true},
      {0x808080, 0x808080, HxSkGsView::kWireframe, false},
      {0x141414, 0xFFFFFF, HxSkGsView::kGouraudShadedWithWireframe, false},
      {0xFFFFFF, 0xFFFFFF, HxSkGsView::kGouraudShadedWithWireframe, false},
      {0xB4B4B4, 0x000000, HxSkGsView::kFlatShadedWithWireframe, false},
  };
  for (const Case& c : cases) {
    setMode(c.mode);
    const HxSkRGBColor rgb = HxSkRGBColor::fromPacked(c.entity);
    cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(rgb.red, rgb.green, rgb.blue));
    device.openObject(HxSk::kForWrite)->setBackgroundColor(c.background);
    DeviceVectorizer v(device);
    v.update();
    const auto& batches = displayOf(v, cube).batches;
    const bool faces = c.mode >= HxSkGsView::kFlatShaded;
    EXPECT_EQ(std::count_if(batches.begin(), batches.end(),
                            [&](const DisplayBatch& b) { return b.kind == DisplayBatch::kTriangles; }),
              faces ? 1 : 0);
    ASSERT_EQ(std::count_if(batches.begin(), batches.end(),
                            [&](const DisplayBatch& b) { return b.kind == DisplayBatch::kLines; }),
              1);
    for (const DisplayBatch& b : batches) {
      const std::string name = (std::ostringstream() << std::hex << c.entity << " on " << c.background << " mode "
                                                     << std::dec << c.mode << " kind " << int(b.kind))
                                   .str();
      if (b.kind == DisplayBatch::kTriangles) {
        EXPECT_EQ(b.color, c.entity) << name;
        continue;
      }
      EXPECT_EQ(b.color == c.entity, c.kept) << name;
      if (faces) {
        EXPECT_GE(contrastRatio(b.color, c.entity), kEdgeOnFaces) << name;
        EXPECT_GE(contrastRatio(b.color, c.background), 1.5) << name;
      } else {
        EXPECT_GE(contrastRatio(b.color, c.background), kEdgeOnBackground) << name;
      }
    }
  }
}

TEST_F(VectorizerTest, GouraudNormalsAreSmoothAcrossGentleBendsAndKeepSharpEdges)
{
  // Two quads folded by 20 degrees along x = 1: a gentle bend, unlike the cube's right angles.
  const double angle = 20.0 * 3.14159265358979323846 / 180.0;
  const double far = 1 + std::cos(angle), rise = std::sin(angle);
  const HxSkEntityId fold = model.openObject(HxSk::kForWrite)->appendEntity(L"fold");
  fold.openObject(HxSk::kForWrite)
      ->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {far, 0, rise}, {far, 1, rise}},
                    {4, 0, 1, 2, 3, 4, 1, 4, 5, 2});
  for (auto mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded}) {
    SCOPED_TRACE(mode);
    setMode(mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& box = displayOf(v, cube).batches.front();
    ASSERT_EQ(box.normals.size(), box.positions.size());
    // The first face is the bottom (z 0), facing down: the cube's edges are sharp, so its
    // normal is the face's at every corner in both modes.
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_FLOAT_EQ(box.normals[3 * box.vertexAt(i) + 2], -1.0f);

    const DisplayBatch& folded = displayOf(v, fold).batches.front();
    ASSERT_EQ(folded.normals.size(), folded.positions.size());
    const bool smooth = mode == HxSkGsView::kGouraudShaded;
    for (std::size_t i = 0; i < folded.vertexCount(); ++i) {
      const std::size_t at = 3 * folded.vertexAt(i);
      const float x = folded.positions[at], nx = folded.normals[at], nz = folded.normals[at + 2];
      const bool flatPart = i < 6;
      // On the fold line a smooth normal leans half way; elsewhere it is its face's.
      const double lean = smooth && std::fabs(x - 1.0f) < 1e-6 ? angle / 2 : flatPart ? 0.0 : angle;
      EXPECT_NEAR(std::fabs(nx), std::sin(lean), 1e-5) << "vertex " << i;
      EXPECT_NEAR(std::fabs(nz), std::cos(lean), 1e-5) << "vertex " << i;
    }
  }
}

// Faces that cross themselves are filled where they go round an odd number of times: a five
// pointed star, which turns the same way at every corner, was drawn as a fan from its first
// point over its middle, as was a triangle gone round three times, over itself; a bow tie's
// halves meet at the point where its sides cross.
TEST_F(VectorizerTest, ShellFacesAcrossThemselvesFillWhatTheyEncloseAnOddNumberOfTimes)
{
  setMode(HxSkGsView::kFlatShaded);
  const double pi = 3.14159265358979323846, inner = std::cos(2 * pi / 5) / std::cos(pi / 5);
  std::vector<HxGePoint3d> star;
  for (int k = 0; k < 5; ++k)
    star.push_back({std::cos(pi / 2 + k * 4 * pi / 5), std::sin(pi / 2 + k * 4 * pi / 5), 0});
  const struct
  {
    const char* name;
    std::vector<HxGePoint3d> corners;
    double area;
  } cases[] = {
      // The star's five points: the star less the pentagon in its middle.
      {"a five pointed star", star, 5 * inner * std::sin(pi / 5) - 2.5 * inner * inner * std::sin(2 * pi / 5)},
      {"a bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0.5, 0}, {0, 1.5, 0}}, 1.5},
      {"a triangle gone round three times",
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HxSkEntityId face = model.openObject(HxSk::kForWrite)->appendEntity(L"face");
    std::vector<std::int32_t> list{std::int32_t(c.corners.size())};
    for (std::size_t i = 0; i < c.corners.size(); ++i)
      list.push_back(std::int32_t(i));
    face.openObject(HxSk::kForWrite)->appendShell(c.corners, list);
    DeviceVectorizer v(device);
    v.update();
    double area = 0.0;
    for (const DisplayBatch& b : displayOf(v, face).batches) {
      if (b.kind != DisplayBatch::kTriangles)
        continue;
      for (std::size_t t = 0; t + 2 < b.vertexCount(); t += 3) {
        const auto at = [&](std::size_t i) {
          return HxGePoint3d(b.positions[3 * i], b.positions[3 * i + 1], b.positions[3 * i + 2]);
        };
        area += (at(t + 1) - at(t)).crossProduct(at(t + 2) - at(t)).length() / 2;
      }
    }
    EXPECT_NEAR(area, c.area, 1e-5);
  }
}

// A zigzag of 200 points round a circle, each nearly opposite the last, whose edges cross one
// another some twenty thousand times: too costly to cut. A filled polygon of it is drawn as its
// outline, a shell face of it as the fan from its first corner, and the drawing notes name
// each entity and say how it is drawn.
TEST_F(VectorizerTest, FillsTooCostlyToCutAreDrawnAnotherWayAndSaidSo)
{
  setMode(HxSkGsView::kFlatShaded);
  constexpr int kPoints = 200;
  std::vector<HxGePoint3d> zigzag;
  std::vector<std::int32_t> face{kPoints};
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * 3.14159265358979323846 * double(i * (kPoints / 2 - 1) % kPoints) / kPoints;
    zigzag.push_back({std::cos(a), std::sin(a), 0});
    face.push_back(i);
  }
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId polygon = m->appendEntity(L"polygon"), shell = m->appendEntity(L"shell");
  polygon.openObject(HxSk::kForWrite)->appendPolygon(zigzag).openAsPolygon(HxSk::kForWrite)->setFilled(true);
  shell.openObject(HxSk::kForWrite)->appendShell(zigzag, face);
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(vertices(displayOf(v, polygon), DisplayBatch::kTriangles), 0u);
  EXPECT_EQ(vertices(displayOf(v, polygon), DisplayBatch::kLines), 2u * kPoints);
  EXPECT_EQ(vertices(displayOf(v, shell), DisplayBatch::kTriangles), 3u * (kPoints - 2));
  const std::vector<std::wstring> notes = v.notes().lines();
  const auto noted = [&](const HxSkEntityId& entity, const std::wstring& drawn) {
    const std::wstring named = L"Entity #" + std::to_wstring(entity.getHandle()) + L" ";
    return std::any_of(notes.begin(), notes.end(), [&](const std::wstring& line) {
      return line.rfind(named, 0) == 0 && line.find(drawn) != std::wstring::npos;
    });
  };
  EXPECT_TRUE(noted(polygon, L"it is drawn as its outline"));
  EXPECT_TRUE(noted(shell, L"they are drawn as fans from their first corners"));
  EXPECT_EQ(notes.size(), 2u);
}

TEST_F(VectorizerTest, SpheresAndBoxesAreDrawnAsSurfaces)
{
  setMode(HxSkGsView::kGouraudShaded);
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId ball = m->appendEntity(L"ball");
  ball.openObject(HxSk::kForWrite)->appendSphere({5, 0, 0}, 2.0);
  const HxSkEntityId crate = m->appendEntity(L"crate");
  crate.openObject(HxSk::kForWrite)->appendBox({0, 5, 0}, 2.0, 4.0, 6.0);
  DeviceVectorizer v(device);
  v.update();
  // Every vertex of the ball lies on the sphere; the box spans its three sizes.
  const DisplayBatch& sphere = displayOf(v, ball).batches.front();
  ASSERT_EQ(sphere.kind, DisplayBatch::kTriangles);
  for (std::size_t i = 0; i < sphere.vertexCount(); ++i) {
    const float* p = sphere.positionAt(i);
    EXPECT_NEAR(std::hypot(p[0] - 5.0, p[1], p[2]), 2.0, 1e-5);
  }
  const DisplayBatch& box = displayOf(v, crate).batches.front();
  ASSERT_EQ(box.vertexCount(), 36u) << "six faces of two triangles";
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < box.positions.size(); ++i) {
    lo[i % 3] = std::min(lo[i % 3], box.positions[i]);
    hi[i % 3] = std::max(hi[i % 3], box.positions[i]);
  }
  const std::array<float, 3> sizes{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  std::array<float, 3> sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NEAR(sorted[0], 2.0f, 1e-5f);
  EXPECT_NEAR(sorted[1], 4.0f, 1e-5f);
  EXPECT_NEAR(sorted[2], 6.0f, 1e-5f);
}

// A shaded shell's triangles share their corners: a corner of the same point and normal is one
// vertex however many triangles meet there. Written out corner by corner they are, to the bit,
// the triangles drawn unshared (a shape coloured per vertex keeps a vertex per corner).
TEST_F(VectorizerTest, ShadedShellsShareTheirCornersAndWriteOutTheTrianglesTheyWouldHoldUnshared)
{
  // A fold of 20 degrees (smooth across it), a wall at a right angle (a sharp edge), an L face
  // (cut ear by ear) and a bow tie (cut where its edges cross, at a corner made there).
  const double rise = std::sin(20.0 * 3.14159265358979323846 / 180.0);
  const std::vector<HxGePoint3d> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},   {2, 0, rise}, {2, 1, rise},
                                        {0, 0, 1}, {0, 1, 1}, {3, 0, 0}, {5, 0, 0},   {5, 1, 0},    {4, 1, 0},
                                        {4, 2, 0}, {3, 2, 0}, {6, 0, 0}, {7, 1, 0.5}, {7, 0, 0},    {6, 1, 0.5}};
  const std::vector<std::int32_t> faces{4, 0, 1, 2, 3,  4,  1,  4,  5, 2,  4,  0,  3, 7,
                                        6, 6, 8, 9, 10, 11, 12, 13, 4, 14, 15, 16, 17};
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId plain = m->appendEntity(L"plain");
  plain.openObject(HxSk::kForWrite)->appendShell(points, faces);
  const HxSkEntityId coloured = m->appendEntity(L"coloured");
  coloured.openObject(HxSk::kForWrite)
      ->appendColoredShape(points, faces, std::vector<HxSkRGBColor>(points.size(), HxSkRGBColor{0, 0, 255}));
  const HxSkEntityId ball = m->appendEntity(L"ball");
  ball.openObject(HxSk::kForWrite)->appendSphere({5, 0, 0}, 2.0);
  m = nullptr;
  for (auto mode : {HxSkGsView::kFlatShaded, HxSkGsView::kGouraudShaded}) {
    SCOPED_TRACE(mode);
    setMode(mode);
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& shared = displayOf(v, plain).batches.front();
    const DisplayBatch& unshared = displayOf(v, coloured).batches.front();
    ASSERT_TRUE(shared.indexed());
    ASSERT_FALSE(unshared.indexed());
    ASSERT_EQ(shared.vertexCount(), unshared.vertexCount());
    std::vector<float> positions, normals;
    shared.writeCorners(positions, normals);
    EXPECT_TRUE(std::equal(positions.begin(), positions.end(), unshared.positions.begin(), unshared.positions.end()));
    EXPECT_TRUE(std::equal(normals.begin(), normals.end(), unshared.normals.begin(), unshared.normals.end()));
    EXPECT_LT(shared.positions.size(), unshared.positions.size());

    // The cube's faces hold their four corners each, by indexes of a word in exactly their room.
    const DisplayBatch& box = displayOf(v, cube).batches.front();
    EXPECT_EQ(box.vertexCount(), 36u);
    EXPECT_EQ(box.positions.size(), 24u * 3);
    EXPECT_FALSE(box.wideIndices);
    EXPECT_EQ(box.indices.capacity(), 36u);
  }
  // A smooth surface's triangles hold well under a vertex each (about half of one).
  DeviceVectorizer v(device);
  v.update();
  const DisplayBatch& sphere = displayOf(v, ball).batches.front();
  EXPECT_LT(sphere.positions.size() / 3, sphere.vertexCount() / 4);
}

// Indexes of one word or of two name the same corners: a batch of more vertices than one word
// tells apart takes two a corner, and letting the arrays go frees the indexes too.
TEST(DisplayBatchTest, IndexesOfEitherWidthNameTheSameCorners)
{
  for (const std::size_t vertices : {std::size_t(65536), std::size_t(65537)}) {
    SCOPED_TRACE(vertices);
    DisplayBatch batch;
    for (std::size_t k = 0; k < vertices; ++k) {
      batch.addPosition(HxGePoint3d(double(k), 0, 0));
      batch.normals.insert(batch.normals.end(), {0.0f, 0.0f, float(k)});
    }
    const std::uint32_t last = std::uint32_t(vertices - 1);
    batch.setIndices({0, 1, last, last, 1, 2});
    const bool wide = vertices > 65536;
    EXPECT_EQ(batch.wideIndices, wide);
    EXPECT_EQ(batch.indices.capacity(), wide ? 12u : 6u) << "exactly the room they take";
    ASSERT_EQ(batch.vertexCount(), 6u);
    EXPECT_EQ(batch.vertexAt(2), last);
    EXPECT_FLOAT_EQ(batch.positionAt(3)[0], float(last));
    const std::size_t held = (batch.positions.capacity() + batch.normals.capacity()) * sizeof(float) +
                             batch.indices.capacity() * sizeof(std::uint16_t);
    DisplayBatch copy = batch;
    copy.unindex();
    EXPECT_FALSE(copy.indexed());
    EXPECT_FALSE(copy.wideIndices);
    ASSERT_EQ(copy.vertexCount(), 6u);
    const std::vector<float> expected{0, 0, 0, 1, 0, 0, float(last), 0, 0, float(last), 0, 0, 1, 0, 0, 2, 0, 0};
    EXPECT_TRUE(std::equal(copy.positions.begin(), copy.positions.end(), expected.begin(), expected.end()));
    EXPECT_FLOAT_EQ(copy.normals[3 * 5 + 2], 2.0f);
    EXPECT_FLOAT_EQ(copy.normals[3 * 2 + 2], float(last));
    EXPECT_EQ(batch.releaseArrays(), held);
    EXPECT_EQ(batch.vertexCount(), 0u);
  }
}

TEST_F(VectorizerTest, CirclesAndInfiniteLinesAreDrawnAsLines)
{
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId ring = m->appendEntity(L"ring");
  ring.openObject(HxSk::kForWrite)->appendCircle({1, 2, 3}, 2.0, {0, 0, 1});
  const HxSkEntityId guide = m->appendEntity(L"guide");
  guide.openObject(HxSk::kForWrite)->appendInfiniteLine({0, 0, 0}, {0, 1, 0}, 0);
  DeviceVectorizer v(device);
  v.update();
  const DisplayBatch& circle = displayOf(v, ring).batches.front();
  ASSERT_EQ(circle.kind, DisplayBatch::kLines);
  for (std::size_t i = 0; i < circle.vertexCount(); ++i) {
    EXPECT_NEAR(std::hypot(circle.positions[3 * i] - 1.0, circle.positions[3 * i + 1] - 2.0), 2.0, 1e-5);
    EXPECT_NEAR(circle.positions[3 * i + 2], 3.0, 1e-5);
  }
  // A ray starts at its first point and goes far along its direction only.
  const DisplayBatch& ray = displayOf(v, guide).batches.front();
  ASSERT_EQ(ray.vertexCount(), 2u);
  EXPECT_FLOAT_EQ(ray.positions[1], 0.0f);
  EXPECT_GT(ray.positions[4], 1000.0f);
}

// A text batch holds its baseline start, the far corner of its first cell along the baseline
// and the top of that cell: turned about the normal by the rotation, as tall as the text's
// own size (a style's fixed height is only what new texts of it were given) and 0.9 as wide,
// with its letters of any code, in its style's font.
TEST_F(VectorizerTest, TextIsPlacedByItsRotationAndOwnSizeInItsStylesFont)
{
  const HxSkEntityId label = model.openObject(HxSk::kForWrite)->appendEntity(L"label");
  const HxSkGeometryDataId text = label.openObject(HxSk::kForWrite)->appendText(L"A\u0416b", {1, 2, 3}, 2.0);
  text.openAsText(HxSk::kForWrite)->setRotation(std::acos(-1.0) / 2);
  const auto expectCorners = [&](const std::array<float, 9>& corners) {
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& batch = displayOf(v, label).batches.front();
    ASSERT_EQ(batch.kind, DisplayBatch::kText);
    EXPECT_EQ(batch.text, L"A\u0416b");
    ASSERT_EQ(batch.positions.size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
      EXPECT_NEAR(batch.positions[i], corners[i], 1e-5) << i;
  };
  // Normal z: the x axis turned a quarter turn runs along y, up along -x.
  expectCorners({1, 2, 3, 1, 3.8f, 3, -1, 2, 3});

  const HxSkTextStyleId style = db.openObject(HxSk::kForWrite)->createTextStyle(L"Big");
  {
    auto s = style.openObject(HxSk::kForWrite);
    s->setFontName(L"DejaVu Serif");
    s->setTextSize(3.0);
  }
  text.openAsText(HxSk::kForWrite)->setTextStyle(style);
  expectCorners({1, 2, 3, 1, 3.8f, 3, -1, 2, 3});
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(displayOf(v, label).batches.front().typeface, L"DejaVu Serif");
}

// "HI" 2 tall in the x-y plane from the origin, its cells 1.8 wide: each alignment mode's
// point on the baseline with its first cell's corners from there, the share of the drawn line
// before that point, and the cells an aligned or fitted line is stretched across.
TEST_F(VectorizerTest, TextIsLaidOutByItsAlignmentModeAndDrawsItsDecorationsAsLines)
{
  const HxSkEntityId label = model.openObject(HxSk::kForWrite)->appendEntity(L"label");
  const HxSkGeometryDataId text = label.openObject(HxSk::kForWrite)->appendText(L"HI", {0, 0, 0}, 2.0);
  struct Case
  {
    const char* name;
    int mode;
    HxGePoint3d alignment;
    double widthFactor;
    std::array<float, 9> corners;
    float anchor, span;
  };
  const Case cases[] = {
      {"middle", HxSkTextData::kMiddle, {10, 4, 0}, 1, {10, 3, 0, 11.8f, 3, 0, 10, 5, 0}, 0.5f, 0},
      {"top center", HxSkTextData::kTopCenter, {10, 4, 0}, 1, {10, 2, 0, 11.8f, 2, 0, 10, 4, 0}, 0.5f, 0},
      {"middle left", HxSkTextData::kMiddleLeft, {10, 4, 0}, 1, {10, 3, 0, 11.8f, 3, 0, 10, 5, 0}, 0, 0},
      {"wide right", HxSkTextData::kRight, {10, 4, 0}, 2, {10, 4, 0, 13.6f, 4, 0, 10, 6, 0}, 1, 0},
      {"aligned", HxSkTextData::kAligned, {6, 8, 0}, 1, {0, 0, 0, 3, 4, 0, -40.0f / 9.0f, 10.0f / 3.0f, 0}, 0, 2},
      {"wide aligned", HxSkTextData::kAligned, {6, 8, 0}, 2, {0, 0, 0, 3, 4, 0, -20.0f / 9.0f, 5.0f / 3.0f, 0}, 0, 2},
      {"fit", HxSkTextData::kFit, {6, 8, 1}, 1, {0, 0, 0, 3, 4, 0, -1.6f, 1.2f, 0}, 0, 2},
      {"aligned on its position", HxSkTextData::kAligned, {0, 0, 0}, 1, {0, 0, 0, 1.8f, 0, 0, 0, 2, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    {
      auto t = text.openAsText(HxSk::kForWrite);
      t->setAlignmentMode(c.mode);
      t->setAlignmentPoint(c.alignment);
      t->setWidthFactor(c.widthFactor);
    }
    DeviceVectorizer v(device);
    v.update();
    const DisplayEntity& display = displayOf(v, label);
    ASSERT_EQ(display.batches.size(), 1u) << c.name;
    const DisplayBatch& batch = display.batches.front();
    ASSERT_EQ(batch.positions.size(), c.corners.size()) << c.name;
    for (std::size_t i = 0; i < c.corners.size(); ++i)
      EXPECT_NEAR(batch.positions[i], c.corners[i], 1e-5) << c.name << " " << i;
    EXPECT_FLOAT_EQ(batch.textAnchor, c.anchor) << c.name;
    EXPECT_NEAR(batch.textSpan, c.span, 1e-5) << c.name;
  }

  {
    auto t = text.openAsText(HxSk::kForWrite);
    t->setAlignmentMode(HxSkTextData::kLeft);
    t->setWidthFactor(1);
    t->setOverlined(HxSkTextData::kOn);
    t->setStriked(HxSkTextData::kOn);
    t->setUnderlined(HxSkTextData::kInherit);
  }
  DeviceVectorizer v(device);
  v.update();
  const DisplayEntity& display = displayOf(v, label);
  ASSERT_EQ(display.batches.size(), 2u);
  const DisplayBatch& lines = display.batches.back();
  EXPECT_EQ(lines.kind, DisplayBatch::kLines);
  // Over the cells, then through their middle, each across the string's 3.6 units.
  const std::array<float, 12> expected = {0, 2.1f, 0, 3.6f, 2.1f, 0, 0, 0.8f, 0, 3.6f, 0.8f, 0};
  ASSERT_EQ(lines.positions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(lines.positions[i], expected[i], 1e-5) << i;
}

TEST_F(VectorizerTest, VisualStylesColourAndThinTheFaces)
{
  setMode(HxSkGsView::kGouraudShadedWithWireframe);
  auto database = device.openObject()->getDatabase().openObject(HxSk::kForWrite);
  const HxSkVisualStyleId see = database->createVisualStyle(L"$See", database->findVisualStyle(L"Shaded"));
  auto style = see.openObject(HxSk::kForWrite);
  style->setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::Mono), 1);
  style->setOption(HxSkVisualStyle::FaceMonoColor, HxSkColorDef(0, 0, 255), 1);
  style->setOption(HxSkVisualStyle::FaceModifiers, std::int32_t(HxSkVisualStyle::FaceOpacityFlag), 1);
  style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, 1);
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(displayOf(v, cube).batches.size(), 2u) << "faces and edges without a style";

  // The view's style: blue faces, three quarters clear, no edges.
  view.openObject(HxSk::kForWrite)->setVisualStyle(see);
  v.update();
  ASSERT_EQ(displayOf(v, cube).batches.size(), 1u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0xFF0000u);
  EXPECT_FLOAT_EQ(displayOf(v, cube).batches.front().transparency, 0.75f);

  // An option changed on the style redraws; an entity's own style wins over the view's.
  style->setOption(HxSkVisualStyle::FaceOpacityAmount, 1.0, 1);
  v.update();
  EXPECT_FLOAT_EQ(displayOf(v, cube).batches.front().transparency, 0.0f);
  cube.openObject(HxSk::kForWrite)->setVisualStyle(database->findVisualStyle(L"Wireframe"));
  v.update();
  EXPECT_EQ(displayOf(v, cube).batches.size(), 2u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0x0000FFu) << "the cube's own red";
}

TEST_F(VectorizerTest, OnlyChangedEntitiesAreVectorizedAgain)
{
  setMode(HxSkGsView::kGouraudShaded);
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(v.vectorizations(), 4u);
  v.update();
  EXPECT_EQ(v.vectorizations(), 4u);

  cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0));
  v.update();
  EXPECT_EQ(v.vectorizations(), 5u);
  EXPECT_EQ(displayOf(v, cube).batches.front().color, 0x00FF00u);

  // A changed geometry changes its entity; a new entity is vectorized on its own.
  line.openObject()->getGeometryDataList().front().openAsPolyline(HxSk::kForWrite)->setPoints({{0, 0, 0}, {2, 0, 0}});
  model.openObject(HxSk::kForWrite)
      ->appendEntity(L"extra")
      .openObject(HxSk::kForWrite)
      ->appendPolyline({{0, 0, 0}, {0, 0, 1}});
  v.update();
  EXPECT_EQ(v.vectorizations(), 7u);
  EXPECT_EQ(v.views().at(view.getHandle()).entities.size(), 5u);

  // Hiding drops an entity, a highlight only flags it; a new render mode redoes them all.
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  set->append(mesh, {{mesh}, {}, {}});
  model.openObject(HxSk::kForWrite)->hide(set, true);
  view.openObject()->highlight(cube, {{cube}, {}, {}}, true);
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).entities.size(), 4u);
  EXPECT_TRUE(displayOf(v, cube).highlighted);
  EXPECT_EQ(v.vectorizations(), 7u);
  setMode(HxSkGsView::kWireframe);
  v.update();
  EXPECT_EQ(v.vectorizations(), 11u);
}

// An orbit leaves the display as it was, walk and all; anything else the view shows, changed
// between two camera moves, shows in the very next update.
TEST_F(VectorizerTest, ACameraMoveKeepsTheDisplayAndAChangeBetweenTwoMovesShowsAtOnce)
{
  setMode(HxSkGsView::kGouraudShaded);
  const HxSkLayerId layer = db.openObject(HxSk::kForWrite)->createLayer(L"Walls");
  line.openObject(HxSk::kForWrite)->setLayer(layer);
  DeviceVectorizer v(device);
  v.update();
  const std::uint64_t made = v.vectorizations();
  auto shown = [&](const HxSkEntityId& entity) {
    const auto& entities = v.views().at(view.getHandle()).entities;
    return std::any_of(entities.begin(), entities.end(),
                       [&](const auto& e) { return e->entity == entity.getHandle(); });
  };
  double turn = 0.0;
  auto orbitStep = [&] {
    turn += 0.1;
    view.openObject(HxSk::kForWrite)->setView({5 * std::cos(turn), 5 * std::sin(turn), 3}, {0, 0, 0}, {0, 0, 1}, 4, 4);
  };
  orbitStep();
  const std::uint64_t walk = v.views().at(view.getHandle()).generation;
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).generation, walk) << "an orbit step walks no entity";
  EXPECT_EQ(v.vectorizations(), made);

  HxSkSelectionSetPtr meshAlone(std::make_shared<HxSkSelectionSet>());
  meshAlone->append(mesh, {{mesh}, {}, {}});
  struct Case
  {
    const char* change;
    std::function<void()> make;
    std::function<bool()> shows;
  };
  const Case cases[] = {
      {"a highlight (through a view opened for reading)",
       [&] {
         view.openObject()->highlight(cube, {{cube}, {}, {}}, true);
       },
       [&] { return displayOf(v, cube).highlighted; }},
      {"the highlight cleared",
       [&] {
         view.openObject()->highlight(cube, {{cube}, {}, {}}, false);
       },
       [&] { return !displayOf(v, cube).highlighted; }},
      {"a cutting plane", [&] { view.openObject(HxSk::kForWrite)->addCuttingPlane(HxGePlane()); },
       [&] { return v.views().at(view.getHandle()).cuttingPlanes.size() == 1; }},
      {"a layer the view hides", [&] { view.openObject(HxSk::kForWrite)->hideLayer(layer); },
       [&] { return !shown(line); }},
      {"the layer shown again", [&] { view.openObject(HxSk::kForWrite)->unhideLayer(layer); },
       [&] { return shown(line); }},
      {"a layer switched off", [&] { layer.openObject(HxSk::kForWrite)->setVisible(false); },
       [&] { return !shown(line); }},
      {"an entity hidden", [&] { cloud.openObject(HxSk::kForWrite)->setVisibility(false); },
       [&] { return !shown(cloud); }},
      {"an entity hidden for the session", [&] { model.openObject(HxSk::kForWrite)->hide(meshAlone, true); },
       [&] { return !shown(mesh); }},
      {"an entity recoloured", [&] { cube.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(0, 255, 0)); },
       [&] { return displayOf(v, cube).batches.front().color == 0x00FF00u; }},
      {"another render mode", [&] { setMode(HxSkGsView::kWireframe); },
       [&] { return vertices(displayOf(v, cube), DisplayBatch::kLines) == 24; }},
      {"the model taken from the view", [&] { view.openObject(HxSk::kForWrite)->removeModel(model); },
       [&] { return v.views().at(view.getHandle()).entities.empty(); }},
  };
  for (const Case& c : cases) {
    orbitStep();
    c.make();
    orbitStep();
    v.update();
    EXPECT_TRUE(c.shows()) << c.change;
    // The frame after shows it as well: the walk that took it in is the one kept.
    const std::uint64_t taken = v.views().at(view.getHandle()).generation;
    orbitStep();
    v.update();
    EXPECT_TRUE(c.shows()) << c.change;
    EXPECT_EQ(v.views().at(view.getHandle()).generation, taken) << c.change;
  }
}

// A mark in a model of its own that changes at every step of an orbit (as a dragger's does)
// is vectorized again alone: the other model's displays stay as they were, in their place.
TEST_F(VectorizerTest, AModelChangingAtEveryOrbitStepLeavesTheOtherModelsDisplaysAlone)
{
  setMode(HxSkGsView::kGouraudShaded);
  const HxSkModelId marks = db.openObject(HxSk::kForWrite)->createModel(L"Marks");
  const HxSkEntityId mark = marks.openObject(HxSk::kForWrite)->appendEntity(L"mark");
  const HxSkGeometryDataId line = mark.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 0, 1}});
  view.openObject(HxSk::kForWrite)->addModel(marks);
  DeviceVectorizer v(device);
  v.update();
  const std::vector<std::shared_ptr<DisplayEntity>> before = v.views().at(view.getHandle()).entities;
  ASSERT_EQ(before.size(), 5u);
  for (int step = 1; step <= 3; ++step) {
    const std::uint64_t made = v.vectorizations();
    view.openObject(HxSk::kForWrite)->setView({5.0 * step, -5, 3}, {0, 0, 0}, {0, 0, 1}, 4, 4);
    line.openAsPolyline(HxSk::kForWrite)->setPoints({{0, 0, 0}, {double(step), 0, 1}});
    v.update();
    const auto& entities = v.views().at(view.getHandle()).entities;
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, entities.begin())) << "the first model's displays kept";
    EXPECT_EQ(v.vectorizations(), made + 1) << "the mark alone";
    EXPECT_EQ(entities.back()->entity, mark.getHandle());
    EXPECT_FLOAT_EQ(entities.back()->batches.front().positions[3], float(step));
  }
  // A change outside the models (a layer switched off) walks every model again.
  const HxSkLayerId layer = db.openObject(HxSk::kForWrite)->createLayer(L"Cubes");
  cube.openObject(HxSk::kForWrite)->setLayer(layer);
  v.update();
  layer.openObject(HxSk::kForWrite)->setVisible(false);
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).entities.size(), 4u);
  EXPECT_NE(v.views().at(view.getHandle()).entities.front()->entity, cube.getHandle());
}

// A model of many entities is vectorized on several threads: each display is the one the
// entity gets alone, in the model's order, and the inserts among them still place their block.
TEST_F(VectorizerTest, ManyEntitiesKeepTheirOrderAndTheirOwnDisplays)
{
  setMode(HxSkGsView::kFlatShadedWithWireframe);
  const HxSkBlockId block = db.openObject(HxSk::kForWrite)->createBlock(L"block");
  appendRedUnitCube(*block.openObject(HxSk::kForWrite));
  std::vector<HxSkEntityId> order = {cube, mesh, line, cloud};
  {
    auto m = model.openObject(HxSk::kForWrite);
    for (int i = 0; i < 1000; ++i) {
      if (i % 97 == 0) {
        order.push_back(m->appendInsert(block));
        order.back().openObjectAsInsert(HxSk::kForWrite)->setPosition(HxGePoint3d(i, 0, 0));
        continue;
      }
      order.push_back(m->appendEntity(L"prism"));
      // Prisms of 3 to 9 sides, each at its own place and in its own colour.
      const int sides = 3 + i % 7;
      std::vector<HxGePoint3d> points;
      for (int k = 0; k < sides; ++k)
        for (double z : {0.0, 1.0 + i % 5})
          points.emplace_back(i + std::cos(6.283185307 * k / sides), std::sin(6.283185307 * k / sides), z);
      std::vector<std::int32_t> faces;
      for (int k = 0; k < sides; ++k) {
        const int next = (k + 1) % sides;
        faces.insert(faces.end(), {4, 2 * k, 2 * next, 2 * next + 1, 2 * k + 1});
      }
      auto prism = order.back().openObject(HxSk::kForWrite);
      prism->setColor(HxSkColorDef(std::uint8_t(i), std::uint8_t(i / 4), 7));
      prism->appendShell(points, faces);
    }
  }
  DeviceVectorizer v(device);
  v.update();
  EXPECT_EQ(v.vectorizations(), order.size());
  const auto& shown = v.views().at(view.getHandle()).entities;
  ASSERT_EQ(shown.size(), order.size());
  HxSkSmartPtr<HxSkGsView> opened = view.openObject();
  VectorizeContext alone;
  alone.device = device;
  alone.renderMode = int(opened->getRenderMode());
  alone.background = device.openObject()->getBackgroundColor();
  alone.visualStyle = opened->getVisualStyle();
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    const DisplayEntity expected = vectorizeEntity(order[i], alone);
    const DisplayEntity& got = *shown[i];
    EXPECT_EQ(got.entity, order[i].getHandle());
    EXPECT_EQ(got.changeSerial, order[i].getChangeSerial());
    ASSERT_EQ(got.batches.size(), expected.batches.size());
    for (std::size_t b = 0; b < got.batches.size(); ++b) {
      EXPECT_EQ(got.batches[b].kind, expected.batches[b].kind);
      EXPECT_EQ(got.batches[b].color, expected.batches[b].color);
      EXPECT_EQ(got.batches[b].positions, expected.batches[b].positions);
      EXPECT_EQ(got.batches[b].normals, expected.batches[b].normals);
    }
    EXPECT_EQ(got.placements.size(), order[i].getType() == kHxSkInsert ? 1u : 0u);
  }
  // Nothing changed: nothing is vectorized again.
  v.update();
  EXPECT_EQ(v.vectorizations(), order.size());
}

TEST_F(VectorizerTest, TheModuleDrawsDevicesWhileLoaded)
{
  EXPECT_EQ(hxSkGsDeviceDriver(), nullptr);
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), true);
  ASSERT_FALSE(module.isNull());
  ASSERT_NE(hxSkGsDeviceDriver(), nullptr);
  view.openObject(HxSk::kForWrite)->setDeviceRect(HxSkDCRect(0, 640, 0, 480));
  HxSkDCRect drawn;
  device.openObject(HxSk::kForWrite)->update(&drawn);
  EXPECT_EQ(drawn, HxSkDCRect(0, 640, 0, 480));
  module.release();
  EXPECT_TRUE(hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv")));
  EXPECT_EQ(hxSkGsDeviceDriver(), nullptr);
}

TEST_F(VectorizerTest, LightEntitiesBecomeTheViewsLightsAndDrawNothing)
{
  const double pi = 3.14159265358979323846;
  const HxSkEntityId spot = model.openObject(HxSk::kForWrite)->appendLight(L"spot");
  {
    auto light = spot.openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kSpotLight);
    light->setPosition({1, 2, 3});
    light->setLightDirection({0, 0, -1});
    light->setHotspotAndFalloff(pi / 3, pi / 2);
    light->setIntensity(2.0);
  }
  const HxSkEntityId lamp = model.openObject(HxSk::kForWrite)->appendLight(L"lamp");
  {
    auto light = lamp.openObjectAsLight(HxSk::kForWrite);
    light->setLightType(HxSkLightEntity::kPointLight);
    light->setColor(HxSkColorDef(255, 0, 0));
  }
  DeviceVectorizer v(device);
  v.update();
  const DisplayView& display = v.views().at(view.getHandle());
  ASSERT_EQ(display.lights.size(), 2u);
  EXPECT_EQ(display.entities.size(), 4u) << "lights are not drawn";

  const HxSrVisLightDef& s = display.lights[0].def;
  EXPECT_EQ(s.type, HxSrVisLightDef::kSpot);
  EXPECT_EQ(s.position, HxGePoint3d(1, 2, 3));
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kRed], 2.0f) << "white times the intensity";
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kHotspot], 30.0f) << "half the cone, in degrees";
  EXPECT_FLOAT_EQ(s.values[HxSrVisLightDef::kFallOff], 45.0f);
  EXPECT_EQ(s.flags, HxSrVisLightDef::kOn);

  const HxSrVisLightDef& p = display.lights[1].def;
  EXPECT_EQ(p.type, HxSrVisLightDef::kPoint);
  EXPECT_GT(p.values[HxSrVisLightDef::kRed], 0.0f);
  EXPECT_FLOAT_EQ(p.values[HxSrVisLightDef::kRed + 1], 0.0f) << "its own colour";

  // A hidden light shines no more.
  lamp.openObject(HxSk::kForWrite)->setVisibility(false);
  v.update();
  EXPECT_EQ(v.views().at(view.getHandle()).lights.size(), 1u);
}

namespace {

bool near(const float* p, const HxGePoint3d& q, double tolerance = 1e-5)
{
  return std::fabs(p[0] - q.x) < tolerance && std::fabs(p[1] - q.y) < tolerance && std::fabs(p[2] - q.z) < tolerance;
}

bool hasVertex(const DisplayBatch& b, const HxGePoint3d& q, double tolerance = 1e-5)
{
  for (std::size_t i = 0; i < b.vertexCount(); ++i)
    if (near(&b.positions[3 * i], q, tolerance))
      return true;
  return false;
}

} // namespace

TEST_F(VectorizerTest, NurbsCurvesAreDrawnAlongTheCurveBetweenTheirStartAndEnd)
{
  auto m = model.openObject(HxSk::kForWrite);
  // A quarter of the unit circle: a rational quadratic whose middle weight is cos 45 degrees.
  const HxSkEntityId arc = m->appendEntity(L"arc");
  arc.openObject(HxSk::kForWrite)->appendNurbs(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, std::sqrt(0.5), 1}, {});
  // A quadratic B-spline of four points: at its one inner knot it passes half way along the
  // middle leg of its control polygon.
  const HxSkEntityId spline = m->appendEntity(L"spline");
  const HxSkGeometryDataId splineCurve =
      spline.openObject(HxSk::kForWrite)->appendNurbs(2, {{0, 0, 0}, {2, 4, 0}, {6, 4, 0}, {8, 0, 0}}, {}, {});
  DeviceVectorizer v(device);
  v.update();

  const DisplayBatch& quarter = displayOf(v, arc).batches.front();
  ASSERT_EQ(quarter.kind, DisplayBatch::kLines);
  ASSERT_GT(quarter.vertexCount(), 8u);
  for (std::size_t i = 0; i < quarter.vertexCount(); ++i)
    EXPECT_NEAR(std::hypot(quarter.positions[3 * i], quarter.positions[3 * i + 1]), 1.0, 1e-5) << "vertex " << i;
  EXPECT_TRUE(near(&quarter.positions[0], {1, 0, 0}));
  EXPECT_TRUE(near(&quarter.positions[quarter.positions.size() - 3], {0, 1, 0}));
  EXPECT_TRUE(hasVertex(quarter, {std::sqrt(0.5), std::sqrt(0.5), 0}));
  EXPECT_FALSE(hasVertex(quarter, {1, 1, 0}, 0.1)) << "the control polygon is not drawn";

  const DisplayBatch& whole = displayOf(v, spline).batches.front();
  EXPECT_TRUE(near(&whole.positions[0], {0, 0, 0}));
  EXPECT_TRUE(near(&whole.positions[whole.positions.size() - 3], {8, 0, 0}));
  EXPECT_TRUE(hasVertex(whole, {4, 4, 0}));
  EXPECT_FALSE(hasVertex(whole, {2, 4, 0}, 0.1));

  // Drawn from the inner knot on, it starts half way along the middle leg.
  splineCurve.openAsNurbs(HxSk::kForWrite)->setStartEnd(0.5, 1.0);
  DeviceVectorizer trimmed(device);
  trimmed.update();
  const DisplayBatch& half = displayOf(trimmed, spline).batches.front();
  EXPECT_TRUE(near(&half.positions[0], {4, 4, 0}));
  EXPECT_TRUE(near(&half.positions[half.positions.size() - 3], {8, 0, 0}));
  for (std::size_t i = 0; i < half.vertexCount(); ++i)
    EXPECT_GE(half.positions[3 * i], 4.0f - 1e-5f);
}

TEST_F(VectorizerTest, CylindersBrepsAndColouredShapesAreDrawnAsSurfaces)
{
  setMode(HxSkGsView::kGouraudShaded);
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId pipe = m->appendEntity(L"pipe");
  const HxSkGeometryDataId pipeData =
      pipe.openObject(HxSk::kForWrite)->appendCylinder({{0, 0, 0}, {0, 0, 4}}, {1.0, 1.0}, HxSkCylinderData::kNone);
  const HxSkEntityId solid = m->appendEntity(L"solid");
  solid.openObject(HxSk::kForWrite)
      ->appendBrep({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                   {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7}, 0.1);
  const HxSkEntityId patch = m->appendEntity(L"patch");
  patch.openObject(HxSk::kForWrite)
      ->appendColoredShape({{0, 0, 9}, {1, 0, 9}, {0, 1, 9}}, {3, 0, 1, 2},
                           {HxSkRGBColor{255, 0, 0}, HxSkRGBColor{0, 255, 0}, HxSkRGBColor{0, 0, 255}});
  m = nullptr;

  std::size_t openTriangles = 0;
  for (const bool capped : {false, true}) {
    if (capped)
      pipeData.openAsCylinder(HxSk::kForWrite)->setCaps(HxSkCylinderData::kBoth);
    DeviceVectorizer v(device);
    v.update();
    const DisplayBatch& tube = displayOf(v, pipe).batches.front();
    ASSERT_EQ(tube.kind, DisplayBatch::kTriangles);
    float lowest = 1e9f, highest = -1e9f;
    for (std::size_t i = 0; i < tube.vertexCount(); ++i) {
      const float* p = tube.positionAt(i);
      EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-5);
      lowest = std::min(lowest, p[2]);
      highest = std::max(highest, p[2]);
    }
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 4.0f);
    if (!capped)
      openTriangles = tube.vertexCount();
    else
      EXPECT_GT(tube.vertexCount(), openTriangles) << "the caps close both ends";

    EXPECT_EQ(vertices(displayOf(v, solid), DisplayBatch::kTriangles), 36u) << "the B-rep's faceted cube";
  }

  // A cylinder of one point makes no tube: it draws nothing.
  pipeData.openAsCylinder(HxSk::kForWrite)->set({{0, 0, 0}}, {1.0});
  DeviceVectorizer onePoint(device);
  onePoint.update();
  EXPECT_TRUE(displayOf(onePoint, pipe).batches.empty());

  DeviceVectorizer v(device);
  v.update();
  const DisplayBatch& shape = displayOf(v, patch).batches.front();
  ASSERT_EQ(shape.vertexCount(), 3u);
  ASSERT_EQ(shape.colors.size(), 3u);
  // Each corner keeps its vertex's colour: red at (0, 0), green at (1, 0), blue at (0, 1).
  for (std::size_t i = 0; i < 3; ++i) {
    const float x = shape.positions[3 * i], y = shape.positions[3 * i + 1];
    const std::uint32_t expected = x > 0.5f ? 0x00FF00u : y > 0.5f ? 0xFF0000u : 0x0000FFu;
    EXPECT_EQ(shape.colors[i], expected) << "corner " << i;
  }

  // Hidden line fills the shape in the background, not in its vertices' colours.
  setMode(HxSkGsView::kHiddenLine);
  DeviceVectorizer hidden(device);
  hidden.update();
  for (const DisplayBatch& b : displayOf(hidden, patch).batches)
    EXPECT_TRUE(b.colors.empty());
}

TEST_F(VectorizerTest, RcsPointCloudsAreDrawnAsPoints)
{
  const HxSkEntityId scan = model.openObject(HxSk::kForWrite)->appendEntity(L"scan");
  auto s = scan.openObject(HxSk::kForWrite);
  s->appendRcsPointCloud({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, 0.5);
  s->setColor(HxSkColorDef(0, 255, 0));
  s = nullptr;
  DeviceVectorizer v(device);
  v.update();
  const DisplayBatch& points = displayOf(v, scan).batches.front();
  ASSERT_EQ(points.kind, DisplayBatch::kPoints);
  ASSERT_EQ(points.vertexCount(), 3u);
  EXPECT_TRUE(hasVertex(points, {1, 2, 3}));
  EXPECT_TRUE(hasVertex(points, {4, 5, 6}));
  EXPECT_EQ(points.color, 0x00FF00u);
}

TEST(NurbsCurve, DataThatMakesNoCurveIsRefusedAndParametersStayInRange)
{
  const std::vector<HxGePoint3d> three{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  struct Case
  {
    const char* name;
    std::uint32_t degree;
    std::vector<HxGePoint3d> points;
    std::vector<double> weights, knots;
  };
  const Case refused[] = {
      {"degree 0", 0, three, {}, {}},
      {"too few points", 3, three, {}, {}},
      {"a weight short", 2, three, {1, 1}, {}},
      {"a zero weight", 2, three, {1, 0, 1}, {}},
      {"a knot short", 2, three, {}, {0, 0, 0, 1, 1}},
      {"decreasing knots", 2, three, {}, {0, 0, 1, 0, 1, 1}},
      {"an empty range", 2, three, {}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : refused) {
    NurbsCurve curve;
    EXPECT_FALSE(curve.set(c.degree, c.points, c.weights, c.knots)) << c.name;
  }
  // Knots of their own: the range is theirs, and parameters outside it end at its ends.
  NurbsCurve curve;
  ASSERT_TRUE(curve.set(2, three, {}, {2, 2, 2, 6, 6, 6}));
  EXPECT_DOUBLE_EQ(curve.first(), 2.0);
  EXPECT_DOUBLE_EQ(curve.last(), 6.0);
  EXPECT_EQ(curve.pointAt(-10), three.front());
  EXPECT_EQ(curve.pointAt(10), three.back());
  const HxGePoint3d middle = curve.pointAt(4);
  EXPECT_NEAR(middle.x, 1.0, 1e-12);
  EXPECT_NEAR(middle.y, 0.5, 1e-12);
  const std::vector<HxGePoint3d> samples = curve.sample(6, 2, 4);
  ASSERT_EQ(samples.size(), 5u);
  EXPECT_EQ(samples.front(), three.front()) << "a reversed range is drawn from its lower end";
  EXPECT_EQ(samples.back(), three.back());
}

// Lines and texts are drawn at 3:1 or more against the background, whatever colour the
// scene gives them: every colour index and a lattice of true colours, on white (a drawing's
// default), black and a dark grey-blue. A colour that stands out already is drawn as it is,
// the scene keeps every colour as given, and a fill keeps its own, as does a text drawn over
// a fill of its entity (a label on its box), whose ground is that fill.
TEST_F(VectorizerTest, LinesAndTextsStandAtThreeToOneAgainstTheBackground)
{
  setMode(HxSkGsView::k2DOptimized);
  std::vector<std::pair<HxSkEntityId, HxSkColorDef>> colored;
  {
    auto m = model.openObject(HxSk::kForWrite);
    const auto add = [&](const HxSkColorDef& color) {
      const HxSkEntityId e = m->appendEntity(L"colored");
      auto open = e.openObject(HxSk::kForWrite);
      open->setColor(color);
      open->appendPolyline({{0, 0, 0}, {1, 0, 0}});
      open->appendText(L"Aa", {0, 1, 0}, 1.0);
      colored.emplace_back(e, color);
    };
    for (int index = 1; index <= 255; ++index)
      add(HxSkColorDef::indexed(std::uint8_t(index)));
    for (int r = 0; r <= 255; r += 51)
      for (int g = 0; g <= 255; g += 51)
        for (int b = 0; b <= 255; b += 51)
          add(HxSkColorDef(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
  }
  const HxSkEntityId fill = model.openObject(HxSk::kForWrite)->appendEntity(L"fill");
  fill.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(255, 255, 0));
  fill.openObject(HxSk::kForWrite)
      ->appendPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})
      .openAsPolygon(HxSk::kForWrite)
      ->setFilled(true);
  const HxSkEntityId label = model.openObject(HxSk::kForWrite)->appendEntity(L"label");
  {
    auto open = label.openObject(HxSk::kForWrite);
    const HxSkGeometryDataId box = open->appendPolygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    box.openAsPolygon(HxSk::kForWrite)->setFilled(true);
    box.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(40, 40, 40));
    open->appendText(L"2.000", {0, 0, 0}, 1.0).openObject(HxSk::kForWrite)->setColor(HxSkColorDef(250, 250, 250));
  }
  for (const std::uint32_t background : {0xFFFFFFu, 0x000000u, 0x302821u}) {
    SCOPED_TRACE(background);
    device.openObject(HxSk::kForWrite)->setBackgroundColor(background);
    DeviceVectorizer v(device);
    v.update();
    for (const auto& [entity, color] : colored) {
      EXPECT_EQ(entity.openObject()->getColor(), color);
      const std::uint32_t own = color.getType() == HxSkColorDef::kIndexed
                                    ? device.openObject()->getPaletteColor(std::uint8_t(color.getColorIndex())).packed()
                                    : color.getColor().packed();
      for (const DisplayBatch& b : displayOf(v, entity).batches) {
        ASSERT_TRUE(b.kind == DisplayBatch::kLines || b.kind == DisplayBatch::kText);
        EXPECT_GE(contrastRatio(b.color, background), kLineOnBackground) << std::hex << own;
        if (contrastRatio(own, background) >= kLineOnBackground && own != background) {
          EXPECT_EQ(b.color & 0xFFFFFFu, own) << std::hex << own;
        }
      }
    }
    for (const DisplayBatch& b : displayOf(v, fill).batches)
      EXPECT_EQ(b.color & 0xFFFFFFu, 0x00FFFFu) << "a fill and its outline keep their yellow";
    for (const DisplayBatch& b : displayOf(v, label).batches)
      if (b.kind == DisplayBatch::kText) {
        EXPECT_EQ(b.color & 0xFFFFFFu, 0xFAFAFAu) << "a label keeps its colour over its box";
      }
  }
}
