// Files written as an attacker would: each damages one item of product A beside a sound box
// in product B. The import keeps B, lists what it left out of A, and neither crashes, hangs
// nor runs out of memory.
#include "ImportFixture.h"
#include "ProcessStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <fstream>
#include <unistd.h>

// Exponential work would run for hours; linear work takes seconds, several times more
// in a sanitized build.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSharedItemsCpuSeconds = 150;
#else
constexpr double kSharedItemsCpuSeconds = 20;
#endif

namespace {

using ifcimport_test::availableModelers;
using ifcimport_test::IfcImport;
using ifcimport_test::kPi;
using ifcimport_test::TimedReport;
using ifcimport_test::timedReport;

struct HostileCase
{
  const char* name;
  const char* records; // #50 and up; A's body items are listed in `items`
  const char* items = "(#50)";
  std::uint64_t skipped = 0; // the item that must be listed as left out, 0 for none
  bool keepsA = false;       // whether A must still be drawn
  const char* units = "(#4,#5)";
  bool onlySolidKernelSkips = false; // the mesh kernel makes the item as it stands
  bool drawnAnotherWay = false;      // the item is listed as drawn another way, not left out
};

// The product B's box: 2 x 3 x 1.
constexpr const char* kSoundBox = "#60=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'B',$,$,#20,#61,$,$);\n"
                                  "#61=IFCPRODUCTDEFINITIONSHAPE($,$,(#62));\n"
                                  "#62=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#90));\n"
                                  "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
                                  "#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n";

std::string writeFixture(const HostileCase& c)
{
  static int counter = 0;
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("ifcimport_hostile_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".ifc"))
          .string();
  std::ofstream out(path);
  out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
         "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
         "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
      << "#3=IFCUNITASSIGNMENT(" << c.units << ");\n"
      << "#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n#5=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
         "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
         "#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n"
         "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'A',$,$,#20,#41,$,$);\n"
         "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n"
      << "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid'," << c.items << ");\n"
      << kSoundBox << c.records << "ENDSEC;\nEND-ISO-10303-21;\n";
  return path;
}

class HostileIfc : public ::testing::TestWithParam<HostileCase>
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }
};

TEST_P(HostileIfc, KeepsTheSoundProductAndListsTheDamagedItem)
{
  const HostileCase& c = GetParam();
  const std::string path = writeFixture(c);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, 20.0);
    const ifcimport::IfcImportReport& r = timed.report;
    EXPECT_EQ(r.entities.count(60), 1u) << "the sound box is lost";
    if (c.keepsA) {
      EXPECT_EQ(r.entities.count(40), 1u) << "what A could keep is lost";
    }
    if (c.skipped && (modeler == 2 || !c.onlySolidKernelSkips)) {
      const std::vector<ifcimport::SkippedItem>& list = c.drawnAnotherWay ? r.drawnAnotherWay : r.skipped;
      const auto listed =
          std::find_if(list.begin(), list.end(), [&](const ifcimport::SkippedItem& s) { return s.label == c.skipped; });
      ASSERT_NE(listed, list.end()) << "#" << c.skipped << " is not listed";
      EXPECT_FALSE(listed->reason.empty());
    }
  }
  std::filesystem::remove(path);
}

// A property of A whose value is a list nested 100,000 deep: 200 KB the geometry never reads.
const std::string kDeeplyNestedProperty = "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
                                          "#70=IFCPROPERTYSINGLEVALUE('x',$," +
                                          std::string(100000, '(') + "1" + std::string(100000, ')') + ",$);\n";

// A profile #51 of 200 points round a circle, each nearly opposite the last: its edges cross
// one another some twenty thousand times, past what the profile's look sorts out.
std::string zigzagProfile()
{
  constexpr int kPoints = 200;
  std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n";
  std::string points;
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * kPi * double(i * (kPoints / 2 - 1) % kPoints) / kPoints;
    records += "#" + std::to_string(100 + i) + "=IFCCARTESIANPOINT((" + std::to_string(std::cos(a)) + "," +
               std::to_string(std::sin(a)) + "));\n";
    points += "#" + std::to_string(100 + i) + ",";
  }
  return records + "#52=IFCPOLYLINE((" + points + "#100));\n";
}
const std::string kZigzagProfile = zigzagProfile();

// A line alignment 10 long, stations #56 at 0 and #57 at 5, for sections #54.. of #50.
#define SECTIONED_SOLID_ALONG_A_LINE                                                                                   \
  "#51=IFCALIGNMENTCURVE(#52,$,$);\n#52=IFCALIGNMENT2DHORIZONTAL(0.,(#53));\n"                                         \
  "#53=IFCALIGNMENT2DHORIZONTALSEGMENT($,$,$,#58);\n#58=IFCLINESEGMENT2D(#14,0.,10.);\n"                               \
  "#56=IFCDISTANCEEXPRESSION(0.,$,$,$,.T.);\n#57=IFCDISTANCEEXPRESSION(5.,$,$,$,.T.);\n"

// A bounded half-space #51 halfway up the box, its boundary #55 through #56, #57 and #58 at
// (0,0), #57, (2,2).
#define BOUNDED_HALF_SPACE                                                                                             \
  "#51=IFCPOLYGONALBOUNDEDHALFSPACE(#52,.F.,#10,#55);\n#52=IFCPLANE(#53);\n#53=IFCAXIS2PLACEMENT3D(#54,$,$);\n"        \
  "#54=IFCCARTESIANPOINT((0.,0.,0.5));\n#56=IFCCARTESIANPOINT((0.,0.));\n#58=IFCCARTESIANPOINT((2.,2.));\n"

