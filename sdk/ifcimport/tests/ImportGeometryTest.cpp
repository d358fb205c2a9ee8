// Geometry of real exports held against closed forms: files that must open, shapes that
// must come out right, and what the import reports when it leaves something out.

#include "ImportFixture.h"

#include <array>
#include <map>
#include <sstream>

using namespace ifcimport_test;

namespace {

// A mapped advanced B-rep whose one planar face is bounded by a single edge that starts and
// ends at one vertex: a closed degree-1 B-spline around the unit square.
const char* const kClosedEdgeBrep =
    "#60=IFCCARTESIANPOINT((0.,0.,0.));\n#61=IFCCARTESIANPOINT((1.,0.,0.));\n"
    "#62=IFCCARTESIANPOINT((1.,1.,0.));\n#63=IFCCARTESIANPOINT((0.,1.,0.));\n"
    "#64=IFCBSPLINECURVEWITHKNOTS(1,(#60,#61,#62,#63,#60),.UNSPECIFIED.,.T.,.F.,(2,1,1,1,2),(0.,1.,2.,3.,4.),"
    ".UNSPECIFIED.);\n"
    "#65=IFCVERTEXPOINT(#60);\n#66=IFCEDGECURVE(#65,#65,#64,.T.);\n#67=IFCORIENTEDEDGE(*,*,#66,.T.);\n"
    "#68=IFCEDGELOOP((#67));\n#69=IFCFACEOUTERBOUND(#68,.T.);\n#70=IFCPLANE(#10);\n"
    "#71=IFCADVANCEDFACE((#69),#70,.T.);\n#72=IFCCLOSEDSHELL((#71));\n#73=IFCADVANCEDBREP(#72);\n"
    "#50=IFCMAPPEDITEM(#74,#76);\n#74=IFCREPRESENTATIONMAP(#10,#75);\n"
    "#75=IFCSHAPEREPRESENTATION(#2,'Body','AdvancedBrep',(#73));\n"
    "#76=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n";

class ImportGeometry : public IfcImport
{};

// Replaces the first `from` of the file with `to`.
void replaceInFile(const std::string& path, const std::string& from, const std::string& to)
{
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(path) << text;
}

// The entity named so in the first model of the database.
HxSkSmartPtr<HxSkEntity> entityNamed(const HxSkDatabaseId& db, const std::string& name)
{
  for (const HxSkEntityId& id : db.openObject()->getModels().front().openObject()->getEntities())
    if (id.openObject()->getName() == hx(name))
      return id.openObject();
  return {};
}

// A red, a green and a blue surface style, #900 to #902, and a glass at 60 %, #903.
const char* const kStyles =
    "#900=IFCSURFACESTYLE('red',.BOTH.,(#910));\n#910=IFCSURFACESTYLESHADING(#920,$);\n"
    "#920=IFCCOLOURRGB($,1.,0.,0.);\n#901=IFCSURFACESTYLE('green',.BOTH.,(#911));\n"
    "#911=IFCSURFACESTYLESHADING(#921,$);\n#921=IFCCOLOURRGB($,0.,1.,0.);\n"
    "#902=IFCSURFACESTYLE('blue',.BOTH.,(#912));\n#912=IFCSURFACESTYLESHADING(#922,$);\n"
    "#922=IFCCOLOURRGB($,0.,0.,1.);\n#903=IFCSURFACESTYLE('glass',.BOTH.,(#913));\n"
    "#913=IFCSURFACESTYLERENDERING(#923,0.6,$,$,$,$,$,$,.NOTDEFINED.);\n#923=IFCCOLOURRGB($,0.,1.,1.);\n";

TEST_F(ImportGeometry, ClosedEdgeIsOneWholeTurnOfItsCurve)
{
  const std::string path = proxyFile(kClosedEdgeBrep);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).area, 1.0, 1e-9);
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, OpeningsAreCutAndNeverDrawnInEverySchema)
{
  // A 2 m cube with a 1 x 1 m opening through it. In IFC2X an opening is an element of its
  // own, not a subtraction feature.
  const std::string records =
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,2.,2.);\n"
      "#52=IFCAXIS2PLACEMENT2D(#53,$);\n#53=IFCCARTESIANPOINT((1.,1.));\n"
      "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$%s);\n"
      "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
      "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,4.);\n#84=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,1.,1.);\n"
      "#85=IFCAXIS2PLACEMENT3D(#86,$,$);\n#86=IFCCARTESIANPOINT((0.,0.,-1.));\n"
      "#87=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n";
  for (const char* schema : {"IFC4", "IFC2X_FINAL", "IFC2X3"}) {
    SCOPED_TRACE(schema);
    char data[2048];
    std::snprintf(data, sizeof data, records.c_str(), std::string(schema) == "IFC4" ? ",.OPENING." : "");
    const std::string path = proxyFile(data, schema);
    for (const std::uint8_t modeler : availableModelers()) {
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_EQ(s.entities, 1u) << int(modeler);
      EXPECT_NEAR(s.volume, 8.0 - 2.0, 1e-6) << int(modeler);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, BooleanOperandsGivenAsFacesAreCutByBothKernels)
{
  // A 2 m cube less a faceted 1 m cube inside it, and a 2 m cube cut by an opening whose
  // body is that faceted cube.
  const std::string cube =
      "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,2.);\n#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#62,2.,2.);\n"
      "#62=IFCAXIS2PLACEMENT2D(#63,$);\n#63=IFCCARTESIANPOINT((1.,1.));\n";
  const std::string inner = cubeShell(100, 0.5, 1.5) + "#140=IFCFACETEDBREP(#130);\n";
  const std::string files[] = {
      proxyFile(cube + inner + "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#140);\n"),
      proxyFile(cube + inner +
                "#50=IFCEXTRUDEDAREASOLID(#61,#10,#12,2.);\n"
                "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$,.OPENING.);\n"
                "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n"
                "#82=IFCSHAPEREPRESENTATION(#2,'Body','Brep',(#140));\n"
                "#87=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n")};
  for (const std::string& path : files) {
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).volume, 7.0, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, OpeningsWhoseFacesMeetAtATJunctionAreCutByBothKernels)
{
  // A 1 m faceted cube as an opening through a 2 m cube: the cube's +x side is written as two
  // halves, which meet the whole sides beside them at a T-junction.
  std::string opening = cubeShell(100, 0.5, 1.5);
  const std::string side = "#113=IFCPOLYLOOP((#101,#103,#107,#105));";
  ASSERT_NE(opening.find(side), std::string::npos);
  opening.replace(opening.find(side), side.size(),
                  "#113=IFCPOLYLOOP((#101,#103,#151,#150));\n#150=IFCCARTESIANPOINT((1.5,0.5,1.));\n"
                  "#151=IFCCARTESIANPOINT((1.5,1.5,1.));\n#152=IFCPOLYLOOP((#150,#151,#107,#105));\n"
                  "#153=IFCFACEOUTERBOUND(#152,.T.);\n#154=IFCFACE((#153));");
  const std::string faces = "#130=IFCCLOSEDSHELL((";
  opening.replace(opening.find(faces), faces.size(), faces + "#154,");
  const std::string path = proxyFile(
      opening + "#140=IFCFACETEDBREP(#130);\n#50=IFCEXTRUDEDAREASOLID(#61,#10,#12,2.);\n"
                "#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#62,2.,2.);\n#62=IFCAXIS2PLACEMENT2D(#63,$);\n"
                "#63=IFCCARTESIANPOINT((1.,1.));\n"
                "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$,.OPENING.);\n"
                "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','Brep',(#140));\n"
                "#87=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).volume, 7.0, 1e-6);
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, GeoreferencedSolidsKeepTheirSize)
{
  // A 0.2 x 4 x 3 m wall 5500 km from the origin, as national grids place them.
  const std::string path =
      proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#57,#12,3.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.2,4.);\n"
                "#57=IFCAXIS2PLACEMENT3D(#58,$,$);\n#58=IFCCARTESIANPOINT((5500000.1,5500000.3,0.));\n");
  for (const std::uint8_t modeler : availableModelers()) {
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const Shells s = shells(db);
    EXPECT_NEAR(s.size().x, 0.2, 1e-6) << int(modeler);
    EXPECT_NEAR(s.size().y, 4.0, 1e-6) << int(modeler);
    EXPECT_NEAR(s.low.x, 5500000.0, 1e-6) << int(modeler);
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, TwistedSplineFacesKeepTheDeviationEverywhere)
{
  // A ruled cubic-by-linear B-spline through (u, v, u v) over the unit square: its lines
  // along u and v are straight, the surface between them is not.
  const std::string path = proxyFile(
      "#60=IFCCARTESIANPOINT((0.,0.,0.));\n#61=IFCCARTESIANPOINT((0.333333333333333333,0.,0.));\n"
      "#62=IFCCARTESIANPOINT((0.666666666666666667,0.,0.));\n#63=IFCCARTESIANPOINT((1.,0.,0.));\n"
      "#64=IFCCARTESIANPOINT((0.,1.,0.));\n#65=IFCCARTESIANPOINT((0.333333333333333333,1.,0.333333333333333333));\n"
      "#66=IFCCARTESIANPOINT((0.666666666666666667,1.,0.666666666666666667));\n#67=IFCCARTESIANPOINT((1.,1.,1.));\n"
      "#70=IFCBSPLINESURFACEWITHKNOTS(3,1,((#60,#64),(#61,#65),(#62,#66),(#63,#67)),.UNSPECIFIED.,.F.,.F.,.F.,"
      "(4,4),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.);\n"
      "#71=IFCVERTEXPOINT(#60);\n#72=IFCVERTEXPOINT(#63);\n#73=IFCVERTEXPOINT(#67);\n#74=IFCVERTEXPOINT(#64);\n"
      "#75=IFCEDGECURVE(#71,#72,$,.T.);\n#76=IFCEDGECURVE(#72,#73,$,.T.);\n#77=IFCEDGECURVE(#73,#74,$,.T.);\n"
      "#78=IFCEDGECURVE(#74,#71,$,.T.);\n#80=IFCORIENTEDEDGE(*,*,#75,.T.);\n#81=IFCORIENTEDEDGE(*,*,#76,.T.);\n"
      "#82=IFCORIENTEDEDGE(*,*,#77,.T.);\n#83=IFCORIENTEDEDGE(*,*,#78,.T.);\n#84=IFCEDGELOOP((#80,#81,#82,#83));\n"
      "#85=IFCFACEOUTERBOUND(#84,.T.);\n#86=IFCADVANCEDFACE((#85),#70,.T.);\n#87=IFCOPENSHELL((#86));\n"
      "#50=IFCADVANCEDBREP(#87);\n");
  HxSkIfcImportParams params;
  params.setDeviation(10.0);
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, params, result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  // The area of z = x y over the unit square; two flat triangles would give 1.366 or 1.414.
  EXPECT_NEAR(shells(db).area, 1.2807893, 1.2807893 * 0.005);
}

// A tube of height 1 whose side is a B-spline surface closed round in v over the square of
// corners (+-1, +-1), capped by two planes: of degree 1 (the square itself) or a uniform cubic
// with unclamped knots, its last control points those it starts with (as a basin's rim is
// written). Its bounds are a seam up the side and the closed curves round the top and foot.
std::string closedSplineTube(bool cubic)
{
  const std::string around = cubic ? "(#60,#61,#62,#63,#60,#61,#62),(#64,#65,#66,#67,#64,#65,#66)"
                                   : "(#60,#61,#62,#63,#60),(#64,#65,#66,#67,#64)";
  const std::string knots =
      cubic ? "(1,1,1,1,1,1,1,1,1,1,1),(-3.,-2.,-1.,0.,1.,2.,3.,4.,5.,6.,7.)" : "(2,1,1,1,2),(0.,1.,2.,3.,4.)";
  const std::string degree = cubic ? "3" : "1";
  // Where the curves start: the first corner, or the cubic's point at its first knot.
  const std::string start = cubic ? "0.666666666666666667,-0.666666666666666667" : "-1.,-1.";
  const auto curve = [&](const std::string& points) {
    const std::size_t comma = knots.find("),(");
    return "IFCBSPLINECURVEWITHKNOTS(" + degree + ",(" + points + "),.UNSPECIFIED.,.T.,.F.," +
           knots.substr(0, comma + 1) + "," + knots.substr(comma + 2) + ",.UNSPECIFIED.);\n";
  };
  const std::string foot = cubic ? "#60,#61,#62,#63,#60,#61,#62" : "#60,#61,#62,#63,#60";
  const std::string top = cubic ? "#64,#65,#66,#67,#64,#65,#66" : "#64,#65,#66,#67,#64";
  return "#60=IFCCARTESIANPOINT((-1.,-1.,0.));\n#61=IFCCARTESIANPOINT((1.,-1.,0.));\n"
         "#62=IFCCARTESIANPOINT((1.,1.,0.));\n#63=IFCCARTESIANPOINT((-1.,1.,0.));\n"
         "#64=IFCCARTESIANPOINT((-1.,-1.,1.));\n#65=IFCCARTESIANPOINT((1.,-1.,1.));\n"
         "#66=IFCCARTESIANPOINT((1.,1.,1.));\n#67=IFCCARTESIANPOINT((-1.,1.,1.));\n"
         "#70=IFCBSPLINESURFACEWITHKNOTS(1," +
         degree + ",(" + around + "),.UNSPECIFIED.,.F.,.T.,.F.,(2,2)," + knots.substr(0, knots.find("),(") + 1) +
         ",(0.,1.)," + knots.substr(knots.find("),(") + 2) + ",.UNSPECIFIED.);\n#71=" + curve(foot) +
         "#72=" + curve(top) + "#73=IFCCARTESIANPOINT((" + start + ",0.));\n#74=IFCCARTESIANPOINT((" + start +
         ",1.));\n#75=IFCVERTEXPOINT(#73);\n#76=IFCVERTEXPOINT(#74);\n#77=IFCPOLYLINE((#73,#74));\n"
         "#80=IFCEDGECURVE(#75,#75,#71,.T.);\n#81=IFCEDGECURVE(#76,#76,#72,.T.);\n"
         "#82=IFCEDGECURVE(#75,#76,#77,.T.);\n#83=IFCEDGELOOP((#84,#85,#86,#87));\n"
         "#84=IFCORIENTEDEDGE(*,*,#82,.T.);\n#85=IFCORIENTEDEDGE(*,*,#81,.T.);\n"
         "#86=IFCORIENTEDEDGE(*,*,#82,.F.);\n#87=IFCORIENTEDEDGE(*,*,#80,.F.);\n"
         "#88=IFCFACEOUTERBOUND(#83,.T.);\n#89=IFCADVANCEDFACE((#88),#70,.F.);\n"
         "#90=IFCEDGELOOP((#87));\n#91=IFCFACEOUTERBOUND(#90,.T.);\n#92=IFCPLANE(#10);\n"
         "#93=IFCADVANCEDFACE((#91),#92,.F.);\n#94=IFCEDGELOOP((#85));\n#95=IFCFACEOUTERBOUND(#94,.T.);\n"
         "#96=IFCAXIS2PLACEMENT3D(#97,$,$);\n#97=IFCCARTESIANPOINT((0.,0.,1.));\n#98=IFCPLANE(#96);\n"
         "#99=IFCADVANCEDFACE((#95),#98,.T.);\n#100=IFCCLOSEDSHELL((#89,#93,#99));\n#50=IFCADVANCEDBREP(#100);\n";
}

// The length of the uniform cubic B-spline round the square's corners and the area it encloses.
void cubicRoundTheSquare(double& length, double& area)
{
  const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const auto at = [&](double t) {
    const int span = static_cast<int>(t) % 4;
    const double s = t - std::floor(t);
    const double b[4] = {(1 - s) * (1 - s) * (1 - s) / 6, (3 * s * s * s - 6 * s * s + 4) / 6,
                         (-3 * s * s * s + 3 * s * s + 3 * s + 1) / 6, s * s * s / 6};
    std::array<double, 2> p{0, 0};
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 2; ++d)
        p[d] += b[k] * corners[(span + k) % 4][d];
    return p;
  };
  length = area = 0.0;
  constexpr int kSteps = 40000;
  for (int i = 0; i < kSteps; ++i) {
    const auto a = at(4.0 * i / kSteps), b = at(4.0 * (i + 1) / kSteps);
    length += std::hypot(b[0] - a[0], b[1] - a[1]);
    area += (a[0] * b[1] - b[0] * a[1]) / 2;
  }
}

TEST_F(ImportGeometry, SplineFacesRoundASurfaceClosedOnItselfAreDrawnWhole)
{
  double cubicLength = 0.0, cubicArea = 0.0;
  cubicRoundTheSquare(cubicLength, cubicArea);
  const struct
  {
    const char* name;
    bool cubic;
    double side, cap; // the exact area of the side and of each cap
    double within;
  } cases[] = {
      {"a square tube of degree 1", false, 8.0, 4.0, 1e-9},
      // The chords of the curve keep within the deviation (0.5 mm) of it.
      {"a cubic tube with unclamped knots", true, cubicLength, cubicArea, 2e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(closedSplineTube(c.cubic));
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const Shells s = shellsImportedWhole(path, modeler);
      EXPECT_NEAR(s.area, c.side + 2 * c.cap, c.within * (c.side + 2 * c.cap));
      EXPECT_NEAR(s.volume, c.cap, c.within * c.cap) << "a negative volume faces inwards";
      EXPECT_NEAR(s.size().z, 1.0, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, DeviationIsInMillimetresWhateverTheLengthUnit)
{
  // One cylinder of 1 m radius and 1 m height written in metres, millimetres and inches.
  const std::string metre = "#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);";
  struct Case
  {
    const char* unit;
    double scale; // file units per metre
  };
  const Case cases[] = {
      {"#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);", 1.0},
      {"#4=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);", 1000.0},
      {"#4=IFCCONVERSIONBASEDUNIT(#6,.LENGTHUNIT.,'inch',#7);\n#6=IFCDIMENSIONALEXPONENTS(1,0,0,0,0,0,0);\n"
       "#7=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.0254),#8);\n#8=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);",
       1.0 / 0.0254}};
  std::vector<std::size_t> triangles;
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.scale);
    std::string text;
    {
      const std::string path = proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12," + size +
                                         ");\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13," + size + ");\n");
      std::ifstream in(path);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      std::filesystem::remove(path);
    }
    text.replace(text.find(metre), metre.size(), c.unit);
    const std::string path = proxyFile("");
    std::ofstream(path) << text;
    HxSkIfcImportParams params; // 0.5 mm
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    std::filesystem::remove(path);
    ASSERT_FALSE(db.isNull()) << c.unit;
    triangles.push_back(shells(db).triangles);
  }
  // A chord of a 1 m circle keeps within 0.5 mm at 100 sides: two caps of 98 and 100 walls.
  EXPECT_EQ(triangles[0], 2u * 100 + 2 * 98);
  EXPECT_EQ(triangles[1], triangles[0]);
  EXPECT_EQ(triangles[2], triangles[0]);
}

TEST_F(ImportGeometry, OnlyTheBodyIsDrawnAndItColoursTheProduct)
{
  // A blue 1 m box as Body, beside a red Axis line, a FootPrint, a Profile lying on the
  // floor and a bounding box; a second proxy has only an axis.
  const std::string path =
      proxyFile(std::string(kStyles) +
                "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,1.,1.);\n"
                "#52=IFCAXIS2PLACEMENT2D(#53,$);\n#53=IFCCARTESIANPOINT((0.5,0.5));\n"
                "#60=IFCPOLYLINE((#11,#61));\n#61=IFCCARTESIANPOINT((5.,0.,0.));\n"
                "#62=IFCGEOMETRICCURVESET((#63));\n#63=IFCPOLYLINE((#64,#65));\n"
                "#64=IFCCARTESIANPOINT((-3.,-3.));\n#65=IFCCARTESIANPOINT((3.,3.));\n"
                "#66=IFCBOUNDINGBOX(#11,9.,9.,9.);\n"
                "#70=IFCSHAPEREPRESENTATION(#2,'Axis','Curve3D',(#60));\n"
                "#71=IFCSHAPEREPRESENTATION(#2,'FootPrint','GeometricCurveSet',(#62));\n"
                "#72=IFCSHAPEREPRESENTATION(#2,'Profile','Curve3D',(#63));\n"
                "#73=IFCSHAPEREPRESENTATION(#2,'Outline','BoundingBox',(#66));\n"
                "#74=IFCSTYLEDITEM(#60,(#900),$);\n#75=IFCSTYLEDITEM(#50,(#902),$);\n"
                "#80=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4x',$,'axis only',$,$,#20,#81,$,$);\n"
                "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#70));\n");
  replaceInFile(path, "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42))",
                "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#70,#71,#72,#42,#73))");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const auto proxy = entityNamed(db, "proxy");
    ASSERT_FALSE(proxy.isNull());
    const HxGeExtents3d box = proxy->getExtents();
    EXPECT_NEAR(box.minPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().x, 1.0, 1e-9);
    EXPECT_NEAR(box.minPoint().y, 0.0, 1e-9);
    EXPECT_EQ(proxy->getGeometryDataList().size(), 1u);
    EXPECT_EQ(proxy->getColor(), HxSkColorDef(0, 0, 255));
    const auto axisOnly = entityNamed(db, "axis only");
    ASSERT_FALSE(axisOnly.isNull());
    EXPECT_EQ(axisOnly->getGeometryDataList().size(), 1u);
    EXPECT_EQ(axisOnly->getColor(), HxSkColorDef(255, 0, 0));
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, FaceColoursGlassAndSpacesAreDrawnAsStyled)
{
  // A two-triangle face set coloured red and green face by face; a window of an opaque blue
  // frame and a glass pane; an unstyled space.
  const std::string path = proxyFile(
      std::string(kStyles) +
      "#50=IFCTRIANGULATEDFACESET(#51,$,$,((1,2,3),(1,3,4)),$);\n"
      "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.)));\n"
      "#52=IFCINDEXEDCOLOURMAP(#50,$,#53,(1,2));\n#53=IFCCOLOURRGBLIST(((1.,0.,0.),(0.,1.,0.)));\n"
      "#60=IFCEXTRUDEDAREASOLID(#62,#10,#12,1.);\n#61=IFCEXTRUDEDAREASOLID(#62,#10,#12,1.);\n"
      "#62=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n#63=IFCSTYLEDITEM(#60,(#902),$);\n"
      "#64=IFCSTYLEDITEM(#61,(#903),$);\n"
      "#65=IFCWINDOW('1kTvXnbbzCWw8lcMd1dR4y',$,'window',$,$,#20,#66,$,$,$,$,$,$);\n"
      "#66=IFCPRODUCTDEFINITIONSHAPE($,$,(#67));\n#67=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#60,#61));\n"
      "#68=IFCWINDOW('1kTvXnbbzCWw8lcMd1dR4x',$,'glazed first',$,$,#20,#69,$,$,$,$,$,$);\n"
      "#69=IFCPRODUCTDEFINITIONSHAPE($,$,(#74));\n#74=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#61,#60));\n"
      "#70=IFCSPACE('1kTvXnbbzCWw8lcMd1dR4z',$,'room',$,$,#20,#71,$,$,$,$);\n"
      "#71=IFCPRODUCTDEFINITIONSHAPE($,$,(#72));\n#72=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#73));\n#73="
      "IFCEXTRUDEDAREASOLID(#62,#10,#12,1.);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const auto proxy = entityNamed(db, "proxy");
    ASSERT_FALSE(proxy.isNull());
    const auto faces = proxy->getGeometryDataList();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(proxy->getColor(), HxSkColorDef(255, 0, 0));
    EXPECT_EQ(faces[1].openObject()->getColor(), HxSkColorDef(0, 255, 0));

    const auto window = entityNamed(db, "window");
    ASSERT_FALSE(window.isNull());
    const auto parts = window->getGeometryDataList();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(window->getColor(), HxSkColorDef(0, 0, 255));
    EXPECT_TRUE(window->getMaterial().isNull()); // the frame is opaque
    EXPECT_NEAR(parts[1].openObject()->getTransparency(), 0.6, 1e-9);

    // Glass first: an opaque frame could not undo a clear entity's material, so the glass
    // alone is clear.
    const auto glazed = entityNamed(db, "glazed first");
    ASSERT_FALSE(glazed.isNull());
    const auto glazedParts = glazed->getGeometryDataList();
    ASSERT_EQ(glazedParts.size(), 2u);
    EXPECT_TRUE(glazed->getMaterial().isNull());
    EXPECT_NEAR(glazedParts[0].openObject()->getTransparency(), 0.6, 1e-9);
    EXPECT_EQ(glazedParts[1].openObject()->getTransparency(), 0.0);
    EXPECT_EQ(glazedParts[1].openObject()->getColor(), HxSkColorDef(0, 0, 255));

    const auto room = entityNamed(db, "room");
    ASSERT_FALSE(room.isNull());
    ASSERT_FALSE(room->getMaterial().isNull());
    EXPECT_NEAR(room->getMaterial().openObject()->getOpacity(), 0.3, 1e-9);
    // A section cuts the room's volume open and caps the window and the proxy.
    EXPECT_FALSE(room->getSolidBody());
    EXPECT_TRUE(window->getSolidBody());
    EXPECT_TRUE(proxy->getSolidBody());
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, TruncatedFileNamesItsLastRecordOnce)
{
  const std::string path =
      proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n"
                "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n#99=IFCCARTESIANPOINT((1.,2.,3.));\n");
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream(path) << text.substr(0, text.find("#99=IFCCARTESIAN") + 10);
  std::size_t named = 0;
  for (const auto& s : report(path).skipped)
    named += s.label == 99;
  std::filesystem::remove(path);
  EXPECT_EQ(named, 1u);
}

// Entities the import once skipped, each against its closed form.
struct Entity
{
  const char* name;
  const char* schema;
  const char* items; // of the proxy's body
  std::string records;
  double volume;      // of the shells; 0 for lines
  HxGePoint3d centre; // of the proxy's box
};

TEST_F(ImportGeometry, SolidsCurvesAndPlacementsOnceSkippedAreDrawn)
{
  const std::string unitBox =
      "#70=IFCEXTRUDEDAREASOLID(#71,#10,#12,1.);\n#71=IFCRECTANGLEPROFILEDEF(.AREA.,$,#72,1.,1.);\n"
      "#72=IFCAXIS2PLACEMENT2D(#73,$);\n#73=IFCCARTESIANPOINT((0.5,0.5));\n";
  const Entity entities[] = {
      {"2D composite curve",
       "IFC2X3",
       "#50",
       "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n"
       "#52=IFC2DCOMPOSITECURVE((#53,#54),.F.);\n#53=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#55);\n"
       "#54=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#56);\n"
       "#55=IFCTRIMMEDCURVE(#57,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(3.141592653589793)),.T.,.PARAMETER.);\n"
       "#57=IFCCIRCLE(#13,1.);\n#56=IFCPOLYLINE((#58,#59));\n#58=IFCCARTESIANPOINT((-1.,0.));\n"
       "#59=IFCCARTESIANPOINT((1.,0.));\n",
       kPi / 2,
       {0.0, 2.0 / 3.0 / 2 + 1.0 / 6.0, 0.5}},
      {"cone", "IFC4", "#50", "#50=IFCRIGHTCIRCULARCONE(#10,3.,1.);\n", kPi, {0, 0, 1.5}},
      {"pyramid", "IFC4", "#50", "#50=IFCRECTANGULARPYRAMID(#10,2.,3.,4.);\n", 8.0, {1, 1.5, 2}},
      {"bounding box beside the body",
       "IFC4",
       "#70,#50",
       unitBox + "#50=IFCBOUNDINGBOX(#11,5.,5.,5.);\n",
       1.0,
       {0.5, 0.5, 0.5}},
      {"topology",
       "IFC4",
       "#50,#51",
       "#50=IFCEDGECURVE(#51,#52,$,.T.);\n#51=IFCVERTEXPOINT(#11);\n#52=IFCVERTEXPOINT(#53);\n"
       "#53=IFCCARTESIANPOINT((2.,0.,0.));\n",
       0.0,
       {1, 0, 0}},
      {"linear placement",
       "IFC4X1",
       "#70",
       unitBox +
           "#100=IFCALIGNMENTCURVE(#101,$,$);\n#101=IFCALIGNMENT2DHORIZONTAL(0.,(#102));\n"
           "#102=IFCALIGNMENT2DHORIZONTALSEGMENT($,$,$,#103);\n#103=IFCLINESEGMENT2D(#104,0.7853981633974483,100.);\n"
           "#104=IFCCARTESIANPOINT((10.,0.));\n#105=IFCLINEARPLACEMENT(#100,#106,$,$);\n"
           "#106=IFCDISTANCEEXPRESSION(10.,2.,1.,$,$);\n",
       1.0,
       {10 + 5 * std::sqrt(2.0) - std::sqrt(2.0), 5 * std::sqrt(2.0) + 1.5 * std::sqrt(2.0), 1.5}},
  };
  for (const Entity& e : entities) {
    SCOPED_TRACE(e.name);
    const std::string path = proxyFile(e.records, e.schema);
    replaceInFile(path, "'SweptSolid',(#50));", std::string("'SweptSolid',(") + e.items + "));");
    if (std::string(e.name) == "linear placement")
      replaceInFile(path, "'proxy',$,$,#20,", "'proxy',$,$,#105,");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const auto proxy = entityNamed(db, "proxy");
      ASSERT_FALSE(proxy.isNull());
      const HxGeExtents3d box = proxy->getExtents();
      const HxGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
      EXPECT_NEAR(centre.x, e.centre.x, 1e-3);
      EXPECT_NEAR(centre.y, e.centre.y, 1e-3);
      EXPECT_NEAR(centre.z, e.centre.z, 1e-3);
      EXPECT_NEAR(shells(db).volume, e.volume, e.volume * 0.002);
    }
    std::filesystem::remove(path);
  }
}

