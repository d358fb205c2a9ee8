/*
 * Checks how STL bytes become triangles and how triangles become a shell. Bytes come from fixture
 * files or from text and binary data altered in memory, and go through readStl, which returns the
 * triangles, notes partial damage in an StlDamage the caller passes, and throws Failure when a
 * file yields nothing usable. Most tests are tables: each row gives an input, the number of
 * triangles that must survive and a piece of the message that must appear. The last tests feed the
 * triangles to buildShell and look at how its options change points, normals and winding.
 */
#include "TestFiles.h"

#include "lumiste/import/ShellBuilder.h"
#include "lumiste/import/StlReader.h"
#include "lumiste/store/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lumiste;

TEST(StlReader, AsciiAndBinaryGiveTheSameTriangles)
{
  const auto ascii = readStl(fixtureBytes("square_ascii.stl"));
  const auto binary = readStl(fixtureBytes("square_binary.stl"));
  ASSERT_EQ(ascii.size(), 2u);
  ASSERT_EQ(binary.size(), 2u);
  for (std::size_t t = 0; t < 2; ++t) {
    EXPECT_TRUE(ascii[t].normal == binary[t].normal);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(ascii[t].vertices[k] == binary[t].vertices[k]) << "triangle " << t << " vertex " << k;
  }
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas in Vec3{0, 1, 0} would otherwise split the macro's argument.
  EXPECT_TRUE((ascii[1].vertices[2] == Vec3{0, 1, 0}));
  // Lines that end in a CR alone, as old Macintosh writers end them, read the same.
  std::vector<std::uint8_t> carriageReturns = fixtureBytes("square_ascii.stl");
  std::replace(carriageReturns.begin(), carriageReturns.end(), std::uint8_t('\n'), std::uint8_t('\r'));
  StlDamage damage;
  const auto returned = readStl(carriageReturns, &damage);
  ASSERT_EQ(returned.size(), 2u);
  EXPECT_FALSE(damage.any()) << damage.text();
  EXPECT_TRUE((returned[1].vertices[2] == Vec3{0, 1, 0}));
  // Its keywords are read in any case: an upper-case file is no binary one.
  StlDamage upper;
  const auto shouted = readStl(fixtureBytes("square_upper_case.stl"), &upper);
  ASSERT_EQ(shouted.size(), 2u);
  EXPECT_FALSE(upper.any()) << upper.text();
  EXPECT_TRUE((shouted[1].vertices[2] == Vec3{0, 1, 0}));
}

TEST(StlReader, BadFilesGiveTheirResult)
{
  struct Case
  {
    const char* file;
    HxSkResult code;
    const char* inMessage;
  };
  const Case cases[] = {
      {"bad_number.stl", eHxSkDamagedFile, "line 5"},
      {"truncated_ascii.stl", eHxSkDamagedFile, "unexpected end of file"},
      {"nan_binary.stl", eHxSkDamagedFile, "non-finite"},
      {"empty_solid.stl", eHxSkEmptyImport, "no triangles"},
      {"not_stl.stl", eHxSkBadFileFormat, "not an STL"},
  };
  for (const Case& c : cases) {
    try {
      // The call must throw, so reaching the next line is itself the failure. ADD_FAILURE only
      // records it and throws nothing, so the handler below sees only what readStl threw.
      readStl(fixtureBytes(c.file));
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.code) << c.file;
      EXPECT_NE(std::string(f.what()).find(c.inMessage), std::string::npos) << c.file << ": " << f.what();
    }
  }
}