const HostileCase kHostileCases[] = {
    {"BSplineCurveWithFewerPointsThanItsDegreeNeeds",
     "#50=IFCBSPLINECURVEWITHKNOTS(3,(#51,#52),.UNSPECIFIED.,.F.,.F.,(3,3),(0.,1.),.UNSPECIFIED.);\n"
     "#51=IFCCARTESIANPOINT((0.,0.,0.));\n#52=IFCCARTESIANPOINT((1.,0.,0.));\n",
     "(#50)", 50},
    {"BSplineCurveWithoutPoints", "#50=IFCBSPLINECURVEWITHKNOTS(2,(),.UNSPECIFIED.,.F.,.F.,(3),(0.),.UNSPECIFIED.);\n",
     "(#50)", 50},
    {"BSplineCurveOfNoNumberDegree",
     "#50=IFCBSPLINECURVEWITHKNOTS(1E999,(#51,#52),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);\n"
     "#51=IFCCARTESIANPOINT((0.,0.,0.));\n#52=IFCCARTESIANPOINT((1.,0.,0.));\n",
     "(#50)", 50},
    {"TriangleIndexOf1E999",
     "#50=IFCTRIANGULATEDFACESET(#51,$,.T.,((1,2,3),(1,2,1E999)),$);\n"
     "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));\n",
     "(#50)", 50},
    {"TriangleIndexThatIsNotWhole",
     "#50=IFCTRIANGULATEDFACESET(#51,$,.T.,((1,2,2.5)),$);\n"
     "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));\n",
     "(#50)", 50},
    {"PolygonalFaceIndexOf1E999",
     "#50=IFCPOLYGONALFACESET(#51,.T.,(#52),$);\n#52=IFCINDEXEDPOLYGONALFACE((1,2,3,1E999));\n"
     "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));\n",
     "(#50)", 52},
    {"PolyCurveWithANegativeIndex",
     "#50=IFCINDEXEDPOLYCURVE(#51,(IFCLINEINDEX((1,-2))),$);\n#51=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,0.)));\n",
     "(#50)", 50},
    {"HoleThatCannotBeBridged",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n"
     "#51=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#52,(#53));\n"
     "#52=IFCPOLYLINE((#54,#55,#56,#57,#54));\n#53=IFCPOLYLINE((#58,#59,#70,#58));\n"
     "#54=IFCCARTESIANPOINT((0.,0.));\n#55=IFCCARTESIANPOINT((10.,0.));\n#56=IFCCARTESIANPOINT((10.,10.));\n"
     "#57=IFCCARTESIANPOINT((0.,10.));\n#58=IFCCARTESIANPOINT((-1E308,2.));\n#59=IFCCARTESIANPOINT((3.,2.));\n"
     "#70=IFCCARTESIANPOINT((3.,3.));\n"},
    {"ConversionBasedUnitsInACircle",
     "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
     "#6=IFCCONVERSIONBASEDUNIT(#7,.PLANEANGLEUNIT.,'DEGREE',#8);\n#7=IFCDIMENSIONALEXPONENTS(0,0,0,0,0,0,0);\n"
     "#8=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174532925199433),#6);\n",
     "(#50)", 0, true, "(#4,#6)"},
    // The solid kernel added the inner circle to a face it had failed to make. Too large for
    // its mesher, the circles are left to the mesh kernel.
    {"HollowCircleOfRadius1E300",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,1.E300,1.);\n", "(#50)", 50,
     true, "(#4,#5)", true, true},
    {"CircleOfRadius1E300",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,1.E300);\n", "(#50)", 50, true,
     "(#4,#5)", true, true},
    // IFC asks for a wall thinner than the radius.
    {"HollowCircleWhoseWallIsThickerThanItsRadius",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,1.,2.);\n", "(#50)", 51},
    {"HollowCircleWhoseWallIsItsRadius",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,1.,1.);\n", "(#50)", 51},
    // IFC asks for a wall thinner than half of each side.
    {"HollowRectangleWhoseWallIsHalfItsDepth",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#13,4.,2.,1.,$,$);\n",
     "(#50)", 51},
    {"HollowRectangleWhoseWallIsThickerThanHalfItsWidth",
     "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#13,2.,4.,1.5,$,$);\n",
     "(#50)", 51},
    // Metres at half a millimetre: a quarter of a million triangles and half a minute in the mesher.
    {"SphereTooLargeForItsDeviation", "#50=IFCSPHERE(#10,12.);\n", "(#50)", 50, true, "(#4,#5)", true, true},
    {"NoNumberCoordinate",
     "#50=IFCPOLYLINE((#51,#52));\n#51=IFCCARTESIANPOINT((0.,0.,0.));\n"
     "#52=IFCCARTESIANPOINT((1.,1E999,0.));\n",
     "(#50)", 40},
    {"FiniteCoordinatesThatAddUpToInfinity",
     "#50=IFCEXTRUDEDAREASOLID(#91,#51,#12,1.);\n#51=IFCAXIS2PLACEMENT3D(#52,$,$);\n"
     "#52=IFCCARTESIANPOINT((1.7E308,0.,0.));\n#53=IFCMAPPEDITEM(#54,#56);\n#54=IFCREPRESENTATIONMAP(#10,#55);\n"
     "#55=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
     "#56=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#57,$,$);\n#57=IFCCARTESIANPOINT((1.7E308,0.,0.));\n",
     "(#53)", 40},
    {"HalfSpaceOfNoNumberPlane",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n#51=IFCHALFSPACESOLID(#52,.F.);\n"
     "#52=IFCPLANE(#53);\n#53=IFCAXIS2PLACEMENT3D(#54,$,$);\n#54=IFCCARTESIANPOINT((0.,0.,1E999));\n",
     "(#50)", 51},
    {"TrimmedCircleToAParameterOf1E20",
     "#50=IFCTRIMMEDCURVE(#51,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.E20)),.T.,.PARAMETER.);\n"
     "#51=IFCCIRCLE(#13,1.);\n",
     "(#50)", 0, true},
    {"TrimmedCircleToAParameterOf2147483648",
     "#50=IFCTRIMMEDCURVE(#51,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(2147483648.)),.T.,.PARAMETER.);\n"
     "#51=IFCCIRCLE(#13,1.);\n",
     "(#50)", 0, true},
    {"RevolutionOf1E7Radians",
     "#50=IFCREVOLVEDAREASOLID(#91,#10,#51,1.E7);\n#51=IFCAXIS1PLACEMENT(#52,#53);\n"
     "#52=IFCCARTESIANPOINT((5.,0.,0.));\n#53=IFCDIRECTION((0.,1.,0.));\n",
     "(#50)", 0, true},
    // Open CASCADE brings an angle into one turn a turn at a time: 1e70 never ends.
    {"RevolutionOf1E70Radians",
     "#50=IFCREVOLVEDAREASOLID(#91,#10,#51,1.E70);\n#51=IFCAXIS1PLACEMENT(#52,#53);\n"
     "#52=IFCCARTESIANPOINT((5.,0.,0.));\n#53=IFCDIRECTION((0.,1.,0.));\n",
     "(#50)", 0, true},
    {"AlignmentArc3E9Long",
     "#50=IFCALIGNMENTCURVE(#51,$,$);\n#51=IFCALIGNMENT2DHORIZONTAL(0.,(#52));\n"
     "#52=IFCALIGNMENT2DHORIZONTALSEGMENT($,$,$,#53);\n#53=IFCCIRCULARARCSEGMENT2D(#14,0.,3.E9,100.,.T.);\n",
     "(#50)", 50, true, "(#4,#5)", false, true},
    {"BoundedHalfSpaceOfATriangle",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n" BOUNDED_HALF_SPACE "#55=IFCPOLYLINE((#56,#57,#58,#56));\n"
     "#57=IFCCARTESIANPOINT((2.,0.));\n",
     "(#50)", 0, true},
    {"BoundedHalfSpaceWithAPointOfNoNumber",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n" BOUNDED_HALF_SPACE "#55=IFCPOLYLINE((#56,#57,#58,#56));\n"
     "#57=IFCCARTESIANPOINT((1E999,0.));\n",
     "(#50)", 51},
    {"BoundedHalfSpaceWithACoordinateOf1E308",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n" BOUNDED_HALF_SPACE "#55=IFCPOLYLINE((#56,#57,#58,#56));\n"
     "#57=IFCCARTESIANPOINT((1.E308,0.));\n",
     "(#50)", 51},
    {"BoundedHalfSpaceOfTwoPoints",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n" BOUNDED_HALF_SPACE "#55=IFCPOLYLINE((#56,#58,#56));\n"
     "#57=IFCCARTESIANPOINT((1.,0.));\n",
     "(#50)", 51},
    {"BoundedHalfSpaceOfCollinearPoints",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n" BOUNDED_HALF_SPACE "#55=IFCPOLYLINE((#56,#57,#58,#56));\n"
     "#57=IFCCARTESIANPOINT((1.,1.));\n",
     "(#50)", 51},
    // The box B less, or common with, an operand that cannot be made: the operand is left out
    // alone, and A is the box.
    {"IntersectionWithAPoint", "#50=IFCBOOLEANRESULT(.INTERSECTION.,#90,#51);\n#51=IFCCARTESIANPOINT((0.,0.,0.));\n",
     "(#50)", 51, true},
    {"ClippingByAPlaneTheFileLacks",
     "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#51);\n#51=IFCHALFSPACESOLID(#52,.F.);\n#52=IFCPLANE(#99999);\n",
     "(#50)", 51, true},
    // A's body lists an item the file lacks beside its box: the item is named, the box drawn.
    {"RepresentationItemTheFileLacks", "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n", "(#50,#99999)", 99999, true},
    // Product C, of A's body, is placed by a record the file lacks: it is named, not drawn at the origin.
    {"ProductPlacedByARecordTheFileLacks",
     "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
     "#45=IFCBUILDINGELEMENTPROXY('3kTvXnbbzCWw8lcMd1dR4o',$,'C',$,$,#99999,#41,$,$);\n",
     "(#50)", 45, true},
    {"VoidsRelationWhoseOpeningIsItsHost",
     "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"
     "#70=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#40);\n",
     "(#50)", 70, true},
    {"BracketsNested100000Deep", kDeeplyNestedProperty.c_str(), "(#50)", 70, true},
    {"ProfileAcrossItselfTooOften", kZigzagProfile.c_str(), "(#50)", 51, true, "(#4,#5)", false, true},
    {"SectionedSolidOfTwoRectangles",
     "#50=IFCSECTIONEDSOLIDHORIZONTAL(#51,(#91,#91),(#56,#57),.T.);\n" SECTIONED_SOLID_ALONG_A_LINE, "(#50)", 0, true},
    {"SectionedSolidOfAnEmptyCompositeProfile",
     "#50=IFCSECTIONEDSOLIDHORIZONTAL(#51,(#54,#54),(#56,#57),.T.);\n" SECTIONED_SOLID_ALONG_A_LINE
     "#54=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(),$);\n",
     "(#50)", 54},
    {"SectionedSolidOfAnUnsetCompositeProfile",
     "#50=IFCSECTIONEDSOLIDHORIZONTAL(#51,(#54,#54),(#56,#57),.T.);\n" SECTIONED_SOLID_ALONG_A_LINE
     "#54=IFCCOMPOSITEPROFILEDEF(.AREA.,$,$,$);\n",
     "(#50)", 54},
    // Both sections have two regions, the second of another point count.
    {"SectionedSolidWhoseSecondRegionsDiffer",
     "#50=IFCSECTIONEDSOLIDHORIZONTAL(#51,(#54,#55),(#56,#57),.T.);\n" SECTIONED_SOLID_ALONG_A_LINE
     "#54=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#91,#59),$);\n#55=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#91,#91),$);\n"
     "#59=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,1.);\n",
     "(#50)", 50},
};

INSTANTIATE_TEST_SUITE_P(Import, HostileIfc, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

// A chain of 22 records #100.. in which each refers twice to the next through `link`
// (written with NEXT for that reference and LEVEL for its own level), ending in #99 `leaf`:
// a few kilobytes whose plain walk takes 2^22 steps. `perLevel` adds records of each level.
std::string doubledChain(const std::string& link, const std::string& leaf, const std::string& perLevel = {})
{
  constexpr int kDepth = 22;
  auto filled = [](std::string text, int level) {
    const std::string next = "#" + std::to_string(level + 1 < kDepth ? 101 + level : 99);
    for (std::size_t at = text.find("NEXT"); at != std::string::npos; at = text.find("NEXT"))
      text.replace(at, 4, next);
    for (std::size_t at = text.find("LEVEL"); at != std::string::npos; at = text.find("LEVEL"))
      text.replace(at, 5, std::to_string(level));
    return text;
  };
  std::string records;
  for (int level = 0; level < kDepth; ++level)
    records += "#" + std::to_string(100 + level) + "=" + filled(link, level) + ";\n" + filled(perLevel, level);
  return records + "#99=" + leaf + ";\n";
}

struct SharedChain
{
  const char* name;
  std::string records;
  bool keepsA; // building each shared item once keeps the work small
};

std::vector<SharedChain> sharedChains()
{
  const std::string box = "IFCEXTRUDEDAREASOLID(#91,#10,#12,1.)";
  return {
      // Each representation maps the next one twice: 2^22 boxes are too many for one product.
      {"MappedItems22Deep",
       doubledChain("IFCMAPPEDITEM(#10LEVEL0,#53)", box,
                    "#10LEVEL0=IFCREPRESENTATIONMAP(#10,#20LEVEL0);\n"
                    "#20LEVEL0=IFCSHAPEREPRESENTATION(#2,'Body','MappedRepresentation',(NEXT,NEXT));\n") +
           "#53=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n",
       false},
      // Booleans whose operands are one item twice, 22 deep: each operand is built once.
      {"Booleans22Deep", doubledChain("IFCBOOLEANRESULT(.UNION.,NEXT,NEXT)", box), true},
      // Composite curves made of the next one twice, 22 deep.
      {"CompositeCurves22Deep",
       doubledChain("IFCCOMPOSITECURVE((#30LEVEL0,#30LEVEL0),.F.)", "IFCPOLYLINE((#11,#14))",
                    "#30LEVEL0=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,NEXT);\n"),
       false},
      // Composite profiles made of the next one twice, 22 deep.
      {"CompositeProfiles22Deep",
       doubledChain("IFCCOMPOSITEPROFILEDEF(.AREA.,$,(NEXT,NEXT),$)", "IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.)") +
           "#50=IFCEXTRUDEDAREASOLID(#100,#10,#12,1.);\n",
       false},
  };
}

TEST(HostileIfcShared, ItemsSharedOverAndOverDoNotMakeExponentialWork)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  for (const SharedChain& chain : sharedChains()) {
    SCOPED_TRACE(chain.name);
    const bool profile = chain.records.find("#50=") != std::string::npos;
    HostileCase c{chain.name, chain.records.c_str(), profile ? "(#50)" : "(#100)"};
    const std::string path = writeFixture(c);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, kSharedItemsCpuSeconds);
      const ifcimport::IfcImportReport& r = timed.report;
      EXPECT_EQ(r.entities.count(60), 1u);
      EXPECT_EQ(r.entities.count(40), chain.keepsA ? 1u : 0u);
      if (!chain.keepsA) {
        EXPECT_FALSE(r.skipped.empty()) << "what was left out of A is not listed";
      }
    }
    std::filesystem::remove(path);
  }
  hxSkUninitialize();
}

