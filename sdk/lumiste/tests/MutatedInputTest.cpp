/*
 * Fuzzes the STL, XYZ and PTS readers through small adapters that share one signature, bytes in
 * and GeometryRecord out, so a single loop can drive them all. Each fixture is loaded once, then
 * damaged afresh in 500 rounds, and the outcome of every read is either checked for consistency or
 * counted as a failure.
 */
#include "TestFiles.h"

#include "lumiste/import/PointCloudText.h"
#include "lumiste/import/ShellBuilder.h"
#include "lumiste/import/StlReader.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/GeometryCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace lumiste;

namespace {

GeometryRecord stlShell(const std::vector<std::uint8_t>& bytes)
{
  return buildShell(readStl(bytes), ShellOptions{true, true, true});
}

GeometryRecord xyzCloud(const std::vector<std::uint8_t>& bytes)
{
  XyzOptions o;
  o.separator = ";";
  o.rgb[0] = 3;
  o.rgb[1] = 4;
  o.rgb[2] = 5;
  return readXyz(bytes, o).cloud;
}

GeometryRecord ptsCloud(const std::vector<std::uint8_t>& bytes)
{
  return readPts(bytes).cloud;
}

} // namespace

// Seeded random damage (overwritten, dropped and inserted bytes, cut ends) to each fixture:
// every reader answers with consistent geometry or a Failure, never anything else.
TEST(MutatedInput, ReadersGiveGeometryOrAFailure)
{
  struct Case
  {
    const char* file;
    std::function<GeometryRecord(const std::vector<std::uint8_t>&)> read;
  };
  const Case cases[] = {
    {"square_ascii.stl", stlShell},
    {"square_binary.stl", stlShell},
    {"colored.xyz", xyzCloud},
    {"scan.pts", ptsCloud},
  };
  // The fixed seed repeats the same damage on every run. All cases draw from this one generator,
  // so adding or reordering cases changes the damage later ones get.
  std::mt19937 random(20261217);
  for (const Case& c : cases)
  {
    const std::vector<std::uint8_t> original = fixtureBytes(c.file);
    std::size_t failures = 0;
    for (int round = 0; round < 500; ++round)
    {
      std::vector<std::uint8_t> bytes = original;
      const int edits = 1 + static_cast<int>(random() % 4);
      // A cut at 0 empties the buffer; stopping then keeps the modulo below from dividing by zero.
      for (int e = 0; e < edits && !bytes.empty(); ++e)
      {
        const std::size_t at = random() % bytes.size();
        switch (random() % 4)
        {
          case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
          case 1: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
          case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
          // Since at is below the size, this always shortens: at 10 of 50 bytes, the first 10
          // stay.
          default: bytes.resize(at); break;
        }
      }
      try
      {
        // An exception of another type passes the catch below and fails the test.
        EXPECT_TRUE(isGeometryConsistent(c.read(bytes))) << c.file << " round " << round;
      }
      catch (const Failure&)
      {
        ++failures;
      }
    }
    EXPECT_GT(failures, 0u) << c.file; // the damage was noticed at least sometimes
  }
}
