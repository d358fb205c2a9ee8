// Damaged copies of the fixture, ASCII and binary, and drawings whose numbers ask for far
// too much: each gives an answer, a scene or a named failure, in good time.
#include "DxfFixture.h"

#include "document/DxfImporter.h"
#include "geometry/Triangulator.h"

#include "lumiste/HxSkError.h"

#include "ProcessStatus.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <random>

using namespace dxfimport_test;

namespace {

// What a damaged drawing may answer: what it could read, or why it could not.
void expectAnswer(const std::string& bytes, const std::string& what)
{
  const std::string path = writeFile(bytes);
  HxSkDwgImportParams params;
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  try {
    dxfimport::DxfImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
  } catch (const HxSkError& e) {
    EXPECT_TRUE(e.code() == eHxSkDamagedFile || e.code() == eHxSkEmptyImport) << what << ": " << e.code();
    EXPECT_NE(narrow(e.description()).find("DXF: "), std::string::npos) << what;
  }
  std::filesystem::remove(path);
}

std::string mutated(std::string bytes, std::mt19937& random)
{
  static const char kBytes[] = "0123456789-.eE \n\r\x00\xff"
                               "AZ";
  const int edits = 1 + int(random() % 8);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 4) {
    case 0: bytes[at] = kBytes[random() % (sizeof kBytes - 1)]; break;
    case 1: bytes.erase(at, 1 + random() % 40); break;
    case 2: bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 200)); break;
    default: bytes.resize(at); break;
    }
  }
  return bytes;
}

class DxfHostileInput : public DxfSession
{
protected:
  // A drawing imported, with how long it took and how far the process's peak memory rose
  // past what it held at the start (kB).
  struct Measured
  {
    HxSkDatabaseId db;
    HxSkResult result = eHxSkImportFailed;
    std::chrono::steady_clock::duration took{};
    long peakKb = 0;
  };
  Measured importMeasured(const std::string& drawingText)
  {
    Measured measured;
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak below is this import's own
    const long residentBefore = processStatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const std::string path = writeFile(drawingText);
    measured.db = import(path, measured.result);
    std::filesystem::remove(path);
    measured.took = std::chrono::steady_clock::now() - start;
    measured.peakKb = processStatusKb("VmHWM") - residentBefore;
    return measured;
  }
  // A wipeout clipped to a star of `corners` points, each edge jumping 997 points on, so that
  // every edge crosses some two thousand others: drawn as its boundary, in good time.
  void expectStarDrawnAsItsBoundary(std::size_t corners);
};

std::string corpusFile(const std::string& name)
{
  return std::string(HFN_DXF_CORPUS) + "/" + name;
}

std::size_t modelEntityCount(const HxSkDatabaseId& db)
{
  return db.openObject()->findModel(L"Model").openObject()->getEntities().size();
}

} // namespace

TEST_F(DxfHostileInput, MutatedCopiesAreReadOrRefusedByName)
{
  const std::string ascii = readBytes(dataFile("plan.dxf"));
  const std::string binary = toBinary(ascii);
  std::mt19937 random(20261219);
  for (int i = 0; i < 300; ++i) {
    expectAnswer(mutated(ascii, random), "ascii mutant " + std::to_string(i));
    expectAnswer(mutated(binary, random), "binary mutant " + std::to_string(i));
  }
}