// Loading with validation reads each value through the schema's classes, and the tree
// collects the properties: neither may walk the nesting either.
TEST(HostileIfcAlone, DeepNestingIsRefusedWithTheViewersSettingsToo)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  HostileCase c{"BracketsNested100000Deep", kDeeplyNestedProperty.c_str()};
  const std::string path = writeFixture(c);
  HxSkIfcImportParams params;
  params.setLoadingWithValidation(true);
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  const ifcimport::IfcImportReport r =
      ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
  EXPECT_EQ(r.entities.size(), 2u);
  const auto listed =
      std::find_if(r.skipped.begin(), r.skipped.end(), [](const ifcimport::SkippedItem& s) { return s.label == 70; });
  ASSERT_NE(listed, r.skipped.end()) << "#70 is not listed";
  EXPECT_FALSE(listed->reason.empty());
  std::filesystem::remove(path);
  hxSkUninitialize();
}

// A string left open in FILE_NAME runs on through the header: the schema and the data after
// it are intact, so the file is read on and the header record named.
TEST(HostileIfcAlone, UnterminatedStringInTheFileNameIsPassedOver)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  const std::string sound = "FILE_NAME('t','',(''),(''),'','','');";
  for (const std::string damaged :
       {"FILE_NAME('t','',(''),(''),'','',');", "FILE_NAME('t,'',(''),(''),'','','');", "FILE_NAME('t"}) {
    SCOPED_TRACE(damaged);
    HostileCase c{"UnterminatedStringInFileName", "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n"};
    const std::string path = writeFixture(c);
    std::string text;
    {
      std::ifstream in(path);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(text.find(sound), std::string::npos);
    text.replace(text.find(sound), sound.size(), damaged);
    std::ofstream(path, std::ios::trunc) << text;
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const ifcimport::IfcImportReport r = timedReport(path, modeler).report;
      EXPECT_EQ(r.entities.size(), 2u);
      const auto named = std::find_if(r.skipped.begin(), r.skipped.end(), [](const ifcimport::SkippedItem& s) {
        return s.reason.find("header record FILE_NAME") != std::string::npos;
      });
      EXPECT_NE(named, r.skipped.end()) << "the damaged header record is not named";
    }
    std::filesystem::remove(path);
  }
  hxSkUninitialize();
}

