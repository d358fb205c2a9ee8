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

TEST(ShellBuilder, OptionsShapeTheShell)
{
  const auto square = readStl(fixtureBytes("square_ascii.stl"));
  struct Case
  {
    bool unify;
    std::size_t points;
  };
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
  EXPECT_EQ(buildShell(flipped, ShellOptions{}).faces, (std::vector<std::int32_t>{3, 0, 2, 1}));
}
