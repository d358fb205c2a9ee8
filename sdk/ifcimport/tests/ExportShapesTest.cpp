// Shapes that real exports write and that came out wrong, each held in both kernels against
// its exact volume and box, a closed shell and a lean triangle count: hosts drawn only as
// their axis, openings on holes the part already has, clipping planes a hair off a cap,
// sweeps about far axes, hollow circles, composite curves with gaps; and which layer of a
// layer set colours a product.

#include "ImportFixture.h"
#include "geometry/MeshTypes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

using namespace ifcimport_test;
using ifcimport::Vec3;

namespace {

// A 2 x 0.2 x 3 m part #40 of a wall #70 that is drawn only as its axis, voided by a
// 0.5 x 1 m opening through the part's thickness at 1 to 2 m.
const char* const kAxisOnlyWall =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,3.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,2.,0.2);\n"
    "#52=IFCAXIS2PLACEMENT2D(#53,$);\n#53=IFCCARTESIANPOINT((1.,0.1));\n"
    "#70=IFCWALL('2kTvXnbbzCWw8lcMd1dR4o',$,'wall',$,$,#20,#71,$,$);\n"
    "#71=IFCPRODUCTDEFINITIONSHAPE($,$,(#72));\n#72=IFCSHAPEREPRESENTATION(#2,'Axis','Curve2D',(#73));\n"
    "#73=IFCPOLYLINE((#74,#75));\n#74=IFCCARTESIANPOINT((0.,0.1));\n#75=IFCCARTESIANPOINT((2.,0.1));\n"
    "#76=IFCRELAGGREGATES('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,(#40));\n"
    "#80=IFCOPENINGELEMENT('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,$,#20,#81,$,.OPENING.);\n"
    "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
    "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,1.);\n#84=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,0.5,1.);\n"
    "#85=IFCAXIS2PLACEMENT3D(#86,$,$);\n#86=IFCCARTESIANPOINT((0.,0.,1.));\n"
    "#89=IFCRELVOIDSELEMENT('5kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,#80);\n";

// The same wall with a body of its own, a 2 x 0.1 x 3 m layer beside its part: the opening
// voids the wall as built, its body and the part it aggregates.
std::string wallWithBodyOverItsPart()
{
  std::string records = kAxisOnlyWall;
  const std::string axis = "#72=IFCSHAPEREPRESENTATION(#2,'Axis','Curve2D',(#73));\n";
  records.replace(records.find(axis), axis.size(),
                  "#72=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#77));\n"
                  "#77=IFCEXTRUDEDAREASOLID(#78,#10,#12,3.);\n#78=IFCRECTANGLEPROFILEDEF(.AREA.,$,#79,2.,0.1);\n"
                  "#79=IFCAXIS2PLACEMENT2D(#90,$);\n#90=IFCCARTESIANPOINT((1.,0.25));\n");
  return records;
}

// A 4 x 4 x 0.2 m slab with two 0.5 m square holes, at 0.5 and at 3 m along both sides.
const char* const kSlabWithHoles =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,0.2);\n"
    "#51=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#52,(#53,#54));\n"
    "#52=IFCPOLYLINE((#60,#61,#62,#63,#60));\n#53=IFCPOLYLINE((#64,#65,#66,#67,#64));\n"
    "#54=IFCPOLYLINE((#68,#69,#70,#71,#68));\n"
    "#60=IFCCARTESIANPOINT((0.,0.));\n#61=IFCCARTESIANPOINT((4.,0.));\n#62=IFCCARTESIANPOINT((4.,4.));\n"
    "#63=IFCCARTESIANPOINT((0.,4.));\n#64=IFCCARTESIANPOINT((0.5,0.5));\n#65=IFCCARTESIANPOINT((0.5,1.));\n"
    "#66=IFCCARTESIANPOINT((1.,1.));\n#67=IFCCARTESIANPOINT((1.,0.5));\n#68=IFCCARTESIANPOINT((3.,3.));\n"
    "#69=IFCCARTESIANPOINT((3.,3.5));\n#70=IFCCARTESIANPOINT((3.5,3.5));\n#71=IFCCARTESIANPOINT((3.5,3.));\n";

// An opening #N0 voiding the proxy: a box of the given size from the corner (x, y, z).
std::string openingBox(int n, double x, double y, double z, double size, double height)
{
  const auto id = [n](int k) { return "#" + std::to_string(n + k); };
  const auto num = [](double v) { return std::to_string(v); };
  return id(0) + "=IFCOPENINGELEMENT('" + std::to_string(n) + "kTvXnbbzCWw8lcMd1dR4o',$,$,$,$,#20," + id(1) +
         ",$,.OPENING.);\n" + id(1) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(2) + "));\n" + id(2) +
         "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(3) + "));\n" + id(3) + "=IFCEXTRUDEDAREASOLID(" +
         id(4) + "," + id(5) + ",#12," + num(height) + ");\n" + id(4) + "=IFCRECTANGLEPROFILEDEF(.AREA.,$," + id(7) +
         "," + num(size) + "," + num(size) + ");\n" + id(5) + "=IFCAXIS2PLACEMENT3D(" + id(6) + ",$,$);\n" + id(6) +
         "=IFCCARTESIANPOINT((" + num(x) + "," + num(y) + "," + num(z) + "));\n" + id(7) + "=IFCAXIS2PLACEMENT2D(" +
         id(8) + ",$);\n" + id(8) + "=IFCCARTESIANPOINT((" + num(size / 2) + "," + num(size / 2) + "));\n" + id(9) +
         "=IFCRELVOIDSELEMENT('" + std::to_string(n + 1) + "kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40," + id(0) + ");\n";
}

// A 193.7 x 8 mm tube of the length along the axis from the origin, its profile's x along
// `across`; clipped (when `clip` is not zero) by a half-space that far below its top cap.
std::string placedTube(Vec3 origin, Vec3 axis, Vec3 across, double length, double clip = 0)
{
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", v);
    return std::string(text);
  };
  const auto point = [&](Vec3 p) { return "(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ")"; };
  // The tube is the body #50 itself when it is not clipped.
  const std::string tube = std::string(clip == 0 ? "#50" : "#60") + "=IFCEXTRUDEDAREASOLID(#61,#62,#12," +
                           number(length) + ");\n" + "#61=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,0.09685,0.008);\n" +
                           "#62=IFCAXIS2PLACEMENT3D(#63,#64,#65);\n#63=IFCCARTESIANPOINT(" + point(origin) +
                           ");\n#64=IFCDIRECTION(" + point(axis) + ");\n#65=IFCDIRECTION(" + point(across) + ");\n";
  if (clip == 0)
    return tube;
  return "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n" + tube +
         "#70=IFCHALFSPACESOLID(#71,.F.);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,#74,$);\n" +
         "#73=IFCCARTESIANPOINT(" + point(origin + axis * (length - clip)) + ");\n#74=IFCDIRECTION(" + point(axis) +
         ");\n";
}

