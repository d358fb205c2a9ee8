// Hidden-line views: the removal of covered line parts, and whole pages of a box in front
// of a line exported in hidden-line and in wireframe mode.
#include "PdfCheckTools.h"
#include "TextPattern.h"
#include "PdfExportFixtures.h"

#include "dbroot/HxDbEntityHyperlinkPE.h"
#include "gi/HxGiHLRemover.h"
#include "export/ShellFeatureEdges.h"
#include "gi/HxGiRasterImage.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A box over x and y in [-10, 10], z in [5, 25]: its faces outward.
const HxGePoint3d kBox[] = {{-10, -10, 5},  {10, -10, 5},  {10, 10, 5},  {-10, 10, 5},
                            {-10, -10, 25}, {10, -10, 25}, {10, 10, 25}, {-10, 10, 25}};
const int kBoxFaces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};

std::vector<std::vector<HxGePoint3d>> piecesOf(const HxGiHLRemover& remover)
{
  std::vector<std::vector<HxGePoint3d>> points;
  for (const HxGiHLRemover::Piece& piece : remover.visiblePieces())
    points.push_back(piece.points);
  return points;
}

void expectNear(const HxGePoint3d& p, double x, double y, const char* what)
{
  EXPECT_NEAR(p.x, x, 1e-4) << what;
  EXPECT_NEAR(p.y, y, 1e-4) << what;
}
} // namespace

TEST(HxGiHLRemover, LinesLoseWhatFacesInFrontOfThemCover)
{
  struct Case
  {
    const char* name;
    HxGePoint3d from, to;
    // The visible runs' x ranges along the line.
    std::vector<std::pair<double, double>> visible;
  };
  const Case cases[] = {
      {"behind the box", {-40, 0, 0}, {40, 0, 0}, {{-40, -10}, {10, 40}}},
      {"in front of the box", {-40, 0, 30}, {40, 0, 30}, {{-40, 40}}},
      {"inside the box, behind its front face", {-40, 0, 15}, {40, 0, 15}, {{-40, -10}, {10, 40}}},
      {"ending under the box", {-40, 0, 0}, {0, 0, 0}, {{-40, -10}}},
      {"wholly under the box", {-5, 0, 0}, {5, 0, 0}, {}},
      {"beside the box", {-40, 20, 0}, {40, 20, 0}, {{-40, 40}}},
      // Rising through the front face's depth at x = 0: only its back half is covered.
      {"piercing the front face", {-40, 0, 45}, {40, 0, 5}, {{-40, 0}, {10, 40}}},
  };
  for (const Case& c : cases) {
    HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
    HxGiHLRemover& remover = *pRemover;
    remover.addFaces(8, kBox, int(std::size(kBoxFaces)), kBoxFaces);
    const HxGePoint3d line[] = {c.from, c.to};
    remover.addPolyline(2, line, 0);
    const auto pieces = piecesOf(remover);
    ASSERT_EQ(pieces.size(), c.visible.size()) << c.name;
    for (size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_EQ(pieces[i].size(), 2u) << c.name;
      EXPECT_NEAR(pieces[i].front().x, c.visible[i].first, 1e-4) << c.name;
      EXPECT_NEAR(pieces[i].back().x, c.visible[i].second, 1e-4) << c.name;
    }
  }
}