TEST_F(DxfHostileInput, CountsThatAskForTooMuchAreBounded)
{
  const std::string blocks =
      "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  const struct
  {
    const char* what;
    std::string entities;
  } cases[] = {
      {"an insert array of 30000 by 30000",
       "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n70\n30000\n71\n30000\n44\n2\n45\n2\n"},
      {"a hatch whose counts run past its groups",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n2000000000\n92\n2\n72\n0\n73\n1\n93\n2000000000\n10\n0\n20\n0\n"},
      {"a spline of degree 10000 and a hatch spline edge of the same",
       "0\nSPLINE\n8\n0\n71\n10000\n10\n0\n20\n0\n10\n1\n20\n1\n0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1\n"
       "72\n4\n94\n10000\n95\n3\n96\n2\n40\n0\n40\n1\n40\n2\n10\n0\n20\n0\n10\n1\n20\n1\n0\nLINE\n8\n0\n10\n0\n20\n0\n1"
       "1\n1\n21\n0\n"},
      {"a pattern of lines a millionth apart",
       "0\nHATCH\n8\n0\n2\nANSI31\n70\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n100\n20\n0\n10\n0\n20\n1"
       "00\n"
       "97\n0\n75\n0\n76\n1\n78\n1\n53\n45\n43\n0\n44\n0\n45\n0\n46\n0.000001\n79\n0\n"},
      {"a polygon mesh of more rows than vertices",
       "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n4000000\n72\n4000000\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nSEQEND\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    expectAnswer(drawing(c.entities, std::string(), blocks), c.what);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
  }
}

// Multiline texts whose codes ask for far too much: a height of 1e308 and sizes past any
// number (a text that reaches that far from the origin is left out, and the warnings say so),
// braces two million deep, a hundred thousand tab stops and tabs, a word of half a million
// letters in a width of one. Each imports in good time and in memory of the order of its
// text's, its text drawn where its numbers allow.
TEST_F(DxfHostileInput, MultilineTextCodesThatAskForTooMuchEndSoon)
{
  std::string stops = "\\pxt", tabs;
  for (int i = 1; i <= 100000; ++i) {
    stops += std::to_string(i) + ",";
    tabs += "^I";
  }
  const struct
  {
    const char* what;
    std::string text;
    std::string width;
    std::size_t kept; // entities of the model
  } cases[] = {
      {"a height of 1e308", "\\H1e308;huge \\H1e308x;again \\Q1e300;slant", "10", 1},
      {"sizes past any number", "\\H1e200;\\H1e200x;high \\W1e200;\\W1e200x;wide \\T1e200;\\T1e200x;far", "10", 1},
      {"braces two million deep", std::string(2000000, '{') + "a" + std::string(2000000, '}') + "b", "0", 2},
      {"100000 tab stops and tabs", stops + ";" + tabs + "a", "0", 2},
      {"a word of 500000 letters in a width of 1", "a " + std::string(500000, 'w') + " b", "1", 2},
  };
  for (const auto& c : cases) {
    const Measured measured = importMeasured(drawing("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n41\n" + c.width + "\n1\n" +
                                                     c.text + "\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    const HxSkDatabaseId& db = measured.db;
    EXPECT_LT(measured.took, std::chrono::seconds(3)) << c.what;
    EXPECT_LT(measured.peakKb, 100L * 1024L) << c.what << ": kB past the start";
    ASSERT_TRUE(measured.result == eHxSkOk || measured.result == eHxSkImportedWithWarnings)
        << c.what << ": " << measured.result;
    EXPECT_EQ(modelEntityCount(db), c.kept) << c.what << ": " << narrow(db.openObject()->getImportWarnings());
    if (c.kept == 1) {
      EXPECT_NE(narrow(db.openObject()->getImportWarnings()).find("MTEXT left out: it reaches"), std::string::npos)
          << c.what;
    }
    for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities()) {
      const HxGeExtents3d box = e.openObject()->getExtents();
      EXPECT_TRUE(std::isfinite(box.maxPoint().x) && std::isfinite(box.minPoint().y)) << c.what;
    }
  }
}

// A sheet of 30,000 viewports, each clipped to a boundary its sheet lacks: each boundary is
// looked up among the sheet's entities by its handle, not by a search through all of them
// (which took some twenty seconds), and each viewport keeps its rectangle.
TEST_F(DxfHostileInput, ManyViewportsClippedToMissingBoundariesEndSoon)
{
  std::string sheet = "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n";
  for (int k = 0; k < 30000; ++k)
    sheet += "0\nVIEWPORT\n5\nV" + std::to_string(k) + "\n67\n1\n8\n0\n68\n2\n69\n" + std::to_string(k + 2) +
             "\n10\n5\n20\n5\n40\n6\n41\n6\n12\n0\n22\n0\n45\n3\n90\n65536\n340\nB" + std::to_string(k) + "\n";
  const Measured measured = importMeasured(drawing("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" + sheet));
  EXPECT_LT(measured.took, std::chrono::seconds(5));
  ASSERT_EQ(measured.result, eHxSkImportedWithWarnings);
  EXPECT_NE(narrow(measured.db.openObject()->getImportWarnings())
                .find("VIEWPORT 2 is clipped to its rectangle: its boundary B0 is not on its sheet"),
            std::string::npos);
}

// A spline of 100,000 control points: each point drawn finds its knot span by itself, and
// the knots are checked once, not for every point (their square took minutes).
TEST_F(DxfHostileInput, ASplineOfManyControlPointsOpensInSeconds)
{
  constexpr int kPoints = 100000, kDegree = 3;
  std::string spline = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n" + std::to_string(kPoints + kDegree + 1) + "\n73\n" +
                       std::to_string(kPoints) + "\n74\n0\n";
  for (int k = 0; k < kPoints + kDegree + 1; ++k)
    spline += "40\n" + std::to_string(std::clamp(k - kDegree, 0, kPoints - kDegree)) + "\n";
  for (int k = 0; k < kPoints; ++k)
    spline += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 7) + "\n30\n0\n";
  const Measured measured = importMeasured(drawing(spline));
  EXPECT_LT(measured.took, std::chrono::seconds(10));
  ASSERT_EQ(measured.result, eHxSkOk);
  EXPECT_EQ(modelEntityCount(measured.db), 1u);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitized build on a loaded machine runs these fills two to three times slower, and
// unevenly; the faults the bounds catch cost ten times and more.
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

// A wipeout clipped to a comb of 12,500 teeth a unit wide and 99 high on a base a unit high
// (the fuzz corpus' drawing): its 50,000 clip points are filled whole, in good time; clipped
// to more points than a fill takes, it is drawn as its boundary and the report says so.
TEST_F(DxfHostileInput, AWipeoutOfManyClipPointsIsFilledInTimeOrDrawnAsItsBoundary)
{
  const std::string path = std::string(HFN_DXF_CORPUS) + "/WipeoutClippedToACombOf50000Points.dxf";
  const auto start = std::chrono::steady_clock::now();
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(path, result);
  const auto simple = std::chrono::steady_clock::now() - start;
  EXPECT_LT(simple, std::chrono::seconds(10));
  ASSERT_EQ(result, eHxSkOk);
  // The same comb with a few of its numbers changed, so that some teeth cross others: it is
  // drawn as its boundary in about the time the comb takes to fill (it took ten times as long
  // to give up on its exact crossings).
  {
    const auto begun = std::chrono::steady_clock::now();
    HxSkResult crossingResult = eHxSkImportFailed;
    const HxSkDatabaseId crossing =
        import(corpusFile("WipeoutClippedToACombOf50000PointsSomeOfWhoseTeethCrossOthers.dxf"), crossingResult);
    EXPECT_LT(std::chrono::steady_clock::now() - begun,
              (2 + kSlowdown) * simple + kSlowdown * std::chrono::milliseconds(200));
    EXPECT_EQ(crossingResult, eHxSkImportedWithWarnings);
  }
  const std::vector<HxSkEntityId> entities = db.openObject()->findModel(L"Model").openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  const auto geometries = entities[0].openObject()->getGeometryDataList();
  ASSERT_EQ(geometries.size(), 1u);
  ASSERT_EQ(geometries[0].getType(), HxSkGeometryData::kShell);
  const auto shell = geometries[0].openAsShell();
  const std::vector<HxGePoint3d> v = shell->getVertices();
  const std::vector<std::int32_t> f = shell->getFaces();
  EXPECT_EQ(f.size(), 4u * (50000 - 2)) << "a simple outline of n corners makes n - 2 triangles";
  double area = 0.0;
  for (std::size_t i = 0; i + 3 < f.size(); i += 4)
    area += (v[std::size_t(f[i + 2])] - v[std::size_t(f[i + 1])])
                .crossProduct(v[std::size_t(f[i + 3])] - v[std::size_t(f[i + 1])])
                .length() /
            2.0;
  EXPECT_NEAR(area, 12500 * 99.0 + 24999.0, 1e-6);

  // Past the bound of a fill: the boundary, and a note.
  std::string points;
  const std::size_t count = dxfimport::kMaxFillCorners + 1;
  for (std::size_t i = 0; i < count; ++i)
    points += "14\n" + std::to_string(i % 2) + "\n24\n" + std::to_string(i / 2) + "\n";
  const std::string many =
      writeFile(drawing("0\nWIPEOUT\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n2\n23\n" +
                        std::to_string(count) + "\n71\n2\n91\n" + std::to_string(count) + "\n" + points));
  db = import(many, result);
  std::filesystem::remove(many);
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("a WIPEOUT of " + std::to_string(count) +
                          " clip boundary points is drawn as its boundary, hiding nothing: a fill takes at most"),
            std::string::npos)
      << warnings;
  const std::vector<HxSkEntityId> drawn = db.openObject()->findModel(L"Model").openObject()->getEntities();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].openObject()->getGeometryDataList().at(0).getType(), HxSkGeometryData::kPolyline);

  // Fewer points, but edges that cross everywhere (a star whose every edge crosses some two
  // thousand others), past 16,384 corners and within them: the crossings would take the
  // triangulation minutes and gigabytes; past its budget it is the boundary.
  for (const std::size_t corners : {std::size_t(17384), std::size_t(8000)}) {
    SCOPED_TRACE(corners);
    expectStarDrawnAsItsBoundary(corners);
  }
}