// Triangles of the database's shells whose height over their longest side is below `height`.
std::size_t needles(const HxSkDatabaseId& db, double height)
{
  std::size_t count = 0;
  forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    const HxGeVector3d u = b - a, w = c - a, t = w - u;
    const double twiceArea = std::sqrt(std::pow(u.y * w.z - u.z * w.y, 2) + std::pow(u.z * w.x - u.x * w.z, 2) +
                                       std::pow(u.x * w.y - u.y * w.x, 2));
    const double longest = std::max({u.length(), w.length(), t.length()});
    count += twiceArea <= height * longest;
  });
  return count;
}

void expectBox(const Shells& s, HxGePoint3d low, HxGePoint3d high, double tolerance)
{
  EXPECT_NEAR(s.low.x, low.x, tolerance);
  EXPECT_NEAR(s.low.y, low.y, tolerance);
  EXPECT_NEAR(s.low.z, low.z, tolerance);
  EXPECT_NEAR(s.high.x, high.x, tolerance);
  EXPECT_NEAR(s.high.y, high.y, tolerance);
  EXPECT_NEAR(s.high.z, high.z, tolerance);
}

// How far across y a round opening runs: beyond the 0.2 m of the wall on either side, or
// flush with its faces, as most exports write it.
struct Reach
{
  const char* name;
  double from, depth;
};
const Reach kReaches[] = {{"beyond the faces", -0.1, 0.4}, {"flush with the faces", 0.0, 0.2}};