// A 1 x 0.02 m plate turned 0.0089 rad about an axis 1,350 m away.
const char* const kPlateAboutAFarAxis =
    "#50=IFCREVOLVEDAREASOLID(#51,#10,#54,0.0089);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,0.02);\n"
    "#54=IFCAXIS1PLACEMENT(#55,#56);\n#55=IFCCARTESIANPOINT((0.,-1350.,0.));\n#56=IFCDIRECTION((1.,0.,0.));\n";

// A 60 x 1 mm tube 1 m long.
const char* const kThinTube =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,0.03,0.001);\n";

// A 0.2 m slab outlined by a composite curve: a polyline along two sides of a 2 x 1 m
// rectangle, a half circle over its top, and a polyline back down from #73.
std::string compositeSlab(const char* lastStart)
{
  return std::string(
             "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,0.2);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#60);\n"
             "#60=IFCCOMPOSITECURVE((#61,#62,#63),.F.);\n"
             "#61=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#64);\n#64=IFCPOLYLINE((#70,#71,#72));\n"
             "#62=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#65);\n"
             "#65=IFCTRIMMEDCURVE(#66,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(3.14159265358979)),.T.,.PARAMETER.);\n"
             "#66=IFCCIRCLE(#67,1.);\n#67=IFCAXIS2PLACEMENT2D(#68,$);\n#68=IFCCARTESIANPOINT((1.,1.));\n"
             "#63=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#69);\n#69=IFCPOLYLINE((#73,#70));\n"
             "#70=IFCCARTESIANPOINT((0.,0.));\n#71=IFCCARTESIANPOINT((2.,0.));\n#72=IFCCARTESIANPOINT((2.,1.));\n"
             "#73=IFCCARTESIANPOINT(") +
         lastStart + ");\n";
}

// A 0.2 x 0.4 m profile (x from 0 to 0.2, y across from -0.2 to 0.2) swept along the path
// of the points #60.. on the ground plane: by the plane's normal, or by a fixed direction up;
// `params` its start and end parameters.
std::string sweptAlong(const std::string& points, bool fixedReference, const std::string& params = "$,$")
{
  std::string path;
  for (std::size_t i = 0, n = std::count(points.begin(), points.end(), '('); i < n; ++i)
    path += (i ? ",#" : "#") + std::to_string(60 + i);
  std::string records = std::string(fixedReference ? "#50=IFCFIXEDREFERENCESWEPTAREASOLID(#51,$,#53,"
                                                   : "#50=IFCSURFACECURVESWEPTAREASOLID(#51,$,#53,") +
                        params + ",#56);\n" +
                        "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,0.2,0.4);\n#52=IFCAXIS2PLACEMENT2D(#57,$);\n"
                        "#57=IFCCARTESIANPOINT((0.1,0.));\n#53=IFCPOLYLINE((" +
                        path + "));\n" + (fixedReference ? "#56=IFCDIRECTION((0.,0.,1.));\n" : "#56=IFCPLANE(#10);\n");
  std::size_t id = 60, from = 0;
  while ((from = points.find('(', from)) != std::string::npos) {
    const std::size_t to = points.find(')', from);
    records += "#" + std::to_string(id++) + "=IFCCARTESIANPOINT(" + points.substr(from, to - from + 1) + ");\n";
    from = to + 1;
  }
  return records;
}

const std::string kLPath = "(0.,0.,0.) (4.,0.,0.) (4.,3.,0.)";
const std::string kClosedPath = "(0.,0.,0.) (4.,0.,0.) (4.,3.,0.) (0.,3.,0.) (0.,0.,0.)";
// The profile of the sweep extruded 4 m along x, its x up: the first leg of the path.
const char* const kStraightLeg =
    "#50=IFCEXTRUDEDAREASOLID(#51,#58,#12,4.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,0.2,0.4);\n"
    "#52=IFCAXIS2PLACEMENT2D(#57,$);\n#57=IFCCARTESIANPOINT((0.1,0.));\n"
    "#58=IFCAXIS2PLACEMENT3D(#11,#59,#12);\n#59=IFCDIRECTION((1.,0.,0.));\n";

// A disk of the radius (hollow to the inner radius, unless "$") swept along the path of the
// points #60..; `entity` and `params` (its start and end parameters, and more) as given.
std::string sweptDisk(const std::string& points, const char* radius, const char* inner, const char* params = "$,$",
                      const char* entity = "IFCSWEPTDISKSOLID")
{
  std::string path, records;
  std::size_t id = 60, from = 0;
  while ((from = points.find('(', from)) != std::string::npos) {
    const std::size_t to = points.find(')', from);
    path += (id > 60 ? ",#" : "#") + std::to_string(id);
    records += "#" + std::to_string(id++) + "=IFCCARTESIANPOINT(" + points.substr(from, to - from + 1) + ");\n";
    from = to + 1;
  }
  return "#50=" + std::string(entity) + "(#53," + radius + "," + inner + "," + params + ");\n#53=IFCPOLYLINE((" + path +
         "));\n" + records;
}

// A disk of radius 0.02 m swept along a circle of radius 1 about the origin, from and to the
// parameters (radians) given.
std::string sweptDiskAlongCircle(const char* params)
{
  return std::string("#50=IFCSWEPTDISKSOLID(#53,0.02,$,") + params + ");\n#53=IFCCIRCLE(#10,1.);\n";
}

// The profile of `sweptAlong` swept a quarter turn along a circle of radius 1 about the origin
// on the reference surface given (#70 and on, with the circle #53 as #80): the profile's x
// runs out from the circle along the surface's normal.
std::string sweptQuarterTurnOn(const std::string& surface)
{
  return "#50=IFCSURFACECURVESWEPTAREASOLID(#51,$,#53,0.,1.5707963267948966,#70);\n"
         "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,0.2,0.4);\n#52=IFCAXIS2PLACEMENT2D(#57,$);\n"
         "#57=IFCCARTESIANPOINT((0.1,0.));\n#53=IFCCIRCLE(#10,1.);\n" +
         surface;
}