TEST(HxGiHLRemover, EdgesOfTheFrontFaceStayWholeAndThoseBehindItGo)
{
  HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
  HxGiHLRemover& remover = *pRemover;
  remover.addFaces(8, kBox, int(std::size(kBoxFaces)), kBoxFaces);
  const HxGePoint3d front[] = {kBox[4], kBox[5], kBox[6], kBox[7], kBox[4]};
  const HxGePoint3d back[] = {kBox[0], kBox[1], kBox[2], kBox[3], kBox[0]};
  remover.addPolyline(5, back, 1);
  remover.addPolyline(5, front, 2);
  // The side faces' edges along the front outline, met again the other way round.
  const HxGePoint3d sides[] = {kBox[5], kBox[4], kBox[7], kBox[6], kBox[5]};
  remover.addPolyline(5, sides, 2);
  const std::vector<HxGiHLRemover::Piece> pieces = remover.visiblePieces();
  // The front outline goes out once, as one run of its five points; the back one, lying
  // under it, not at all.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].tag, 2u);
  ASSERT_EQ(pieces[0].points.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    expectNear(pieces[0].points[i], front[i].x, front[i].y, "front outline");
}

TEST(HxGiHLRemover, ARunStaysJoinedAcrossItsPointsAndSplitsAtTheCover)
{
  HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
  HxGiHLRemover& remover = *pRemover;
  remover.addFaces(8, kBox, int(std::size(kBoxFaces)), kBoxFaces);
  // A bent line under the box: visible up to the box, then from its far side on.
  const HxGePoint3d line[] = {{-40, 30, 0}, {-30, 0, 0}, {0, 0, 0}, {30, 0, 0}, {40, 30, 0}};
  remover.addPolyline(5, line, 7);
  const auto pieces = piecesOf(remover);
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(pieces[0].size(), 3u);
  expectNear(pieces[0][0], -40, 30, "start");
  expectNear(pieces[0][1], -30, 0, "bend");
  expectNear(pieces[0][2], -10, 0, "cover begins");
  ASSERT_EQ(pieces[1].size(), 3u);
  expectNear(pieces[1][0], 10, 0, "cover ends");
  expectNear(pieces[1][2], 40, 30, "end");
}

TEST(HxGiHLRemover, FacesSeenEdgeOnOrDegenerateHideNothing)
{
  const HxGePoint3d wall[] = {{-10, 0, 0}, {10, 0, 0}, {10, 0, 20}, {-10, 0, 20}, {0, 5, 9}, {0, 5, 9}, {1, 5, 9}};
  const int faces[] = {4, 0, 1, 2, 3, 3, 4, 5, 6, 3, 0, 1, 99, -3, 0, 1, 2};
  HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
  HxGiHLRemover& remover = *pRemover;
  remover.addFaces(7, wall, int(std::size(faces)), faces);
  const HxGePoint3d line[] = {{-40, 0, -5}, {40, 0, -5}};
  remover.addPolyline(2, line, 0);
  const HxGePoint3d under[] = {{0, -5, -5}, {0, 10, -5}};
  remover.addPolyline(2, under, 0);
  EXPECT_EQ(remover.visiblePieces().size(), 2u);
}

namespace {
// A box in front of a long line across the viewport.
class BoxBeforeLine : public HxGiDrawable
{
public:
  uint8_t m_boxAlpha = 255;

  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(4.0);
    pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillNever);
    const HxGePoint3d line[] = {{-40, 0, 0}, {40, 0, 0}};
    pWd->geometry().polyline(2, line);
    pWd->subEntityTraits().setTransparency(m_boxAlpha);
    pWd->geometry().shell(8, kBox, int(std::size(kBoxFaces)), kBoxFaces);
    pWd->subEntityTraits().setTransparency(255);
  }
};

class HiddenLineViews : public ModuleTest
{
protected:
  BoxBeforeLine m_box;

  HiddenLineViews() { addSquareSheet(); }
  // The box in a viewport of most of the sheet, in that render mode.
  std::string exportView(const std::string& name, int renderMode, bool useCache = false)
  {
    TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
    viewport.renderMode = renderMode;
    viewport.drawables = {&m_box};
    viewport.width = viewport.height = 100.0;
    m_pDrawing->m_viewports = {viewport};
    return exportSquareSheet(name, kUseHLR, useCache);
  }

  // The single-segment runs the page content draws at the line's height, rounded.
  static std::vector<std::pair<int, int>> runsAlongTheLine(const std::string& text)
  {
    static const PdfTest::TextPattern run("([0-9.]+) 2362 m\n([0-9.]+) 2362 l\n");
    std::vector<std::pair<int, int>> runs;
    for (const std::vector<std::string>& match : run.matchesIn(text))
      runs.emplace_back(int(std::lround(std::stod(match[1]))), int(std::lround(std::stod(match[2]))));
    return runs;
  }
  // Whether the sheet is dark at a point given as fractions from its lower left.
  static bool dark(const PdfTest::RenderedPixels& page, double x, double y)
  {
    const std::array<int, 3> c = page.at(int(x * page.width), int((1.0 - y) * page.height));
    return *std::max_element(c.begin(), c.end()) < 128;
  }
};
} // namespace