// Damage after good triangles loses only what it touches: the rest is read and the damage told.
TEST(StlReader, DamagedFilesKeepEveryGoodTriangleAndTellWhatWasLost)
{
  struct Case
  {
    const char* file;
    std::size_t kept;
    const char* inMessage;
  };
  const Case cases[] = {
      {"nan_normal_binary.stl", 3, "1 non-finite normal recomputed"},
      {"nan_vertex_binary.stl", 2, "1 triangle with a non-finite vertex left out"},
      {"short_binary.stl", 2, "the triangle count names 1 triangle more than the file holds"},
      {"trailing_byte_binary.stl", 3, "1 byte after the last triangle ignored"},
      {"no_endsolid.stl", 2, "ends without \"endsolid\""},
      {"cut_in_third_facet.stl", 2, "line 19: unexpected end of file"},
      {"nan_normal_ascii.stl", 2, "1 non-finite normal recomputed"},
      // A facet that cannot be read, or is no triangle, is passed over: the next one is read.
      {"quad_first_facet.stl", 3, "1 facet of more than three vertices read as fans of triangles"},
      {"empty_first_facet.stl", 2, "left out, the first at STL, line 2: a facet of 0 vertices has no triangle"},
      {"malformed_first_facet.stl", 1, "left out, the first at STL, line 5: bad number \"zero\""},
      // A facet without its endfacet is left out alone: the facet after it is read.
      {"no_endfacet_first.stl", 2,
       "STL: 1 facet that cannot be read left out, the first at STL, line 8: expected endfacet, found \"facet\""},
      {"no_endfacet_then_one.stl", 1, "STL: 1 facet that cannot be read left out"},
      {"no_endfacet_last.stl", 1, "expected endfacet, found \"endsolid\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    StlDamage damage;
    const auto triangles = readStl(fixtureBytes(c.file), &damage);
    EXPECT_EQ(triangles.size(), c.kept);
    EXPECT_TRUE(damage.any());
    EXPECT_NE(damage.text().find(c.inMessage), std::string::npos) << damage.text();
    // This also covers the files with a non-finite normal: the recomputed one must come out as
    // exactly +Z, from the winding of the vertices.
    for (const StlTriangle& t : triangles) {
      // Every fixture's triangles wind counter-clockwise about +Z and say so.
      EXPECT_TRUE((t.normal == Vec3{0, 0, 1}));
      for (const Vec3& v : t.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
  }
  StlDamage none;
  readStl(fixtureBytes("square_binary.stl"), &none);
  EXPECT_FALSE(none.any());
  EXPECT_EQ(none.text(), "");
}

namespace {

std::string facet(const std::string& loop)
{
  return "facet normal 0 0 1\n outer loop\n" + loop + " endloop\nendfacet\n";
}

// The two good facets are the halves of a unit square and differ in their corners, so the test can
// tell by vertex values that the first and the last triangle are the ones it wrote.
const std::string kFirstFacet = facet("  vertex 0 0 0\n  vertex 1 0 0\n  vertex 1 1 0\n");
const std::string kLastFacet = facet("  vertex 0 0 0\n  vertex 1 1 0\n  vertex 0 1 0\n");

} // namespace

// Whatever is wrong with one facet, or between two, loses that facet alone: it is named, and
// reading picks up again at the next facet.
TEST(StlReader, AMalformedFacetIsLeftOutAloneAndNamed)
{
  struct Case
  {
    const char* what;
    std::string middle; // between two good facets
    std::size_t kept;
    const char* inMessage;
  };
  const std::string good = "  vertex 2 0 0\n  vertex 3 0 0\n";
  // A count of 2 means that only the outer facets survive, 3 that the middle one was read as well.
  // The facet of four vertices gives 4: one triangle, two from the fan, and one more. In the first
  // row the bad word is in the third vertex line: 9 for facet, 10 for outer loop, then 11, 12 and
  // 13.
  const Case cases[] = {
      {"endfacet in a vertex line", facet(good + "  vertex 3 1 endfacet\n"), 2, "line 13: bad number \"endfacet\""},
      {"endfacet for a coordinate", facet("  vertex endfacet 1 1\n" + good), 2, "bad number \"endfacet\""},
      {"endloop in a vertex line", facet(good + "  vertex 3 endloop 0\n"), 2, "bad number \"endloop\""},
      {"endsolid in a vertex line", facet(good + "  vertex 3 endsolid 0\n"), 2, "1 facet that cannot be read"},
      {"facet in a vertex line", facet(good + "  vertex 3 1 facet\n"), 2, "bad number \"facet\""},
      {"a misspelt vertex", facet(good + "  vertx 3 1 0\n"), 2, "expected vertex or endloop, found \"vertx\""},
      {"a word too many", facet(good + "  vertex 3 1 0 7\n"), 2, "expected vertex or endloop, found \"7\""},
      {"a word that is no number", facet(good + "  vertex 3 x 0\n"), 2, "bad number \"x\" in vertex"},
      {"a missing vertex", facet(good), 2, "a facet of 2 vertices has no triangle"},
      {"no outer loop", "facet normal 0 0 1\n" + good + " endloop\nendfacet\n", 2, "expected outer, found \"vertex\""},
      {"no normal", "facet 0 0 1\n outer loop\n" + good + " endloop\nendfacet\n", 2, "expected normal, found \"0\""},
      {"no endloop", "facet normal 0 0 1\n outer loop\n" + good + "  vertex 3 1 0\nendfacet\n", 2,
       "expected vertex or endloop, found \"endfacet\""},
      {"no endfacet", "facet normal 0 0 1\n outer loop\n" + good + "  vertex 3 1 0\n endloop\n", 2,
       "expected endfacet, found \"facet\""},
      {"words between facets", "junk words\n", 2,
       "1 passage between facets that cannot be read passed over, the first at STL, line 9: expected facet or "
       "endsolid, found \"junk\""},
      {"a whole middle facet", facet(good + "  vertex 3 1 0\n"), 3, ""},
      {"a facet of four vertices", facet(good + "  vertex 3 1 0\n  vertex 2 1 0\n"), 4, "read as fans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StlDamage damage;
    std::vector<StlTriangle> triangles;
    try {
      triangles = readStl(textBytes("solid t\n" + kFirstFacet + c.middle + kLastFacet + "endsolid t\n"), &damage);
    } catch (const Failure& f) {
      ADD_FAILURE() << f.what();
      continue;
    }
    // Must be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_EQ(triangles.size(), c.kept) << damage.text();
    EXPECT_TRUE((triangles.front().vertices[1] == Vec3{1, 0, 0}));
    EXPECT_TRUE((triangles.back().vertices[2] == Vec3{0, 1, 0})) << "the facet after it is read";
    // A row with an empty message expects no damage at all. The search in the next check then
    // matches at position 0, so this line is what tests such a row.
    EXPECT_EQ(damage.any(), *c.inMessage != '\0');
    EXPECT_NE(damage.text().find(c.inMessage), std::string::npos) << damage.text();
    EXPECT_FALSE(damage.missingEndsolid);
    EXPECT_EQ(damage.stoppedAt, "");
  }
  // A text cut inside a facet keeps the facets before it.
  StlDamage cut;
  // The text stops after one coordinate of a vertex. Unlike a malformed facet, this ends the
  // reading, so the reason goes to stoppedAt and only the first facet is kept.
  const auto kept = readStl(textBytes("solid t\n" + kFirstFacet + "facet normal 0 0 1\n outer loop\n  vertex 2"), &cut);
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_NE(cut.stoppedAt.find("unexpected end of file"), std::string::npos) << cut.text();
}

// A binary file whose count is wrong keeps every triangle its body holds whole.
TEST(StlReader, ABinaryCountThatIsWrongLosesOnlyWhatIsMissing)
{
  const std::vector<std::uint8_t> square = fixtureBytes("square_binary.stl"); // two triangles
  struct Case
  {
    std::uint32_t count;
    std::size_t extraBytes;
    std::size_t kept;
    const char* inMessage;
  };
  // The body's length decides what is read, not the count. With a count of 5 and two triangles
  // present, 3 are reported missing; with a count of 0 both are still read. The 7 extra bytes are
  // too few for another 50-byte triangle record, so they are ignored.
  const Case cases[] = {
      {2, 0, 2, ""},
      {5, 0, 2, "the triangle count names 3 triangles more than the file holds"},
      {1, 0, 2, "the file holds 1 triangle more than its triangle count names; they are read"},
      {0, 0, 2, "the file holds 2 triangles more than its triangle count names"},
      {0, 7, 2, "7 bytes after the last triangle ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::uint8_t> bytes = square;
    for (int k = 0; k < 4; ++k)
      bytes[80 + k] = std::uint8_t(c.count >> (8 * k));
    bytes.insert(bytes.end(), c.extraBytes, 0);
    StlDamage damage;
    const auto triangles = readStl(bytes, &damage);
    EXPECT_EQ(triangles.size(), c.kept);
    EXPECT_EQ(damage.any(), *c.inMessage != '\0');
    EXPECT_NE(damage.text().find(c.inMessage), std::string::npos) << damage.text();
  }
}

TEST(ShellBuilder, OptionsShapeTheShell)
{
  const auto square = readStl(fixtureBytes("square_ascii.stl"));
  struct Case
  {
    bool unify;
    std::size_t points;
  };
  // Two triangles have six corners, and the two on the shared diagonal coincide, so unifying
  // leaves 4 points and not unifying keeps 6. The face list has 8 entries either way: a count and
  // three indexes for each triangle.
  for (const Case c : {Case{true, 4}, Case{false, 6}}) {
    ShellOptions o;
    o.unifyVertices = c.unify;
    const GeometryRecord shell = buildShell(square, o);
    EXPECT_EQ(shell.points.size(), c.points);
    EXPECT_EQ(shell.faces.size(), 8u);
    EXPECT_TRUE(shell.normals.empty());
  }

  ShellOptions smooth;
  smooth.normalsAtVertices = true;
  const GeometryRecord shell = buildShell(square, smooth);
  // One normal for each point is required. Both triangles face +Z, so combining them at the shared
  // corners must still give exactly +Z.
  ASSERT_EQ(shell.normals.size(), shell.points.size());
  for (const Vec3& n : shell.normals)
    EXPECT_TRUE((n == Vec3{0, 0, 1}));
}

TEST(ShellBuilder, FixNormalsTurnsFacesToTheirStoredNormal)
{
  // The facet's normal is -Z while its vertices wind counter-clockwise about +Z.
  const auto flipped = readStl(fixtureBytes("flipped_ascii.stl"));
  ShellOptions keep;
  keep.fixNormals = false;
  EXPECT_EQ(buildShell(flipped, keep).faces, (std::vector<std::int32_t>{3, 0, 1, 2}));
  // Default options have fixNormals on: swapping the last two indexes, 1 and 2, reverses the
  // winding so that the face agrees with its stored -Z normal. With the option off, above, the
  // file's own order 0, 1, 2 stays.
  EXPECT_EQ(buildShell(flipped, ShellOptions{}).faces, (std::vector<std::int32_t>{3, 0, 2, 1}));
}