// The surface of the circle drawn 1 m along z, and the cylinder through it.
const char* const kCircleExtruded =
    "#70=IFCSURFACEOFLINEAREXTRUSION(#71,#10,#12,1.);\n#71=IFCARBITRARYOPENPROFILEDEF(.CURVE.,$,#80);\n"
    "#80=IFCCIRCLE(#13,1.);\n";
const char* const kCylinderThroughCircle = "#70=IFCCYLINDRICALSURFACE(#10,1.);\n";

// The share of a circle's area that the polygon of the mesh's segments for that radius holds:
// the importer's deviation is 0.5 mm.
double polygonShare(double radius)
{
  const double n = std::ceil(kPi / std::acos(1.0 - 0.0005 / radius) - 1e-9);
  return n / 2 * std::sin(2 * kPi / n) / kPi;
}

// What turning a disk of the radius round a right-angled corner adds to the volume of the two
// segments' mitred tubes: the quarter of a ball outside the corner, less the tips of the mitre
// beyond the ring square to each segment.
double rightAngledTurn(double radius)
{
  return radius * radius * radius * (kPi / 3 - 4.0 / 3);
}

// A 2 x 1 m profile extruded 2 m, its outline the points given (x, y pairs) and back to the first.
std::string extrudedOutline(const std::vector<std::pair<double, double>>& outline)
{
  std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n",
              loop;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const std::string id = "#" + std::to_string(60 + i);
    records += id + "=IFCCARTESIANPOINT((" + std::to_string(outline[i].first) + "," +
               std::to_string(outline[i].second) + "));\n";
    loop += id + ",";
  }
  return records + "#52=IFCPOLYLINE((" + loop + "#60));\n";
}

// A wall 4 x 0.4 m along x, 5 m high, its outline `outline` (#53 on), clipped under a hip roof
// (in millimetres, as Renga writes its houses): left of the hip line x + y = 2 m by the 45
// degree plane rising from 1 m along x, right of it by the one rising from 3 m along -y. The
// two half-spaces' polygons share the edge under the hip, from (1 m + `nudge`, 1 m) to
// (5 m, -3 m), and the second's bound is `bound` (#75 on).
std::string hipRoofedWall(const std::string& outline, const char* nudge = "",
                          const std::string& bound = "#75=IFCPOLYLINE((#91,#94,#92,#91));\n")
{
  return "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#51,#70);\n#51=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#52,#60);\n"
         "#52=IFCEXTRUDEDAREASOLID(#53,#10,#12,5000.);\n" +
         outline +
         "#60=IFCPOLYGONALBOUNDEDHALFSPACE(#61,.F.,#64,#65);\n#61=IFCPLANE(#62);\n#62=IFCAXIS2PLACEMENT3D(#63,#66,$);\n"
         "#63=IFCCARTESIANPOINT((0.,0.,1000.));\n#66=IFCDIRECTION((-0.7071067811865476,0.,0.7071067811865476));\n"
         "#64=IFCAXIS2PLACEMENT3D(#67,$,$);\n#67=IFCCARTESIANPOINT((0.,0.,-1000.));\n"
         "#65=IFCPOLYLINE((#90,#91,#92,#93,#90));\n#90=IFCCARTESIANPOINT((-1000.,-3000.));\n"
         "#91=IFCCARTESIANPOINT((5000.,-3000.));\n#92=IFCCARTESIANPOINT((1000." +
         nudge +
         ",1000.));\n#93=IFCCARTESIANPOINT((-1000.,1000.));\n#94=IFCCARTESIANPOINT((5000.,1000.));\n"
         "#70=IFCPOLYGONALBOUNDEDHALFSPACE(#71,.F.,#64,#75);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,#76,$);\n"
         "#73=IFCCARTESIANPOINT((0.,0.,3000.));\n#76=IFCDIRECTION((0.,0.7071067811865476,0.7071067811865476));\n" +
         bound;
}

const char* const kWallCorners = "#83=IFCCARTESIANPOINT((0.,-400.));\n#84=IFCCARTESIANPOINT((4000.,-400.));\n"
                                 "#86=IFCCARTESIANPOINT((4000.,0.));\n#87=IFCCARTESIANPOINT((0.,0.));\n";
// The wall's outline as one polyline, as a composite curve of one polyline a side, and as an
// indexed poly curve of lines.
const std::string kWallPolyline =
    std::string("#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);\n#54=IFCPOLYLINE((#83,#84,#86,#87,#83));\n") +
    kWallCorners;
const std::string kWallSides =
    std::string(
        "#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);\n#54=IFCCOMPOSITECURVE((#55,#56,#57,#58),.F.);\n"
        "#55=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#80);\n#56=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#81);\n"
        "#57=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#82);\n#58=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#79);\n"
        "#80=IFCPOLYLINE((#83,#84));\n#81=IFCPOLYLINE((#84,#86));\n#82=IFCPOLYLINE((#86,#87));\n"
        "#79=IFCPOLYLINE((#87,#83));\n") +
    kWallCorners;
const std::string kWallIndexedLines = "#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);\n"
                                      "#54=IFCINDEXEDPOLYCURVE(#55,(IFCLINEINDEX((1,2,3)),IFCLINEINDEX((3,4,1))),$);\n"
                                      "#55=IFCCARTESIANPOINTLIST2D(((0.,-400.),(4000.,-400.),(4000.,0.),(0.,0.)));\n";
// The second half-space's triangle as a composite curve of trimmed lines.
const std::string kHipBoundOfLines =
    "#75=IFCCOMPOSITECURVE((#77,#78),.F.);\n#77=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#95);\n"
    "#78=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#96);\n#95=IFCPOLYLINE((#91,#94,#92));\n"
    "#96=IFCTRIMMEDCURVE(#97,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(5656.854249492381)),.T.,.PARAMETER.);\n"
    "#97=IFCLINE(#92,#98);\n#98=IFCVECTOR(#99,1.);\n#99=IFCDIRECTION((0.7071067811865476,-0.7071067811865476));\n";
// The wall with a round end of radius 0.2 m beyond x = 4 m: curved, it stays with the exact kernel.
const std::string kWallRoundEnd =
    std::string(
        "#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);\n#54=IFCCOMPOSITECURVE((#55,#56,#57),.F.);\n"
        "#55=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#80);\n#56=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#81);\n"
        "#57=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#82);\n#80=IFCPOLYLINE((#83,#84));\n"
        "#81=IFCTRIMMEDCURVE(#85,(IFCPARAMETERVALUE(-1.5707963267948966)),"
        "(IFCPARAMETERVALUE(1.5707963267948966)),.T.,.PARAMETER.);\n"
        "#85=IFCCIRCLE(#88,200.);\n#88=IFCAXIS2PLACEMENT2D(#89,$);\n#89=IFCCARTESIANPOINT((4000.,-200.));\n"
        "#82=IFCPOLYLINE((#86,#87,#83));\n") +
    kWallCorners;