TEST_F(HiddenLineViews, TheBoxHidesTheLineOnlyInHiddenLineMode)
{
  const std::string hidden = exportView("hidden-line-view.pdf", 2);
  const std::string wire = exportView("wireframe-view.pdf", 0);
  ASSERT_FALSE(hidden.empty() || wire.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(hidden, &report)) << report;

  // The line runs at mid-height from 0.18 to 0.82 of the sheet; the box covers 0.42 to 0.58.
  const PdfTest::RenderedPixels hiddenPage = PdfTest::renderFirstPage(hidden, 50);
  const PdfTest::RenderedPixels wirePage = PdfTest::renderFirstPage(wire, 50);
  for (double x : {0.25, 0.75}) {
    EXPECT_TRUE(dark(hiddenPage, x, 0.5)) << x;
    EXPECT_TRUE(dark(wirePage, x, 0.5)) << x;
  }
  EXPECT_FALSE(dark(hiddenPage, 0.5, 0.5)) << "the box hides the middle of the line";
  EXPECT_TRUE(dark(wirePage, 0.5, 0.5)) << "in wireframe the line shows through the box";
  for (const PdfTest::RenderedPixels* page : {&hiddenPage, &wirePage}) {
    EXPECT_TRUE(dark(*page, 0.42, 0.55)) << "the box's left edge";
    EXPECT_TRUE(dark(*page, 0.58, 0.45)) << "the box's right edge";
  }

  // In device units the line lies at y = 2362 from x = 850 to 3874, the box from 1984 to 2740:
  // hidden, it goes out as two runs ending at the box's outline.
  EXPECT_EQ(runsAlongTheLine(PdfTest::objectsText(wire)), (std::vector<std::pair<int, int>>{{850, 3874}}));
  EXPECT_EQ(runsAlongTheLine(PdfTest::objectsText(hidden)),
            (std::vector<std::pair<int, int>>{{850, 1984}, {2740, 3874}}));
}

TEST_F(HiddenLineViews, ThroughTheCacheTheHiddenLineSheetIsTheSame)
{
  const std::string direct = exportView("hidden-line-direct.pdf", 2);
  const std::string cached = exportView("hidden-line-cached.pdf", 2, true);
  ASSERT_FALSE(direct.empty() || cached.empty());
  EXPECT_EQ(stableObjects(cached), stableObjects(direct));
}

TEST_F(HiddenLineViews, AFullyTransparentBoxNeitherShowsNorHides)
{
  m_box.m_boxAlpha = 0;
  for (const bool useCache : {false, true}) {
    const std::string path = exportView("hidden-line-transparent-box.pdf", 2, useCache);
    ASSERT_FALSE(path.empty());
    const std::string objects = PdfTest::objectsText(path);
    EXPECT_EQ(runsAlongTheLine(objects), (std::vector<std::pair<int, int>>{{850, 3874}})) << useCache;
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    EXPECT_TRUE(dark(page, 0.5, 0.5)) << "the line passes where the box stands";
    EXPECT_FALSE(dark(page, 0.42, 0.55)) << "no box edge";
  }
}

TEST(HxGiHLRemover, ARowOfFacesCutsALineIntoTheGapsBetweenThem)
{
  // Fifty unit squares in front of a line, one every three units, each a pair of
  // triangles; and one square behind it that hides nothing.
  std::vector<HxGePoint3d> vertices;
  std::vector<int> faces;
  const auto square = [&](double x, double z) {
    const int first = int(vertices.size());
    vertices.insert(vertices.end(), {{x, -1, z}, {x + 1, -1, z}, {x + 1, 1, z}, {x, 1, z}});
    faces.insert(faces.end(), {3, first, first + 1, first + 2, 3, first, first + 2, first + 3});
  };
  for (int i = 0; i < 50; ++i)
    square(3.0 * i + 1.0, 1.0);
  square(-5.0, -1.0);
  HxGiHLRemoverPtr pRemover = HxRxObjectImpl<HxGiHLRemover>::createObject();
  HxGiHLRemover& remover = *pRemover;
  remover.addFaces(int(vertices.size()), vertices.data(), int(faces.size()), faces.data());
  const HxGePoint3d line[] = {{-10, 0, 0}, {160, 0, 0}};
  remover.addPolyline(2, line, 0);
  const auto pieces = piecesOf(remover);
  ASSERT_EQ(pieces.size(), 51u);
  EXPECT_NEAR(pieces.front().front().x, -10.0, 1e-4);
  for (size_t i = 1; i < 50; ++i) {
    EXPECT_NEAR(pieces[i].front().x, 3.0 * double(i) - 1.0, 1e-4) << i;
    EXPECT_NEAR(pieces[i].back().x, 3.0 * double(i) + 1.0, 1e-4) << i;
  }
  EXPECT_NEAR(pieces.back().back().x, 160.0, 1e-4);
}

