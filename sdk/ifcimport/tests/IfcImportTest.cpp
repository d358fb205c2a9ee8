#include "ImportFixture.h"
#include "ShadedModelDevice.h"
#include "document/InstanceLinks.h"
#include "document/PxmTreeBuilder.h"
#include "ifchub/HxIfcModelFile.h"

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

using namespace ifcimport_test;

namespace {

TEST_F(IfcImport, EverySampleImportsWithEachModeler)
{
  for (const std::uint8_t modeler : availableModelers())
    for (const std::string& path : sampleFiles()) {
      SCOPED_TRACE(modeler);
      HxSkIfcImportParams params;
      params.setModelerType(modeler);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      ASSERT_FALSE(db.isNull()) << path << " result " << result;
      EXPECT_TRUE(hxSkSucceeded(result)) << path;
      const HxSkSmartPtr<HxSkDatabase> database = db.openObject();
      ASSERT_EQ(database->getModels().size(), 1u) << path;
      EXPECT_FALSE(database->getModels().front().openObject()->getEntities().empty()) << path;
      EXPECT_TRUE(database->getExtents().isValidExtents()) << path;
      // Every item of the samples is understood: nothing is skipped.
      for (const auto& skipped : report(path, params).skipped)
        ADD_FAILURE() << path << ": #" << skipped.label << " " << skipped.reason;
    }
}

// A building opens shaded: the import gives its database a device of its own, shown first,
// whose view shows the building's model.
TEST_F(IfcImport, TheBuildingOpensInAShadedDeviceOfItsOwn)
{
  const HxSkDatabaseId db =
      importWith(sample("IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"), 0);
  ASSERT_FALSE(db.isNull());
  hfn::test::expectOneShadedModelDevice(db);
}

TEST_F(IfcImport, OpeningsAreCutFromTheirHosts)
{
  for (const std::uint8_t modeler : availableModelers()) {
    HxSkIfcImportParams params;
    params.setModelerType(modeler);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db =
        import(sample("IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"), params, result);
    ASSERT_FALSE(db.isNull());
    const Shells wall = shells(db, "Wall for Test Example");
    ASSERT_EQ(wall.entities, 1u);
    // The wall is 3000 x 300 x 2000 mm; the opening, 1000 x 300 x 1000 mm, goes through it.
    EXPECT_NEAR(wall.volume, 3000.0 * 300.0 * 2000.0 - 1000.0 * 300.0 * 1000.0, 1e3) << int(modeler);
  }
}

TEST_F(IfcImport, ProfilesEncloseTheirAreas)
{
  struct Case
  {
    const char* profile;
    double area;
    double tolerance; // relative; the solid kernel's triangles come as single-precision numbers
  };
  const double pi = 3.14159265358979;
  const Case cases[] = {
      {"IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.)", 6.0, 1e-6},
      {"IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#13,2.,3.,0.25,$,$)", 6.0 - 1.5 * 2.5, 1e-6},
      {"IFCCIRCLEPROFILEDEF(.AREA.,$,#13,1.)", pi, 0.01},
      {"IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,1.,0.5)", pi * 0.75, 0.01},
      {"IFCELLIPSEPROFILEDEF(.AREA.,$,#13,2.,1.)", pi * 2.0, 0.02},
      {"IFCISHAPEPROFILEDEF(.AREA.,$,#13,0.2,0.4,0.01,0.02,$,$,$)", 2 * 0.2 * 0.02 + 0.36 * 0.01, 1e-6},
      {"IFCASYMMETRICISHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.4,0.01,0.02,$,0.2,0.03,$,$,$,$,$)",
       0.3 * 0.02 + 0.2 * 0.03 + 0.35 * 0.01, 1e-6},
      // The IFC2X3 form ends with the centre of gravity, which is no edge radius.
      {"IFCASYMMETRICISHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.4,0.01,0.02,$,0.2,0.03,$,0.015)",
       0.3 * 0.02 + 0.2 * 0.03 + 0.35 * 0.01, 1e-6},
      {"IFCLSHAPEPROFILEDEF(.AREA.,$,#13,0.2,0.1,0.01,$,$,$)", 0.2 * 0.01 + 0.09 * 0.01, 1e-6},
      {"IFCTSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.2,0.01,0.02,$,$,$,$,$)", 0.2 * 0.02 + 0.28 * 0.01, 1e-6},
      {"IFCUSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.1,0.01,0.02,$,$,$)", 2 * 0.1 * 0.02 + 0.26 * 0.01, 1e-6},
      {"IFCCSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.1,0.01,0.03,$)", 2 * 0.1 * 0.01 + 0.28 * 0.01 + 2 * 0.02 * 0.01, 1e-6},
      {"IFCZSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.1,0.01,0.02,$,$)", 2 * 0.1 * 0.02 + 0.26 * 0.01, 1e-6},
      {"IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#60,(#61))", 16.0 - 1.0, 1e-6},
      {"IFCMIRROREDPROFILEDEF(.AREA.,$,#62,$,$)", 0.2 * 0.01 + 0.09 * 0.01, 1e-6},
      {"IFCDERIVEDPROFILEDEF(.AREA.,$,#62,#63,$)", 4.0 * (0.2 * 0.01 + 0.09 * 0.01), 1e-6},
      {"IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#62,#64),$)", 0.2 * 0.01 + 0.09 * 0.01 + 1.0, 1e-6},
      // Rounded corners: each convex quarter takes (1 - pi/4) r^2 away, each concave one adds it;
      // the chords of small arcs (four to a quarter at this deviation) miss a little of that.
      {"IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.,0.5)", 6.0 - 4 * (1 - pi / 4) * 0.25, 2e-3},
      {"IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#13,2.,3.,0.25,0.1,0.35)",
       6.0 - 4 * (1 - pi / 4) * 0.35 * 0.35 - (1.5 * 2.5 - 4 * (1 - pi / 4) * 0.01), 2e-3},
      {"IFCISHAPEPROFILEDEF(.AREA.,$,#13,0.2,0.4,0.01,0.02,0.05,$,$)",
       2 * 0.2 * 0.02 + 0.36 * 0.01 + 4 * (1 - pi / 4) * 0.0025, 2e-2},
      {"IFCUSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.1,0.01,0.02,0.03,0.01,$)",
       2 * 0.1 * 0.02 + 0.26 * 0.01 + (1 - pi / 4) * (2 * 0.0009 - 2 * 0.0001), 5e-3},
  };
  const std::string shared =
      "#60=IFCPOLYLINE((#65,#66,#67,#68,#65));\n#61=IFCPOLYLINE((#69,#70,#71,#72,#69));\n"
      "#62=IFCLSHAPEPROFILEDEF(.AREA.,$,#13,0.2,0.1,0.01,$,$,$);\n"
      "#63=IFCCARTESIANTRANSFORMATIONOPERATOR2D($,$,#14,2.);\n#64=IFCRECTANGLEPROFILEDEF(.AREA.,$,#73,1.,1.);\n"
      "#73=IFCAXIS2PLACEMENT2D(#74,$);\n#74=IFCCARTESIANPOINT((5.,5.));\n"
      "#65=IFCCARTESIANPOINT((0.,0.));\n#66=IFCCARTESIANPOINT((4.,0.));\n#67=IFCCARTESIANPOINT((4.,4.));\n"
      "#68=IFCCARTESIANPOINT((0.,4.));\n#69=IFCCARTESIANPOINT((1.,1.));\n#70=IFCCARTESIANPOINT((2.,1.));\n"
      "#71=IFCCARTESIANPOINT((2.,2.));\n#72=IFCCARTESIANPOINT((1.,2.));\n";
  for (const std::uint8_t modeler : availableModelers())
    for (const Case& c : cases) {
      const std::string path =
          proxyFile(shared + "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=" + std::string(c.profile) + ";\n");
      SCOPED_TRACE(modeler);
      HxSkIfcImportParams params;
      params.setModelerType(modeler);
      params.setDeviation(1.0);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      std::filesystem::remove(path);
      ASSERT_FALSE(db.isNull()) << c.profile;
      EXPECT_EQ(result, eHxSkOk) << c.profile;
      EXPECT_NEAR(shells(db).volume, 2.0 * c.area, 2.0 * c.tolerance * c.area) << c.profile;
    }
}

// A sloped flange, web or leg keeps its thickness at the middle of its outstand: a flange or a
// web keeps the area of a square one, while its inner faces lean and its tips thin.
TEST_F(IfcImport, SlopedFlangesWebsAndLegsLeanTheirInnerFaces)
{
  struct Case
  {
    const char* profile;
    double area;
    double perimeter;
  };
  const double slope = 0.1, t = std::tan(slope), c = std::cos(slope);
  const double kI = (0.2 - 0.01) / 4 * t, kU = (0.1 - 0.01) / 2 * t, kT = (0.2 - 0.01) / 4 * t;
  // The T's web leans by 0.02 on each face.
  const double tW = std::tan(0.02), kW = (0.3 - 0.02) / 2 * tW;
  // The equal L: each leg is the area under its sloped face, less the square where both
  // overlap, from the outer corner to where the faces meet at (t + u, t + u).
  const double kL = (0.1 - 0.01) / 2 * t, uL = kL / (1 + t), overlapL = (0.01 + kL + 0.01 * t) * (0.01 + uL);
  const Case cases[] = {
      {"IFCISHAPEPROFILEDEF(.AREA.,$,#13,0.2,0.4,0.01,0.02,$,$,0.1)", 2 * 0.2 * 0.02 + 0.36 * 0.01,
       2 * 0.2 + 4 * (0.02 - kI) + 2 * (0.2 - 0.01) / c + 2 * (0.4 - 2 * 0.02 - 2 * kI)},
      {"IFCUSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.1,0.01,0.02,$,$,0.1)", 2 * 0.1 * 0.02 + 0.26 * 0.01,
       0.3 + 2 * 0.1 + 2 * (0.02 - kU) + 2 * (0.1 - 0.01) / c + 0.3 - 2 * (0.02 + kU)},
      {"IFCTSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.2,0.01,0.02,$,$,$,$,0.1)", 0.2 * 0.02 + 0.28 * 0.01,
       0.2 + 2 * (0.02 - kT) + (0.2 - 0.01) / c + 2 * (0.3 - 0.02 - kT) + 0.01},
      {"IFCTSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.2,0.01,0.02,$,$,$,0.02,$)", 0.2 * 0.02 + 0.28 * 0.01,
       2 * 0.2 + 2 * 0.02 - 4 * kW + 2 * (0.3 - 0.02) / std::cos(0.02)},
      {"IFCLSHAPEPROFILEDEF(.AREA.,$,#13,0.1,0.1,0.01,$,$,0.1)", 2 * 0.1 * 0.01 * (1 + t / 2) - overlapL,
       2 * 0.1 + 2 * (0.01 - kL) + 2 * (0.1 - 0.01 - uL) / c},
  };
  for (const std::uint8_t modeler : availableModelers())
    for (const Case& k : cases) {
      const std::string path =
          proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=" + std::string(k.profile) + ";\n");
      SCOPED_TRACE(modeler);
      const HxSkDatabaseId db = importWith(path, modeler);
      std::filesystem::remove(path);
      ASSERT_FALSE(db.isNull()) << k.profile;
      const Shells s = shells(db);
      EXPECT_NEAR(s.volume, 2.0 * k.area, 1e-5 * k.area) << k.profile;
      EXPECT_NEAR(s.area, 2.0 * k.area + 2.0 * k.perimeter, 1e-5 * k.perimeter) << k.profile;
    }
}

// A slope so steep that a face runs through the opposite one, or past the other leg's tip,
// leaves the profile out rather than making a solid that crosses itself.
TEST_F(IfcImport, SlopesThatLeaveNoWebOrLegAreRefused)
{
  for (const char* profile : {"IFCTSHAPEPROFILEDEF(.AREA.,$,#13,0.3,0.2,0.01,0.02,$,$,$,0.1,$)",
                              "IFCLSHAPEPROFILEDEF(.AREA.,$,#13,0.1,0.1,0.01,$,$,0.8)",
                              "IFCLSHAPEPROFILEDEF(.AREA.,$,#13,1.,0.04,0.03,$,$,0.06)"}) {
    const std::string path =
        proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=" + std::string(profile) + ";\n");
    HxSkIfcImportParams params;
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = import(path, params, result);
    std::filesystem::remove(path);
    EXPECT_TRUE(db.isNull()) << profile;
    EXPECT_EQ(result, eHxSkEmptyImport) << profile;
  }
}

TEST_F(IfcImport, TaperedExtrusionJoinsItsTwoProfiles)
{
  // A 2 x 2 square tapering to 1 x 1 over a height of 3: a frustum of volume h/3 (A + a + sqrt(A a)).
  const std::string path = proxyFile(
      "#50=IFCEXTRUDEDAREASOLIDTAPERED(#51,#10,#12,3.,#52);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,2.);\n"
      "#52=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n");
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, params, result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  EXPECT_NEAR(shells(db).volume, 3.0 / 3.0 * (4.0 + 1.0 + 2.0), 1e-9);
}

TEST_F(IfcImport, TaperedRevolutionTurnsIntoItsEndProfile)
{
  // A unit-high rectangle from 1 to 2 off the axis widening to 1 to 3 over a quarter turn:
  // the integral of ((1 + w)^2 - 1) / 2 over the turn, w going from 1 to 2, is 4 pi / 3.
  const std::string path =
      proxyFile("#50=IFCREVOLVEDAREASOLIDTAPERED(#51,#10,#53,1.5707963267948966,#52);\n"
                "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#54,1.,1.);\n#52=IFCRECTANGLEPROFILEDEF(.AREA.,$,#55,2.,1.);\n"
                "#53=IFCAXIS1PLACEMENT(#11,#56);\n#56=IFCDIRECTION((0.,1.,0.));\n"
                "#54=IFCAXIS2PLACEMENT2D(#57,$);\n#57=IFCCARTESIANPOINT((1.5,0.5));\n"
                "#55=IFCAXIS2PLACEMENT2D(#58,$);\n#58=IFCCARTESIANPOINT((2.,0.5));\n");
  HxSkIfcImportParams params;
  params.setDeviation(1.0);
  const ifcimport::IfcImportReport r = report(path, params);
  EXPECT_TRUE(r.skipped.empty());
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, params, result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  EXPECT_NEAR(shells(db).volume, 4.0 * kPi / 3.0, 4.0 * kPi / 3.0 * 2e-3);
}

TEST_F(IfcImport, AdvancedBrepsWithPlanarFacesImport)
{
  // A unit tetrahedron whose faces are bounded by edge loops; a face on a surface the kernel
  // does not have is left out and named.
  std::string data =
      "#60=IFCCARTESIANPOINT((0.,0.,0.));\n#61=IFCCARTESIANPOINT((1.,0.,0.));\n#62=IFCCARTESIANPOINT((0.,1.,0.));\n"
      "#63=IFCCARTESIANPOINT((0.,0.,1.));\n#70=IFCVERTEXPOINT(#60);\n#71=IFCVERTEXPOINT(#61);\n"
      "#72=IFCVERTEXPOINT(#62);\n#73=IFCVERTEXPOINT(#63);\n#80=IFCPLANE(#10);\n";
  const char* edges[][2] = {{"70", "71"}, {"71", "72"}, {"72", "70"}, {"70", "73"}, {"71", "73"}, {"72", "73"}};
  for (int i = 0; i < 6; ++i)
    data += "#" + std::to_string(100 + i) + "=IFCEDGECURVE(#" + edges[i][0] + ",#" + edges[i][1] + ",$,.T.);\n";
  // Faces as oriented edges (edge, forward?) seen from outside.
  const std::vector<std::vector<std::pair<int, bool>>> faces = {{{100, false}, {102, false}, {101, false}},
                                                                {{100, true}, {104, true}, {103, false}},
                                                                {{101, true}, {105, true}, {104, false}},
                                                                {{102, true}, {103, true}, {105, false}}};
  std::string faceList;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    std::string loop;
    for (std::size_t e = 0; e < faces[f].size(); ++e) {
      const int id = 200 + static_cast<int>(f * 10 + e);
      data += "#" + std::to_string(id) + "=IFCORIENTEDEDGE(*,*,#" + std::to_string(faces[f][e].first) + "," +
              (faces[f][e].second ? ".T." : ".F.") + ");\n";
      loop += (e ? ",#" : "#") + std::to_string(id);
    }
    const int face = 300 + static_cast<int>(f);
    data += "#" + std::to_string(face + 10) + "=IFCEDGELOOP((" + loop + "));\n";
    data += "#" + std::to_string(face + 20) + "=IFCFACEOUTERBOUND(#" + std::to_string(face + 10) + ",.T.);\n";
    data += "#" + std::to_string(face) + "=IFCADVANCEDFACE((#" + std::to_string(face + 20) + "),#80,.T.);\n";
    faceList += (f ? ",#" : "#") + std::to_string(face);
  }
  data += "#51=IFCCLOSEDSHELL((" + faceList + "));\n";
  for (const bool curved : {false, true}) {
    // With a curved face, a second proxy keeps the import from being empty.
    const std::string second =
        "#81=IFCSURFACEOFLINEAREXTRUSION(#94,#10,#12,1.);\n#90=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4x',$,'box'"
        ",$,$,#20,#91,$,$);\n"
        "#91=IFCPRODUCTDEFINITIONSHAPE($,$,(#92));\n#92=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#93));\n"
        "#93=IFCEXTRUDEDAREASOLID(#94,#10,#12,1.);\n#94=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n";
    const std::string path = proxyFile(data + "#50=IFCADVANCEDBREP(#51);\n" + (curved ? second : ""));
    if (curved) {
      std::string text;
      {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      const std::string planar = "#303=IFCADVANCEDFACE((#323),#80";
      text.replace(text.find(planar), planar.size(), "#303=IFCADVANCEDFACE((#323),#81");
      std::ofstream(path) << text;
    }
    HxSkIfcImportParams params;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    if (curved) {
      ASSERT_FALSE(db.isNull());
      EXPECT_EQ(result, eHxSkImportedWithWarnings);
      const auto skipped = report(path).skipped;
      ASSERT_EQ(skipped.size(), 1u);
      EXPECT_EQ(skipped[0].label, 81u); // the surface
      EXPECT_NE(skipped[0].reason.find("IFCSURFACEOFLINEAREXTRUSION"), std::string::npos) << skipped[0].reason;
      // The face is left out; the tetrahedron's other faces still show it beside the box.
      EXPECT_EQ(shells(db).entities, 2u);
    } else {
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).volume, 1.0 / 6.0, 1e-12);
    }
    std::filesystem::remove(path);
  }
}