// A product past its budget is given up at once and named once: refused before a large item
// is built, and without building the listings that follow.
TEST(HostileIfcAlone, AProductPastItsBudgetIsGivenUpOnceBeforeItIsBuilt)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  std::string listed = "(#50";
  for (int i = 1; i < 60000; ++i)
    listed += ",#50";
  listed += ")";
  // 100,000 references to three points, revolved: a triangle gone round again and again (a
  // line out and back would bound nothing and be refused before the budget is asked). The
  // loop runs over its own sides: it is revolved as the triangle it encloses an odd number of
  // times, and said so, within the time the budget keeps the others to.
  std::string profile = "#54=IFCPOLYLINE((#55";
  for (int i = 1; i < 100000; ++i)
    profile += i % 3 == 1 ? ",#56" : i % 3 == 2 ? ",#57" : ",#55";
  profile += ",#55));\n";
  struct Case
  {
    const char* name;
    std::string records;
    std::string items;
    bool givenUp = true;
  };
  // 2,000 prisms of one 4,000-point star.
  std::string star = "#73=IFCPOLYLINE((", prisms, items = "(";
  for (int i = 0; i <= 4000; ++i)
    star += std::string(i ? "," : "") + "#" + std::to_string(20000 + i % 4000);
  star += "));\n";
  for (int i = 0; i < 4000; ++i) {
    const double angle = 2 * ifcimport_test::kPi * i / 4000, radius = i % 2 ? 0.9 : 1.0;
    star += "#" + std::to_string(20000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(radius * std::cos(angle)) + "," +
            std::to_string(radius * std::sin(angle)) + "));\n";
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string item = "#" + std::to_string(1000 + i);
    items += (i ? "," : "") + item;
    prisms += item + "=IFCEXTRUDEDAREASOLID(#72,#10,#12,1.);\n";
  }
  items += ")";
  const Case cases[] = {
      {"PrismsOfOne4000PointProfile", "#72=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#73);\n" + star + prisms, items},
      {"CylinderListed60000Times",
       "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,10.);\n", listed},
      {"RevolutionOf100000PointReferences",
       "#50=IFCREVOLVEDAREASOLID(#53,#10,#51,6.28);\n#51=IFCAXIS1PLACEMENT(#52,#12);\n"
       "#52=IFCCARTESIANPOINT((0.,0.,0.));\n#53=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);\n"
       "#55=IFCCARTESIANPOINT((100.,0.));\n#56=IFCCARTESIANPOINT((200.,1.));\n"
       "#57=IFCCARTESIANPOINT((150.,2.));\n" +
           profile,
       "(#50)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostileCase hostile{c.name, c.records.c_str(), c.items.c_str()};
    const std::string path = writeFixture(hostile);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, kSharedItemsCpuSeconds);
      EXPECT_EQ(timed.report.entities.count(60), 1u);
      if (!c.givenUp) {
        EXPECT_EQ(timed.report.entities.count(40), 1u);
        EXPECT_EQ(std::count_if(timed.report.drawnAnotherWay.begin(), timed.report.drawnAnotherWay.end(),
                                [](const ifcimport::SkippedItem& s) {
                                  return s.label == 53 && s.reason.find("cross or overlap") != std::string::npos;
                                }),
                  1);
        continue;
      }
      EXPECT_EQ(timed.report.entities.count(40), 0u);
      const auto spent =
          std::count_if(timed.report.skipped.begin(), timed.report.skipped.end(), [](const ifcimport::SkippedItem& s) {
            return s.reason == "the product makes more points than one product may";
          });
      EXPECT_EQ(spent, 1);
      EXPECT_LE(timed.report.skipped.size(), 2u);
    }
    std::filesystem::remove(path);
  }
  hxSkUninitialize();
}

// Work that grew with the square of the input, in inputs of a few hundred kilobytes: linear
// work takes well under a second, several times more in a sanitized build.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLinearCpuSeconds = 15;
#else
constexpr double kLinearCpuSeconds = 2;
#endif

// A cubic B-spline of 80,000 control points: each evaluation searched its knot span from the
// start.
TEST(HostileIfcAlone, ABSplineOfManyControlPointsIsMadeInLinearTime)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  constexpr int kPoints = 80000;
  std::string points, multiplicities = "4", knots = "0.";
  for (int i = 0; i < kPoints; ++i)
    points += std::string(i ? "," : "") + (i % 2 ? "#52" : "#51");
  for (int k = 1; k < kPoints - 3; ++k) {
    multiplicities += ",1";
    knots += "," + std::to_string(k) + ".";
  }
  multiplicities += ",4";
  knots += "," + std::to_string(kPoints - 3) + ".";
  const std::string records = "#50=IFCBSPLINECURVEWITHKNOTS(3,(" + points + "),.UNSPECIFIED.,.F.,.F.,(" +
                              multiplicities + "),(" + knots +
                              "),.UNSPECIFIED.);\n#51=IFCCARTESIANPOINT((0.,0.,0.));\n"
                              "#52=IFCCARTESIANPOINT((1.,1.,0.));\n";
  HostileCase c{"BSplineOf80000ControlPoints", records.c_str()};
  const std::string path = writeFixture(c);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds);
    EXPECT_EQ(timed.report.entities.count(40), 1u);
  }
  std::filesystem::remove(path);
  hxSkUninitialize();
}

// One polygonal face of 400,000 points on a circle, in their order round it and zigzagging
// across it, each point nearly opposite the last: the zigzag's edges cross one another by the
// billion, and cutting it took 26 s in either kernel where the circle takes well under one. It
// takes a few times the circle's time, drawn as the triangles clipped off it, and says so; the
// bound leaves room for the sanitizers, under which the clipping costs the more, and for load.
TEST(HostileIfcAlone, APolygonalFaceAcrossItselfEverywhereIsMadeInTime)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  constexpr long kPoints = 400000;
  const auto face = [](long step) {
    std::string points, indices;
    for (long i = 0; i < kPoints; ++i) {
      const double a = 2 * ifcimport_test::kPi * double(i * step % kPoints) / kPoints;
      points += (i ? ",(" : "(") + std::to_string(std::cos(a)) + "," + std::to_string(std::sin(a)) + ",0.)";
      indices += (i ? "," : "") + std::to_string(i + 1);
    }
    return "#50=IFCPOLYGONALFACESET(#51,$,(#52),$);\n#51=IFCCARTESIANPOINTLIST3D((" + points +
           "));\n#52=IFCINDEXEDPOLYGONALFACE((" + indices + "));\n";
  };
  const std::string circle = face(1), zigzag = face(kPoints / 2 - 1);
  HostileCase round{"PolygonalFaceRoundACircle", circle.c_str()}, across{"PolygonalFaceAcrossItself", zigzag.c_str()};
  const std::string roundPath = writeFixture(round), acrossPath = writeFixture(across);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport alongTheCircle = timedReport(roundPath, modeler),
                      acrossTheCircle = timedReport(acrossPath, modeler);
    EXPECT_EQ(acrossTheCircle.report.entities.count(40), 1u);
    EXPECT_LT(acrossTheCircle.cpuSeconds, 8 * alongTheCircle.cpuSeconds + 2);
    EXPECT_TRUE(alongTheCircle.report.drawnAnotherWay.empty());
    const auto& drawn = acrossTheCircle.report.drawnAnotherWay;
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].label, 40u);
    EXPECT_NE(drawn[0].reason.find("face #52 cross too often"), std::string::npos) << drawn[0].reason;
  }
  std::filesystem::remove(roundPath);
  std::filesystem::remove(acrossPath);
  hxSkUninitialize();
}