TEST(ShellFeatureEdges, OutlinesAndCreasesStayTheTriangulationGoes)
{
  // A unit square seen from +z as two triangles, once sharing its diagonal's vertices and
  // once with each triangle's own copies of them.
  const HxGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}};
  const int shared[] = {3, 0, 1, 2, 3, 0, 2, 3};
  const int copied[] = {3, 0, 1, 2, 3, 4, 5, 3};
  // The same square folded along its diagonal: sharply, and hardly at all.
  const HxGePoint3d sharp[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
  const HxGePoint3d gentle[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.05}};
  // Two triangles meeting edge-on, one towards the viewer and one away: a silhouette.
  const HxGePoint3d ridge[] = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0.5}, {0.5, 1, -0.5}};
  const int ridgeFaces[] = {3, 0, 1, 2, 3, 1, 0, 3};
  struct Case
  {
    const char* name;
    const HxGePoint3d* vertices;
    int numVertices;
    const int* faces;
    int faceListSize;
    size_t edges;
    bool diagonal;
  };
  const Case cases[] = {
      {"flat, shared corners", square, 4, shared, 8, 4, false},
      {"flat, copied corners", square, 6, copied, 8, 4, false},
      {"sharp fold", sharp, 4, shared, 8, 5, true},
      {"gentle fold", gentle, 4, shared, 8, 4, false},
  };
  for (const Case& c : cases) {
    const auto edges = shellFeatureEdges(c.numVertices, c.vertices, c.faceListSize, c.faces);
    EXPECT_EQ(edges.size(), c.edges) << c.name;
    const bool diagonal = std::any_of(edges.begin(), edges.end(), [](const auto& e) {
      return (e.first.x == 0 && e.first.y == 0 && e.second.x == 1 && e.second.y == 1) ||
             (e.first.x == 1 && e.first.y == 1 && e.second.x == 0 && e.second.y == 0);
    });
    EXPECT_EQ(diagonal, c.diagonal) << c.name;
  }
  // The ridge's planes are 53 degrees apart, within a wide crease angle: only the
  // silhouette keeps their shared edge.
  EXPECT_EQ(shellFeatureEdges(4, ridge, 8, ridgeFaces, 100.0).size(), 5u);
  // A box of quads keeps its twelve edges; split into triangles, still twelve.
  EXPECT_EQ(shellFeatureEdges(8, kBox, int(std::size(kBoxFaces)), kBoxFaces).size(), 12u);
  std::vector<int> triangles;
  for (size_t pos = 0; pos < std::size(kBoxFaces); pos += 5)
    triangles.insert(triangles.end(), {3, kBoxFaces[pos + 1], kBoxFaces[pos + 2], kBoxFaces[pos + 3], 3,
                                       kBoxFaces[pos + 1], kBoxFaces[pos + 3], kBoxFaces[pos + 4]});
  EXPECT_EQ(shellFeatureEdges(8, kBox, int(triangles.size()), triangles.data()).size(), 12u);
}

namespace {
// A square facing the viewer, as two triangles.
class TriangulatedSquare : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    const HxGePoint3d corners[] = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
    const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
    pWd->geometry().shell(4, corners, 8, faces);
  }
};
} // namespace

TEST_F(HiddenLineViews, AShellShowsItsOutlineNotItsTriangles)
{
  TriangulatedSquare square;
  TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
  viewport.renderMode = 2;
  viewport.drawables = {&square};
  viewport.width = viewport.height = 100.0;
  m_pDrawing->m_viewports = {viewport};
  const std::string path = exportSquareSheet("hidden-line-triangles.pdf", kUseHLR, false);
  ASSERT_FALSE(path.empty());
  // Every segment drawn runs along an axis: the diagonal is left out.
  std::istringstream lines(PdfTest::objectsText(path));
  int segments = 0;
  double lastX = 0.0, lastY = 0.0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    double x = 0.0, y = 0.0;
    std::string op;
    if (!(words >> x >> y >> op) || (op != "m" && op != "l"))
      continue;
    if (op == "l") {
      ++segments;
      EXPECT_TRUE(x == lastX || y == lastY) << lastX << " " << lastY << " to " << x << " " << y;
    }
    lastX = x, lastY = y;
  }
  EXPECT_GE(segments, 4);
}