// Curved faces of advanced B-reps against closed forms: a cylinder (a band between two
// circles), a sphere (two caps closing at the poles), the outer half of a torus and a
// rational B-spline quarter cylinder bounded by rational B-spline arcs.
struct CurvedBrep
{
  const char* name;
  std::string records; // #50 is the item
  double volume;       // of the closed ones, else 0
  double area;         // of the open ones, else 0
};

// A circle about the z axis at height z: its placement #n, circle #n+1, the vertex at
// (radius, 0, z) or the one given #n+3 and the closed edge #n+4 along it.
std::string circleEdge(int n, const char* z, const char* radius = "1.", const std::string& vertexXY = std::string())
{
  const auto id = [n](int k) { return "#" + std::to_string(n + k); };
  return id(0) + "=IFCAXIS2PLACEMENT3D(" + id(5) + ",$,$);\n" + id(5) + "=IFCCARTESIANPOINT((0.,0.," + z + "));\n" +
         id(1) + "=IFCCIRCLE(" + id(0) + "," + radius + ");\n" + id(2) + "=IFCCARTESIANPOINT((" +
         (vertexXY.empty() ? std::string(radius) + ",0." : vertexXY) + "," + z + "));\n" + id(3) + "=IFCVERTEXPOINT(" +
         id(2) + ");\n" + id(4) + "=IFCEDGECURVE(" + id(3) + "," + id(3) + "," + id(1) + ",.T.);\n";
}

// A face #n on the surface bounded by the closed edges, each forwards or not.
std::string face(int n, const char* surface, bool sameSense, const std::vector<std::pair<int, bool>>& edges)
{
  std::string out, bounds;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::string base = std::to_string(n * 10 + static_cast<int>(i) * 3);
    out += "#" + base + "1=IFCORIENTEDEDGE(*,*,#" + std::to_string(edges[i].first) + "," +
           (edges[i].second ? ".T." : ".F.") + ");\n#" + base + "2=IFCEDGELOOP((#" + base + "1));\n#" + base +
           "3=IFCFACEBOUND(#" + base + "2,.T.);\n";
    bounds += (i ? ",#" : "#") + base + "3";
  }
  return out + "#" + std::to_string(n) + "=IFCADVANCEDFACE((" + bounds + ")," + surface + "," +
         (sameSense ? ".T." : ".F.") + ");\n";
}