void DxfHostileInput::expectStarDrawnAsItsBoundary(std::size_t corners)
{
  HxSkResult result = eHxSkImportFailed;
  std::string star;
  for (std::size_t i = 0; i < corners; ++i) {
    const double angle = 2 * 3.14159265358979323846 * double(i * 997 % corners) / double(corners);
    star += "14\n" + std::to_string(100 * std::cos(angle)) + "\n24\n" + std::to_string(100 * std::sin(angle)) + "\n";
  }
  const std::string crossing = writeFile(
      drawing("0\nWIPEOUT\n5\nA1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n2\n23\n" +
              std::to_string(corners) + "\n71\n2\n91\n" + std::to_string(corners) + "\n" + star));
  const auto begun = std::chrono::steady_clock::now();
  HxSkDatabaseId db = import(crossing, result);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
  std::filesystem::remove(crossing);
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  // Named by its handle, with why it is not filled.
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("(handle A1): a WIPEOUT of " + std::to_string(corners) +
                          " clip boundary points is drawn as its boundary, hiding nothing: its edges cross too often"),
            std::string::npos)
      << warnings;
  const std::vector<HxSkEntityId> starDrawn = db.openObject()->findModel(L"Model").openObject()->getEntities();
  ASSERT_EQ(starDrawn.size(), 1u);
  EXPECT_EQ(starDrawn[0].openObject()->getGeometryDataList().at(0).getType(), HxSkGeometryData::kPolyline);
}