// A round opening #100 of radius `r` through the proxy across y, its axis at x = 2 and z = `z`.
std::string roundOpening(double r, double z, const Reach& reach)
{
  return "#100=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#101,$,.OPENING.);\n"
         "#101=IFCPRODUCTDEFINITIONSHAPE($,$,(#102));\n"
         "#102=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#103));\n"
         "#103=IFCEXTRUDEDAREASOLID(#104,#105,#12," +
         std::to_string(reach.depth) + ");\n#104=IFCCIRCLEPROFILEDEF(.AREA.,$,#13," + std::to_string(r) +
         ");\n#105=IFCAXIS2PLACEMENT3D(#106,#107,#108);\n#106=IFCCARTESIANPOINT((2.," + std::to_string(reach.from) +
         "," + std::to_string(z) +
         "));\n#107=IFCDIRECTION((0.,1.,0.));\n#108=IFCDIRECTION((1.,0.,0.));\n"
         "#109=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#100);\n";
}

// A 4 x 0.2 m wall #60 from the origin, `height` high.
std::string wall(double height)
{
  return "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12," + std::to_string(height) +
         ");\n#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#62,4.,0.2);\n"
         "#62=IFCAXIS2PLACEMENT2D(#63,$);\n#63=IFCCARTESIANPOINT((2.,0.1));\n";
}