std::vector<CurvedBrep> curvedBreps()
{
  // The top circle starts a quarter turn on from the bottom one.
  const std::string bottom = circleEdge(500, "0."), top = circleEdge(510, "2.", "1.", "0.,1.");
  const std::string planes = "#520=IFCPLANE(#10);\n#521=IFCPLANE(#510);\n";
  std::vector<CurvedBrep> cases;
  cases.push_back({"cylinder",
                   bottom + top + planes + "#522=IFCCYLINDRICALSURFACE(#10,1.);\n" +
                       face(600, "#522", true, {{504, true}, {514, false}}) + face(601, "#520", false, {{504, false}}) +
                       face(602, "#521", true, {{514, true}}) +
                       "#51=IFCCLOSEDSHELL((#600,#601,#602));\n#50=IFCADVANCEDBREP(#51);\n",
                   2 * kPi, 0.0});
  cases.push_back({"sphere",
                   bottom + "#523=IFCSPHERICALSURFACE(#10,1.);\n" + face(600, "#523", true, {{504, true}}) +
                       face(601, "#523", true, {{504, false}}) +
                       "#51=IFCCLOSEDSHELL((#600,#601));\n#50=IFCADVANCEDBREP(#51);\n",
                   4.0 / 3.0 * kPi, 0.0});
  // Between the circles of radius 2 at heights -0.5 and 0.5, the outer half of a torus of
  // radii 2 and 0.5, open.
  cases.push_back({"torus",
                   circleEdge(530, "-0.5", "2.") + circleEdge(540, "0.5", "2.") +
                       "#524=IFCTOROIDALSURFACE(#10,2.,0.5);\n" + face(600, "#524", true, {{534, true}, {544, false}}) +
                       "#51=IFCOPENSHELL((#600));\n#50=IFCADVANCEDBREP(#51);\n",
                   0.0, kPi * (2 * kPi + 1)});
  // A quarter cylinder of radius 1 and height 2 as a rational B-spline, open.
  const std::string w = "0.70710678118654757";
  std::string spline =
      "#700=IFCCARTESIANPOINT((1.,0.,0.));\n#701=IFCCARTESIANPOINT((1.,1.,0.));\n#702=IFCCARTESIANPOINT((0.,1.,0.));\n"
      "#703=IFCCARTESIANPOINT((1.,0.,2.));\n#704=IFCCARTESIANPOINT((1.,1.,2.));\n#705=IFCCARTESIANPOINT((0.,1.,2.));\n"
      "#710=IFCRATIONALBSPLINESURFACEWITHKNOTS(2,1,((#700,#703),(#701,#704),(#702,#705)),.UNSPECIFIED.,.F.,.F.,.F.,"
      "(3,3),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.,((1.,1.),(" +
      w + "," + w +
      "),(1.,1.)));\n"
      "#720=IFCRATIONALBSPLINECURVEWITHKNOTS(2,(#700,#701,#702),.CIRCULARARC.,.F.,.F.,(3,3),(0.,1.),.UNSPECIFIED.,(1."
      "," +
      w +
      ",1.));\n"
      "#721=IFCRATIONALBSPLINECURVEWITHKNOTS(2,(#703,#704,#705),.CIRCULARARC.,.F.,.F.,(3,3),(0.,1.),.UNSPECIFIED.,(1."
      "," +
      w +
      ",1.));\n"
      "#722=IFCPOLYLINE((#702,#705));\n#723=IFCPOLYLINE((#703,#700));\n"
      "#730=IFCVERTEXPOINT(#700);\n#731=IFCVERTEXPOINT(#702);\n#732=IFCVERTEXPOINT(#705);\n#733=IFCVERTEXPOINT(#703);\n"
      "#740=IFCEDGECURVE(#730,#731,#720,.T.);\n#741=IFCEDGECURVE(#731,#732,#722,.T.);\n"
      "#742=IFCEDGECURVE(#733,#732,#721,.T.);\n#743=IFCEDGECURVE(#733,#730,#723,.T.);\n"
      "#750=IFCORIENTEDEDGE(*,*,#740,.T.);\n#751=IFCORIENTEDEDGE(*,*,#741,.T.);\n#752=IFCORIENTEDEDGE(*,*,#742,.F.);\n"
      "#753=IFCORIENTEDEDGE(*,*,#743,.T.);\n#754=IFCEDGELOOP((#750,#751,#752,#753));\n#755=IFCFACEOUTERBOUND(#754,.T.);"
      "\n"
      "#600=IFCADVANCEDFACE((#755),#710,.T.);\n#51=IFCOPENSHELL((#600));\n#50=IFCADVANCEDBREP(#51);\n";
  cases.push_back({"rational B-spline", spline, 0.0, kPi});
  // Swept surfaces: a line turned about the z axis into the cylinder's side, a line meeting
  // the axis turned into a cone closing at its tip (side pi sqrt 5), and a circle swept up
  // into the cylinder's side again.
  const auto revolved = [](const char* top) {
    return std::string("#560=IFCAXIS2PLACEMENT3D(#561,#562,#563);\n#561=IFCCARTESIANPOINT((0.,0.,0.));\n"
                       "#562=IFCDIRECTION((0.,-1.,0.));\n#563=IFCDIRECTION((1.,0.,0.));\n"
                       "#564=IFCCARTESIANPOINT((1.,0.));\n#565=IFCCARTESIANPOINT(") +
           top +
           ");\n#566=IFCPOLYLINE((#564,#565));\n#567=IFCARBITRARYOPENPROFILEDEF(.CURVE.,$,#566);\n"
           "#568=IFCAXIS1PLACEMENT(#561,#570);\n#570=IFCDIRECTION((0.,1.,0.));\n"
           "#571=IFCSURFACEOFREVOLUTION(#567,#560,#568);\n";
  };
  const std::string caps = face(601, "#520", false, {{504, false}}) + face(602, "#521", true, {{514, true}}) +
                           "#51=IFCCLOSEDSHELL((#600,#601,#602));\n#50=IFCADVANCEDBREP(#51);\n";
  cases.push_back(
      {"surface of revolution",
       bottom + top + planes + revolved("(1.,2.)") + face(600, "#571", true, {{504, true}, {514, false}}) + caps,
       2 * kPi, 0.0});
  // The cylinder's side again from a line written in space, as exporters write it: in the plane
  // through the z axis 30 degrees on from x, its top point 9 nm off that plane, the axis along
  // the position's z.
  const std::string spatial = "#564=IFCCARTESIANPOINT((0.866025403784439,0.5,0.));\n"
                              "#565=IFCCARTESIANPOINT((0.866025403784439,0.500000009,2.));\n"
                              "#566=IFCPOLYLINE((#564,#565));\n#567=IFCARBITRARYOPENPROFILEDEF(.CURVE.,$,#566);\n"
                              "#568=IFCAXIS1PLACEMENT(#11,#12);\n#571=IFCSURFACEOFREVOLUTION(#567,#10,#568);\n";
  cases.push_back({"surface of revolution of a curve in space",
                   bottom + top + planes + spatial + face(600, "#571", true, {{504, true}, {514, false}}) + caps,
                   2 * kPi, 0.0});
  cases.push_back({"surface of revolution to a pole",
                   bottom + revolved("(0.,2.)") + face(600, "#571", true, {{504, true}}) +
                       "#51=IFCOPENSHELL((#600));\n#50=IFCADVANCEDBREP(#51);\n",
                   0.0, kPi * std::sqrt(5.0)});
  cases.push_back({"surface of linear extrusion",
                   bottom + top + planes +
                       "#580=IFCCIRCLE(#581,1.);\n#581=IFCAXIS2PLACEMENT2D(#582,$);\n#582=IFCCARTESIANPOINT((0.,0.));\n"
                       "#583=IFCDIRECTION((0.,0.,1.));\n#584=IFCSURFACEOFLINEAREXTRUSION(#585,#10,#583,2.);\n"
                       "#585=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#580);\n" +
                       face(600, "#584", true, {{504, true}, {514, false}}) + caps,
                   2 * kPi, 0.0});
  // A quarter of a torus of radii 2 and 0.5 between two circles about its tube (pi^2), on
  // the toroidal surface and on a circle turned about the z axis: faces that go about their
  // surface in v.
  const std::string tube =
      "#560=IFCAXIS2PLACEMENT3D(#561,#562,#563);\n#561=IFCCARTESIANPOINT((2.,0.,0.));\n"
      "#562=IFCDIRECTION((0.,-1.,0.));\n#563=IFCDIRECTION((1.,0.,0.));\n#564=IFCCIRCLE(#560,0.5);\n"
      "#565=IFCCARTESIANPOINT((2.5,0.,0.));\n#566=IFCVERTEXPOINT(#565);\n"
      "#567=IFCEDGECURVE(#566,#566,#564,.T.);\n"
      "#570=IFCAXIS2PLACEMENT3D(#571,#572,#573);\n#571=IFCCARTESIANPOINT((0.,2.,0.));\n"
      "#572=IFCDIRECTION((1.,0.,0.));\n#573=IFCDIRECTION((0.,1.,0.));\n#574=IFCCIRCLE(#570,0.5);\n"
      "#575=IFCCARTESIANPOINT((0.,2.5,0.));\n#576=IFCVERTEXPOINT(#575);\n"
      "#577=IFCEDGECURVE(#576,#576,#574,.T.);\n#51=IFCOPENSHELL((#600));\n#50=IFCADVANCEDBREP(#51);\n";
  cases.push_back(
      {"quarter torus",
       tube + "#524=IFCTOROIDALSURFACE(#10,2.,0.5);\n" + face(600, "#524", true, {{567, true}, {577, false}}), 0.0,
       kPi * kPi});
  cases.push_back({"surface of revolution of a circle",
                   tube +
                       "#580=IFCAXIS2PLACEMENT3D(#581,#582,#563);\n#581=IFCCARTESIANPOINT((0.,0.,0.));\n"
                       "#582=IFCDIRECTION((0.,-1.,0.));\n#583=IFCCIRCLE(#584,0.5);\n#584=IFCAXIS2PLACEMENT2D(#585,$);\n"
                       "#585=IFCCARTESIANPOINT((2.,0.));\n#586=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#583);\n"
                       "#587=IFCAXIS1PLACEMENT(#581,#588);\n#588=IFCDIRECTION((0.,1.,0.));\n"
                       "#589=IFCSURFACEOFREVOLUTION(#586,#580,#587);\n" +
                       face(600, "#589", true, {{567, true}, {577, false}}),
                   0.0, kPi * kPi});
  return cases;
}

TEST_F(IfcImport, CurvedAdvancedFacesMatchTheirClosedForms)
{
  for (const CurvedBrep& c : curvedBreps()) {
    const std::string path = proxyFile(c.records);
    HxSkIfcImportParams params;
    params.setDeviation(0.5);
    const ifcimport::IfcImportReport r = report(path, params);
    EXPECT_TRUE(r.skipped.empty()) << c.name << ": " << (r.skipped.empty() ? "" : r.skipped[0].reason);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull()) << c.name;
    const Shells s = shells(db);
    if (c.volume > 0.0)
      EXPECT_NEAR(s.volume, c.volume, c.volume * 0.005) << c.name;
    else
      EXPECT_NEAR(s.area, c.area, c.area * 0.005) << c.name;
    // A coarser deviation gives fewer triangles.
    HxSkIfcImportParams coarse;
    coarse.setDeviation(50.0);
    const HxSkDatabaseId coarseDb = import(path, coarse, result);
    ASSERT_FALSE(coarseDb.isNull()) << c.name;
    EXPECT_LT(shells(coarseDb).triangles, s.triangles) << c.name;
    std::filesystem::remove(path);
  }
}

TEST_F(IfcImport, BrepVoidsAreTakenOutWhicheverWayTheirFacesLook)
{
  // A 2 m cube with a 1 m void whose faces were written facing out, as an ordinary shell's.
  const std::string path =
      proxyFile(cubeShell(100, 0.0, 2.0) + cubeShell(200, 0.5, 1.5) + "#50=IFCFACETEDBREPWITHVOIDS(#130,(#230));\n");
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, params, result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  EXPECT_NEAR(shells(db).volume, 8.0 - 1.0, 1e-9);
}

TEST_F(IfcImport, StylesColourTheirItemsAndMaterials)
{
  // Item #50 has a transparent style of its own; item #55 takes the colour of the proxy's
  // material through the material's representation; the proxy is the first item's colour.
  // Only #50 is clear: the opaque #55 keeps the proxy without a clear material.
  const std::string path = proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n"
      "#52=IFCSTYLEDITEM(#50,(#53),$);\n#53=IFCSURFACESTYLE('glass',.BOTH.,(#54));\n"
      "#54=IFCSURFACESTYLERENDERING(#56,0.4,$,$,$,$,$,$,.NOTDEFINED.);\n#56=IFCCOLOURRGB($,1.,0.5,0.);\n"
      "#55=IFCEXTRUDEDAREASOLID(#51,#57,#12,1.);\n#57=IFCAXIS2PLACEMENT3D(#58,$,$);\n#58=IFCCARTESIANPOINT((5.,0.,0.));"
      "\n"
      "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50,#55));\n"
      "#60=IFCMATERIAL('steel',$,$);\n#61=IFCRELASSOCIATESMATERIAL('2kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#60);\n"
      "#62=IFCMATERIALDEFINITIONREPRESENTATION($,$,(#63),#60);\n#63=IFCSTYLEDREPRESENTATION(#2,$,$,(#64));\n"
      "#64=IFCSTYLEDITEM($,(#65),$);\n#65=IFCSURFACESTYLE('steel',.BOTH.,(#66));\n"
      "#66=IFCSURFACESTYLESHADING(#67,$);\n#67=IFCCOLOURRGB($,0.,0.,1.);\n");
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The shared proxy representation gives way to the one above.
  const std::string shared = "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));";
  text.erase(text.find(shared), shared.size());
  std::ofstream(path) << text;
  for (const std::uint8_t modeler : availableModelers()) {
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const auto entity = db.openObject()->getModels().front().openObject()->getEntities().front().openObject();
    EXPECT_EQ(entity->getColor(), HxSkColorDef(255, 128, 0));
    EXPECT_TRUE(entity->getMaterial().isNull());
    const auto geometries = entity->getGeometryDataList();
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(geometries[0].openObject()->getColor().getType(), HxSkColorDef::kDefault); // the entity's
    EXPECT_NEAR(geometries[0].openObject()->getTransparency(), 0.4, 1e-9);
    EXPECT_EQ(geometries[1].openObject()->getColor(), HxSkColorDef(0, 0, 255));
    EXPECT_EQ(geometries[1].openObject()->getTransparency(), 0.0);
  }
  std::filesystem::remove(path);
}

TEST_F(IfcImport, DeviationAndSegmentCountsSetTheTessellation)
{
  const std::string path =
      proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,1.);\n");
  struct Case
  {
    double deviation;
    std::uint16_t minPerCircle, maxPerCircle;
    std::size_t sides; // segments of the circle: sides walls plus two caps of sides - 2
  };
  const Case cases[] = {
      {500.0, 8, 128, 8}, {10.0, 8, 128, 23}, {0.1, 8, 128, 128}, {10.0, 8, 16, 16}, {10000.0, 12, 128, 12}};
  for (const Case& c : cases) {
    HxSkIfcImportParams params;
    params.setDeviation(c.deviation);
    params.setMinPerCircle(c.minPerCircle);
    params.setMaxPerCircle(c.maxPerCircle);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(shells(db).triangles, 2 * c.sides + 2 * (c.sides - 2)) << c.deviation;
  }
  std::filesystem::remove(path);
}

TEST_F(IfcImport, MalformedFileImportsTheRestAndListsWhatItSkipped)
{
  const std::string path = std::string(HFN_TEST_DATA_DIR) + "/malformed.ifc";
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = import(path, params, result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  // The user is told how many items were left out and which.
  const std::string warnings = ifcimport::toUtf8(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find(" items skipped"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("\n#303: "), std::string::npos) << warnings;
  const Shells all = shells(db);
  EXPECT_EQ(all.entities, 1u);
  EXPECT_NEAR(all.volume, 6.0, 1e-9);

  const ifcimport::IfcImportReport r = report(path);
  std::vector<std::uint64_t> labels;
  for (const auto& s : r.skipped) {
    labels.push_back(s.label);
    EXPECT_FALSE(s.reason.empty()) << s.label;
  }
  // The unknown entity, the extrusion without its profile, the record cut short and the
  // representation item that names it.
  for (std::uint64_t label : {203u, 303u, 403u})
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;

  // The extrusion is named with the profile the file lacks; loading with validation also names
  // what the reader dropped: the dangling reference.
  const auto danglingNamed = [](const ifcimport::IfcImportReport& report) {
    return std::count_if(report.skipped.begin(), report.skipped.end(), [](const ifcimport::SkippedItem& s) {
      return s.label == 203u && s.reason.find("#9999") != std::string::npos;
    });
  };
  HxSkIfcImportParams validating;
  validating.setLoadingWithValidation(true);
  EXPECT_EQ(danglingNamed(r), 1);
  EXPECT_EQ(danglingNamed(report(path, validating)), 2);
  EXPECT_GT(report(path, validating).skipped.size(), r.skipped.size());
}

namespace {

// A proxy file whose body is the representation #43 that the records write, of several items.
std::string proxyFileDrawing43(const std::string& records)
{
  const std::string path = proxyFile(records);
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  text.replace(text.find("#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42))"), 40, "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#43))");
  std::ofstream(path) << text;
  return path;
}

} // namespace

// References that go round in a circle (a boolean of itself, a mapped item that maps itself,
// a composite profile and a composite curve made of themselves) are skipped with a reason;
// the box beside them imports.
TEST_F(IfcImport, ItemsWhoseReferencesGoRoundInACircleAreSkipped)
{
  const std::string path =
      proxyFileDrawing43("#50=IFCBOOLEANRESULT(.DIFFERENCE.,#50,#50);\n"
                         "#60=IFCMAPPEDITEM(#61,#63);\n#61=IFCREPRESENTATIONMAP(#10,#62);\n"
                         "#62=IFCSHAPEREPRESENTATION(#2,'Body','MappedRepresentation',(#60));\n"
                         "#63=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n"
                         "#70=IFCEXTRUDEDAREASOLID(#71,#10,#12,1.);\n#71=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#71),$);\n"
                         "#80=IFCCOMPOSITECURVE((#81),.F.);\n#81=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#80);\n"
                         "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                         "#43=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50,#60,#70,#80,#90));\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const ifcimport::IfcImportReport r = report(path, paramsFor(modeler));
    std::vector<std::uint64_t> labels;
    for (const auto& s : r.skipped)
      labels.push_back(s.label);
    for (std::uint64_t label : {50u, 60u, 71u, 80u})
      EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).volume, 6.0, 1e-6);
  }
  std::filesystem::remove(path);
}