// The area a drawing's shells cover, and how many of their triangles cover a point.
struct ShellCover
{
  double area = 0.0;
  std::vector<std::array<HxGePoint3d, 3>> triangles;

  int over(double x, double y) const
  {
    const auto side = [&](const HxGePoint3d& a, const HxGePoint3d& b) {
      return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) > 0;
    };
    int count = 0;
    for (const auto& t : triangles)
      count += side(t[0], t[1]) == side(t[1], t[2]) && side(t[1], t[2]) == side(t[2], t[0]);
    return count;
  }
};

ShellCover shellCover(const HxSkDatabaseId& db)
{
  ShellCover cover;
  for (const HxSkEntityId& id : db.openObject()->findModel(L"Model").openObject()->getEntities())
    for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList()) {
      const auto shell = geometry.openAsShell();
      if (shell.isNull())
        continue;
      const std::vector<HxGePoint3d> v = shell->getVertices();
      const std::vector<std::int32_t> f = shell->getFaces();
      for (std::size_t i = 0; i + 3 < f.size(); i += 4) {
        const std::array<HxGePoint3d, 3> t{v[std::size_t(f[i + 1])], v[std::size_t(f[i + 2])],
                                           v[std::size_t(f[i + 3])]};
        cover.area += (t[1] - t[0]).crossProduct(t[2] - t[0]).length() / 2;
        cover.triangles.push_back(t);
      }
    }
  return cover;
}