// Left of the hip the wall rises to 1 m + x, right of it to 3 m - y (mm3).
const double kHipLeft =
    1000.0 * (2400.0 * 2400 - 2000.0 * 2000) / 2 + (2400.0 * 2400 * 2400 - 2000.0 * 2000 * 2000) / 6;
const double kHipRight = 6e6 * 400 - 1000.0 * 400 * 400 / 2 - 400.0 * 400 * 400 / 3;
const double kRoundEnd = kPi * 200 * 200 / 2 * 3200; // centred at y = -0.2 m, under 3 m - y

// A unit cube whose top is two halves meeting along x = 0.5, each with a corner of its own on
// that line (at y 0.3 and 0.6), zipped together by two triangles of no area along it, as
// Renga writes its stairs: as a faceted B-rep ("brep"), a polygonal face set ("polygons") or
// a triangulated one.
std::string zippedCube(const std::string& kind)
{
  using Corner = std::array<double, 3>;
  const std::vector<std::vector<Corner>> faces = {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                                  {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5, 0, 1}, {0, 0, 1}},
                                                  {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
                                                  {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0.5, 1, 1}, {1, 1, 1}},
                                                  {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
                                                  {{0, 0, 1}, {0.5, 0, 1}, {0.5, 0.3, 1}, {0.5, 1, 1}, {0, 1, 1}},
                                                  {{0.5, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.5, 1, 1}, {0.5, 0.6, 1}},
                                                  {{0.5, 0.6, 1}, {0.5, 1, 1}, {0.5, 0, 1}},
                                                  {{0.5, 0, 1}, {0.5, 1, 1}, {0.5, 0.3, 1}}};
  std::vector<Corner> corners;
  const auto index = [&](const Corner& c) {
    const auto found = std::find(corners.begin(), corners.end(), c);
    if (found != corners.end())
      return std::size_t(found - corners.begin());
    corners.push_back(c);
    return corners.size() - 1;
  };
  std::vector<std::vector<std::size_t>> loops;
  for (const auto& face : faces) {
    loops.emplace_back();
    for (const Corner& c : face)
      loops.back().push_back(index(c));
  }
  const auto number = [](double v) { return std::to_string(v); };
  std::string records;
  if (kind == "brep") {
    std::string shell;
    for (std::size_t i = 0; i < corners.size(); ++i)
      records += "#" + std::to_string(100 + i) + "=IFCCARTESIANPOINT((" + number(corners[i][0]) + "," +
                 number(corners[i][1]) + "," + number(corners[i][2]) + "));\n";
    for (std::size_t f = 0; f < loops.size(); ++f) {
      const std::string id = std::to_string(200 + 3 * f);
      std::string loop;
      for (const std::size_t i : loops[f])
        loop += (loop.empty() ? "#" : ",#") + std::to_string(100 + i);
      records += "#" + id + "=IFCPOLYLOOP((" + loop + "));\n#" + std::to_string(201 + 3 * f) + "=IFCFACEOUTERBOUND(#" +
                 id + ",.T.);\n#" + std::to_string(202 + 3 * f) + "=IFCFACE((#" + std::to_string(201 + 3 * f) + "));\n";
      shell += (shell.empty() ? "#" : ",#") + std::to_string(202 + 3 * f);
    }
    return records + "#50=IFCFACETEDBREP(#60);\n#60=IFCCLOSEDSHELL((" + shell + "));\n";
  }
  std::string points, faceList;
  for (const Corner& c : corners)
    points += (points.empty() ? "(" : ",(") + number(c[0]) + "," + number(c[1]) + "," + number(c[2]) + ")";
  records = "#61=IFCCARTESIANPOINTLIST3D((" + points + "));\n";
  for (std::size_t f = 0; f < loops.size(); ++f) {
    const auto one = [&](std::size_t i) { return std::to_string(loops[f][i] + 1); };
    if (kind == "polygons") {
      std::string loop;
      for (std::size_t i = 0; i < loops[f].size(); ++i)
        loop += (i ? "," : "") + one(i);
      records += "#" + std::to_string(200 + f) + "=IFCINDEXEDPOLYGONALFACE((" + loop + "));\n";
      faceList += (faceList.empty() ? "#" : ",#") + std::to_string(200 + f);
    } else
      for (std::size_t i = 1; i + 1 < loops[f].size(); ++i)
        faceList += (faceList.empty() ? "(" : ",(") + one(0) + "," + one(i) + "," + one(i + 1) + ")";
  }
  return records + (kind == "polygons" ? "#50=IFCPOLYGONALFACESET(#61,.T.,(" + faceList + "),$);\n"
                                       : "#50=IFCTRIANGULATEDFACESET(#61,$,.T.,(" + faceList + "),$);\n");
}

struct ShapeCase
{
  const char* name;
  std::string records;
  double volume;       // exact
  double below, above; // how far under and over it the mesh may come (relative)
  HxGePoint3d low, high;
  double boxTolerance;
  std::size_t maxTriangles;
  // Records that draw the same solid in the plain way: the case must come out with as many
  // triangles and the same volume.
  std::string same;
  // How far over the exact volume the solid kernel may come, where it differs: its mesher cuts
  // each circle of a tube by the deviation alone.
  double aboveInSolidKernel = -1;
  // The records are in millimetres, not metres.
  bool millimetres = false;
};