// A plate 2 mm thick, 0.3 m wide and 1 m long (#60) clipped by a half-space at 45 degrees whose
// plane passes through (0, 0, 0.5) and keeps z < 0.5 + x: its plane's origin given `along`
// metres from there in the plane, as steel exports give one at the foot of the model's far
// origin. Records #60 to #75.
std::string plateClippedAt45(double along)
{
  std::ostringstream origin;
  origin.precision(17);
  origin << along / std::sqrt(2.0) << ",0.," << 0.5 + along / std::sqrt(2.0);
  return "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,1.);\n#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.002,0.3);\n"
         "#70=IFCHALFSPACESOLID(#71,.T.);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,#74,#75);\n"
         "#73=IFCCARTESIANPOINT((" +
         origin.str() +
         "));\n#74=IFCDIRECTION((1.,0.,-1.));\n#75=IFCDIRECTION((1.,0.,1.));\n"
         "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n";
}

TEST_F(ImportGeometry, AClippingPlaneGivenFarOffCutsWhereItsDigitsPlaceItOrIsNamed)
{
  const double plate = 0.002 * 0.3, kept = 0.3 * 0.002 * 0.5; // the plate, and what the clipping keeps
  const struct
  {
    const char* name;
    double along;
    double volume;
    bool named; // the half-space named as not applied
  } cases[] = {
      {"its origin on the plate", 0.0, kept, false},
      // Its normal's last digits place it within 5 mm there; about the far origin, the
      // half-space's box was 200 km across and cut the 2 mm plate in splits 0.2 mm coarse.
      {"its origin 50 km off", 5e4, kept, false},
      // Where a rounding of its normal's seventh digit moves it by 64 mm, the cut could fall
      // anywhere along the plate: the plate is drawn whole.
      {"its origin 635 km off", 6.35e5, plate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(plateClippedAt45(c.along));
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = report(path, paramsFor(modeler));
      ASSERT_EQ(r.skipped.size(), c.named ? 1u : 0u);
      if (c.named) {
        EXPECT_EQ(r.skipped[0].label, 70u);
        EXPECT_EQ(r.skipped[0].reason.rfind("the half-space was not applied: its plane's origin lies ", 0), 0u)
            << r.skipped[0].reason;
      }
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).volume, c.volume, 1e-9) << "a negative volume faces inwards";
    }
    std::filesystem::remove(path);
  }
}