namespace {
size_t occurrences(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// The box with text and pictures around it: a word and a picture wholly behind it, a
// picture half behind it, a word in front of it and one beside it.
class BoxAmongTextAndImages : public HxGiDrawable
{
public:
  BoxAmongTextAndImages() : m_black(4, 4) {}

  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiGeometry& geometry = pWd->geometry();
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillNever);
    geometry.shell(8, kBox, int(std::size(kBoxFaces)), kBoxFaces);
    HxGiTextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    style.height = 2.0;
    geometry.text({-8, -8, 0}, {1, 0, 0}, {0, 1, 0}, L"HIDDEN", style);
    geometry.text({-8, 4, 30}, {1, 0, 0}, {0, 1, 0}, L"INFRONT", style);
    geometry.text({-30, 30, 0}, {1, 0, 0}, {0, 1, 0}, L"BESIDE", style);
    // Behind the box's middle: x and y from -6 to 2.
    geometry.rasterImage({-6, -6, 0}, {2, 0, 0}, {0, 2, 0}, &m_black);
    // From the middle of the box out beyond its right side: x from 0 to 32, y from -4 to 0.
    geometry.rasterImage({0, -4, 0}, {8, 0, 0}, {0, 1, 0}, &m_black);
  }

private:
  HxGiRasterImageRGB m_black;
};
} // namespace

TEST_F(HiddenLineViews, TextAndImagesBehindTheBoxAreHiddenWithIt)
{
  BoxAmongTextAndImages scene;
  TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
  viewport.drawables = {&scene};
  viewport.width = viewport.height = 100.0;
  for (const bool cache : {false, true}) {
    for (const int mode : {2, 0}) {
      viewport.renderMode = mode;
      m_pDrawing->m_viewports = {viewport};
      const std::string path = exportSquareSheet("hidden-line-text-images.pdf", kUseHLR, cache);
      ASSERT_FALSE(path.empty());
      const bool hidden = mode == 2;
      const std::string words = PdfTest::run("pdftotext '" + path + "' -").output;
      EXPECT_EQ(words.find("HIDDEN") != std::string::npos, !hidden) << mode << cache << words;
      EXPECT_NE(words.find("INFRONT"), std::string::npos) << mode << cache << words;
      EXPECT_NE(words.find("BESIDE"), std::string::npos) << mode << cache << words;
      EXPECT_EQ(occurrences(PdfTest::objectsText(path), "/Subtype /Image"), hidden ? 1u : 2u) << mode << cache;
      // The half-hidden picture: 0.5 to 0.756 of the sheet across, 0.468 to 0.5 up; the
      // box's front face ends at 0.58.
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 100);
      EXPECT_TRUE(dark(page, 0.68, 0.485)) << mode << cache << ": the picture beside the box";
      EXPECT_EQ(dark(page, 0.54, 0.485), !hidden) << mode << cache << ": the picture behind the box";
    }
  }
}

namespace {
// The box scene as a drawable with a hyperlink; a long line can run across it far beyond
// the viewport.
class LinkedBoxScene : public BoxAmongTextAndImages
{
public:
  static HxRxClass* s_pClass;
  bool m_longLine = false;
  HxRxClass* isA() const override { return s_pClass; }
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    BoxAmongTextAndImages::worldDraw(pWd);
    const HxGePoint3d line[] = {{-400, 20, 0}, {400, 20, 0}};
    if (m_longLine)
      pWd->geometry().polyline(2, line);
  }
};
HxRxClass* LinkedBoxScene::s_pClass = nullptr;

class SceneLinkPE : public HxDbEntityHyperlinkPE
{
public:
  std::vector<HxDbHyperlink> getHyperlinkCollection(const HxGiDrawable*, bool, bool) const override
  {
    return {{L"https://example.com/box", HxString(), HxString()}};
  }
};