// The file of `proxyFile` with its length in millimetres.
std::string millimetreFile(const std::string& records)
{
  const std::string path = proxyFile(records);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string metre = "IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)";
  text.replace(text.find(metre), metre.size(), "IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
  std::ofstream(path) << text;
  return path;
}

const double kPi2 = kPi / 2;
const double kTubeVolume = kPi * (0.09685 * 0.09685 - 0.08885 * 0.08885) * 0.9999996;
const double kFarRadius = 1350.0;
const double kPlateVolume = 1.0 * 0.02 * kFarRadius * 0.0089;
const double kThinTubeVolume = kPi * (0.03 * 0.03 - 0.029 * 0.029);

// A 0.2 x 0.2 m member 1 m up z, clipped at 0.9 m, notched 0.05 x 0.05 m along an edge from
// its foot to 0.2 m, and (when `drilled`) drilled through along x at 0.5 m by a 0.1 m hole:
// each a difference whose first operand is the last one's result.
std::string clippedNotchedMember(bool drilled)
{
  std::string records =
      "#52=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#53,#54);\n#53=IFCEXTRUDEDAREASOLID(#55,#10,#12,1.);\n"
      "#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.2,0.2);\n#54=IFCHALFSPACESOLID(#56,.F.);\n#56=IFCPLANE(#57);\n"
      "#57=IFCAXIS2PLACEMENT3D(#58,$,$);\n#58=IFCCARTESIANPOINT((0.,0.,0.9));\n"
      "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,0.2);\n#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#62,0.1,0.1);\n"
      "#62=IFCAXIS2PLACEMENT2D(#63,$);\n#63=IFCCARTESIANPOINT((0.1,0.1));\n"
      "#70=IFCEXTRUDEDAREASOLID(#71,#72,#12,1.);\n#71=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,0.05);\n"
      "#72=IFCAXIS2PLACEMENT3D(#73,#74,#75);\n#73=IFCCARTESIANPOINT((-0.5,0.,0.5));\n"
      "#74=IFCDIRECTION((1.,0.,0.));\n#75=IFCDIRECTION((0.,1.,0.));\n";
  return records + (drilled
                        ? "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#51,#70);\n#51=IFCBOOLEANRESULT(.DIFFERENCE.,#52,#60);\n"
                        : "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#52,#60);\n");
}

const double kNotchedMemberVolume = 0.2 * 0.2 * 0.9 - 0.05 * 0.05 * 0.2;
const double kDrillVolume = kPi * 0.05 * 0.05 * 0.2;

// The tube placed so, 1 m long and clipped 0.4 um below its cap: the cap is put on the plane,
// which leaves the tube of 0.9999996 m with its triangles and nothing more.
ShapeCase clippedTube(const char* name, Vec3 origin, Vec3 axis, Vec3 across)
{
  const double length = 1.0, clip = 4e-7, radius = 0.09685;
  const Vec3 end = origin + axis * (length - clip);
  const double o[3] = {origin.x, origin.y, origin.z}, e[3] = {end.x, end.y, end.z}, a[3] = {axis.x, axis.y, axis.z};
  double low[3], high[3];
  for (int i = 0; i < 3; ++i) {
    const double reach = radius * std::sqrt(1.0 - a[i] * a[i]);
    low[i] = std::min(o[i], e[i]) - reach;
    high[i] = std::max(o[i], e[i]) + reach;
  }
  return {name,
          placedTube(origin, axis, across, length, clip),
          kTubeVolume,
          0.01,
          1e-9,
          {low[0], low[1], low[2]},
          {high[0], high[1], high[2]},
          5e-4,
          400,
          placedTube(origin, axis, across, length - clip)};
}

// A wall 2.72 x 0.36 x 0.3 m with an arch of radius 1 m on its top, a faceted B-rep whose
// arch is a polygon of 36 sides on the circle (as ArchiCAD writes it), voided by an opening
// that is that arch, a half disc the kernels draw with corners of their own: what the
// opening's chords leave of the wall's beyond them is thinner than the deviation.
std::string archCutAway()
{
  std::vector<std::array<double, 2>> outline{{0, 0}, {2.72, 0}, {2.72, 0.3}};
  for (int k = 0; k <= 36; ++k)
    outline.push_back({1.36 + std::cos(k * kPi / 36), 0.3 + std::sin(k * kPi / 36)});
  outline.push_back({0, 0.3});
  int next = 1000;
  std::string records, faces;
  const auto face = [&](const std::vector<std::array<double, 3>>& loop) {
    std::string points;
    for (const auto& p : loop) {
      records += "#" + std::to_string(next) + "=IFCCARTESIANPOINT((" + std::to_string(p[0]) + "," +
                 std::to_string(p[1]) + "," + std::to_string(p[2]) + "));\n";
      points += (points.empty() ? "#" : ",#") + std::to_string(next++);
    }
    const int id = next;
    records += "#" + std::to_string(id) + "=IFCPOLYLOOP((" + points + "));\n#" + std::to_string(id + 1) +
               "=IFCFACEOUTERBOUND(#" + std::to_string(id) + ",.T.);\n#" + std::to_string(id + 2) + "=IFCFACE((#" +
               std::to_string(id + 1) + "));\n";
    faces += (faces.empty() ? "#" : ",#") + std::to_string(id + 2);
    next += 3;
  };
  std::vector<std::array<double, 3>> front, back;
  for (const auto& p : outline) {
    front.push_back({p[0], 0, p[1]});
    back.insert(back.begin(), {p[0], 0.36, p[1]});
  }
  face(front);
  face(back);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& p = outline[i];
    const auto& q = outline[(i + 1) % outline.size()];
    face({{p[0], 0, p[1]}, {p[0], 0.36, p[1]}, {q[0], 0.36, q[1]}, {q[0], 0, q[1]}});
  }
  return records + "#50=IFCFACETEDBREP(#900);\n#900=IFCCLOSEDSHELL((" + faces +
         "));\n"
         "#80=IFCOPENINGELEMENT('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,$,#20,#81,$,.OPENING.);\n"
         "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
         "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,0.56);\n#84=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#90);\n"
         "#85=IFCAXIS2PLACEMENT3D(#86,#87,#88);\n#86=IFCCARTESIANPOINT((0.36,0.46,0.3));\n"
         "#87=IFCDIRECTION((0.,-1.,0.));\n#88=IFCDIRECTION((1.,0.,0.));\n"
         "#90=IFCCOMPOSITECURVE((#91,#92),.F.);\n#91=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#93);\n"
         "#92=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#95);\n#93=IFCPOLYLINE((#14,#94));\n"
         "#94=IFCCARTESIANPOINT((2.,0.));\n"
         "#95=IFCTRIMMEDCURVE(#96,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(3.141592653589793)),.T.,.PARAMETER.);\n"
         "#96=IFCCIRCLE(#97,1.);\n#97=IFCAXIS2PLACEMENT2D(#98,$);\n#98=IFCCARTESIANPOINT((1.,0.));\n"
         "#89=IFCRELVOIDSELEMENT('5kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n";
}