// Solid fills whose loops cross or overlap fill what they enclose an odd number of times: a
// plus sign's four arms round its empty middle (drawn as three slivers from one corner), two
// overlapping squares as two L shapes; a square given 4,097 times, and one crossed by 8,000
// loops of points on one line, whose overlapping edges kept the check of a fill's cost busy
// for over 100 s and 34 s, fill the square in good time.
TEST_F(DxfHostileInput, FillsOfCrossingLoopsCoverWhatTheyEncloseAnOddNumberOfTimes)
{
  const struct
  {
    const char* file;
    double area;
    std::array<double, 2> inside, outside;
  } cases[] = {
      {"HatchOfTwoCrossingBars.dxf", 24, {2, 5.2}, {5.2, 4.9}},
      {"HatchOfTwoOverlappingSquares.dxf", 24, {3, 2.5}, {5.2, 4.9}},
      {"HatchOf4097CopiesOfOneSquare.dxf", 36, {5, 4.5}, {1, 1}},
      {"HatchOfCollinearLoopsAcrossASquare.dxf", 36, {5, 3}, {1, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    HxSkResult result = eHxSkImportFailed;
    const auto start = std::chrono::steady_clock::now();
    const HxSkDatabaseId db = import(corpusFile(c.file), result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSlowdown * std::chrono::seconds(5));
    ASSERT_EQ(result, eHxSkOk);
    const ShellCover cover = shellCover(db);
    EXPECT_NEAR(cover.area, c.area, 1e-9);
    EXPECT_EQ(cover.over(c.inside[0], c.inside[1]), 1);
    EXPECT_EQ(cover.over(c.outside[0], c.outside[1]), 0);
  }
}

// A solid hatch bounded by a star of 400 points, each nearly opposite the last, whose edges cross
// one another some eighty thousand times: past the tessellator's bound it is drawn as its
// boundary, and the warnings name it by its handle and say why.
TEST_F(DxfHostileInput, AHatchWhoseEdgesCrossTooOftenIsDrawnAsItsBoundaryByName)
{
  HxSkResult result = eHxSkImportFailed;
  const auto start = std::chrono::steady_clock::now();
  const HxSkDatabaseId db = import(corpusFile("HatchOfAStarWhoseEdgesCrossTooOftenToFill.dxf"), result);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("(handle 2F): a hatch of "), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("boundary corners is drawn as its boundaries: its edges cross too often to be filled in good "
                          "time"),
            std::string::npos)
      << warnings;
  const std::vector<HxSkEntityId> entities = db.openObject()->findModel(L"Model").openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].openObject()->getGeometryDataList().at(0).getType(), HxSkGeometryData::kPolyline);
}