// The linked scene's class and its hyperlink extension, for as long as it lives.
struct LinkedSceneClass
{
  LinkedSceneClass()
  {
    HxDbEntityHyperlinkPE::rxInit();
    LinkedBoxScene::s_pClass = newHxRxClass(L"LinkedBoxScene", HxGiDrawable::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                            HxString::kEmpty, nullptr, 0, nullptr, nullptr);
    HxRxObjectPtr pPE = HxRxObjectImpl<SceneLinkPE, HxDbEntityHyperlinkPE>::createObject();
    LinkedBoxScene::s_pClass->addX(HxDbEntityHyperlinkPE::desc(), pPE.get());
  }
  ~LinkedSceneClass()
  {
    LinkedBoxScene::s_pClass->delX(HxDbEntityHyperlinkPE::desc());
    deleteHxRxClass(LinkedBoxScene::s_pClass);
    LinkedBoxScene::s_pClass = nullptr;
    HxDbEntityHyperlinkPE::rxUninit();
  }
};

// The left and right ends of the file's one link, as fractions of the 200 mm sheet.
std::pair<double, double> linkAcross(const std::string& path)
{
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_EQ(occurrences(objects, "/Subtype /Link"), 1u);
  const size_t rect = objects.find("/Rect [", objects.find("/Subtype /Link") - 300);
  if (rect == std::string::npos) {
    ADD_FAILURE() << objects;
    return {0.0, 0.0};
  }
  std::istringstream numbers(objects.substr(rect + 7));
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  numbers >> x0 >> y0 >> x1 >> y1;
  const double sheet = 200 / 25.4 * 72;
  return {x0 / sheet, x1 / sheet};
}
} // namespace

TEST_F(HiddenLineViews, ALinkCoversItsDrawableWhateverTheFacesHide)
{
  LinkedSceneClass linked;
  LinkedBoxScene scene;
  TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
  viewport.drawables = {&scene};
  viewport.width = viewport.height = 100.0;
  viewport.renderMode = 2;
  m_pDrawing->m_viewports = {viewport};
  for (const bool cache : {false, true}) {
    // From the word beside the box (x = -30, 0.26 of the sheet) to the picture's right end
    // (x = 32, 0.756).
    const auto [x0, x1] = linkAcross(exportSquareSheet("hidden-line-link.pdf", kUseHLR | kHyperlinks, cache));
    EXPECT_NEAR(x0, 0.26, 0.01) << cache;
    EXPECT_NEAR(x1, 0.756, 0.01) << cache;
  }
}

TEST_F(HiddenLineViews, ALinkCoversOnlyWhatTheViewportKeepsOfItsDrawable)
{
  LinkedSceneClass linked;
  LinkedBoxScene scene;
  scene.m_longLine = true;
  TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
  viewport.drawables = {&scene};
  viewport.width = viewport.height = 100.0;
  for (const bool cache : {false, true})
    for (const int mode : {2, 0}) {
      viewport.renderMode = mode;
      m_pDrawing->m_viewports = {viewport};
      // The line runs far out on both sides; the viewport spans 0.1 to 0.9 of the sheet.
      const auto [x0, x1] = linkAcross(exportSquareSheet("hidden-line-long-link.pdf", kUseHLR | kHyperlinks, cache));
      EXPECT_NEAR(x0, 0.1, 0.01) << mode << cache;
      EXPECT_NEAR(x1, 0.9, 0.01) << mode << cache;
    }
}

namespace {
// A word behind a sheet of 800 small triangles.
class WordBehindAMesh : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    std::vector<HxGePoint3d> vertices;
    std::vector<int> faces;
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i)
        vertices.emplace_back(-10.0 + i, -10.0 + j, 10.0);
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 20; ++i) {
        const int a = j * 21 + i;
        faces.insert(faces.end(), {3, a, a + 1, a + 22, 3, a, a + 22, a + 21});
      }
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->geometry().shell(int(vertices.size()), vertices.data(), int(faces.size()), faces.data());
    HxGiTextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    style.height = 2.0;
    pWd->geometry().text({-5, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"DENSE", style);
  }
};
} // namespace

TEST_F(HiddenLineViews, AWordBehindADenseMeshIsLeftOut)
{
  WordBehindAMesh scene;
  TestViewport viewport = shadedViewport(0.1, 0.1, 0.9, 0.9, 0x100);
  viewport.drawables = {&scene};
  viewport.width = viewport.height = 100.0;
  for (const int mode : {2, 0}) {
    viewport.renderMode = mode;
    m_pDrawing->m_viewports = {viewport};
    const std::string path = exportSquareSheet("hidden-line-dense-mesh.pdf", kUseHLR, false);
    const std::string words = PdfTest::run("pdftotext '" + path + "' -").output;
    EXPECT_EQ(words.find("DENSE") != std::string::npos, mode == 0) << mode << words;
  }
}