// Three hundred products, each sweeping one profile of 400 points whose curves go round seven
// times: a product's items are built apart, and the profile was cut again for each, some
// five hundred times a plain one's time. It is cut once, and its thousand pieces still made
// for each product, a dozen times a plain one's time. The exact kernel joined those pieces
// one fuse after another for minutes: the mesh kernel makes them.
TEST(HostileIfcAlone, ProductsSweepingOneProfileWhoseCurvesCrossCutItOnce)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  constexpr int kPoints = 400, kProducts = 300;
  const auto products = [](int turns) {
    std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n"
                          "#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n#52=IFCPOLYLINE((";
    for (int i = 0; i <= kPoints; ++i)
      records += std::string(i ? ",#" : "#") + std::to_string(10000 + i % kPoints);
    records += "));\n";
    for (int i = 0; i < kPoints; ++i) {
      const double angle = 2 * kPi * double(i * turns % kPoints) / kPoints;
      records += "#" + std::to_string(10000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(std::cos(angle)) + "," +
                 std::to_string(std::sin(angle)) + "));\n";
    }
    for (int p = 0; p < kProducts; ++p) {
      const std::string id = std::to_string(20000 + 3 * p), shape = std::to_string(20001 + 3 * p),
                        body = std::to_string(20002 + 3 * p);
      char guid[23];
      std::snprintf(guid, sizeof guid, "3kTvXnbbzCWw8lcM%06d", p);
      records += "#" + id + "=IFCBUILDINGELEMENTPROXY('" + guid + "',$,'P',$,$,#20,#" + shape + ",$,$);\n#" + shape +
                 "=IFCPRODUCTDEFINITIONSHAPE($,$,(#" + body + "));\n#" + body +
                 "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n";
    }
    return records;
  };
  const std::string plainRecords = products(1), crossingRecords = products(7);
  const std::string plainPath = writeFixture({"ProductsOfAPlainProfile", plainRecords.c_str()}),
                    crossingPath = writeFixture({"ProductsOfACrossingProfile", crossingRecords.c_str()});
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport plain = timedReport(plainPath, modeler), crossing = timedReport(crossingPath, modeler);
    EXPECT_EQ(crossing.report.entities.size(), std::size_t(kProducts + 2));
    EXPECT_LT(crossing.cpuSeconds, 40 * plain.cpuSeconds + 1.0);
    const auto joinedByTheMeshKernel = std::count_if(
        crossing.report.drawnAnotherWay.begin(), crossing.report.drawnAnotherWay.end(),
        [](const ifcimport::SkippedItem& s) { return s.reason.find("too many pieces") != std::string::npos; });
    // The fixture's own product sweeps the profile too.
    EXPECT_EQ(joinedByTheMeshKernel, modeler == 2 ? kProducts + 1 : 0);
  }
  std::filesystem::remove(plainPath);
  std::filesystem::remove(crossingPath);
  hxSkUninitialize();
}

// A star of n points, each joined to the one (n - 1) / 2 on, extruded: its sides cross one
// another about n² / 2 times, too often to sort out. The exact kernel's mesher took 31 s over
// 2,001 points (4.7 s over 1,001) and left the item out with its faces open; the profile is
// found crossing before the mesher sees it and the mesh kernel sweeps it as its curves run.
TEST_F(IfcImport, AStarProfileAcrossItselfIsSweptInTime)
{
  for (const int n : {2001, 20001}) {
    SCOPED_TRACE(n);
    std::string records = "#50=IFCEXTRUDEDAREASOLID(#72,#10,#12,1.);\n"
                          "#72=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#73);\n#73=IFCPOLYLINE((";
    for (int i = 0; i <= n; ++i)
      records += std::string(i ? ",#" : "#") + std::to_string(100000 + i % n);
    records += "));\n";
    for (long i = 0; i < n; ++i) {
      const double angle = 2 * kPi * double(i * ((n - 1) / 2) % n) / n;
      records += "#" + std::to_string(100000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(std::cos(angle)) + "," +
                 std::to_string(std::sin(angle)) + "));\n";
    }
    const std::string path = writeFixture({"StarAcrossItself", records.c_str()});
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds);
      const ifcimport::IfcImportReport& r = timed.report;
      EXPECT_TRUE(r.skipped.empty());
      std::map<std::uint64_t, std::string> drawn;
      for (const ifcimport::SkippedItem& s : r.drawnAnotherWay)
        drawn[s.label] += s.reason;
      EXPECT_NE(drawn[72].find("cross too often"), std::string::npos) << drawn[72];
      // The solid kernel names the item it handed on.
      EXPECT_EQ(drawn.count(50), modeler == 2 ? 1u : 0u);
      if (modeler == 2) {
        EXPECT_NE(drawn[50].find("the mesh kernel made it"), std::string::npos) << drawn[50];
      }
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_EQ(shells(db, "A").entities, 1u);
      EXPECT_EQ(ifcimport_test::openSides(db), 0u);
    }
    std::filesystem::remove(path);
  }
}

// The same star as a cutter: the mesh kernel's partition split its faces across each other
// for 21 s and 1.3 GB over 3,001 points (8.4 s over 2,001), then refused the boolean. A cutter
// whose profile crosses too often to be sorted out takes part in no boolean: cut by a box, as
// an opening in it, or itself cut by a box, whichever kernel makes it, it is left out and named,
// and the box is drawn uncut, or it is drawn uncut, and says so.
TEST_F(IfcImport, AStarProfileAcrossItselfTakesPartInNoBoolean)
{
  // The box #150, 4 x 4 x 1 about the origin, its opening #180, and the star #160 swept 2 high
  // from z = -0.5.
  const struct
  {
    const char* name;
    std::string records, items;
    std::uint64_t named;
    bool drawnAnotherWay;
  } uses[] = {
      {"cut from the box", "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#150,#160);\n", "(#50)", 160, false},
      {"an opening in the box",
       "#180=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'star',$,$,#20,#181,$,$);\n"
       "#181=IFCPRODUCTDEFINITIONSHAPE($,$,(#182));\n#182=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#160));\n"
       "#183=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#180);\n",
       "(#150)", 160, false},
      {"cut by the box", "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#160,#150);\n", "(#50)", 50, true},
  };
  for (const int n : {2001, 3001, 4001}) {
    std::string star = "#150=IFCEXTRUDEDAREASOLID(#151,#10,#12,1.);\n#151=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,4.,4.);\n"
                       "#160=IFCEXTRUDEDAREASOLID(#172,#161,#12,2.);\n#161=IFCAXIS2PLACEMENT3D(#162,$,$);\n"
                       "#162=IFCCARTESIANPOINT((0.,0.,-0.5));\n#172=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#173);\n"
                       "#173=IFCPOLYLINE((";
    for (int i = 0; i <= n; ++i)
      star += std::string(i ? ",#" : "#") + std::to_string(100000 + i % n);
    star += "));\n";
    for (long i = 0; i < n; ++i) {
      const double angle = 2 * kPi * double(i * ((n - 1) / 2) % n) / n;
      star += "#" + std::to_string(100000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(std::cos(angle)) + "," +
              std::to_string(std::sin(angle)) + "));\n";
    }
    for (const auto& use : uses) {
      SCOPED_TRACE(std::to_string(n) + " points, " + use.name);
      const std::string records = star + use.records;
      const std::string path = writeFixture({"StarAcrossItself", records.c_str(), use.items.c_str()});
      for (const std::uint8_t modeler : availableModelers()) {
        SCOPED_TRACE(int(modeler));
        const TimedReport timed = timedReport(path, modeler);
        EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds);
        const ifcimport::IfcImportReport& r = timed.report;
        const std::vector<ifcimport::SkippedItem>& list = use.drawnAnotherWay ? r.drawnAnotherWay : r.skipped;
        const auto named = std::find_if(list.begin(), list.end(),
                                        [&](const ifcimport::SkippedItem& s) { return s.label == use.named; });
        ASSERT_NE(named, list.end());
        EXPECT_NE(named->reason.find("cross too often"), std::string::npos) << named->reason;
        EXPECT_EQ(r.skipped.size(), use.drawnAnotherWay ? 0u : 1u);
        // One thing is said of the star: how it is swept only where it is drawn.
        const auto sweptAsItRuns = std::count_if(r.drawnAnotherWay.begin(), r.drawnAnotherWay.end(),
                                                 [](const ifcimport::SkippedItem& s) { return s.label == 172; });
        EXPECT_EQ(sweptAsItRuns, use.drawnAnotherWay ? 1 : 0);
        EXPECT_EQ(r.drawnAnotherWay.size(), use.drawnAnotherWay ? 2u : 0u);
        const HxSkDatabaseId db = importWith(path, modeler);
        ASSERT_FALSE(db.isNull());
        if (!use.drawnAnotherWay) {
          EXPECT_NEAR(shells(db, "A").volume, 16.0, 1e-9) << "the box is drawn uncut";
        } else {
          const ifcimport_test::Shells uncut = shells(db, "A");
          EXPECT_NEAR(uncut.size().z, 2.0, 1e-9) << "the star is drawn uncut";
          EXPECT_NEAR(uncut.size().x, 2.0, 1e-2);
        }
      }
      std::filesystem::remove(path);
    }
  }
}