namespace {

// How a notched bar is cut: notches between teeth, or notches alone, along x or along y.
enum class Bar
{
  NotchesAndTeeth,
  Notches,
  NotchesAlongY
};

// A bar 1 m square and `links` metres long, cut down one chain of as many differences as
// Tekla writes a member's cuts: a notch 0.25 m wide and deep in the top of each even metre, a
// tooth sloping down from the top to 0.25 m over each odd one (a bounded half-space), or a
// notch in every metre. The outermost link is #50; `firstOperand` replaces what the innermost
// link cuts (the bar #100).
std::string notchedBar(int links, const std::string& firstOperand = "#100", Bar bar = Bar::NotchesAndTeeth)
{
  // A plane point at `along` metres down the bar, `across` it.
  const auto at = [&](const std::string& along, const std::string& across) {
    return bar == Bar::NotchesAlongY ? across + "," + along : along + "," + across;
  };
  std::string records = "#100=IFCEXTRUDEDAREASOLID(#101,#10,#12,1.);\n#101=IFCRECTANGLEPROFILEDEF(.AREA.,$,#102," +
                        at(std::to_string(links) + ".", "1.") +
                        ");\n#102=IFCAXIS2PLACEMENT2D(#103,$);\n#103=IFCCARTESIANPOINT((" +
                        at(std::to_string(links / 2.0), "0.5") + "));\n#104=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," +
                        at("0.25", "2.") + ");\n#105=IFCDIRECTION((0.6,0.,0.8));\n";
  std::string previous = firstOperand;
  for (int i = 0; i < links; ++i) {
    const auto id = [&](int k) { return "#" + std::to_string(1000 + 10 * i + k); };
    const std::string x = std::to_string(i);
    if (i % 2 == 0 || bar != Bar::NotchesAndTeeth)
      records += id(0) + "=IFCEXTRUDEDAREASOLID(#104," + id(1) + ",#12,0.5);\n" + id(1) + "=IFCAXIS2PLACEMENT3D(" +
                 id(2) + ",$,$);\n" + id(2) + "=IFCCARTESIANPOINT((" + at(x + ".25", "0.5") + ",0.75));\n";
    else
      records += id(0) + "=IFCPOLYGONALBOUNDEDHALFSPACE(" + id(1) + ",.F.,#10," + id(4) + ");\n" + id(1) +
                 "=IFCPLANE(" + id(2) + ");\n" + id(2) + "=IFCAXIS2PLACEMENT3D(" + id(3) + ",#105,$);\n" + id(3) +
                 "=IFCCARTESIANPOINT((" + x + ".,0.,1.));\n" + id(4) + "=IFCPOLYLINE((" + id(5) + "," + id(6) + "," +
                 id(7) + "," + id(8) + "," + id(5) + "));\n" + id(5) + "=IFCCARTESIANPOINT((" + x + ".,-1.));\n" +
                 id(6) + "=IFCCARTESIANPOINT((" + x + ".,2.));\n" + id(7) + "=IFCCARTESIANPOINT((" +
                 std::to_string(i + 1) + ".,2.));\n" + id(8) + "=IFCCARTESIANPOINT((" + std::to_string(i + 1) +
                 ".,-1.));\n";
    const std::string link = i + 1 == links ? "#50" : "#" + std::to_string(100000 + i);
    records += link + "=IFCBOOLEANRESULT(.DIFFERENCE.," + previous + "," + id(0) + ");\n";
    previous = link;
  }
  return records;
}

} // namespace

// However many links a chain of differences has, it is cut whole and closed, in both kernels;
// a chain that comes back to one of its own links, or cuts itself away, is skipped with its
// reason.
TEST_F(IfcImport, AChainOfHundredsOfDifferencesIsCutWhole)
{
  // Notches alone are all cut in one pass, whose seams were left open past about 600 of them,
  // whichever way the bar runs; with teeth between them each is cut between two half-spaces,
  // which costs more a link.
  const struct
  {
    const char* name;
    Bar bar;
    int links;
  } bars[] = {{"notches", Bar::Notches, 700},
              {"notches along y", Bar::NotchesAlongY, 1000},
              {"notches and teeth", Bar::NotchesAndTeeth, 240}};
  for (const auto& [name, bar, links] : bars) {
    SCOPED_TRACE(name);
    const std::string path = proxyFile(notchedBar(links, "#100", bar));
    const double notch = 0.25 * 0.25, tooth = 0.5 * 0.75;
    const bool teeth = bar == Bar::NotchesAndTeeth;
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const HxSkDatabaseId db = importedWhole(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_NEAR(s.volume, links - (teeth ? links / 2 * (notch + tooth) : links * notch), 1e-9 * links);
      EXPECT_NEAR(bar == Bar::NotchesAlongY ? s.high.y - s.low.y : s.high.x - s.low.x, links, 1e-9);
      EXPECT_EQ(openSides(db), 0u);
    }
    std::filesystem::remove(path);
  }
  const int links = 240;
  const struct
  {
    const char* name;
    std::string records;
  } cycles[] = {
      {"the innermost link cuts a link half way out", notchedBar(links, "#100120")},
      {"the chain cuts itself away", notchedBar(links) + "#60=IFCBOOLEANRESULT(.DIFFERENCE.,#50,#60);\n"},
  };
  for (const auto& c : cycles) {
    SCOPED_TRACE(c.name);
    std::string records = c.records + "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
                                      "#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n";
    const bool cutsItself = records.find("#60=") != std::string::npos;
    records += std::string("#43=IFCSHAPEREPRESENTATION(#2,'Body','CSG',(") + (cutsItself ? "#60" : "#50") + ",#90));\n";
    const std::string cyclic = proxyFileDrawing43(records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = report(cyclic, paramsFor(modeler));
      ASSERT_FALSE(r.skipped.empty());
      EXPECT_NE(r.skipped.front().reason.find(cutsItself ? "circle" : "comes back to one of its own links"),
                std::string::npos)
          << r.skipped.front().reason;
      const HxSkDatabaseId db = importWith(cyclic, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).volume, 6.0, 1e-6) << "the box beside the chain";
    }
    std::filesystem::remove(cyclic);
  }
}

// A round bar along x, `links` metres long and 0.5 in radius about y = z = 0.5, as #110: the
// solid kernel cuts it itself, where it hands a square bar's cuts to the mesh kernel.
std::string roundBar(int links)
{
  return "#110=IFCEXTRUDEDAREASOLID(#111,#112,#12," + std::to_string(links) +
         ".);\n#111=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,0.5);\n#112=IFCAXIS2PLACEMENT3D(#113,#114,#115);\n"
         "#113=IFCCARTESIANPOINT((0.,0.5,0.5));\n#114=IFCDIRECTION((1.,0.,0.));\n#115=IFCDIRECTION((0.,1.,0.));\n";
}

