// AP242 tessellated geometry, which Open CASCADE 7.6 does not read: triangles read from the
// file's records, drawn where the assembly places their product, in its colour and on its
// layer; a face that names what is not there is left out and named.
#include "CadImportFixture.h"

#include "lumiste/HxSkPXMTreeStorage.h"

#include <chrono>
#include <cmath>
#include <sstream>

using namespace dtkimport_test;

namespace {

const std::string kTessellated = dataFile("tessellated.step");
constexpr double kPi = 3.14159265358979323846;

// The wedge of the fixture: a right triangle of 10 mm legs, 5 mm high.
const double kWedgeArea = 2 * 50.0 + 50.0 + 50.0 + 5.0 * std::sqrt(200.0);

void expectBox(const EntityView& e, HxGePoint3d low, HxGePoint3d high)
{
  for (const auto& [got, wanted] : {std::pair{e.low, low}, std::pair{e.high, high}}) {
    EXPECT_NEAR(got.x, wanted.x, 1e-9) << e.name;
    EXPECT_NEAR(got.y, wanted.y, 1e-9) << e.name;
    EXPECT_NEAR(got.z, wanted.z, 1e-9) << e.name;
  }
}

std::vector<EntityView> wedgesOf(const std::vector<EntityView>& scene)
{
  std::vector<EntityView> wedges;
  for (const EntityView& e : scene)
    if (e.name == "Wedge")
      wedges.push_back(e);
  std::sort(wedges.begin(), wedges.end(), [](const EntityView& a, const EntityView& b) { return a.low.x < b.low.x; });
  return wedges;
}

// Writers give the triangles as the product's own shape or as a shape related to it.
std::string directlyTessellated()
{
  std::string text = readText(kTessellated);
  text = replaced(text, "#29 = SHAPE_DEFINITION_REPRESENTATION(#30,#36);",
                  "#29 = SHAPE_DEFINITION_REPRESENTATION(#30,#37);");
  text = replaced(text, "REPRESENTATION_RELATIONSHIP('','',#36,#10)", "REPRESENTATION_RELATIONSHIP('','',#37,#10)");
  text = replaced(text, "#38 = SHAPE_REPRESENTATION_RELATIONSHIP('','',#36,#37);\n", "");
  return replaced(text, "TESSELLATED_SHAPE_REPRESENTATION('',(#40),#23)",
                  "TESSELLATED_SHAPE_REPRESENTATION('',(#11,#40),#23)");
}

// Some writers list the product's faces once more in a representation of their own that no
// product holds (an Open CASCADE export of a window does): they are drawn once, and nothing is
// said to be left out.
std::string listedTwice()
{
  return replaced(readText(kTessellated), "ENDSEC;\nEND-ISO-10303-21;",
                  "#98 = TESSELLATED_SHAPE_REPRESENTATION('',(#40),#23);\nENDSEC;\nEND-ISO-10303-21;");
}

TEST_F(CadImport, TessellatedPartsAreDrawnWhereTheAssemblyPlacesThem)
{
  for (const std::string& path :
       {kTessellated, writeTemp(directlyTessellated(), ".step"), writeTemp(listedTwice(), ".step")}) {
    SCOPED_TRACE(path);
    HxSkMCADImportParams params;
    params.setNeedPXMTree(true);
    params.setNeedCollectPropertiesInPXM(true);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
    const std::vector<EntityView> wedges = wedgesOf(entities(db));
    ASSERT_EQ(wedges.size(), 2u);
    for (const EntityView& wedge : wedges) {
      // Two ends listed as triangles; three sides as two strips and a fan through the point
      // index, which reverses the coordinates: a wrong reading of either changes the area.
      EXPECT_EQ(wedge.triangles, 8u);
      EXPECT_NEAR(wedge.area, kWedgeArea, 1e-9);
      EXPECT_EQ(wedge.layer, "Meshes");
      ASSERT_EQ(wedge.geometryColors.size(), 1u);
      EXPECT_EQ(wedge.geometryColors.front(), HxSkColorDef(0, 0, 255));
    }
    expectBox(wedges[0], {0, 0, 0}, {10, 10, 5});
    // The second placement turns the wedge a quarter about z and moves it 100 mm along x.
    expectBox(wedges[1], {90, 0, 0}, {100, 10, 5});
    // The tree names the assembly and each placement of its part.
    const std::vector<HxSkPXMTreeStorageId> storages = db.openObject()->getPXMTreeStorages();
    ASSERT_EQ(storages.size(), 1u);
    const HxRxModelTreeBaseNodePtr root = storages.front().openObject()->getModelTree()->getRootNode();
    ASSERT_EQ(root->children().size(), 1u);
    const HxRxModelTreeBaseNodePtr rig = root->children().front();
    EXPECT_EQ(narrow(rig->caption()), "Tessellated rig");
    ASSERT_EQ(rig->children().size(), 2u);
    for (const HxRxModelTreeBaseNodePtr& placed : rig->children())
      EXPECT_EQ(narrow(placed->caption()), "Wedge");
  }
}

// A B-rep part whose shape is related to a tessellated representation draws both, but not
// a tessellation of its own exact faces again.
TEST_F(CadImport, TessellatedGeometryJoinsTheBrepOfItsPart)
{
  const std::string added =
      "#800 = TESSELLATED_SHAPE_REPRESENTATION('',(#801,#804),#367);\n"
      "#801 = TRIANGULATED_FACE('',#802,3,(),$,(),((1,2,3)));\n"
      "#802 = COORDINATES_LIST('',3,((0.,0.,30.),(20.,0.,30.),(0.,10.,30.)));\n"
      "#803 = ( REPRESENTATION_RELATIONSHIP('','',#36,#800) SHAPE_REPRESENTATION_RELATIONSHIP() );\n"
      "#804 = TRIANGULATED_FACE('',#802,3,(),#39,(),((1,3,2)));\n"
      "ENDSEC;\nEND-ISO-10303-21;";
  const std::string text = replaced(readText(dataFile("assembly.step")), "ENDSEC;\nEND-ISO-10303-21;", added);
  const HxSkDatabaseId db = import(writeTemp(text, ".step"));
  ASSERT_FALSE(db.isNull());
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), 2u);
  const EntityView block = named(scene, "Red block");
  EXPECT_EQ(block.triangles, 12u + 1u);
  EXPECT_EQ(block.color, HxSkColorDef(255, 0, 0));
  // Its top face keeps the colour of its own.
  EXPECT_EQ(std::count(block.geometryColors.begin(), block.geometryColors.end(), HxSkColorDef(0, 255, 0)), 1);
  expectBox(block, {0, 0, 0}, {20, 10, 30});
  EXPECT_EQ(named(scene, "Blue pin").triangles,
            named(entities(import(dataFile("assembly.step"))), "Blue pin").triangles);
}

