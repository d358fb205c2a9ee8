// Walls with many openings, as facades have them and as mutated files repeat them: the
// same opening many times over, grids of a thousand and more, openings that overlap, round
// ones, and a body listed hundreds of times. Each is cut in both kernels within a few
// seconds, well under a gigabyte, to its exact volume.
#include "ImportFixture.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ifcimport_test::availableModelers;
using ifcimport_test::IfcImport;
using ifcimport_test::kPi;
using ifcimport_test::proxyFile;
using ifcimport_test::TimedReport;
using ifcimport_test::timedReport;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kFewCpuSeconds = 60;
#else
constexpr double kFewCpuSeconds = 6;
#endif

// Openings 0.2 m deep through the wall's 0.2 m, in x and z: boxes of the size, or round
// ones of that diameter.
struct Openings
{
  std::vector<std::pair<double, double>> places;
  double width = 0.2, height = 0.15;
  bool round = false;
};

// A wall #50 of the width and height, 0.2 m thick about y = 0, voided by the openings.
std::string wallWith(double width, double height, const Openings& openings)
{
  std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12," + std::to_string(height) + ");\n" +
                        "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," + std::to_string(width) + ",0.2);\n" +
                        "#52=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," + std::to_string(openings.width) + ",1.);\n" +
                        "#53=IFCCIRCLEPROFILEDEF(.AREA.,$,#13," + std::to_string(openings.width / 2) + ");\n" +
                        "#54=IFCDIRECTION((0.,1.,0.));\n#55=IFCDIRECTION((1.,0.,0.));\n";
  for (std::size_t i = 0; i < openings.places.size(); ++i) {
    const auto id = [i](int k) { return "#" + std::to_string(1000 + 10 * i + k); };
    const auto [x, z] = openings.places[i];
    char guid[23];
    std::snprintf(guid, sizeof guid, "%022zu", i);
    // A box rises from z by its height; a round opening runs along y through the wall.
    const std::string solid =
        openings.round ? "=IFCEXTRUDEDAREASOLID(#53," + id(4) + ",#12,1.);\n" + id(4) + "=IFCAXIS2PLACEMENT3D(" +
                             id(5) + ",#54,#55);\n" + id(5) + "=IFCCARTESIANPOINT((" + std::to_string(x) + ",-0.5," +
                             std::to_string(z) + "));\n"
                       : "=IFCEXTRUDEDAREASOLID(#52," + id(4) + ",#12," + std::to_string(openings.height) + ");\n" +
                             id(4) + "=IFCAXIS2PLACEMENT3D(" + id(5) + ",$,$);\n" + id(5) + "=IFCCARTESIANPOINT((" +
                             std::to_string(x) + ",0.," + std::to_string(z) + "));\n";
    records += id(0) + "=IFCOPENINGELEMENT('" + guid + "',$,$,$,$,#20," + id(1) + ",$,$);\n" + id(1) +
               "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(2) + "));\n" + id(2) +
               "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(3) + "));\n" + id(3) + solid + id(6) +
               "=IFCRELVOIDSELEMENT('" + guid + "',$,$,$,#40," + id(0) + ");\n";
  }
  return records;
}

// The openings at one place, `count` times.
Openings repeated(int count, bool round = false)
{
  Openings o;
  o.places.assign(count, {0.3, 1.0});
  o.round = round;
  o.width = round ? 0.1 : 0.2;
  return o;
}

// A square grid of `side` x `side` openings 0.1 m across, 0.2 m apart, centred on x = 0.
Openings grid(int side, bool round = false)
{
  Openings o;
  o.width = o.height = 0.1;
  o.round = round;
  for (int i = 0; i < side * side; ++i) {
    const double x = -0.1 * side + 0.2 * (i % side) + 0.1, z = 0.2 * (i / side) + 0.2;
    // A box's place is its foot; a round opening's its centre.
    o.places.push_back({x, round ? z : z - 0.05});
  }
  return o;
}

// Openings a centimetre apart along x, each overlapping the next twenty.
Openings overlapping(int count)
{
  Openings o;
  for (int i = 0; i < count; ++i)
    o.places.push_back({-6.0 + 0.01 * i, 1.0});
  return o;
}

// Openings in rows of 25, half a metre apart, as a facade has its windows.
Openings rows(int count)
{
  Openings o;
  for (int i = 0; i < count; ++i)
    o.places.push_back({-6.0 + 0.5 * (i % 25), 0.1 + 0.3 * (i / 25)});
  return o;
}

// The file with the proxy's body listing its item `times` times over.
void listBody(const std::string& path, int times)
{
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::string items = "#50";
  for (int i = 1; i < times; ++i)
    items += ",#50";
  const std::string body = "'SweptSolid',(#50))";
  text.replace(text.find(body), body.size(), "'SweptSolid',(" + items + "))");
  std::ofstream(path) << text;
}

// Measured only without the sanitizers, whose shadow memory swells the peak.
#if !defined(__SANITIZE_ADDRESS__)
double peakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}
#endif

struct WallCase
{
  const char* name;
  std::string records;
  double volume;  // exact
  double above;   // how far over it the meshes may come: round openings are polygons in them
  int listed = 1; // times the wall's body lists its item
};

const double kRoundHole = kPi * 0.05 * 0.05 * 0.2;
const double kBoxHole = 0.2 * 0.2 * 0.15;

std::vector<WallCase> wallCases()
{
  return {
      {"50 openings on one place", wallWith(12.5, 3, repeated(50)), 7.5 - kBoxHole, 1e-8},
      {"500 openings on one place", wallWith(12.5, 3, repeated(500)), 7.5 - kBoxHole, 1e-8},
      {"500 round openings on one place", wallWith(12.5, 3, repeated(500, true)), 7.5 - kRoundHole, 0.02 * kRoundHole},
      {"a grid of 1,600 openings", wallWith(8.2, 8.2, grid(40)), 8.2 * 8.2 * 0.2 - 1600 * 0.1 * 0.1 * 0.2, 1e-8},
      // More faces than the exact kernel's booleans of one product are given: cut on triangles.
      {"a grid of 361 round openings", wallWith(4.0, 4.0, grid(19, true)), 4.0 * 4.0 * 0.2 - 361 * kRoundHole,
       0.02 * 361 * kRoundHole},
      {"200 openings each over the next", wallWith(12.5, 3, overlapping(200)), 7.5 - (0.2 + 1.99) * 0.2 * 0.15, 1e-8},
      {"a body listed 400 times with 25 openings", wallWith(12.5, 3, rows(25)), 400 * (7.5 - 25 * kBoxHole), 1e-6, 400},
  };
}

TEST_F(IfcImport, AWallOfManyOpeningsIsCutInAFewSecondsInBothKernels)
{
  for (const WallCase& c : wallCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(c.records);
    listBody(path, c.listed);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_TRUE(timed.report.skipped.empty())
          << "#" << timed.report.skipped.front().label << " " << timed.report.skipped.front().reason;
      EXPECT_LT(timed.cpuSeconds, kFewCpuSeconds);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const ifcimport_test::Shells s = shells(db);
      EXPECT_GE(std::fabs(s.volume), c.volume * (1 - 1e-9));
      EXPECT_LE(std::fabs(s.volume), c.volume + c.above);
      EXPECT_EQ(s.entities, 1u);
    }
    std::filesystem::remove(path);
  }
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(peakMegabytes(), 1024.0);
#endif
}

} // namespace