// One cutter of ten that cannot be made, whatever keeps it from being made, is left out alone
// and named: the other nine cuts are made, as they are where that cutter lies away from the
// bar. The solid the cuts are taken from is the item itself: without it the item is named.
TEST_F(IfcImport, ACutterThatCannotBeMadeIsLeftOutOfItsChainAlone)
{
  const int links = 10;
  const struct
  {
    const char* name;
    std::string base;
  } bars[] = {{"square bar", ""}, {"round bar", roundBar(links)}};
  const std::string cutter = "#1040=IFCEXTRUDEDAREASOLID(#104,#1041,#12,0.5);";
  const struct
  {
    const char* name;
    std::string from, to, reason;
    std::uint64_t named = 1040;
  } cutters[] = {
      {"no depth", cutter, "#1040=IFCEXTRUDEDAREASOLID(#104,#1041,#12,0.);", "the extrusion has no depth"},
      {"no width", cutter,
       "#1040=IFCEXTRUDEDAREASOLID(#1045,#1041,#12,0.5);\n#1045=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.,2.);",
       "the profile has a dimension of zero (#1045)"},
      {"a cartesian point", cutter, "#1040=IFCCARTESIANPOINT((4.25,0.5,0.75));", "unsupported solid IFCCARTESIANPOINT"},
      {"a profile that is a direction", cutter,
       "#1040=IFCEXTRUDEDAREASOLID(#1045,#1041,#12,0.5);\n#1045=IFCDIRECTION((1.,0.));",
       "unsupported profile IFCDIRECTION (#1045)"},
      {"a position that is a direction", cutter, "#1040=IFCEXTRUDEDAREASOLID(#104,#12,#12,0.5);",
       "an IFCDIRECTION stands where an axis placement belongs (#12)"},
      {"a direction that is a point", cutter, "#1040=IFCEXTRUDEDAREASOLID(#104,#1041,#1042,0.5);",
       "an IFCCARTESIANPOINT stands where a direction belongs (#1042)"},
      {"a revolution about a direction", cutter, "#1040=IFCREVOLVEDAREASOLID(#104,#1041,#12,1.);",
       "an IFCDIRECTION stands where an axis placement of one axis belongs (#12)"},
      {"a half-space bounded by a point", cutter, "#1040=IFCHALFSPACESOLID(#1042,.F.);",
       "the half-space is not bounded by a plane"},
      {"a record that cannot be read", cutter, "#1040=IFCEXTRUDEDAREASOLID(#104,#1041,#12,0.5,,);",
       "the second operand of #100004 is not in the file or could not be read"},
      {"a record the file lacks", cutter, "", "the second operand of #100004 is not in the file or could not be read"},
      {"an operand unset", "#100004=IFCBOOLEANRESULT(.DIFFERENCE.,#100003,#1040);",
       "#100004=IFCBOOLEANRESULT(.DIFFERENCE.,#100003,$);", "the boolean lacks its second operand", 100004},
      {"a position the file lacks", cutter, "#1040=IFCEXTRUDEDAREASOLID(#104,#99999,#12,0.5);",
       "#99999, which it names, is not in the file or could not be read"},
      {"a position whose point the file lacks", "#1041=IFCAXIS2PLACEMENT3D(#1042,$,$);",
       "#1041=IFCAXIS2PLACEMENT3D(#99999,$,$);",
       "#99999, which it names, is not in the file or could not be read (#1041)"},
  };
  for (const auto& bar : bars) {
    SCOPED_TRACE(bar.name);
    const std::string records = bar.base + notchedBar(links, bar.base.empty() ? "#100" : "#110", Bar::Notches);
    const auto edited = [&](const std::string& from, const std::string& to) {
      std::string text = records;
      text.replace(text.find(from), from.size(), to);
      return proxyFile(text);
    };
    const std::string away =
        edited("#1042=IFCCARTESIANPOINT((4.25,0.5,0.75));", "#1042=IFCCARTESIANPOINT((4.25,0.5,100.));");
    for (const auto& c : cutters) {
      SCOPED_TRACE(c.name);
      const std::string path = edited(c.from, c.to);
      for (const std::uint8_t modeler : availableModelers()) {
        SCOPED_TRACE(int(modeler));
        const ifcimport::IfcImportReport r = report(path, paramsFor(modeler));
        // The reader names a record it could not read, by the same number.
        ASSERT_FALSE(r.skipped.empty());
        for (const ifcimport::SkippedItem& s : r.skipped)
          EXPECT_EQ(s.label, c.named) << s.reason;
        EXPECT_NE(r.skipped.back().reason.find(c.reason + ": it was left out of its boolean"), std::string::npos)
            << r.skipped.back().reason;
        EXPECT_EQ(r.entities.count(40), 1u);
        const HxSkDatabaseId db = importWith(path, modeler);
        ASSERT_FALSE(db.isNull());
        const Shells s = shells(db), nine = shellsImportedWhole(away, modeler);
        EXPECT_NEAR(s.volume, nine.volume, 1e-9 * links);
        if (bar.base.empty()) {
          EXPECT_NEAR(s.volume, links - (links - 1) * 0.25 * 0.25, 1e-9 * links);
        }
        EXPECT_EQ(openSides(db), 0u);
      }
      std::filesystem::remove(path);
    }
    std::filesystem::remove(away);
  }
  // The bar itself is the item: without it the item is named, and the box beside it drawn alone.
  const struct
  {
    const char* name;
    std::string from, to, reason;
  } bases[] = {
      {"a bar the file lacks", "#100=IFCEXTRUDEDAREASOLID(#101,#10,#12,1.);", "",
       "the boolean's first operand #100, which it names, is not in the file or could not be read"},
      {"a bar whose position the file lacks", "#100=IFCEXTRUDEDAREASOLID(#101,#10,#12,1.);",
       "#100=IFCEXTRUDEDAREASOLID(#101,#99999,#12,1.);", "#99999, which it names, is not in the file"},
  };
  for (const auto& base : bases) {
    SCOPED_TRACE(base.name);
    std::string text = notchedBar(links, "#100", Bar::Notches) +
                       "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                       "#43=IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#50,#90));\n";
    text.replace(text.find(base.from), base.from.size(), base.to);
    const std::string path = proxyFileDrawing43(text);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = report(path, paramsFor(modeler));
      ASSERT_EQ(r.skipped.size(), 1u);
      EXPECT_NE(r.skipped.front().reason.find(base.reason), std::string::npos) << r.skipped.front().reason;
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).volume, 6.0, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

// Prisms 1.2 across (cylinders, or square ones) a metre apart along x, from 0 and 0.5 up by
// turns, 1 high, joined by a chain of `count` - 1 unions whose first operand (or second) is
// the chain so far; the outermost is #50. `volume` takes the union's.
std::string prismUnions(int count, bool round, bool firstOperandChains, double& volume)
{
  const double r = 0.6, lens = 2 * r * r * std::acos(0.5 / r) - 0.5 * std::sqrt(4 * r * r - 1.0);
  volume = round ? count * kPi * r * r - (count - 1) * lens * 0.5 : count * 1.44 - (count - 1) * 0.2 * 1.2 * 0.5;
  std::string records =
      round ? "#101=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,0.6);\n" : "#101=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.2,1.2);\n";
  std::string previous;
  for (int i = 0; i < count; ++i) {
    const std::string id = "#" + std::to_string(1000 + 10 * i);
    const std::string at = "#" + std::to_string(1000 + 10 * i + 1), point = "#" + std::to_string(1000 + 10 * i + 2);
    records += id + "=IFCEXTRUDEDAREASOLID(#101," + at + ",#12,1.);\n" + at + "=IFCAXIS2PLACEMENT3D(" + point +
               ",$,$);\n" + point + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.," + (i % 2 ? "0.5" : "0.") +
               "));\n";
    if (i == 0) {
      previous = id;
      continue;
    }
    const std::string link = i + 1 == count ? "#50" : "#" + std::to_string(100000 + i);
    records +=
        link + "=IFCBOOLEANRESULT(.UNION.," + (firstOperandChains ? previous + "," + id : id + "," + previous) + ");\n";
    previous = link;
  }
  return records;
}

// A chain of unions is joined whole, past the items' nesting limit, its operands chained
// first or second: cylinders, which the solid kernel joins itself, and square prisms, which
// it leaves to the mesh kernel (2,000 of them took 26 s joined one after another).
TEST_F(IfcImport, AChainOfHundredsOfUnionsIsJoinedWhole)
{
  const struct
  {
    bool round;
    int count;
  } chains[] = {{true, 64}, {false, 64}, {false, 2000}};
  for (const bool first : {true, false})
    for (const auto& [round, count] : chains) {
      SCOPED_TRACE(std::string(round ? "cylinders" : "prisms") + (first ? ", first" : ", second") +
                   " operands chained, " + std::to_string(count));
      double volume = 0.0;
      const std::string path = proxyFile(prismUnions(count, round, first, volume));
      for (const std::uint8_t modeler : availableModelers()) {
        SCOPED_TRACE(int(modeler));
        const HxSkDatabaseId db = importedWhole(path, modeler);
        ASSERT_FALSE(db.isNull());
        const Shells s = shells(db);
        EXPECT_NEAR(s.volume, volume, (round ? 2e-3 : 1e-9) * volume);
        EXPECT_NEAR(s.high.x - s.low.x, count - 1 + 1.2, round ? 1e-3 : 1e-9);
        EXPECT_NEAR(s.high.z - s.low.z, 1.5, 1e-9);
        EXPECT_EQ(openSides(db), 0u);
      }
      std::filesystem::remove(path);
    }
}

// One part of ten that cannot be made is left out of its chain of unions alone, and named; the
// others are joined, the chain broken where that part was.
TEST_F(IfcImport, APartThatCannotBeMadeIsLeftOutOfItsUnionsAlone)
{
  const std::string part = "#1040=IFCEXTRUDEDAREASOLID(#101,#1041,#12,1.);";
  const struct
  {
    const char* name;
    std::string to, reason;
  } parts[] = {
      {"a cartesian point", "#1040=IFCCARTESIANPOINT((4.,0.,0.));", "unsupported solid IFCCARTESIANPOINT"},
      {"a record the file lacks", "", "the second operand of #100004 is not in the file or could not be read"},
      {"a position the file lacks", "#1040=IFCEXTRUDEDAREASOLID(#101,#99999,#12,1.);", "#99999, which it names"},
  };
  const double r = 0.6, lens = 2 * r * r * std::acos(0.5 / r) - 0.5 * std::sqrt(4 * r * r - 1.0);
  for (const bool round : {false, true})
    for (const auto& c : parts) {
      SCOPED_TRACE(std::string(round ? "cylinders, " : "prisms, ") + c.name);
      double volume = 0.0;
      std::string records = prismUnions(10, round, true, volume);
      records.replace(records.find(part), part.size(), c.to);
      // Without the fifth part the chain is two, each without the overlaps that part had.
      volume -= round ? kPi * r * r - lens : 1.2 * 1.2 - 2 * 0.2 * 1.2 * 0.5;
      const std::string path = proxyFile(records);
      for (const std::uint8_t modeler : availableModelers()) {
        SCOPED_TRACE(int(modeler));
        const ifcimport::IfcImportReport report = this->report(path, paramsFor(modeler));
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_EQ(report.skipped.front().label, 1040u);
        EXPECT_NE(report.skipped.front().reason.find(c.reason), std::string::npos) << report.skipped.front().reason;
        const HxSkDatabaseId db = importWith(path, modeler);
        ASSERT_FALSE(db.isNull());
        EXPECT_NEAR(shells(db).volume, volume, (round ? 2e-3 : 1e-9) * volume);
        EXPECT_EQ(openSides(db), 0u);
      }
      std::filesystem::remove(path);
    }
}

namespace {

// A chain of thousands of links made flat takes about a second; down the stack, a link at a
// time, it took minutes. Sanitized builds take several times longer.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFlatBooleanCpuSeconds = 40;
#else
constexpr double kFlatBooleanCpuSeconds = 5;
#endif

// A bar of `pieces` square prisms, each 1.2 along x, 1 across and 1 high, a metre apart, each
// joined to the bar so far and then notched 0.25 deep across its top: a chain of unions and
// differences by turns, each link the first operand of the next (or, `secondChains`, of each
// union the second), the outermost #50. Each notch lies beyond its prism's middle: at 0.25,
// 0.125 wide, where the next prism does not reach it, or at 0.5, 0.1 wide, where the next one
// fills it in again (`refilled`), all but the last. `volume` takes the chain's.
std::string partsAndNotches(int pieces, bool refilled, bool secondChains, double& volume)
{
  const double at = refilled ? 0.5 : 0.25, width = refilled ? 0.1 : 0.125;
  volume = pieces - 1 + 1.2 - (refilled ? 1 : pieces) * width * 0.25;
  std::string records = "#101=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.2,1.);\n#104=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," +
                        std::to_string(width) + ",2.);\n";
  std::string previous;
  for (int i = 0; i < pieces; ++i) {
    const auto id = [&](int k) { return "#" + std::to_string(1000 + 10 * i + k); };
    records += id(0) + "=IFCEXTRUDEDAREASOLID(#101," + id(1) + ",#12,1.);\n" + id(1) + "=IFCAXIS2PLACEMENT3D(" + id(2) +
               ",$,$);\n" + id(2) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.5,0.));\n" + id(5) +
               "=IFCEXTRUDEDAREASOLID(#104," + id(6) + ",#12,0.5);\n" + id(6) + "=IFCAXIS2PLACEMENT3D(" + id(7) +
               ",$,$);\n" + id(7) + "=IFCCARTESIANPOINT((" + std::to_string(i + at) + ",0.5,0.75));\n";
    std::string joined = id(0);
    if (i > 0) {
      joined = "#" + std::to_string(200000 + 2 * i);
      records += joined + "=IFCBOOLEANRESULT(.UNION.," +
                 (secondChains ? id(0) + "," + previous : previous + "," + id(0)) + ");\n";
    }
    previous = i + 1 == pieces ? "#50" : "#" + std::to_string(200001 + 2 * i);
    records += previous + "=IFCBOOLEANRESULT(.DIFFERENCE.," + joined + "," + id(5) + ");\n";
  }
  return records;
}

// A cube 1 across about x = y = 0 cut by `levels` slots 0.01 wide across its top, down a DAG
// whose every level is a difference of the union of the next level with itself: written out,
// it would take 2^levels copies of the cube. The outermost is #50.
std::string sharedLinks(int levels, double& volume)
{
  volume = 1.0 - levels * 0.01 * 0.25;
  std::string records = "#101=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n#104=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,"
                        "0.01,2.);\n#99=IFCEXTRUDEDAREASOLID(#101,#10,#12,1.);\n";
  for (int k = 0; k < levels; ++k) {
    const std::string difference = k ? "#" + std::to_string(300000 + 2 * k) : "#50";
    const std::string next = k + 1 < levels ? "#" + std::to_string(300000 + 2 * k + 2) : "#99";
    const std::string id = "#" + std::to_string(1000 + 10 * k), at = "#" + std::to_string(1001 + 10 * k),
                      point = "#" + std::to_string(1002 + 10 * k);
    records += id + "=IFCEXTRUDEDAREASOLID(#104," + at + ",#12,0.5);\n" + at + "=IFCAXIS2PLACEMENT3D(" + point +
               ",$,$);\n" + point + "=IFCCARTESIANPOINT((" + std::to_string(-0.5 + (k + 0.5) / levels) +
               ",0.,0.75));\n" + difference + "=IFCBOOLEANRESULT(.DIFFERENCE.,#" + std::to_string(300001 + 2 * k) +
               "," + id + ");\n#" + std::to_string(300001 + 2 * k) + "=IFCBOOLEANRESULT(.UNION.," + next + "," + next +
               ");\n";
  }
  return records;
}

} // namespace

// Chains of unions and differences by turns, thousands of links long, and links shared level
// after level are made flat, as chains of one kind are, in both kernels and in time; the
// notches a later part fills in again stay filled. One that comes back to itself is named.
TEST_F(IfcImport, ChainsOfUnionsAndDifferencesByTurnsAreMadeFlat)
{
  const struct
  {
    const char* name;
    int pieces;
    bool refilled, secondChains;
  } chains[] = {{"500 parts and their notches", 500, false, false},
                {"2,500 parts and their notches", 2500, false, false},
                {"500 parts, each union's second operand the chain", 500, false, true},
                {"500 parts, each filling in the notch before it", 500, true, false},
                {"8 parts, each filling in the notch before it", 8, true, false}};
  // The last is cut by a cylinder too, far off the bar, and so is the solid kernel's own.
  const std::string farCylinder = "#60=IFCBOOLEANRESULT(.DIFFERENCE.,#50,#110);\n" + roundBar(1) +
                                  "#43=IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#60));\n";
  for (const auto& c : chains) {
    SCOPED_TRACE(c.name);
    double volume = 0.0;
    std::string records = partsAndNotches(c.pieces, c.refilled, c.secondChains, volume);
    const bool exact = c.pieces < 10;
    if (exact) {
      records += farCylinder;
      records.replace(records.find("(0.,0.5,0.5)"), 12, "(0.,-9.5,0.5)");
    }
    const std::string path = exact ? proxyFileDrawing43(records) : proxyFile(records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, kFlatBooleanCpuSeconds);
      for (const ifcimport::SkippedItem& s : timed.report.skipped)
        ADD_FAILURE() << "#" << s.label << " " << s.reason;
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_NEAR(s.volume, volume, 1e-9 * volume);
      EXPECT_EQ(openSides(db), 0u);
    }
    std::filesystem::remove(path);
  }
  double volume = 0.0;
  const std::string shared = proxyFile(sharedLinks(40, volume));
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const TimedReport timed = timedReport(shared, modeler);
    EXPECT_LT(timed.cpuSeconds, kFlatBooleanCpuSeconds);
    EXPECT_TRUE(timed.report.skipped.empty()) << timed.report.skipped.front().reason;
    const HxSkDatabaseId db = importWith(shared, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).volume, volume, 1e-9);
  }
  std::filesystem::remove(shared);
  // The chain's third union takes the outermost link as its part: it comes back to itself.
  std::string records = partsAndNotches(10, false, false, volume);
  const std::string third = "#200006=IFCBOOLEANRESULT(.UNION.,#200005,#1030);";
  records.replace(records.find(third), third.size(), "#200006=IFCBOOLEANRESULT(.UNION.,#200005,#50);");
  const std::string cyclic = proxyFileDrawing43(records + "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
                                                          "#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                                                          "#43=IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#50,#90));\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const ifcimport::IfcImportReport r = report(cyclic, paramsFor(modeler));
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_NE(r.skipped.front().reason.find("circle"), std::string::npos) << r.skipped.front().reason;
    const HxSkDatabaseId db = importWith(cyclic, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).volume, 6.0, 1e-9) << "the box beside the chain";
  }
  std::filesystem::remove(cyclic);
}