// Angles and parameters too large for a step of a turn to move them, and dashes too short to
// move a far-off place along their line: each drawing ends, with the line beside it drawn.
TEST_F(DxfHostileInput, HugeAnglesAndTinyDashesEndSoon)
{
  const std::string box1000 =
      "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n1000\n10\n0\n20\n1000\n";
  const std::string farBox =
      "92\n2\n72\n0\n73\n1\n93\n4\n10\n1e9\n20\n0\n10\n1000000010\n20\n0\n10\n1000000010\n20\n10\n"
      "10\n1e9\n20\n10\n";
  const auto dashedHatch = [](const std::string& loop, const std::string& dash) {
    return "0\nHATCH\n8\n0\n2\nDASHES\n70\n0\n91\n1\n" + loop +
           "97\n0\n75\n0\n76\n1\n78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n1\n79\n2\n49\n" + dash + "\n49\n-" + dash +
           "\n";
  };
  const struct
  {
    const char* what;
    std::string entities;
  } cases[] = {
      {"an arc ending at 1e20 degrees", "0\nARC\n8\n0\n10\n5\n20\n5\n40\n1\n50\n0\n51\n1e20\n"},
      {"an arc starting at 1e20 degrees", "0\nARC\n8\n0\n10\n5\n20\n5\n40\n1\n50\n1e20\n51\n90\n"},
      {"an ellipse ending at the parameter 1e20",
       "0\nELLIPSE\n8\n0\n10\n5\n20\n5\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n1e20\n"},
      {"a hatch edge arc starting at 1e300 degrees",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1\n72\n2\n10\n5\n20\n5\n40\n2\n50\n1e300\n51\n360\n73\n1\n"
       "97\n0\n75\n0\n76\n1\n98\n0\n"},
      {"a pattern of 1e-8 dashes at 1e9", dashedHatch(farBox, "1e-8")},
      {"a pattern of 1e-9 dashes over a box of 1000", dashedHatch(box1000, "1e-9")},
  };
  for (const auto& c : cases) {
    const Measured measured = importMeasured(drawing(c.entities + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    const HxSkDatabaseId& db = measured.db;
    EXPECT_LT(measured.took, std::chrono::seconds(5)) << c.what;
    EXPECT_LT(measured.peakKb, 1024L * 1024L) << c.what << ": kB past the start";
    ASSERT_TRUE(measured.result == eHxSkOk || measured.result == eHxSkImportedWithWarnings)
        << c.what << ": " << measured.result;
    std::map<std::string, int> kinds;
    for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities())
      ++kinds[narrow(e.openObject()->getName())];
    EXPECT_EQ(kinds["AcDbLine"], 1) << c.what;
    EXPECT_EQ(kinds.size(), 2u) << c.what << ": the hostile entity is drawn too";
  }
}

// A binary file can hold any double: a point that is none is left out, and the warning names
// the entity and the group, where (0, 0) would stand in silently.
TEST_F(DxfHostileInput, PointsThatAreNoNumbersAreLeftOutByName)
{
  for (const char* bad : {"nan", "inf", "-inf"}) {
    const std::string entities =
        std::string("0\nLINE\n8\n0\n10\n") + bad + "\n20\n0\n11\n5\n21\n5\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::string path = writeFile(toBinary(drawing(entities)));
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    ASSERT_EQ(result, eHxSkImportedWithWarnings) << bad;
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    EXPECT_NE(warnings.find("LINE left out: its group 10 holds"), std::string::npos) << bad << ": " << warnings;
    const auto entitiesLeft = db.openObject()->findModel(L"Model").openObject()->getEntities();
    ASSERT_EQ(entitiesLeft.size(), 1u) << bad;
    const HxGeExtents3d kept = entitiesLeft[0].openObject()->getExtents();
    EXPECT_EQ(kept.maxPoint().x, 1.0) << bad;
  }
}

// Drawings of the fuzz corpus with a value far past what it stands for: a point or size of
// 1e308, whose entity no view can frame beside the rest (the view of the drawing was refused
// as a whole), and counts of 1e20 or 100000. Each opens with the rest of its drawing, framed
// on what is kept, and the warnings name what was left out or cut; counts of 1e20 that
// became integers, and counts whose product passes a long, were undefined (the sanitizer
// build stops there).
TEST_F(DxfHostileInput, HugeValuesLeaveOutOnlyWhatTheyReachAndSaySo)
{
  const struct
  {
    const char* file;
    std::vector<std::string> warnings;
    std::size_t kept; // entities of the model
  } cases[] = {
      {"LineFromPlusToMinus1e308.dxf", {"line 27: LINE left out: it reaches 1e+308 from the origin"}, 1},
      {"CircleOfRadius1e308.dxf", {"line 27: CIRCLE left out: it reaches 1e+308 from the origin"}, 1},
      {"DimensionStyleArrowOf1e308.dxf", {"line 39: DIMENSION left out: it reaches"}, 1},
      {"InsertScaled1e308AndArraySpaced1e308.dxf",
       {"line 53: INSERT left out: it reaches 1e+308 from the origin",
        "line 67: 2 of the 3 copies of an insert array are left out"},
       2},
      {"PaperViewportsOf1e308.dxf",
       {"VIEWPORT 2 left out: its width of 1e+308", "VIEWPORT 3 left out: its view height of 1e+308",
        "VIEWPORT 4 left out: its view width of inf"},
       1},
      {"MlineOf100000Elements.dxf", {"line 27: MLINE is drawn with its first 16 of 100000 elements"}, 2},
      {"HatchPatternOfLinesAMillionthApart.dxf",
       {"line 27: a hatch whose pattern takes more than 200000 dashes is drawn solid"},
       2},
      {"MeshFaceIndexOf1e20.dxf", {}, 2},
      {"MlineParameterCountOf1e20.dxf", {}, 2},
      {"PolygonMeshOfCountsWhoseProductOverflows.dxf", {"POLYLINE draws nothing"}, 1},
  };
  for (const auto& c : cases) {
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(corpusFile(c.file), result);
    ASSERT_EQ(result, c.warnings.empty() ? eHxSkOk : eHxSkImportedWithWarnings) << c.file;
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    for (const std::string& warning : c.warnings)
      EXPECT_NE(warnings.find(warning), std::string::npos) << c.file << ": " << warnings;
    EXPECT_EQ(modelEntityCount(db), c.kept) << c.file;
    // Every view frames what it shows on a field of a size.
    for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices())
      for (const HxSkGsViewId& view : device.openObject()->getViews()) {
        const HxSkSmartPtr<HxSkGsView> open = view.openObject();
        EXPECT_TRUE(std::isfinite(open->fieldWidth()) && std::isfinite(open->fieldHeight()))
            << c.file << ": " << narrow(open->getName());
      }
  }
  // The sheet keeps its one viewport within reach.
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(corpusFile("PaperViewportsOf1e308.dxf"), result);
  HxSkGsDeviceId sheet;
  for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices())
    if (narrow(device.openObject()->getName()) == "Layout1")
      sheet = device;
  ASSERT_FALSE(sheet.isNull());
  const auto viewports = sheet.openObject()->getActiveView().openObject()->getViewportViews();
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(narrow(viewports[0].first.openObject()->getName()), "Layout1_View_5");
}