const ShapeCase kShapeCases[] = {
    {"axis-only wall cuts its part", kAxisOnlyWall, 1.2 - 0.1, 1e-9, 1e-9, {0, 0, 0}, {2, 0.2, 3}, 1e-9, 64, ""},
    {"wall with a body of its own cuts its part",
     wallWithBodyOverItsPart(),
     1.2 - 0.1 + 0.6 - 0.05,
     1e-9,
     1e-9,
     {0, 0, 0},
     {2, 0.3, 3},
     1e-9,
     128,
     ""},
    {"openings on the part's holes remove nothing",
     std::string(kSlabWithHoles) + openingBox(100, 0.5, 0.5, 0.0, 0.5, 0.2) + openingBox(200, 3.0, 3.0, -0.1, 0.5, 0.4),
     3.2 - 0.1,
     1e-9,
     1e-9,
     {0, 0, 0},
     {4, 4, 0.2},
     1e-9,
     200,
     kSlabWithHoles},
    {"one opening on a hole removes nothing",
     std::string(kSlabWithHoles) + openingBox(100, 0.5, 0.5, -0.1, 0.5, 0.4),
     3.2 - 0.1,
     1e-9,
     1e-9,
     {0, 0, 0},
     {4, 4, 0.2},
     1e-9,
     200,
     kSlabWithHoles},
    {"an opening on a hole beside one that cuts",
     std::string(kSlabWithHoles) + openingBox(100, 0.5, 0.5, 0.0, 0.5, 0.2) + openingBox(200, 2.0, 2.0, -0.1, 0.5, 0.4),
     3.2 - 0.1 - 0.05,
     1e-9,
     1e-9,
     {0, 0, 0},
     {4, 4, 0.2},
     1e-9,
     200,
     ""},
    clippedTube("tube clipped a hair below its cap", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
    clippedTube("turned tube clipped a hair below its cap", {51.2345, 30.3217, 10.5}, {0.48, 0.6, 0.64},
                {-0.6, 0.48, 0}),
    clippedTube("tube far from the origin clipped a hair below its cap", {51234.5, 30321.7, 10500}, {0.48, 0.6, 0.64},
                {-0.6, 0.48, 0}),
    {"member clipped and notched",
     clippedNotchedMember(false),
     kNotchedMemberVolume,
     1e-9,
     1e-9,
     {-0.1, -0.1, 0},
     {0.1, 0.1, 0.9},
     1e-9,
     40,
     ""},
    {"member clipped, notched and drilled",
     clippedNotchedMember(true),
     kNotchedMemberVolume - kDrillVolume,
     1e-9,
     0.02 * kDrillVolume / (kNotchedMemberVolume - kDrillVolume),
     {-0.1, -0.1, 0},
     {0.1, 0.1, 0.9},
     1e-9,
     400,
     ""},
    {"plate turned about a far axis",
     kPlateAboutAFarAxis,
     kPlateVolume,
     3e-6,
     3e-6,
     {-0.5, (kFarRadius - 0.01) * std::cos(0.0089) - kFarRadius, 0},
     {0.5, 0.01, (kFarRadius + 0.01) * std::sin(0.0089)},
     1e-4,
     400,
     ""},
    {"wall whose arch an opening drawn with other corners cuts away",
     archCutAway(),
     2.72 * 0.36 * 0.3,
     1e-6,
     1e-6,
     {0, 0, 0},
     {2.72, 0.36, 0.3},
     1e-6,
     12,
     "#50=IFCEXTRUDEDAREASOLID(#51,#52,#12,0.3);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.72,0.36);\n"
     "#52=IFCAXIS2PLACEMENT3D(#53,$,$);\n#53=IFCCARTESIANPOINT((1.36,0.18,0.));\n"},
    {"thin tube keeps its wall",
     kThinTube,
     kThinTubeVolume,
     0.03,
     1e-9,
     {-0.03, -0.03, 0},
     {0.03, 0.03, 1},
     5e-4,
     400,
     "",
     0.005},
    // The profile stands square to the path, its x along the surface's normal, and the walls
    // meet on the plane halving each corner: the volume is the profile's area along the path.
    {"profile swept along a curve on a plane",
     sweptAlong(kLPath, false),
     0.08 * 7,
     1e-9,
     1e-9,
     {0, -0.2, 0},
     {4.2, 3, 0.2},
     1e-9,
     20,
     ""},
    {"profile swept along a straight curve on a plane",
     sweptAlong("(0.,0.,0.) (4.,0.,0.)", false),
     0.08 * 4,
     1e-9,
     1e-9,
     {0, -0.2, 0},
     {4, 0.2, 0.2},
     1e-9,
     12,
     kStraightLeg},
    {"profile swept along a curve on a plane between its parameters",
     sweptAlong(kLPath, false, "0.5,1.5"),
     0.08 * 3.5,
     1e-9,
     1e-9,
     {2, -0.2, 0},
     {4.2, 1.5, 0.2},
     1e-9,
     20,
     ""},
    // Written with 0 and 1 for the whole of a path of two segments, as exporters do.
    {"profile swept by a fixed reference from 0 to 1",
     sweptAlong(kLPath, true, "0.,1."),
     0.08 * 7,
     1e-9,
     1e-9,
     {0, -0.2, 0},
     {4.2, 3, 0.2},
     1e-9,
     20,
     sweptAlong(kLPath, false)},
    {"profile swept along a closed curve has no caps",
     sweptAlong(kClosedPath, false),
     0.08 * 14,
     1e-9,
     1e-9,
     {-0.2, -0.2, 0},
     {4.2, 3.2, 0.2},
     1e-9,
     32,
     ""},
    {"profile swept by a fixed reference",
     sweptAlong(kLPath, true),
     0.08 * 7,
     1e-9,
     1e-9,
     {0, -0.2, 0},
     {4.2, 3, 0.2},
     1e-9,
     20,
     sweptAlong(kLPath, false)},
    {"composite curve joins a segment a hair from the arc's end",
     compositeSlab("(0.0000025,1.)"),
     0.2 * (2.0 + kPi2),
     0.01,
     1e-9,
     {0, 0, 0},
     {2, 2, 0.2},
     1e-6,
     400,
     compositeSlab("(0.,1.)")},
    // Outlines that run back over their own points, as Tekla writes some beams: a spike up and
    // down the same line, and a side gone over three times.
    {"profile with a spike out and back",
     extrudedOutline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 1.5}, {1, 1}, {0, 1}}),
     4,
     1e-9,
     1e-9,
     {0, 0, 0},
     {2, 1, 2},
     1e-9,
     16,
     ""},
    {"profile that runs over a side again",
     extrudedOutline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1.5, 1}, {0, 1}}),
     4,
     1e-9,
     1e-9,
     {0, 0, 0},
     {2, 1, 2},
     1e-9,
     16,
     ""},
    // Swept disks: rings square to the path, both caps facing away from the tube; the volume
    // is the polygon's area along the path, and at each right-angled corner (turned round, the
    // bore kept open) what the turn adds to it.
    {"short swept disk far from the origin",
     sweptDisk("(51234.5,30321.7,10.5) (51234.68,30321.94,10.5)", "0.02", "$"),
     kPi * 0.02 * 0.02 * 0.3 * polygonShare(0.02),
     1e-6,
     1e-6,
     {51234.5 - 0.016, 30321.7 - 0.012, 10.48},
     {51234.68 + 0.016, 30321.94 + 0.012, 10.52},
     1e-3,
     200,
     ""},
    {"hollow swept disk bent along two segments",
     sweptDisk("(0.,0.,0.) (1.,0.,0.) (1.,1.,0.)", "0.02", "0.01"),
     kPi*(0.02 * 0.02 - 0.01 * 0.01) * 2 * polygonShare(0.02) + rightAngledTurn(0.02) - rightAngledTurn(0.01),
     2e-4,
     2e-4,
     {0, -0.02, -0.02},
     {1.02, 1, 0.02},
     1e-3,
     400,
     ""},
    // Written with 0 and 1 for the whole of a path of three segments, as exporters do.
    {"polygonal swept disk along a path in space",
     sweptDisk("(0.,0.,0.) (1.,0.,0.) (1.,1.,0.) (1.,1.,1.)", "0.01", "$", "0.,1.,$", "IFCSWEPTDISKSOLIDPOLYGONAL"),
     kPi * 0.01 * 0.01 * 3 * polygonShare(0.01) + 2 * rightAngledTurn(0.01),
     2e-4,
     2e-4,
     {0, -0.01, -0.01},
     {1.01, 1.01, 1},
     1e-3,
     400,
     ""},
    {"swept disk trimmed by its parameters along a polyline",
     sweptDisk("(0.,0.,0.) (1.,0.,0.) (1.,1.,0.)", "0.02", "$", "0.5,1.5"),
     kPi * 0.02 * 0.02 * 1 * polygonShare(0.02) + rightAngledTurn(0.02),
     2e-4,
     2e-4,
     {0.5, -0.02, -0.02},
     {1.02, 0.5, 0.02},
     1e-3,
     400,
     ""},
    // The 0.08 m2 profile, its centre 1.1 m from the axis, turned a quarter about it (Pappus);
    // its ends stand square to the circle, at x and y = 0.
    {"profile swept along a circle on a surface of linear extrusion",
     sweptQuarterTurnOn(kCircleExtruded),
     0.08 * 1.1 * kPi2,
     1e-3,
     1e-3,
     {0, 0, -0.2},
     {1.2, 1.2, 0.2},
     1e-3,
     400,
     ""},
    {"profile swept along a circle on a cylinder",
     sweptQuarterTurnOn(kCylinderThroughCircle),
     0.08 * 1.1 * kPi2,
     1e-3,
     1e-3,
     {0, 0, -0.2},
     {1.2, 1.2, 0.2},
     1e-3,
     400,
     sweptQuarterTurnOn(kCircleExtruded)},
    // A quarter of a torus, its centre line cut in the chords of a circle of radius 1.
    {"swept disk trimmed by its parameters along a circle",
     sweptDiskAlongCircle("0.,1.5707963267948966"),
     kPi * 0.02 * 0.02 * kPi2* polygonShare(0.02),
     1e-3,
     1e-6,
     {0, 0, -0.02},
     {1.02, 1.02, 0.02},
     1e-3,
     1000,
     ""},
    // Renga's walls: outlined by a composite curve of polylines, the exact kernel's cut of them
    // is the mesh kernel's; and under a hip whose corner lies a hair off the line the two roof
    // planes meet on, the cut leaves a sliver of their half-spaces' shared side, thinner than
    // the deviation, which the mesher leaves empty: nothing of the wall is lost.
    {"wall outlined by a composite curve of polylines under a hip",
     hipRoofedWall(kWallSides),
     kHipLeft + kHipRight,
     1e-9,
     1e-9,
     {0, -400, 0},
     {4000, 0, 3400},
     1e-6,
     40,
     hipRoofedWall(kWallPolyline),
     -1,
     true},
    {"wall outlined by lines of an indexed poly curve under a hip bound by trimmed lines",
     hipRoofedWall(kWallIndexedLines, "", kHipBoundOfLines),
     kHipLeft + kHipRight,
     1e-9,
     1e-9,
     {0, -400, 0},
     {4000, 0, 3400},
     1e-6,
     40,
     hipRoofedWall(kWallPolyline),
     -1,
     true},
    {"round-ended wall under a hip whose corner lies a hair off it",
     hipRoofedWall(kWallRoundEnd, "00003"),
     kHipLeft + kHipRight + kRoundEnd,
     2e-4,
     1e-9,
     {0, -400, 0},
     {4200, 0, 3400},
     0.5,
     200,
     "",
     -1,
     true},
    // Triangles of no area between two faces that meet along a line, each with corners of its
    // own there: left out, their corners go into the faces' sides and the shell stays closed.
    {"faceted B-rep zipped by triangles of no area",
     zippedCube("brep"),
     1,
     1e-9,
     1e-9,
     {0, 0, 0},
     {1, 1, 1},
     1e-9,
     24,
     ""},
    {"polygonal face set zipped by triangles of no area",
     zippedCube("polygons"),
     1,
     1e-9,
     1e-9,
     {0, 0, 0},
     {1, 1, 1},
     1e-9,
     24,
     ""},
    {"triangulated face set zipped by triangles of no area",
     zippedCube("triangles"),
     1,
     1e-9,
     1e-9,
     {0, 0, 0},
     {1, 1, 1},
     1e-9,
     24,
     ""},
};