// An annotation's text beside a solid is reported as a text that is not drawn, never as a
// solid the modeler does not know; the solid still imports.
TEST_F(IfcImport, TextLiteralsAreNamedAsTexts)
{
  std::string path = proxyFileDrawing43("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n"
                                        "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                                        "#60=IFCTEXTLITERALWITHEXTENT('Room 1',#10,.LEFT.,#61,'bottom-left');\n"
                                        "#61=IFCPLANAREXTENT(2.,0.5);\n#62=IFCTEXTLITERAL('North',#10,.LEFT.);\n"
                                        "#43=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50,#60,#62));\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    std::map<std::uint64_t, std::string> reasons;
    for (const auto& s : report(path, paramsFor(modeler)).skipped)
      reasons[s.label] = s.reason;
    for (const auto& [label, literal] : {std::pair<std::uint64_t, const char*>{60u, "Room 1"}, {62u, "North"}}) {
      ASSERT_TRUE(reasons.count(label)) << label;
      EXPECT_NE(reasons[label].find(std::string("the text \"") + literal + "\""), std::string::npos) << reasons[label];
      EXPECT_EQ(reasons[label].find("solid"), std::string::npos) << reasons[label];
    }
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).volume, 6.0, 1e-6);
  }
  std::filesystem::remove(path);
}

TEST_F(IfcImport, CutAndScrambledSamplesImportWhatTheyCanOrFail)
{
  // Every sample cut at several places, and with its references shifted by one: each import
  // gives a database or a failure, never a crash or a hang.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ifcimport_cut_" + std::to_string(::getpid()) + ".ifc")).string();
  std::size_t imported = 0, failed = 0;
  for (const std::string& sampleFile : sampleFiles()) {
    std::string text;
    {
      std::ifstream in(sampleFile, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string shifted = text;
    for (std::size_t at = shifted.find("(#"); at != std::string::npos; at = shifted.find("(#", at + 2))
      shifted.insert(at + 2, "1");
    std::vector<std::string> variants = {shifted};
    for (const double fraction : {0.3, 0.55, 0.8, 0.95})
      variants.push_back(text.substr(0, static_cast<std::size_t>(static_cast<double>(text.size()) * fraction)));
    for (const std::string& variant : variants) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << variant;
      for (const std::uint8_t modeler : availableModelers()) {
        HxSkIfcImportParams params;
        params.setModelerType(modeler);
        HxSkResult result = eHxSkOk;
        const HxSkDatabaseId db = import(path, params, result);
        (db.isNull() ? failed : imported) += 1;
        EXPECT_EQ(db.isNull(), !hxSkSucceeded(result)) << sampleFile;
      }
    }
  }
  std::filesystem::remove(path);
  EXPECT_GT(imported, 0u);
  EXPECT_GT(failed, 0u);
}

TEST_F(IfcImport, UnreadableFilesAndMissingModelersFail)
{
  struct Case
  {
    std::string path;
    std::uint8_t modeler;
    HxSkResult result;
  };
  const std::string empty = proxyFile("");
  const Case cases[] = {
      {sample("no_such_file.ifc"), 0, eHxSkCantOpenFile},
      {empty, 0, eHxSkEmptyImport},
      {sample("IFC4--Basic_geometric_shape--Extruded_solid.ifc"), 1, eHxSkImportFailed},
  };
  for (const Case& c : cases) {
    HxSkIfcImportParams params;
    params.setModelerType(c.modeler);
    HxSkResult result = eHxSkOk;
    EXPECT_TRUE(import(c.path, params, result).isNull()) << c.path;
    EXPECT_EQ(result, c.result) << c.path;
  }
  std::filesystem::remove(empty);
}

// Threads, and reading every instance through the schema's classes (loading with
// validation) or only splitting the records, change nothing in the scene.
TEST_F(IfcImport, ThreadCountsAndValidationGiveTheSameScene)
{
  const std::string path = sample("IFC4--Placements_and_GIS_referencing--Grid_placement.ifc");
  std::vector<std::tuple<std::size_t, std::size_t, double>> seen;
  for (const bool validating : {false, true})
    for (const bool multithreaded : {false, true}) {
      HxSkIfcImportParams params;
      params.setEnableMultithreading(multithreaded);
      params.setThreadsCount(6);
      params.setLoadingWithValidation(validating);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      seen.emplace_back(s.entities, s.triangles, s.volume);
    }
  EXPECT_GT(std::get<1>(seen[0]), 0u);
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], seen[0]) << i;
}

} // namespace

namespace {

std::string narrow(const HxString& text)
{
  std::string out;
  for (const wchar_t* p = text.c_str(); *p; ++p)
    out += static_cast<char>(*p);
  return out;
}

// Everything the scene holds of its entities, in their order: names, colours, materials,
// each geometry's colour, transparency, points and faces, bit for bit.
std::string sceneText(const HxSkDatabaseId& db)
{
  std::string text;
  char number[32];
  const auto add = [&](double v) {
    std::snprintf(number, sizeof number, " %a", v);
    text += number;
  };
  for (const HxSkModelId& model : db.openObject()->getModels())
    for (const HxSkEntityId& id : model.openObject()->getEntities()) {
      const auto entity = id.openObject();
      text += narrow(entity->getName()) + " colour " + std::to_string(entity->getColor().rawValue()) + " material " +
              std::to_string(!entity->getMaterial().isNull()) + "\n";
      for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList()) {
        const auto data = geometry.openObject();
        text += " geometry " + std::to_string(data->getColor().rawValue());
        add(data->getTransparency());
        if (const auto shell = geometry.openAsShell(); !shell.isNull()) {
          for (const HxGePoint3d& p : shell->getVertices())
            add(p.x), add(p.y), add(p.z);
          for (const std::int32_t f : shell->getFaces())
            text += " " + std::to_string(f);
        } else if (const auto line = geometry.openAsPolyline(); !line.isNull())
          for (const HxGePoint3d& p : line->getPoints())
            add(p.x), add(p.y), add(p.z);
        text += "\n";
      }
    }
  return text;
}

// More products than the threads build ahead of the one awaited, of every kind the scene's
// writer treats apart (solids of their own size and place, unstyled spaces made clear,
// products drawn by their axis alone), come out the same, in the same order, on one thread
// and on many.
TEST_F(IfcImport, ManyProductsGiveTheSameSceneOnOneThreadAndOnMany)
{
  std::string data = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n";
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(1000 + 10 * i);
    const auto id = [&](int k) { return "#" + std::to_string(1000 + 10 * i + k); };
    const std::string at = "(" + std::to_string(i % 40) + ".5," + std::to_string(i / 40) + ".25,0.)";
    data += id(1) + "=IFCCARTESIANPOINT(" + at + ");\n" + id(2) + "=IFCAXIS2PLACEMENT3D(" + id(1) + ",$,$);\n" + id(3) +
            "=IFCLOCALPLACEMENT(#20," + id(2) + ");\n";
    if (i % 11 == 5) {
      data += id(4) + "=IFCCARTESIANPOINT((0.,0.,0.));\n" + id(5) + "=IFCCARTESIANPOINT((" + std::to_string(i % 7 + 1) +
              ".,0.,0.));\n" + id(6) + "=IFCPOLYLINE((" + id(4) + "," + id(5) + "));\n" + id(7) +
              "=IFCSHAPEREPRESENTATION(#2,'Axis','Curve3D',(" + id(6) + "));\n";
    } else {
      data += id(4) + "=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," + std::to_string(0.25 + (i % 13) * 0.125) + "," +
              std::to_string(0.5 + (i % 5) * 0.25) + ");\n" + id(5) + "=IFCEXTRUDEDAREASOLID(" + id(4) + ",#10,#12," +
              std::to_string(1 + i % 3) + ".);\n" + id(7) + "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(5) +
              "));\n";
    }
    data += id(8) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(7) + "));\n" + id(9) +
            (i % 7 == 3 ? "=IFCSPACE('" : "=IFCBUILDINGELEMENTPROXY('") + "p" + n + "',$,'product " + n + "',$,$," +
            id(3) + "," + id(8) + ",$,$" + (i % 7 == 3 ? ",$,$" : "") + ");\n";
  }
  const std::string path = proxyFile(data);
  std::vector<std::string> scenes;
  for (const bool multithreaded : {false, true}) {
    HxSkIfcImportParams params;
    params.setEnableMultithreading(multithreaded);
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(shells(db).entities, 1501u);
    scenes.push_back(sceneText(db));
    hxSkGetFactory().removeDatabase(db);
  }
  std::filesystem::remove(path);
  const std::size_t space = scenes[0].find("product 1030 colour");
  ASSERT_NE(space, std::string::npos);
  EXPECT_NE(scenes[0].substr(space, scenes[0].find('\n', space) - space).find("material 1"), std::string::npos)
      << "an unstyled space is made clear";
  EXPECT_TRUE(scenes[0] == scenes[1]) << "the scenes differ";
}

// The first node of that caption under the node, depth first.
HxRxModelTreeBaseNodePtr findNode(const HxRxModelTreeBaseNodePtr& node, const std::string& caption)
{
  if (narrow(node->caption()) == caption)
    return node;
  for (const auto& child : node->childNodes())
    if (auto found = findNode(child, caption))
      return found;
  return nullptr;
}

// The file's record table as the import reads it before its tree: scanned on two threads, then
// finished; false, and a failure, when the file names no schema.
bool scanTable(const std::string& path, ifcimport::IfcRecordTable& table)
{
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
  if (!opened.schema) {
    ADD_FAILURE() << "no schema in " << path;
    return false;
  }
  table.finish(opened.schema, nullptr);
  return true;
}

// A file imported with its source-model tree: the database, which holds the tree, and the
// tree's root; a null root, and a failure, when there is no database or not one tree.
struct ImportedTree
{
  HxSkDatabaseId db;
  HxRxModelTreeBaseNodePtr root;
};

ImportedTree importTree(const std::string& path)
{
  HxSkIfcImportParams params;
  params.setNeedPXMTree(true);
  HxSkResult result = eHxSkImportFailed;
  ImportedTree imported{hxSkGetFactory().importFile(hx(path), &params, nullptr, &result), nullptr};
  if (imported.db.isNull()) {
    ADD_FAILURE() << "no database from " << path;
    return imported;
  }
  const auto storages = imported.db.openObject()->getPXMTreeStorages();
  if (storages.size() != 1u)
    ADD_FAILURE() << storages.size() << " source-model trees";
  else
    imported.root = storages.front().openObject()->getModelTree()->getRootNode();
  return imported;
}

std::string propertyText(const HxRxModelTreeBaseNodePtr& node, const std::string& section, const std::string& name)
{
  for (const PropertyInfo& p : node->properties())
    if (narrow(p.sectionName) == section && narrow(p.name) == name)
      return narrow(p.value.toString());
  return "(none)";
}

TEST_F(IfcImport, SourceModelTreeHoldsTheSpatialStructureAndProperties)
{
  const std::string path = sample("IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc");
  for (const bool collect : {true, false}) {
    HxSkIfcImportParams params;
    params.setNeedPXMTree(true);
    params.setNeedCollectPropertiesInPXM(collect);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    const auto storages = db.openObject()->getPXMTreeStorages();
    ASSERT_EQ(storages.size(), 1u);
    const HxRxModelTreePtr tree = storages.front().openObject()->getModelTree();
    ASSERT_TRUE(tree);
    const HxRxModelTreeBaseNodePtr root = tree->getRootNode();
    EXPECT_EQ(root->kind(), HxRxModelTreeBaseNode::kDatabase);

    // Project, site, building, storey, then the wall and the window contained in it.
    std::vector<std::string> chain;
    for (HxRxModelTreeBaseNodePtr node = root; !node->childNodes().empty(); node = node->childNodes().front())
      chain.push_back(narrow(node->childNodes().front()->caption()));
    // Each caption leads with the IFC class of its instance.
    EXPECT_EQ(chain, (std::vector<std::string>{
                         "IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
                         "IfcBuildingStorey Default Building Storey", "IfcWallStandardCase Wall for Test Example"}));
    const auto storey = findNode(root, "IfcBuildingStorey Default Building Storey");
    ASSERT_TRUE(storey);
    ASSERT_EQ(storey->childNodes().size(), 2u);
    EXPECT_EQ(narrow(storey->childNodes()[1]->caption()), "IfcWindow Window for Test Example");
    EXPECT_EQ(storey->parentNodes().front(), findNode(root, "IfcBuilding Default Building"));

    const auto wall =
        std::dynamic_pointer_cast<HxSkPXMTreeNode>(findNode(root, "IfcWallStandardCase Wall for Test Example"));
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->linkedEntities().size(), 1u);
    EXPECT_EQ(narrow(wall->linkedEntities().front().openObject()->getName()), "Wall for Test Example");
    EXPECT_TRUE(std::dynamic_pointer_cast<HxSkPXMTreeNode>(storey)->linkedEntities().empty());
    EXPECT_EQ(propertyText(wall, "General", "ClassName"), "IfcWallStandardCase");
    // Property sets come whether or not the other properties are collected.
    EXPECT_EQ(propertyText(wall, "Pset_WallCommon", "IsExternal"), "True");
    EXPECT_EQ(propertyText(wall, "Material", "Name"), collect ? "Name of the material used for the wall" : "(none)");
    EXPECT_EQ(propertyText(wall, "General", "GlobalId"), collect ? "3ZYW59sxj8lei475l7EhLU" : "(none)");
  }
}