// A boolean of a convex face set of 20,000 triangles: the exact kernel took minutes and
// gigabytes, and the mesh kernel's partition of 5,000 planes in a row ran out of stack.
TEST(HostileIfcAlone, ABooleanOfALargeFaceSetIsRefusedInTime)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  // A prism of 5,000 sides around the z axis, 2 high: rings 1.. and 5001.., centres 10001, 10002.
  constexpr int kSides = 5000;
  std::string points, triangles;
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < kSides; ++i) {
      const double a = 2 * ifcimport_test::kPi * i / kSides;
      points +=
          "(" + std::to_string(std::cos(a)) + "," + std::to_string(std::sin(a)) + "," + (ring ? "2." : "0.") + "),";
    }
  points += "(0.,0.,0.),(0.,0.,2.)";
  for (int i = 0; i < kSides; ++i) {
    const int a = i + 1, b = (i + 1) % kSides + 1, c = a + kSides, d = b + kSides;
    triangles += (i ? "," : "") + std::string("(") + std::to_string(a) + "," + std::to_string(b) + "," +
                 std::to_string(d) + "),(" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(c) +
                 "),(" + std::to_string(b) + "," + std::to_string(a) + ",10001),(" + std::to_string(c) + "," +
                 std::to_string(d) + ",10002)";
  }
  const std::string records = "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#51,#90);\n#51=IFCTRIANGULATEDFACESET(#52,$,.T.,(" +
                              triangles + "),$);\n#52=IFCCARTESIANPOINTLIST3D((" + points + "));\n";
  HostileCase c{"BooleanOfAFaceSetOf20000Triangles", records.c_str()};
  const std::string path = writeFixture(c);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, kSharedItemsCpuSeconds);
    EXPECT_EQ(timed.report.entities.count(60), 1u);
    const auto listed = std::find_if(timed.report.skipped.begin(), timed.report.skipped.end(),
                                     [](const ifcimport::SkippedItem& s) { return s.label == 50; });
    ASSERT_NE(listed, timed.report.skipped.end());
    EXPECT_NE(listed->reason.find("planes deep"), std::string::npos) << listed->reason;
  }
  std::filesystem::remove(path);
  hxSkUninitialize();
}

// Circles kilometres round at half a millimetre: the solid kernel's mesher took minutes and
// gigabytes on them, and ran out of memory on one of 100 km. Both kernels make each in a
// fraction of a second, the same solid where the solid kernel leaves it to the mesh kernel.
TEST_F(IfcImport, CirclesKilometresRoundAreMeshedInTimeAndMemory)
{
  const struct
  {
    const char* name;
    const char* records;
    double volume;            // exact
    bool leftToTheMeshKernel; // the solid kernel names A's item as made by the mesh kernel
  } cases[] = {
      {"CircleOfRadius100km",
       "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,100000.);\n", kPi * 1e10, true},
      {"CircleOfRadius10km",
       "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,10000.);\n", kPi * 1e8, true},
      {"HollowCircleOfRadius10kmWithA1mmWall",
       "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#13,10000.,0.001);\n",
       kPi * (1e8 - 9999.999 * 9999.999), true},
      {"FullTurnAboutAnAxis1E8Away",
       "#50=IFCREVOLVEDAREASOLID(#91,#10,#51,6.283185307179586);\n#51=IFCAXIS1PLACEMENT(#52,#53);\n"
       "#52=IFCCARTESIANPOINT((1.E8,0.,0.));\n#53=IFCDIRECTION((0.,1.,0.));\n",
       2 * kPi * 1e8 * 6.0, true},
      // Made exactly, its circles cut more coarsely than the deviation asks.
      {"CylinderOfRadius10km", "#50=IFCRIGHTCIRCULARCYLINDER(#10,1.,10000.);\n", kPi * 1e8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostileCase file{c.name, c.records};
    const std::string path = writeFixture(file);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      std::ofstream("/proc/self/clear_refs") << "5"; // the peak below is this import's own
      const long residentBefore = processStatusKb("VmRSS");
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, 10.0);
      EXPECT_LT(processStatusKb("VmHWM") - residentBefore, 2L * 1024 * 1024) << "kB past the start";
      const ifcimport::IfcImportReport& r = timed.report;
      ASSERT_EQ(r.entities.count(40), 1u);
      EXPECT_EQ(r.entities.count(60), 1u);
      const auto named =
          std::find_if(r.drawnAnotherWay.begin(), r.drawnAnotherWay.end(), [](const ifcimport::SkippedItem& s) {
            return s.label == 50 && s.reason.find("mesh kernel made it") != std::string::npos;
          });
      EXPECT_EQ(named != r.drawnAnotherWay.end(), modeler == 2 && c.leftToTheMeshKernel);
      EXPECT_TRUE(r.skipped.empty());
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      // Within a few thousandths: 128 segments a turn hold the chords 0.03 % inside the circle.
      const double volume = shells(db, "A").volume;
      EXPECT_NEAR(std::fabs(volume), c.volume, 2e-3 * c.volume);
    }
    std::filesystem::remove(path);
  }
}

// Solids larger than the solid kernel's mesher takes (its arithmetic overflows past 1e12) are
// made by the mesh kernel, as the solid kernel's other failures are, not left out.
TEST_F(IfcImport, SolidsTooLargeForTheSolidKernelAreMadeByTheMeshKernel)
{
  const struct
  {
    const char* name;
    const char* records;
    double maxX; // of the box
    double volume;
  } cases[] = {
      {"SphereOfRadius1E308", "#50=IFCSPHERE(#10,1.E308);\n", 1e308, std::numeric_limits<double>::infinity()},
      {"BlockOf1E13", "#50=IFCBLOCK(#10,1.E13,1.E13,1.E13);\n", 1e13, 1e39},
      {"CylinderOf1E13", "#50=IFCRIGHTCIRCULARCYLINDER(#10,1.,1.E13);\n", 1e13, kPi * 1e26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFixture(HostileCase{c.name, c.records});
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = timedReport(path, modeler).report;
      EXPECT_TRUE(r.skipped.empty());
      EXPECT_EQ(r.drawnAnotherWay.size(), modeler == 2 ? 1u : 0u);
      for (const ifcimport::SkippedItem& s : r.drawnAnotherWay)
        EXPECT_NE(s.reason.find("the mesh kernel made it"), std::string::npos) << s.reason;
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const ifcimport_test::Shells s = shells(db, "A");
      ASSERT_EQ(s.entities, 1u);
      EXPECT_NEAR(s.high.x, c.maxX, 1e-9 * c.maxX);
      if (std::isfinite(c.volume)) {
        EXPECT_NEAR(s.volume, c.volume, 2e-3 * c.volume);
      }
    }
    std::filesystem::remove(path);
  }
}