// A face that names points or coordinates the file does not hold is left out with a
// warning; the rest of the part is drawn.
TEST_F(CadImport, MalformedTessellatedFacesAreLeftOutAndNamed)
{
  const std::string text = readText(kTessellated);
  struct Case
  {
    std::string from, to;
    std::size_t trianglesPerWedge;
    std::size_t wedges;
    std::string warning;
  };
  const Case cases[] = {
      {"(6,5,4,3,2,1)", "(6,5,4,3,2,9)", 2, 2,
       "STEP: the tessellated face #42 is left out: its point index names point 9 of 6"},
      {"((1,3,2),(4,5,6))", "((1,3,2),(4,5,7))", 6, 2,
       "STEP: the tessellated face #41 is left out: a triangle names point 7 of 6"},
      {"((6,5,3,2),(5,4,2,1))", "((6,5,3,2),(5,4,2,0))", 2, 2,
       "STEP: the tessellated face #42 is left out: a triangle names point 0 of 6"},
      {"TRIANGULATED_FACE('ends',#45", "TRIANGULATED_FACE('ends',#44", 6, 2,
       "STEP: the tessellated face #41 is left out: its coordinates list is missing or holds a point that is not three "
       "numbers"},
      {"(10.,0.,5.),", "(10.,0.),", 0, 0, ""}, // both faces share the list: the file draws nothing
      {"((1,3,2),(4,5,6))", "((1,3,2),(4,5))", 6, 2,
       "STEP: the tessellated face #41 is left out: a triangle has 2 corners"},
      {"((4,6,3,1)));", "((4,6,3,1)),1);", 8, 2, ""}, // a parameter too many is no fault
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string path = writeTemp(replaced(text, c.from, c.to), ".step");
    if (c.wedges == 0) {
      EXPECT_NE(importError(path).find("the tessellated face #41 is left out"), std::string::npos) << importError(path);
      continue;
    }
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull()) << result;
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    if (c.warning.empty())
      EXPECT_EQ(result, eHxSkOk) << warnings;
    else
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    const std::vector<EntityView> wedges = wedgesOf(entities(db));
    ASSERT_EQ(wedges.size(), c.wedges);
    for (const EntityView& wedge : wedges)
      EXPECT_EQ(wedge.triangles, c.trianglesPerWedge);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Open CASCADE's parser takes the square of a list's length: a coordinates list of 100,000
// points would hold it for more than a minute. The import reads it in about a second.
TEST_F(CadImport, ALargeTessellatedSphereIsReadInSeconds)
{
  constexpr int kRings = 200, kAround = 500;
  std::ostringstream points, strips;
  for (int i = 0; i <= kRings; ++i)
    for (int j = 0; j < kAround; ++j) {
      const double theta = kPi * i / kRings, phi = 2 * kPi * j / kAround;
      points << (i || j ? "," : "") << "(" << 50 * std::sin(theta) * std::cos(phi) << ","
             << 50 * std::sin(theta) * std::sin(phi) << "," << 50 * std::cos(theta) << ")";
    }
  for (int i = 0; i < kRings; ++i) {
    strips << (i ? ",(" : "(");
    for (int j = 0; j <= kAround; ++j)
      strips << (j ? "," : "") << i * kAround + j % kAround + 1 << "," << (i + 1) * kAround + j % kAround + 1;
    strips << ")";
  }
  const std::string text = readText(kTessellated);
  const std::size_t from = text.find("#40 = TESSELLATED_SOLID"), to = text.find("#50 = MECHANICAL");
  const std::string sphere = "#40 = TESSELLATED_SOLID('sphere',(#42),$);\n#42 = COMPLEX_TRIANGULATED_FACE('',#45," +
                             std::to_string((kRings + 1) * kAround) + ",(),$,(),(" + strips.str() +
                             "),());\n#45 = COORDINATES_LIST(''," + std::to_string((kRings + 1) * kAround) + ",(" +
                             points.str() + "));\n";
  const std::string path = writeTemp(text.substr(0, from) + sphere + text.substr(to), ".step");
  const auto start = std::chrono::steady_clock::now();
  const HxSkDatabaseId db = import(path);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(db.isNull());
  const std::vector<EntityView> spheres = wedgesOf(entities(db));
  ASSERT_EQ(spheres.size(), 2u);
  EXPECT_EQ(spheres[0].triangles, std::size_t(2 * kRings * kAround));
  expectBox(spheres[0], {-50, -50, -50}, {50, 50, 50});
  EXPECT_LT(seconds, 10.0 * kSanitizerSlowdown);
}

} // namespace