// Every drawn entity of every sample hangs in the tree once, under the node of the instance
// that it draws: the node's GlobalId is the one the entity's instance link names.
TEST_F(IfcImport, SourceModelTreeLinksEachDrawnEntityOnceToItsOwnInstance)
{
  for (const std::string& path : sampleFiles()) {
    SCOPED_TRACE(path);
    HxSkIfcImportParams params;
    params.setNeedPXMTree(true);
    params.setNeedCollectPropertiesInPXM(true);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    if (db.isNull())
      continue; // a sample that draws nothing has no tree either
    const auto storages = db.openObject()->getPXMTreeStorages();
    ASSERT_EQ(storages.size(), 1u);
    std::map<std::uint64_t, int> linked;
    std::vector<HxRxModelTreeBaseNodePtr> pending{storages.front().openObject()->getModelTree()->getRootNode()};
    std::set<const HxRxModelTreeBaseNode*> seen;
    while (!pending.empty()) {
      const HxRxModelTreeBaseNodePtr node = pending.back();
      pending.pop_back();
      if (!seen.insert(node.get()).second)
        continue;
      for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
        pending.push_back(child);
      const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
      ASSERT_TRUE(sk);
      ASSERT_LE(sk->linkedEntities().size(), 1u);
      for (const HxSkEntityId& entity : sk->linkedEntities()) {
        ++linked[entity.getHandle()];
        const auto link = ifcimport::instanceLinkOf(entity);
        ASSERT_TRUE(link);
        EXPECT_EQ(propertyText(node, "General", "GlobalId"), link->globalId);
      }
    }
    std::size_t drawn = 0;
    for (const HxSkModelId& model : db.openObject()->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities()) {
        ++drawn;
        EXPECT_EQ(linked[entity.getHandle()], 1) << narrow(entity.openObject()->getName());
      }
    EXPECT_EQ(linked.size(), drawn);
  }
}

// Quantities and measure values carry the symbol of their unit: their own, else the
// project's for their kind; counts and labels carry none.
TEST_F(IfcImport, SourceModelTreeValuesCarryTheirUnits)
{
  const std::string path = proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
      "#60=IFCRELDEFINESBYPROPERTIES('2kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#61);\n"
      "#61=IFCELEMENTQUANTITY('3kTvXnbbzCWw8lcMd1dR4o',$,'Qto_ProxyBaseQuantities',$,$,(#62,#63,#64));\n"
      "#62=IFCQUANTITYLENGTH('Length',$,$,2.5,$);\n#63=IFCQUANTITYAREA('Area',$,#66,6.,$);\n"
      "#64=IFCQUANTITYCOUNT('Count',$,$,3.,$);\n#66=IFCSIUNIT(*,.AREAUNIT.,.MILLI.,.SQUARE_METRE.);\n"
      "#70=IFCRELDEFINESBYPROPERTIES('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#71);\n"
      "#71=IFCPROPERTYSET('5kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Custom',$,(#72,#73,#74,#75,#85,#89,#95));\n"
      "#72=IFCPROPERTYSINGLEVALUE('Width',$,IFCPOSITIVELENGTHMEASURE(0.2),$);\n"
      "#73=IFCPROPERTYSINGLEVALUE('Slope',$,IFCPLANEANGLEMEASURE(0.5),$);\n"
      "#74=IFCPROPERTYSINGLEVALUE('Label',$,IFCLABEL('x'),$);\n"
      "#75=IFCPROPERTYSINGLEVALUE('U',$,IFCTHERMALTRANSMITTANCEMEASURE(0.24),#76);\n"
      "#76=IFCDERIVEDUNIT((#77,#78,#79),.THERMALTRANSMITTANCEUNIT.,$);\n"
      "#77=IFCDERIVEDUNITELEMENT(#80,1);\n#78=IFCDERIVEDUNITELEMENT(#4,-2);\n#79=IFCDERIVEDUNITELEMENT(#81,-1);\n"
      "#80=IFCSIUNIT(*,.POWERUNIT.,$,.WATT.);\n#81=IFCSIUNIT(*,.THERMODYNAMICTEMPERATUREUNIT.,$,.KELVIN.);\n"
      "#85=IFCPROPERTYSINGLEVALUE('Angle',$,IFCPLANEANGLEMEASURE(30.),#86);\n"
      "#86=IFCCONVERSIONBASEDUNIT(#87,.PLANEANGLEUNIT.,'DEGREE',#88);\n"
      "#87=IFCDIMENSIONALEXPONENTS(0,0,0,0,0,0,0);\n#88=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174533),#5);\n"
      // A derived unit with an exponent no unit has, and one made of itself.
      "#89=IFCPROPERTYSINGLEVALUE('Odd',$,IFCTHERMALTRANSMITTANCEMEASURE(1.),#90);\n"
      "#90=IFCDERIVEDUNIT((#91,#92),.THERMALTRANSMITTANCEUNIT.,$);\n#91=IFCDERIVEDUNITELEMENT(#80,1.0E300);\n"
      "#92=IFCDERIVEDUNITELEMENT(#90,1);\n"
      // A derived quantity the project gives no unit for counts in SI units.
      "#95=IFCPROPERTYSINGLEVALUE('USi',$,IFCTHERMALTRANSMITTANCEMEASURE(1.5),$);\n");
  const ImportedTree imported = importTree(path);
  ASSERT_TRUE(imported.root);
  const auto proxy = findNode(imported.root, "IfcBuildingElementProxy proxy");
  ASSERT_TRUE(proxy);
  const struct
  {
    const char* section;
    const char* name;
    const char* value;
    const wchar_t* unit;
  } cases[] = {
      {"Qto_ProxyBaseQuantities", "Length", "2.5", L"m"},
      {"Qto_ProxyBaseQuantities", "Area", "6", L"mm\u00b2"},
      {"Qto_ProxyBaseQuantities", "Count", "3", L""},
      {"Pset_Custom", "Width", "0.2", L"m"},
      {"Pset_Custom", "Slope", "0.5", L"rad"},
      {"Pset_Custom", "Label", "x", L""},
      {"Pset_Custom", "U", "0.24", L"W\u00b7m\u207b\u00b2\u00b7K\u207b\u00b9"},
      {"Pset_Custom", "Angle", "30", L"\u00b0"},
      {"Pset_Custom", "Odd", "1", L""},
      {"Pset_Custom", "USi", "1.5", L"W\u00b7m\u207b\u00b2\u00b7K\u207b\u00b9"},
  };
  for (const auto& c : cases) {
    const PropertyInfo* found = nullptr;
    for (const PropertyInfo& p : proxy->properties())
      if (narrow(p.sectionName) == c.section && narrow(p.name) == c.name)
        found = &p;
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(narrow(found->value.toString()), c.value) << c.name;
    EXPECT_EQ(std::wstring(found->unit.c_str()), std::wstring(c.unit)) << c.name;
  }
  // Without the other properties collected, the instance is still named.
  EXPECT_EQ(propertyText(proxy, "General", "Instance"), "40");
  EXPECT_EQ(propertyText(proxy, "General", "GlobalId"), "(none)");
  std::filesystem::remove(path);
}

// The texts that objects repeat, their shared property sets' and their type's, are kept once:
// the nodes' copies share one buffer, and read as each object's own. The rows that objects
// list alike (their class's, their sets') are kept once too; the instance is each node's own.
TEST_F(IfcImport, SourceModelTreeKeepsRepeatedTextsOnce)
{
  const std::string path =
      proxyFile("#45=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'second',$,$,#20,#41,$,$);\n"
                "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                "#60=IFCRELDEFINESBYPROPERTIES('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40,#45),#61);\n"
                "#61=IFCPROPERTYSET('4kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Shared',$,(#62,#63));\n"
                "#62=IFCPROPERTYSINGLEVALUE('Note',$,IFCLABEL('said once'),$);\n"
                "#63=IFCPROPERTYSINGLEVALUE('Extra',$,IFCLABEL('fifth'),$);\n"
                "#70=IFCBUILDINGELEMENTPROXYTYPE('5kTvXnbbzCWw8lcMd1dR4o',$,'Kind',$,$,(#71),$,$,$,.NOTDEFINED.);\n"
                "#71=IFCPROPERTYSET('6kTvXnbbzCWw8lcMd1dR4o',$,'Pset_OfType',$,(#72));\n"
                "#72=IFCPROPERTYSINGLEVALUE('Grade',$,IFCLABEL('A1'),$);\n"
                "#73=IFCRELDEFINESBYTYPE('7kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40,#45),#70);\n");
  const ImportedTree imported = importTree(path);
  ASSERT_TRUE(imported.root);
  const auto& root = imported.root;
  const auto first = findNode(root, "IfcBuildingElementProxy proxy");
  const auto second = findNode(root, "IfcBuildingElementProxy second");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  const auto find = [](const HxRxModelTreeBaseNodePtr& node, const char* section, const char* name) {
    const PropertyInfo* found = nullptr;
    for (const PropertyInfo& p : node->properties())
      if (narrow(p.sectionName) == section && narrow(p.name) == name)
        found = &p;
    return found;
  };
  const struct
  {
    const char* section;
    const char* name;
    const char* value;
    bool oneProperty; // the set's property itself is kept once for both objects
  } cases[] = {
      {"Pset_Shared", "Note", "said once", true},
      {"Type: Pset_OfType", "Grade", "A1", true},
      {"General", "ClassName", "IfcBuildingElementProxy", true},
  };
  for (const auto& c : cases) {
    const PropertyInfo* a = find(first, c.section, c.name);
    const PropertyInfo* b = find(second, c.section, c.name);
    ASSERT_NE(a, nullptr) << c.name;
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(narrow(a->value.toString()), c.value) << c.name;
    EXPECT_EQ(narrow(b->value.toString()), c.value) << c.name;
    EXPECT_EQ(a->name.c_str(), b->name.c_str()) << c.name;
    EXPECT_EQ(a->sectionName.c_str(), b->sectionName.c_str()) << c.name;
    EXPECT_EQ(a == b, c.oneProperty) << c.name;
  }
  EXPECT_EQ(propertyText(first, "General", "Instance"), "40");
  EXPECT_EQ(propertyText(second, "General", "Instance"), "45");
  for (const auto& node : {first, second}) {
    ASSERT_EQ(node->ownProperties().size(), 1u);
    EXPECT_EQ(narrow(node->ownProperties().at(0).name), "Instance");
  }
  // Once built, no node keeps room for properties or children beyond those it holds.
  std::vector<HxRxModelTreeBaseNodePtr> pending = {root};
  while (!pending.empty()) {
    const HxRxModelTreeBaseNodePtr node = pending.back();
    pending.pop_back();
    if (node->kind() == HxRxModelTreeBaseNode::kEntity) {
      EXPECT_EQ(node->ownProperties().capacity(), node->ownProperties().size()) << narrow(node->caption());
    }
    for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
      pending.push_back(child);
  }
  std::filesystem::remove(path);
}

// Proxies #40 and #45 share a property set of their own; the type's set is Pset_OfType.
const std::string kOwnAndTypeSets =
    "#60=IFCRELDEFINESBYPROPERTIES('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40,#45),#61);\n"
    "#61=IFCPROPERTYSET('4kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Own',$,(#62));\n"
    "#62=IFCPROPERTYSINGLEVALUE('Width',$,IFCPOSITIVELENGTHMEASURE(0.2),$);\n"
    "#70=IFCBUILDINGELEMENTPROXYTYPE('5kTvXnbbzCWw8lcMd1dR4o',$,'Kind',$,$,(#71),$,$,$,.NOTDEFINED.);\n"
    "#71=IFCPROPERTYSET('6kTvXnbbzCWw8lcMd1dR4o',$,'Pset_OfType',$,(#72));\n"
    "#72=IFCPROPERTYSINGLEVALUE('Grade',$,IFCLABEL('A1'),$);\n";