// One inner bound listed 16,000 times is one hole: bridging every copy took many seconds.
TEST(HostileIfcAlone, AFaceBoundListedOverAndOverIsOneHole)
{
  constexpr double kCpuSeconds = kLinearCpuSeconds;
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  std::string bounds = "#53";
  for (int i = 0; i < 16000; ++i)
    bounds += ",#54";
  const std::string records = "#50=IFCSHELLBASEDSURFACEMODEL((#51));\n#51=IFCOPENSHELL((#52));\n#52=IFCFACE((" +
                              bounds +
                              "));\n#53=IFCFACEOUTERBOUND(#55,.T.);\n#54=IFCFACEBOUND(#56,.T.);\n"
                              "#55=IFCPOLYLOOP((#70,#71,#72,#73));\n#56=IFCPOLYLOOP((#74,#75,#76,#77));\n"
                              "#70=IFCCARTESIANPOINT((0.,0.,0.));\n#71=IFCCARTESIANPOINT((10.,0.,0.));\n"
                              "#72=IFCCARTESIANPOINT((10.,10.,0.));\n#73=IFCCARTESIANPOINT((0.,10.,0.));\n"
                              "#74=IFCCARTESIANPOINT((4.,4.,0.));\n#75=IFCCARTESIANPOINT((4.,6.,0.));\n"
                              "#76=IFCCARTESIANPOINT((6.,6.,0.));\n#77=IFCCARTESIANPOINT((6.,4.,0.));\n";
  HostileCase c{"FaceBoundListed16000Times", records.c_str()};
  const std::string path = writeFixture(c);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, kCpuSeconds);
    EXPECT_EQ(timed.report.entities.count(40), 1u);
  }
  std::filesystem::remove(path);
  hxSkUninitialize();
}

// A polygonal face of 8,000 distinct voids, 100 to a row: bridging each void went over the
// whole ring, grown by every void bridged before it.
TEST_F(IfcImport, AFaceOfManyVoidsIsBridgedInTime)
{
  constexpr int kVoids = 8000, kPerRow = 100;
  std::string points = "(0.,0.,0.),(1000.,0.,0.),(1000.,1000.,0.),(0.,1000.,0.)", voids;
  for (int i = 0; i < kVoids; ++i) {
    const double x = 5.0 + 9.0 * (i % kPerRow), y = 5.0 + 9.0 * (i / kPerRow);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {0, 4}, {4, 4}, {4, 0}})
      points += ",(" + std::to_string(x + dx) + "," + std::to_string(y + dy) + ",0.)";
    const int first = 5 + 4 * i;
    voids += std::string(i ? "," : "") + "(" + std::to_string(first) + "," + std::to_string(first + 1) + "," +
             std::to_string(first + 2) + "," + std::to_string(first + 3) + ")";
  }
  const std::string records = "#50=IFCPOLYGONALFACESET(#51,$,(#52),$);\n#51=IFCCARTESIANPOINTLIST3D((" + points +
                              "),$);\n#52=IFCINDEXEDPOLYGONALFACEWITHVOIDS((1,2,3,4),(" + voids + "));\n";
  const std::string path = ifcimport_test::proxyFile(records);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds / 2);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(shells(db).area, 1000.0 * 1000.0 - kVoids * 16.0, 1e-3);
  }
  std::filesystem::remove(path);
}

// A profile of a composite curve shaped as a comb of 2,500 teeth 10 long: each tooth's tip
// and each gap's bottom an arc of radius 0.25, 5,000 arcs in all.
TEST_F(IfcImport, AProfileShapedAsACombOfArcsIsTriangulatedInTime)
{
  constexpr int kTeeth = 2500;
  std::string records, segments;
  int next = 1000;
  const auto add = [&](const std::string& record) {
    const std::string id = "#" + std::to_string(++next);
    records += id + "=" + record + ";\n";
    return id;
  };
  const auto point = [&](double x, double y) {
    return add("IFCCARTESIANPOINT((" + std::to_string(x) + "," + std::to_string(y) + "))");
  };
  const auto segment = [&](const std::string& curve) {
    segments += (segments.empty() ? "" : ",") + add("IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.," + curve + ")");
  };
  const auto line = [&](std::vector<std::pair<double, double>> points) {
    std::string list;
    for (const auto& [x, y] : points)
      list += (list.empty() ? "" : ",") + point(x, y);
    segment(add("IFCPOLYLINE((" + list + "))"));
  };
  const auto halfCircle = [&](double x, double y, bool above) {
    const std::string circle = add("IFCCIRCLE(" + add("IFCAXIS2PLACEMENT2D(" + point(x, y) + ",$)") + ",0.25)");
    segment(add("IFCTRIMMEDCURVE(" + circle + ",(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(3.141592653589793))," +
                (above ? ".T." : ".F.") + ",.PARAMETER.)"));
  };
  line({{0, 0}, {0, -1}, {kTeeth, -1}, {kTeeth, 0}});
  for (int t = kTeeth - 1; t >= 0; --t) {
    const double left = t + 0.5; // the tooth spans [left, left + 0.5], the gap before it [left - 0.5, left]
    line({{left + 0.5, 0}, {left + 0.5, 10}});
    halfCircle(left + 0.25, 10, true);
    line({{left, 10}, {left, 0}});
    halfCircle(left - 0.25, 0, false);
  }
  const std::string path = ifcimport_test::proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n"
      "#52=IFCCOMPOSITECURVE((" +
      segments + "),.F.);\n" + records);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds / 2);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    // The bar, and the teeth: tips and gaps take and give the same half circles.
    EXPECT_NEAR(shells(db).volume, kTeeth * (1.0 + 0.5 * 10), 1e-6 * kTeeth);
  }
  std::filesystem::remove(path);
}

// An advanced B-rep's faces over and over: a shell that lists one face 6,000 times, and 100
// faces of 1.5 x 1.5 on one flat bicubic B-spline surface of 100 x 100 control points.
TEST_F(IfcImport, AdvancedFacesListedOrSharedOverAndOverAreMadeInTime)
{
  constexpr int kNet = 100;
  std::string net, multiplicities = "4", knots = "0.";
  for (int i = 0; i < kNet; ++i) {
    net += std::string(i ? "," : "") + "(";
    for (int j = 0; j < kNet; ++j)
      net += std::string(j ? "," : "") + "#" + std::to_string(100000 + i * kNet + j);
    net += ")";
  }
  for (int k = 1; k < kNet - 3; ++k) {
    multiplicities += ",1";
    knots += "," + std::to_string(k) + ".";
  }
  multiplicities += ",4";
  knots += "," + std::to_string(kNet - 3) + ".";
  std::string shared = "#60=IFCBSPLINESURFACEWITHKNOTS(3,3,(" + net + "),.UNSPECIFIED.,.F.,.F.,.F.,(" + multiplicities +
                       "),(" + multiplicities + "),(" + knots + "),(" + knots + "),.UNSPECIFIED.);\n";
  for (int i = 0; i < kNet; ++i)
    for (int j = 0; j < kNet; ++j)
      shared += "#" + std::to_string(100000 + i * kNet + j) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".," +
                std::to_string(j) + ".,0.));\n";
  std::string faces;
  for (int f = 0; f < 100; ++f) {
    const double x = 2.0 + 3.5 * (f % 10), y = 2.0 + 3.5 * (f / 10);
    const auto id = [f](int k) { return "#" + std::to_string(20000 + 30 * f + k); };
    const double corners[4][2] = {{x, y}, {x + 1.5, y}, {x + 1.5, y + 1.5}, {x, y + 1.5}};
    std::string edges;
    for (int k = 0; k < 4; ++k) {
      shared += id(k) + "=IFCCARTESIANPOINT((" + std::to_string(corners[k][0]) + "," + std::to_string(corners[k][1]) +
                ",0.));\n" + id(4 + k) + "=IFCVERTEXPOINT(" + id(k) + ");\n";
    }
    for (int k = 0; k < 4; ++k) {
      shared += id(8 + k) + "=IFCPOLYLINE((" + id(k) + "," + id((k + 1) % 4) + "));\n" + id(12 + k) + "=IFCEDGECURVE(" +
                id(4 + k) + "," + id(4 + (k + 1) % 4) + "," + id(8 + k) + ",.T.);\n" + id(16 + k) +
                "=IFCORIENTEDEDGE(*,*," + id(12 + k) + ",.T.);\n";
      edges += (k ? "," : "") + id(16 + k);
    }
    shared += id(20) + "=IFCEDGELOOP((" + edges + "));\n" + id(21) + "=IFCFACEOUTERBOUND(" + id(20) + ",.T.);\n" +
              id(22) + "=IFCADVANCEDFACE((" + id(21) + "),#60,.T.);\n";
    faces += (f ? "," : "") + id(22);
  }
  std::string listed = "#20022";
  for (int i = 1; i < 6000; ++i)
    listed += ",#20022";
  const struct
  {
    const char* name;
    std::string shell;
    double area;
  } cases[] = {
      {"100 faces on one surface", "#51=IFCOPENSHELL((" + faces + "));\n", 100 * 1.5 * 1.5},
      {"one face listed 6000 times", "#51=IFCOPENSHELL((" + listed + "));\n", 1.5 * 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ifcimport_test::proxyFile("#50=IFCADVANCEDBREP(#51);\n" + c.shell + shared);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_LT(timed.cpuSeconds, kLinearCpuSeconds);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(shells(db).area, c.area, 1e-6 * c.area);
    }
    std::filesystem::remove(path);
  }
}