class ExportShapes : public IfcImport, public ::testing::WithParamInterface<ShapeCase>
{};

TEST_P(ExportShapes, ComeOutClosedLeanAndOfTheirExactSize)
{
  const ShapeCase& c = GetParam();
  const auto file = [&](const std::string& records) {
    return c.millimetres ? millimetreFile(records) : proxyFile(records);
  };
  const std::string path = file(c.records);
  const std::string same = c.same.empty() ? std::string() : file(c.same);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const HxSkDatabaseId db = importedWhole(path, modeler);
    ASSERT_FALSE(db.isNull());
    const Shells s = shells(db);
    EXPECT_GE(std::fabs(s.volume), c.volume * (1 - c.below));
    const double above = modeler != 0 && c.aboveInSolidKernel >= 0 ? c.aboveInSolidKernel : c.above;
    EXPECT_LE(std::fabs(s.volume), c.volume * (1 + above));
    EXPECT_GT(s.volume, 0.0) << "faces outwards";
    EXPECT_EQ(openSides(db), 0u);
    EXPECT_LE(s.triangles, c.maxTriangles);
    for (const auto& [got, want] : {std::pair{s.low, c.low}, std::pair{s.high, c.high}}) {
      EXPECT_NEAR(got.x, want.x, c.boxTolerance);
      EXPECT_NEAR(got.y, want.y, c.boxTolerance);
      EXPECT_NEAR(got.z, want.z, c.boxTolerance);
    }
    if (!same.empty()) {
      const Shells plain = shells(importWith(same, modeler));
      EXPECT_EQ(s.triangles, plain.triangles);
      EXPECT_NEAR(std::fabs(s.volume), std::fabs(plain.volume), 1e-6 * std::fabs(plain.volume));
    }
  }
  std::filesystem::remove(path);
  if (!same.empty())
    std::filesystem::remove(same);
}