// The property values may be given back between the tree's two steps: the objects no relation
// places, hung under the root in the second, still list their own sets and their type's. A body
// that names a property record as its direction finds it dangling, and the rest is drawn.
TEST_F(IfcImport, SourceModelTreeOfUnplacedObjectsKeepsThePropertiesGivenBack)
{
  const std::string path =
      proxyFile("#45=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'second',$,$,#20,#46,$,$);\n"
                "#46=IFCPRODUCTDEFINITIONSHAPE($,$,(#47));\n#47=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#55));\n"
                "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                "#55=IFCEXTRUDEDAREASOLID(#51,#10,#62,1.);\n" +
                kOwnAndTypeSets + "#73=IFCRELDEFINESBYTYPE('7kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#70);\n");
  const auto expectProperties = [](const HxRxModelTreeBaseNodePtr& root) {
    const auto proxy = findNode(root, "IfcBuildingElementProxy proxy");
    ASSERT_TRUE(proxy);
    EXPECT_EQ(propertyText(proxy, "Pset_Own", "Width"), "0.2");
    EXPECT_EQ(propertyText(proxy, "Type: Pset_OfType", "Grade"), "A1");
  };
  {
    SCOPED_TRACE("given back between the steps");
    ifcimport::IfcRecordTable table;
    ASSERT_TRUE(scanTable(path, table));
    const std::map<std::uint64_t, HxSkEntityId> entities{{40, HxSkEntityId()}};
    ifcimport::PxmTreeBuilder tree(table, entities, false);
    const HxSkPXMTreeNodePtr root = tree.buildStructure(L"file");
    ASSERT_TRUE(table.releasePropertyValues());
    EXPECT_TRUE(table.find(62)->args.empty());
    tree.linkEntities(root, HxSkModelId());
    expectProperties(root);
  }
  {
    SCOPED_TRACE("imported");
    const ImportedTree imported = importTree(path);
    ASSERT_TRUE(imported.root);
    expectProperties(imported.root);
  }
  std::filesystem::remove(path);
}

// The tree reads every property record before it makes a node, and says so: the values may be
// given back from then on, while the nodes are made. An object the spatial structure places
// (made in the first step) and one no relation places (hung in the second) both keep their own
// sets and their type's.
TEST_F(IfcImport, SourceModelTreeKeepsThePropertiesGivenBackOnceRead)
{
  const std::string path =
      proxyFile("#45=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'placed',$,$,#20,$,$,$);\n" + kOwnAndTypeSets +
                "#73=IFCRELDEFINESBYTYPE('7kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40,#45),#70);\n"
                "#80=IFCBUILDINGSTOREY('8kTvXnbbzCWw8lcMd1dR4o',$,'level',$,$,$,$,$,.ELEMENT.,0.);\n"
                "#81=IFCRELAGGREGATES('9kTvXnbbzCWw8lcMd1dR4o',$,$,$,#1,(#80));\n"
                "#82=IFCRELCONTAINEDINSPATIALSTRUCTURE('AkTvXnbbzCWw8lcMd1dR4o',$,$,$,(#45),#80);\n"
                "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n");
  ifcimport::IfcRecordTable table;
  ASSERT_TRUE(scanTable(path, table));
  const std::map<std::uint64_t, HxSkEntityId> entities{{40, HxSkEntityId()}};
  ifcimport::PxmTreeBuilder tree(table, entities, false);
  int calls = 0;
  const HxSkPXMTreeNodePtr root = tree.buildStructure(L"file", [&] {
    ++calls;
    EXPECT_TRUE(table.releasePropertyValues());
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(table.find(62)->args.empty());
  EXPECT_TRUE(findNode(root, "IfcBuildingStorey level"));
  tree.linkEntities(root, HxSkModelId());
  for (const char* caption : {"IfcBuildingElementProxy placed", "IfcBuildingElementProxy proxy"}) {
    SCOPED_TRACE(caption);
    const auto node = findNode(root, caption);
    ASSERT_TRUE(node);
    EXPECT_EQ(propertyText(node, "Pset_Own", "Width"), "0.2");
    EXPECT_EQ(propertyText(node, "Type: Pset_OfType", "Grade"), "A1");
  }
  std::filesystem::remove(path);
}

// Property sets of their own that list the same rows (a common set written out for each wall of
// a type) are kept once for all the objects they define; a set with one value of its own keeps
// its own rows. Each object's page reads as its own set's.
TEST_F(IfcImport, SourceModelTreeKeepsPropertySetsOfTheSameRowsOnce)
{
  const std::string path =
      proxyFile("#45=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'second',$,$,#20,#41,$,$);\n"
                "#46=IFCBUILDINGELEMENTPROXY('3kTvXnbbzCWw8lcMd1dR4o',$,'third',$,$,#20,#41,$,$);\n"
                "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
                "#60=IFCRELDEFINESBYPROPERTIES('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#61);\n"
                "#61=IFCPROPERTYSET('5kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Common',$,(#62,#63));\n"
                "#62=IFCPROPERTYSINGLEVALUE('Note',$,IFCLABEL('alike'),$);\n"
                "#63=IFCPROPERTYSINGLEVALUE('Span',$,IFCLENGTHMEASURE(2.5),$);\n"
                "#64=IFCRELDEFINESBYPROPERTIES('6kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#45),#65);\n"
                "#65=IFCPROPERTYSET('7kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Common',$,(#66,#67));\n"
                "#66=IFCPROPERTYSINGLEVALUE('Note',$,IFCLABEL('alike'),$);\n"
                "#67=IFCPROPERTYSINGLEVALUE('Span',$,IFCLENGTHMEASURE(2.5),$);\n"
                "#68=IFCRELDEFINESBYPROPERTIES('8kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#46),#69);\n"
                "#69=IFCPROPERTYSET('9kTvXnbbzCWw8lcMd1dR4o',$,'Pset_Common',$,(#70,#71));\n"
                "#70=IFCPROPERTYSINGLEVALUE('Note',$,IFCLABEL('alike'),$);\n"
                "#71=IFCPROPERTYSINGLEVALUE('Span',$,IFCLENGTHMEASURE(2.75),$);\n");
  const ImportedTree imported = importTree(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(imported.root);
  const auto& root = imported.root;
  const auto rowOf = [&](const char* caption, const char* name) -> const PropertyInfo* {
    const auto node = findNode(root, caption);
    if (!node)
      return nullptr;
    for (const PropertyInfo& p : node->properties())
      if (narrow(p.sectionName) == "Pset_Common" && narrow(p.name) == name)
        return &p;
    return nullptr;
  };
  const char* const objects[] = {"IfcBuildingElementProxy proxy", "IfcBuildingElementProxy second",
                                 "IfcBuildingElementProxy third"};
  const char* const spans[] = {"2.5", "2.5", "2.75"};
  for (std::size_t i = 0; i < 3; ++i) {
    const PropertyInfo* note = rowOf(objects[i], "Note");
    const PropertyInfo* span = rowOf(objects[i], "Span");
    ASSERT_TRUE(note && span) << objects[i];
    EXPECT_EQ(narrow(note->value.toString()), "alike") << objects[i];
    EXPECT_EQ(narrow(span->value.toString()), spans[i]) << objects[i];
    EXPECT_EQ(narrow(span->unit), "m") << objects[i];
  }
  EXPECT_EQ(rowOf(objects[0], "Span"), rowOf(objects[1], "Span"));
  EXPECT_EQ(rowOf(objects[0], "Note"), rowOf(objects[1], "Note"));
  EXPECT_NE(rowOf(objects[0], "Span"), rowOf(objects[2], "Span"));
  EXPECT_NE(rowOf(objects[0], "Note"), rowOf(objects[2], "Note"));
}

namespace {

// The process's resident memory now and at its height since the height was last reset, in KiB.
struct Resident
{
  long now = 0;
  long peak = 0;
};

Resident residentKiB()
{
  Resident r;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0)
      r.now = std::stol(line.substr(6));
    else if (line.rfind("VmHWM:", 0) == 0)
      r.peak = std::stol(line.substr(6));
  }
  return r;
}

} // namespace

// The record table of a file goes with the import, and the pages it took are given back to the
// system as the import returns, those of the reading threads' heaps too: the viewer draws the
// model next, and a heap that kept them would hold them through the drawing.
TEST_F(IfcImport, TheRecordTablesPagesAreGivenBackAsTheImportReturns)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps pages of its own";
#endif
  std::string path;
  {
    std::string data = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n";
    for (int i = 0; i < 300000; ++i)
      data += "#" + std::to_string(1000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".5,1.25,-3.));\n";
    path = proxyFile(data);
  }
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkImportFailed;
  // The importer's modules and the schema are loaded by a first, small import; only the large
  // import's own height counts.
  const std::string small = proxyFile("");
  HxSkDatabaseId warm = import(small, params, result);
  std::filesystem::remove(small);
  hxSkGetFactory().removeDatabase(warm);
  std::ofstream("/proc/self/clear_refs") << "5";
  const Resident before = residentKiB();
  HxSkDatabaseId db = import(path, params, result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  const Resident after = residentKiB();
  const long taken = after.peak - before.now;
  ASSERT_GT(taken, 20 * 1024) << "the table of 300,000 points takes tens of megabytes";
  // What stays is the few pages that outlasting allocations share with freed ones; an allocator
  // left to keep what was freed holds nearly all of it.
  EXPECT_LT(after.now - before.now, taken / 2) << "KiB kept of " << taken << " taken";
  hxSkGetFactory().removeDatabase(db);
}

TEST_F(IfcImport, NoTreeUnlessAsked)
{
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(sample("IFC4--Basic_geometric_shape--Extruded_solid.ifc"), params, result);
  ASSERT_FALSE(db.isNull());
  EXPECT_TRUE(db.openObject()->getPXMTreeStorages().empty());
}

} // namespace

namespace {

class StageTimer : public HxSkFilerTimeProfiling
{
public:
  std::int64_t getLoadingTime() const override { return m_times[0]; }
  std::int64_t getImportTime() const override { return m_times[1]; }
  std::int64_t getTessellationTime() const override { return m_times[2]; }
  std::int64_t getPXMCreationTime() const override { return m_times[3]; }
  std::int64_t getComposingEntitiesTime() const override { return m_times[4]; }
  void setLoadingTime(std::int64_t ms) override { m_times[0] = ms; }
  void setImportTime(std::int64_t ms) override { m_times[1] = ms; }
  void setTessellationTime(std::int64_t ms) override { m_times[2] = ms; }
  void setPXMCreationTime(std::int64_t ms) override { m_times[3] = ms; }
  void setComposingEntitiesTime(std::int64_t ms) override { m_times[4] = ms; }

  std::int64_t m_times[5] = {0, 0, 0, 0, 0};
};

TEST_F(IfcImport, TimingRowsAddUpToTheImport)
{
  HxSkIfcImportParams params;
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  StageTimer timer;
  HxSkResult result = eHxSkImportFailed;
  const auto start = std::chrono::steady_clock::now();
  const HxSkDatabaseId db =
      hxSkGetFactory().importFile(hx(sample("IFC4X1--Alignment--Sectioned_Solid.ifc")), &params, &timer, &result);
  const auto whole =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(db.isNull());
  std::int64_t sum = 0;
  for (const std::int64_t t : timer.m_times) {
    EXPECT_GE(t, 0);
    sum += t;
  }
  EXPECT_LE(sum, whole + 1); // no stage is counted twice
  // and none is left out: what is left is the factory's own work and, on a busy machine, the
  // moments the import's thread waited for a processor between two stages.
  EXPECT_GE(sum, whole - 2 - whole / 20);
}

} // namespace

// What the solid kernel leaves to the mesh kernel is drawn: the user reads it as drawn another
// way, with how, never as skipped.
TEST_F(IfcImport, ItemsDrawnAnotherWayAreNotReportedAsSkipped)
{
  if (!ifcimport::isModelerAvailable(2))
    GTEST_SKIP() << "no solid kernel in this build";
  const std::string path =
      proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,10000.);\n");
  HxSkIfcImportParams params = paramsFor(2);
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = import(path, params, result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  EXPECT_EQ(ifcimport::toUtf8(db.openObject()->getImportWarnings()),
            "1 item drawn another way\n#50: the solid is too large for the solid kernel to mesh at its deviation: the "
            "mesh kernel made it");
  EXPECT_EQ(shells(db).entities, 1u);
  std::filesystem::remove(path);
}

// A file cut inside a record names that record once; a missing file says that it does not
// exist; the summary counts in the singular where it should.
TEST_F(IfcImport, CutAndMissingFilesAreReportedOnceAndPlainly)
{
  const std::string sample =
      std::string(HFN_SAMPLES_DIR) + "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc";
  std::ifstream in(sample, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t cut = text.find("#102 = IFCWINDOW(");
  ASSERT_NE(cut, std::string::npos);
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "cut_window.ifc";
  std::ofstream(path, std::ios::binary) << text.substr(0, cut + 30);
  HxSkIfcImportParams params;
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = import(path.string(), params, result);
  ASSERT_FALSE(db.isNull());
  const std::string warnings = ifcimport::toUtf8(db.openObject()->getImportWarnings());
  std::size_t mentions = 0;
  for (std::size_t at = warnings.find("\n#102:"); at != std::string::npos; at = warnings.find("\n#102:", at + 1))
    ++mentions;
  EXPECT_EQ(mentions, 1u) << warnings;
  EXPECT_EQ(warnings.find(" items skipped"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.rfind("1 item skipped", 0), 0u) << warnings;
  std::filesystem::remove(path);

  const HxSkDatabaseId none = import("/no/such/folder/missing.ifc", params, result);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(result, eHxSkCantOpenFile);
  try {
    report("/no/such/folder/missing.ifc");
    ADD_FAILURE() << "a missing file imports nothing";
  } catch (const HxSkError& error) {
    EXPECT_NE(ifcimport::toUtf8(error.description()).find("does not exist"), std::string::npos)
        << ifcimport::toUtf8(error.description());
  }
}