// A wall 12.5 x 0.2 x 3 with `count` openings through it, 0.2 wide and 0.15 high, in rows
// of 25: every opening cut costs a pass over the whole, ever larger, wall.
std::string wallWithOpenings(int count)
{
  std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,3.);\n"
                        "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,12.5,0.2);\n"
                        "#52=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.2,1.);\n";
  for (int i = 0; i < count; ++i) {
    const auto id = [i](int k) { return "#" + std::to_string(1000 + 10 * i + k); };
    const double x = -6.0 + 0.5 * (i % 25), z = 0.1 + 0.3 * (i / 25);
    char guid[23];
    std::snprintf(guid, sizeof guid, "%022d", i);
    records += id(0) + "=IFCOPENINGELEMENT('" + guid + "',$,$,$,$,#20," + id(1) + ",$,$);\n" + id(1) +
               "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(2) + "));\n" + id(2) +
               "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(3) + "));\n" + id(3) +
               "=IFCEXTRUDEDAREASOLID(#52," + id(4) + ",#12,0.15);\n" + id(4) + "=IFCAXIS2PLACEMENT3D(" + id(5) +
               ",$,$);\n" + id(5) + "=IFCCARTESIANPOINT((" + std::to_string(x) + ",0.," + std::to_string(z) + "));\n" +
               id(6) + "=IFCRELVOIDSELEMENT('" + guid + "',$,$,$,#40," + id(0) + ");\n";
  }
  return records;
}

// Real facades have hundreds of openings: each is cut, in time linear in their number.
TEST_F(IfcImport, AWallWithManyOpeningsHasThemAllCut)
{
  for (const int count : {25, 50, 100, 250}) {
    SCOPED_TRACE(count);
    const std::string path = ifcimport_test::proxyFile(wallWithOpenings(count));
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(modeler);
      const TimedReport timed = timedReport(path, modeler);
      EXPECT_TRUE(timed.report.skipped.empty())
          << "#" << timed.report.skipped.front().label << " " << timed.report.skipped.front().reason;
      EXPECT_LT(timed.cpuSeconds, modeler == 0 ? kLinearCpuSeconds / 2 : kSharedItemsCpuSeconds);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(std::fabs(shells(db).volume), 7.5 - count * 0.2 * 0.2 * 0.15, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

// One opening of 25 that cannot be made, whatever keeps it from being made, is named and
// left out alone: the other 24 are cut. One whose placement the file lacks is not cut at the
// origin, and one with nothing to cut with is not passed over unsaid.
TEST_F(IfcImport, AnOpeningThatCannotBeMadeIsLeftOutAlone)
{
  const std::string body = "#1033=IFCEXTRUDEDAREASOLID(#52,#1034,#12,0.15);";
  const struct
  {
    const char* name;
    std::string from, to, reason;
    std::uint64_t named;
  } openings[] = {
      {"a placement the file lacks", ",#20,#1031,", ",#99999,#1031,", "its placement #99999 is not in the file", 1030},
      {"a body that is a point", body, "#1033=IFCCARTESIANPOINT((0.,0.,0.));", "it has no solid to cut with", 1030},
      {"a body the file lacks", body, "", "#1033, which #1032 names, is not in the file or could not be read", 1033},
      {"a profile that is a direction", body, "#1033=IFCEXTRUDEDAREASOLID(#12,#1034,#12,0.15);",
       "unsupported profile IFCDIRECTION", 12},
      {"a position the file lacks", body, "#1033=IFCEXTRUDEDAREASOLID(#52,#99999,#12,0.15);",
       "#99999, which it names, is not in the file or could not be read", 1033},
  };
  for (const auto& c : openings) {
    SCOPED_TRACE(c.name);
    std::string records = wallWithOpenings(25);
    records.replace(records.find(c.from), c.from.size(), c.to);
    const std::string path = ifcimport_test::proxyFile(records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = timedReport(path, modeler).report;
      ASSERT_EQ(r.skipped.size(), 1u);
      EXPECT_EQ(r.skipped.front().label, c.named);
      EXPECT_EQ(r.skipped.front().reason.rfind("the opening was not cut: ", 0), 0u) << r.skipped.front().reason;
      EXPECT_NE(r.skipped.front().reason.find(c.reason), std::string::npos) << r.skipped.front().reason;
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_NEAR(std::fabs(shells(db).volume), 7.5 - 24 * 0.2 * 0.2 * 0.15, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

// A curtain wall has no body: its plates and members are drawn, and its openings cut them.
TEST_F(IfcImport, AnOpeningInAWholeWithoutABodyCutsItsParts)
{
  const std::string path = ifcimport_test::proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
      "#70=IFCCURTAINWALL('2kTvXnbbzCWw8lcMd1dR4o',$,'wall',$,$,#20,$,$,$);\n"
      "#71=IFCRELAGGREGATES('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,(#40));\n"
      "#72=IFCOPENINGELEMENT('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,$,#20,#73,$,$);\n"
      "#73=IFCPRODUCTDEFINITIONSHAPE($,$,(#74));\n#74=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#75));\n"
      "#75=IFCEXTRUDEDAREASOLID(#76,#78,#12,3.);\n#76=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.5,0.5);\n"
      "#78=IFCAXIS2PLACEMENT3D(#79,$,$);\n#79=IFCCARTESIANPOINT((0.,0.,-1.));\n"
      "#77=IFCRELVOIDSELEMENT('5kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,#72);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    EXPECT_NEAR(std::fabs(shells(db).volume), 6.0 - 0.25, 1e-6);
  }
  std::filesystem::remove(path);
}

TEST(HostileIfcAlone, WhenEveryProductFailsTheErrorKeepsEachReason)
{
  ASSERT_EQ(hxSkInitialize(), eHxSkOk);
  const std::string path =
      ifcimport_test::proxyFile("#50=IFCBSPLINECURVEWITHKNOTS(2,(),.UNSPECIFIED.,.F.,.F.,(3),(0.),.UNSPECIFIED.);\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(modeler);
    try {
      timedReport(path, modeler);
      ADD_FAILURE() << "a file with nothing to draw imported";
    } catch (const HxSkError& error) {
      EXPECT_EQ(error.code(), eHxSkEmptyImport);
      const std::string text = ifcimport::toUtf8(error.description());
      EXPECT_EQ(text.rfind("IFC: the file holds no product with geometry; ", 0), 0u) << text;
      EXPECT_NE(text.find(" skipped\n#50: "), std::string::npos) << text;
    }
  }
  std::filesystem::remove(path);
  hxSkUninitialize();
}

} // namespace