INSTANTIATE_TEST_SUITE_P(Import, ExportShapes, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A structural analysis model draws its members by their topology: a surface member's face.
TEST_F(IfcImport, AStructuralSurfaceMemberShowsItsFace)
{
  const std::string path = proxyFile(
      std::string("#50=IFCBLOCK(#10,0.1,0.1,0.1);\n"
                  "#100=IFCSTRUCTURALSURFACEMEMBER('8kTvXnbbzCWw8lcMd1dR4o',$,'member',$,$,#20,#101,.SHELL.,0.2);\n"
                  "#101=IFCPRODUCTDEFINITIONSHAPE($,$,(#102));\n"
                  "#102=IFCTOPOLOGYREPRESENTATION(#2,'Reference','Face',(#103));\n"
                  "#103=IFCFACESURFACE((#104),#106,.T.);\n#104=IFCFACEOUTERBOUND(#105,.T.);\n"
                  "#105=IFCPOLYLOOP((#110,#111,#112,#113));\n#106=IFCPLANE(#10);\n"
                  "#110=IFCCARTESIANPOINT((0.,0.,1.));\n#111=IFCCARTESIANPOINT((2.,0.,1.));\n"
                  "#112=IFCCARTESIANPOINT((2.,1.,1.));\n#113=IFCCARTESIANPOINT((0.,1.,1.));\n"));
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    std::size_t triangles = 0;
    for (const HxSkEntityId& id : db.openObject()->getModels().front().openObject()->getEntities())
      if (id.openObject()->getName() == hx("member"))
        for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList())
          if (const auto shell = geometry.openAsShell(); !shell.isNull())
            triangles += shell->getFaces().size() / 4;
    EXPECT_EQ(triangles, 2u);
  }
  std::filesystem::remove(path);
}

// A grey top layer over a white tile layer, and the element #100 they are the material of.
std::string layeredElement(const std::string& element, const std::string& material)
{
  return "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,0.1);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n" + element +
         "#110=IFCMATERIAL('top',$,$);\n#111=IFCMATERIAL('tiles',$,$);\n"
         "#112=IFCMATERIALLAYER(#110,0.08,$,$,$,$,$);\n#113=IFCMATERIALLAYER(#111,0.02,$,$,$,$,$);\n"
         "#114=IFCMATERIALLAYERSET((#112,#113),'ceiling',$);\n" +
         material + "#116=IFCRELASSOCIATESMATERIAL('6kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#100),#115);\n" +
         "#120=IFCMATERIALDEFINITIONREPRESENTATION($,$,(#121),#110);\n#121=IFCSTYLEDREPRESENTATION(#2,$,$,(#122));\n"
         "#122=IFCSTYLEDITEM($,(#123),$);\n#123=IFCSURFACESTYLE('grey',.BOTH.,(#124));\n"
         "#124=IFCSURFACESTYLESHADING(#125,$);\n#125=IFCCOLOURRGB($,0.5,0.5,0.5);\n"
         "#130=IFCMATERIALDEFINITIONREPRESENTATION($,$,(#131),#111);\n#131=IFCSTYLEDREPRESENTATION(#2,$,$,(#132));\n"
         "#132=IFCSTYLEDITEM($,(#133),$);\n#133=IFCSURFACESTYLE('white',.BOTH.,(#134));\n"
         "#134=IFCSURFACESTYLESHADING(#135,$);\n#135=IFCCOLOURRGB($,1.,1.,1.);\n";
}

TEST_F(IfcImport, ALayeredProductTakesTheColourOfTheLayerThatIsSeen)
{
  const std::string ceiling = "#100=IFCCOVERING('7kTvXnbbzCWw8lcMd1dR4o',$,'shown',$,$,#20,#41,$,.CEILING.);\n";
  const std::string slab = "#100=IFCSLAB('7kTvXnbbzCWw8lcMd1dR4o',$,'shown',$,$,#20,#41,$,.FLOOR.);\n";
  const std::string set = "#115=IFCMATERIALLAYERSET((#112,#113),'ceiling',$);\n";
  const std::string down = "#115=IFCMATERIALLAYERSETUSAGE(#114,.AXIS3.,.NEGATIVE.,0.,$);\n";
  const std::string up = "#115=IFCMATERIALLAYERSETUSAGE(#114,.AXIS3.,.POSITIVE.,0.,$);\n";
  const HxSkColorDef grey(128, 128, 128), white(255, 255, 255);
  struct Case
  {
    const char* name;
    std::string element, material;
    HxSkColorDef color;
  };
  const Case cases[] = {
      {"ceiling, layers listed from the top", ceiling, set, white},
      {"ceiling, layers stacked downwards", ceiling, down, white},
      {"ceiling, layers stacked upwards", ceiling, up, grey},
      {"slab, seen from above", slab, down, grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(layeredElement(c.element, c.material));
    for (const std::uint8_t modeler : availableModelers()) {
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      bool found = false;
      for (const HxSkEntityId& id : db.openObject()->getModels().front().openObject()->getEntities())
        if (id.openObject()->getName() == hx("shown")) {
          found = true;
          EXPECT_EQ(id.openObject()->getColor(), c.color) << int(modeler);
        }
      EXPECT_TRUE(found);
    }
    std::filesystem::remove(path);
  }
}

} // namespace
