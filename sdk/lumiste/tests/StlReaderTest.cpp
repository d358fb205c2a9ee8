#include "TestFiles.h"

#include "lumiste/import/ShellBuilder.h"
#include "lumiste/import/StlReader.h"
#include "lumiste/store/Failure.h"

#include <gtest/gtest.h>

using namespace lumiste;

TEST(StlReader, AsciiAndBinaryGiveTheSameTriangles)
{
  const auto ascii = readStl(fixtureBytes("square_ascii.stl"));
  const auto binary = readStl(fixtureBytes("square_binary.stl"));
  ASSERT_EQ(ascii.size(), 2u);
  ASSERT_EQ(binary.size(), 2u);
  for (std::size_t t = 0; t < 2; ++t)
  {
    EXPECT_TRUE(ascii[t].normal == binary[t].normal);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(ascii[t].vertices[k] == binary[t].vertices[k]) << "triangle " << t << " vertex " << k;
  }
  EXPECT_TRUE((ascii[1].vertices[2] == Vec3{0, 1, 0}));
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
    {"short_binary.stl", eHxSkDamagedFile, "triangle count"},
    {"nan_binary.stl", eHxSkDamagedFile, "non-finite"},
    {"empty_solid.stl", eHxSkEmptyImport, "no triangles"},
    {"not_stl.stl", eHxSkBadFileFormat, "not an STL"},
  };
  for (const Case& c : cases)
  {
    try
    {
      readStl(fixtureBytes(c.file));
      ADD_FAILURE() << c.file << " was accepted";
    }
    catch (const Failure& f)
    {
      EXPECT_EQ(f.code(), c.code) << c.file;
      EXPECT_NE(std::string(f.what()).find(c.inMessage), std::string::npos) << c.file << ": " << f.what();
    }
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
  for (const Case c : {Case{true, 4}, Case{false, 6}})
  {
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