// A clipping that takes the whole solid away leaves the product with nothing to draw, and says so.
TEST_F(ImportGeometry, ACutThatTakesTheWholeSolidAwayIsNamed)
{
  const std::string path = proxyFile("#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,1.);\n"
                                     "#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.002,0.3);\n"
                                     "#70=IFCHALFSPACESOLID(#71,.T.);\n#71=IFCPLANE(#72);\n"
                                     "#72=IFCAXIS2PLACEMENT3D(#73,$,$);\n#73=IFCCARTESIANPOINT((0.,0.,2.));\n"
                                     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    try {
      report(path, paramsFor(modeler));
      ADD_FAILURE() << "a file with nothing left to draw imported";
    } catch (const HxSkError& error) {
      EXPECT_EQ(error.code(), eHxSkEmptyImport);
      const std::string text = ifcimport::toUtf8(error.description());
      EXPECT_NE(text.find("#50: nothing is left of the solid once its cuts are taken away"), std::string::npos) << text;
    }
  }
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, WallsClippedByBoundedHalfSpacesKeepWithinTheirCut)
{
  // A 4 m high wall cut under a gable roof, as roof-cut walls are exported: each slope is a
  // half-space above a plane, bounded to its side of the ridge at x = 2, z = 3 by a polygon
  // whose sides lie on the wall's faces.
  const std::string records =
      wall(4.0) +
      "#70=IFCPOLYGONALBOUNDEDHALFSPACE(#71,.F.,#10,#74);\n#71=IFCPLANE(#72);\n"
      "#72=IFCAXIS2PLACEMENT3D(#73,#75,#76);\n#73=IFCCARTESIANPOINT((0.,30.,2.));\n"
      "#75=IFCDIRECTION((-0.5,0.,1.));\n#76=IFCDIRECTION((1.,0.,0.5));\n"
      "#74=IFCPOLYLINE((#77,#78,#79,#80,#77));\n#77=IFCCARTESIANPOINT((-1.,0.));\n"
      "#78=IFCCARTESIANPOINT((2.,0.));\n#79=IFCCARTESIANPOINT((2.,0.2));\n#80=IFCCARTESIANPOINT((-1.,0.2));\n"
      "#81=IFCPOLYGONALBOUNDEDHALFSPACE(#82,.F.,#10,#85);\n#82=IFCPLANE(#83);\n"
      "#83=IFCAXIS2PLACEMENT3D(#84,#86,#87);\n#84=IFCCARTESIANPOINT((4.,30.,2.));\n"
      "#86=IFCDIRECTION((0.5,0.,1.));\n#87=IFCDIRECTION((1.,0.,-0.5));\n"
      "#85=IFCPOLYLINE((#88,#89,#90,#91,#88));\n#88=IFCCARTESIANPOINT((2.,0.));\n"
      "#89=IFCCARTESIANPOINT((5.,0.));\n#90=IFCCARTESIANPOINT((5.,0.2));\n#91=IFCCARTESIANPOINT((2.,0.2));\n"
      "#92=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n"
      "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#92,#81);\n";
  struct Placement
  {
    HxGePoint3d origin;
    HxGeVector3d x; // the wall's length
  };
  for (const Placement& placed : {Placement{{0, 0, 0}, {1, 0, 0}}, Placement{{100, 50, 0}, {0.8, 0.6, 0}}}) {
    SCOPED_TRACE(placed.origin.x);
    const std::string path = proxyFile(records + "#30=IFCAXIS2PLACEMENT3D(#31,$,#32);\n#31=IFCCARTESIANPOINT((" +
                                       std::to_string(placed.origin.x) + "," + std::to_string(placed.origin.y) +
                                       ",0.));\n#32=IFCDIRECTION((" + std::to_string(placed.x.x) + "," +
                                       std::to_string(placed.x.y) + ",0.));\n");
    replaceInFile(path, "#20=IFCLOCALPLACEMENT($,#10)", "#20=IFCLOCALPLACEMENT($,#30)");
    // The box of the wall's footprint, placed.
    const HxGeVector3d y{-placed.x.y, placed.x.x, 0};
    HxGePoint3d low{1e300, 1e300, 0}, high{-1e300, -1e300, 3};
    for (const HxGePoint3d corner : {placed.origin, placed.origin + placed.x * 4, placed.origin + y * 0.2,
                                     placed.origin + placed.x * 4 + y * 0.2}) {
      low = {std::min(low.x, corner.x), std::min(low.y, corner.y), 0};
      high = {std::max(high.x, corner.x), std::max(high.y, corner.y), 3};
    }
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      HxSkIfcImportParams params;
      params.setModelerType(modeler);
      for (const auto& s : report(path, params).skipped)
        ADD_FAILURE() << "#" << s.label << " " << s.reason;
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      expectBox(s, low, high, 1e-6);
      EXPECT_EQ(needles(db, 1e-6), 0u);
      // A pentagon of 4 x 2 under a 4 x 1 gable, 0.2 thick.
      EXPECT_NEAR(s.volume, (8.0 + 2.0) * 0.2, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, RoundOpeningsThroughClippedWallsAreOpen)
{
  // A wall under a sloping half-space, from 2.5 m high at x = 0 to 3 m at x = 4, with a 1 m
  // round opening through it.
  const double deviation = 0.5e-3, r = 0.5, wallArea = 4 * 2.5 + 4 * 0.5 / 2;
  const double volume = (wallArea - kPi * r * r) * 0.2;
  const double area = 2 * (wallArea - kPi * r * r) + (4 + 2.5 + 3 + std::hypot(4.0, 0.5)) * 0.2 + 2 * kPi * r * 0.2;
  for (const Reach& reach : kReaches) {
    SCOPED_TRACE(reach.name);
    const std::string path =
        proxyFile(wall(3.5) + roundOpening(r, 1.2, reach) +
                  "#70=IFCHALFSPACESOLID(#71,.F.);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,#74,#75);\n"
                  "#73=IFCCARTESIANPOINT((0.,0.,2.5));\n#74=IFCDIRECTION((-0.125,0.,1.));\n"
                  "#75=IFCDIRECTION((1.,0.,0.125));\n#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      HxSkIfcImportParams params;
      params.setModelerType(modeler);
      ::testing::internal::CaptureStdout();
      const ifcimport::IfcImportReport imported = report(path, params);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
      for (const auto& s : imported.skipped)
        ADD_FAILURE() << "#" << s.label << " " << s.reason;
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      // The chords of the hole's circle lie within the deviation of it.
      EXPECT_NEAR(s.volume, volume, 2 * kPi * r * deviation * 0.2);
      EXPECT_NEAR(s.area, area, 4 * kPi * r * deviation);
      EXPECT_LT(s.triangles, 2000u);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, RoundOpeningsCutThroughFacetedParapets)
{
  // A faceted 4 x 0.2 x 1 m parapet with a 0.6 m round opening through it.
  std::string parapet = cubeShell(140, 0.0, 1.0);
  parapet.erase(0, parapet.find("#150="));
  for (int i = 0; i < 8; ++i)
    parapet = "#" + std::to_string(140 + i) + "=IFCCARTESIANPOINT((" + (i & 1 ? "4." : "0.") + "," +
              (i & 2 ? "0.2" : "0.") + "," + (i & 4 ? "1." : "0.") + "));\n" + parapet;
  const double deviation = 0.5e-3, r = 0.3;
  for (const Reach& reach : kReaches) {
    SCOPED_TRACE(reach.name);
    const std::string path = proxyFile(parapet + roundOpening(r, 0.5, reach) + "#50=IFCFACETEDBREP(#170);\n");
    replaceInFile(path, "'SweptSolid',(#50)", "'Brep',(#50)");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      HxSkIfcImportParams params;
      params.setModelerType(modeler);
      for (const auto& s : report(path, params).skipped)
        ADD_FAILURE() << "#" << s.label << " " << s.reason;
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      expectBox(s, {0, 0, 0}, {4, 0.2, 1}, 1e-6);
      EXPECT_NEAR(s.volume, (4 - kPi * r * r) * 0.2, 2 * kPi * r * deviation * 0.2);
    }
    std::filesystem::remove(path);
  }
}

// Whether every side of the shells' triangles is met once the other way round, corners that
// coincide taken as one: the surface closes around its volume without gaps or folds.
bool everySideIsMetTheOtherWay(const HxSkDatabaseId& db)
{
  std::map<std::array<long long, 3>, std::size_t> corners;
  std::map<std::pair<std::size_t, std::size_t>, int> sides; // from, to -> uses
  const auto corner = [&](const HxGePoint3d& p) {
    const std::array<long long, 3> key{std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
    return corners.emplace(key, corners.size()).first->second;
  };
  forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    const std::size_t t[3] = {corner(a), corner(b), corner(c)};
    for (int k = 0; k < 3; ++k)
      ++sides[{t[k], t[(k + 1) % 3]}];
  });
  for (const auto& [side, uses] : sides) {
    const auto back = sides.find({side.second, side.first});
    if (uses != 1 || back == sides.end() || back->second != 1)
      return false;
  }
  return !sides.empty();
}

TEST_F(ImportGeometry, PolygonPrismsAndTheirCutsCloseAroundTheirExactVolume)
{
  // An L of 5 m² with a 0.5 m² window in its foot, 2 m deep: 9 m³. Each cap is its polygon's
  // 10 triangles, each of the 10 sides two.
  const std::string prism =
      "#51=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#52,(#53));\n"
      "#52=IFCPOLYLINE((#54,#55,#56,#57,#58,#59,#54));\n#53=IFCPOLYLINE((#64,#65,#66,#67,#64));\n"
      "#54=IFCCARTESIANPOINT((0.,0.));\n#55=IFCCARTESIANPOINT((3.,0.));\n#56=IFCCARTESIANPOINT((3.,1.));\n"
      "#57=IFCCARTESIANPOINT((1.,1.));\n#58=IFCCARTESIANPOINT((1.,3.));\n#59=IFCCARTESIANPOINT((0.,3.));\n"
      "#64=IFCCARTESIANPOINT((1.5,0.25));\n#65=IFCCARTESIANPOINT((2.5,0.25));\n"
      "#66=IFCCARTESIANPOINT((2.5,0.75));\n#67=IFCCARTESIANPOINT((1.5,0.75));\n"
      "#60=IFCAXIS2PLACEMENT3D(#61,#62,#63);\n#61=IFCCARTESIANPOINT((5.,-2.,1.));\n"
      "#62=IFCDIRECTION((1.,0.,0.));\n#63=IFCDIRECTION((0.,1.,0.));\n";
  // A block through the foot's far corner takes 0.25 x 0.25 x 2 m; an opening through the
  // upright leg a 0.5 m square the whole depth.
  const std::string notch = "#70=IFCBLOCK(#71,0.5,0.5,3.);\n#71=IFCAXIS2PLACEMENT3D(#72,$,$);\n"
                            "#72=IFCCARTESIANPOINT((2.75,-0.25,-0.5));\n";
  const std::string opening =
      "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$,.OPENING.);\n"
      "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
      "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,4.);\n#84=IFCRECTANGLEPROFILEDEF(.AREA.,$,#86,0.5,0.5);\n"
      "#86=IFCAXIS2PLACEMENT2D(#87,$);\n#87=IFCCARTESIANPOINT((0.5,2.));\n"
      "#85=IFCAXIS2PLACEMENT3D(#88,$,$);\n#88=IFCCARTESIANPOINT((0.,0.,-1.));\n"
      "#89=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n";
  struct Case
  {
    const char* name;
    std::string records;
    double volume;
    std::size_t triangles; // 0: any
  };
  const Case cases[] = {
      {"placed turned", "#50=IFCEXTRUDEDAREASOLID(#51,#60,#12,2.);\n" + prism, 9.0, 40},
      {"notched by a boolean",
       "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#49,#70);\n#49=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n" + prism + notch,
       9.0 - 0.125, 0},
      {"less a block that lies apart",
       "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#49,#73);\n#49=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n"
       "#73=IFCBLOCK(#74,1.,1.,1.);\n#74=IFCAXIS2PLACEMENT3D(#75,$,$);\n#75=IFCCARTESIANPOINT((5.,0.,0.));\n" +
           prism,
       9.0, 40},
      {"cut by an opening", "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n" + prism + opening, 9.0 - 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(c.records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const HxSkDatabaseId db = importedWhole(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_NEAR(s.volume, c.volume, 1e-9);
      if (c.triangles) {
        EXPECT_EQ(s.triangles, c.triangles);
      }
      EXPECT_TRUE(everySideIsMetTheOtherWay(db));
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, BoltHolesAndClipsOfFilletedBeamsCloseWithinTheDeviation)
{
  // A 0.4 x 0.3 x 0.02 m plate less two bolt holes of 11 mm, and a filleted I-section 1 m
  // long whose end is clipped by a sloping plane through its middle at 0.8 m.
  const double deviation = 0.5e-3, r = 0.011, t = 0.02;
  const double b = 0.1, h = 0.2, tw = 0.0056, tf = 0.0085, fillet = 0.012;
  const double section = 2 * b * tf + (h - 2 * tf) * tw + 4 * fillet * fillet * (1 - kPi / 4);
  const std::string holes =
      "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#49,#71);\n#49=IFCBOOLEANRESULT(.DIFFERENCE.,#48,#70);\n"
      "#48=IFCEXTRUDEDAREASOLID(#60,#10,#12,0.02);\n#60=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.4,0.3);\n"
      "#70=IFCEXTRUDEDAREASOLID(#72,#74,#12,0.04);\n#71=IFCEXTRUDEDAREASOLID(#73,#74,#12,0.04);\n"
      "#72=IFCCIRCLEPROFILEDEF(.AREA.,$,#75,0.011);\n#73=IFCCIRCLEPROFILEDEF(.AREA.,$,#76,0.011);\n"
      "#74=IFCAXIS2PLACEMENT3D(#77,$,$);\n#77=IFCCARTESIANPOINT((0.,0.,-0.01));\n"
      "#75=IFCAXIS2PLACEMENT2D(#78,$);\n#78=IFCCARTESIANPOINT((-0.12,0.));\n"
      "#76=IFCAXIS2PLACEMENT2D(#79,$);\n#79=IFCCARTESIANPOINT((0.12,0.05));\n";
  const std::string clipped =
      "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#48,#70);\n#48=IFCEXTRUDEDAREASOLID(#60,#10,#12,1.);\n"
      "#60=IFCISHAPEPROFILEDEF(.AREA.,$,#13,0.1,0.2,0.0056,0.0085,0.012,$,$);\n"
      "#70=IFCHALFSPACESOLID(#71,.F.);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,#74,#75);\n"
      "#73=IFCCARTESIANPOINT((0.,0.,0.8));\n#74=IFCDIRECTION((0.3,0.,1.));\n#75=IFCDIRECTION((1.,0.,-0.3));\n";
  struct Case
  {
    const char* name;
    std::string records;
    double volume, tolerance;
    std::size_t maxTriangles;
  };
  const Case cases[] = {
      {"plate with bolt holes", holes, (0.4 * 0.3 - 2 * kPi * r * r) * t, 2 * 2 * kPi * r * deviation * t, 400},
      {"clipped filleted beam", clipped, section * 0.8, 2 * kPi * fillet * deviation * 1.0, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(c.records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_NEAR(s.volume, c.volume, c.tolerance);
      EXPECT_GT(s.triangles, 0u);
      EXPECT_LT(s.triangles, c.maxTriangles);
      EXPECT_TRUE(everySideIsMetTheOtherWay(db));
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ImportGeometry, ArchedCutsThroughAPlateKeepTheExactKernelsTriangles)
{
  // A 0.4 x 0.3 x 0.02 m plate less two arches, a 0.1 x 0.05 m rectangle under a half circle
  // of 0.05 m: one through the plate, one across its edge at x = 0.2 with half of it outside.
  if (!ifcimport::isModelerAvailable(2))
    GTEST_SKIP() << "no solid kernel";
  const double deviation = 0.5e-3, t = 0.02, r = 0.05;
  const double arch = 2 * r * r + kPi * r * r / 2;
  const std::string path = proxyFile(
      "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#49,#71);\n#49=IFCBOOLEANRESULT(.DIFFERENCE.,#48,#70);\n"
      "#48=IFCEXTRUDEDAREASOLID(#60,#10,#12,0.02);\n#60=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.4,0.3);\n"
      "#70=IFCEXTRUDEDAREASOLID(#80,#72,#12,0.04);\n#71=IFCEXTRUDEDAREASOLID(#80,#74,#12,0.04);\n"
      "#72=IFCAXIS2PLACEMENT3D(#73,$,$);\n#73=IFCCARTESIANPOINT((-0.05,0.,-0.01));\n"
      "#74=IFCAXIS2PLACEMENT3D(#75,$,$);\n#75=IFCCARTESIANPOINT((0.2,0.,-0.01));\n"
      "#80=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#81);\n#81=IFCCOMPOSITECURVE((#82,#83,#84),.F.);\n"
      "#82=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#85);\n#85=IFCPOLYLINE((#90,#91,#92));\n"
      "#83=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#86);\n"
      "#86=IFCTRIMMEDCURVE(#87,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(3.14159265358979)),.T.,.PARAMETER.);\n"
      "#87=IFCCIRCLE(#13,0.05);\n"
      "#84=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#88);\n#88=IFCPOLYLINE((#93,#90));\n"
      "#90=IFCCARTESIANPOINT((-0.05,-0.05));\n#91=IFCCARTESIANPOINT((0.05,-0.05));\n"
      "#92=IFCCARTESIANPOINT((0.05,0.));\n#93=IFCCARTESIANPOINT((-0.05,0.));\n");
  expectNothingSkipped(path, 2);
  const HxSkDatabaseId db = importWith(path, 2);
  ASSERT_FALSE(db.isNull());
  const Shells s = shells(db);
  EXPECT_NEAR(s.volume, (0.4 * 0.3 - 1.5 * arch) * t, 1.5 * kPi * r * deviation * t);
  expectBox(s, {-0.2, -0.15, 0}, {0.2, 0.15, t}, 1e-9);
  // The exact kernel's own cut of this plate has 112 triangles; the mesh kernel's cut leaves
  // its faces in 242 pieces.
  EXPECT_LE(s.triangles, 112u);
  EXPECT_TRUE(everySideIsMetTheOtherWay(db));
  std::filesystem::remove(path);
}

TEST_F(ImportGeometry, MembersOfOneSectionAndLengthEachKeepTheirPlaceAndCut)
{
  // Two 1 m members of one rounded 0.2 x 0.1 m section: one at the origin, one at x = 2
  // turned a quarter about z and drilled through its width by a 0.04 m square opening.
  const double w = 0.2, h = 0.1, r = 0.02, deviation = 0.5e-3;
  const double volume = w * h - (4 - kPi) * r * r, hole = 0.04 * 0.04 * w;
  const std::string path = proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#60,#10,#12,1.);\n#60=IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$,#13,0.2,0.1,0.02);\n"
      "#140=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4p',$,'turned',$,$,#20,#141,$,$);\n"
      "#141=IFCPRODUCTDEFINITIONSHAPE($,$,(#142));\n#142=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#150));\n"
      "#150=IFCEXTRUDEDAREASOLID(#60,#151,#12,1.);\n#151=IFCAXIS2PLACEMENT3D(#152,#12,#153);\n"
      "#152=IFCCARTESIANPOINT((2.,0.,0.));\n#153=IFCDIRECTION((0.,1.,0.));\n"
      "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$,.OPENING.);\n"
      "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
      "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,0.4);\n#84=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.04,0.04);\n"
      "#85=IFCAXIS2PLACEMENT3D(#86,#153,#87);\n#86=IFCCARTESIANPOINT((2.,-0.2,0.5));\n"
      "#87=IFCDIRECTION((1.,0.,0.));\n#89=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#140,#80);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const Shells upright = shells(db, "proxy"), turned = shells(db, "turned");
    expectBox(upright, {-w / 2, -h / 2, 0}, {w / 2, h / 2, 1}, 1e-6);
    expectBox(turned, {2 - h / 2, -w / 2, 0}, {2 + h / 2, w / 2, 1}, 1e-6);
    EXPECT_NEAR(upright.volume, volume, 2 * kPi * r * deviation);
    EXPECT_NEAR(turned.volume, volume - hole, 2 * kPi * r * deviation);
    EXPECT_TRUE(everySideIsMetTheOtherWay(db));
  }
  std::filesystem::remove(path);
}

} // namespace