// A multiline of more vertices than are drawn says how many it had.
TEST_F(DxfHostileInput, MultilinesCutAtTheirVertexCapSaySo)
{
  std::string mline = "0\nMLINE\n8\n0\n40\n1\n70\n1\n71\n0\n72\n100001\n73\n2\n10\n0\n20\n0\n30\n0\n";
  for (int i = 0; i < 100001; ++i)
    mline += "11\n" + std::to_string(i) + "\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n";
  const std::string path = writeFile(drawing(mline));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("MLINE is drawn with its first 100000 of 100001 vertices"), std::string::npos) << warnings;
}

// A pattern line of gaps alone draws nothing, however many periods of them a fill holds: it
// ends at once, where it walked a period of a thousand billion, and the line beside it is drawn.
TEST_F(DxfHostileInput, APatternOfGapsAloneEndsAtOnce)
{
  const auto start = std::chrono::steady_clock::now();
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(corpusFile("HatchPatternOfGapsOnly.dxf"), result);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  EXPECT_EQ(modelEntityCount(db), 1u);
}

// A drawing of ACIS bodies alone says what it holds, where it said it held nothing.
TEST_F(DxfHostileInput, ADrawingOfAcisBodiesAloneNamesThem)
{
  HxSkDwgImportParams params;
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  try {
    dxfimport::DxfImporter(params).run(corpusFile("OnlyAcisBodies.dxf"), *db.openObject(HxSk::kForWrite), nullptr);
    ADD_FAILURE() << "a drawing that shows nothing is imported";
  } catch (const HxSkError& e) {
    EXPECT_EQ(e.code(), eHxSkEmptyImport);
    EXPECT_EQ(narrow(e.description()), "DXF: the drawing holds no entity that can be drawn: its ACIS bodies "
                                       "(2 3DSOLID, 1 REGION) are a closed format this build does not draw");
  }
  hxSkGetFactory().removeDatabase(db);
}
