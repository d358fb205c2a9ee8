// A reference the import follows to a record the file lacks, could not read or gives of a kind
// the attribute cannot hold: what it reaches is left out and named once, in both kernels, and
// the rest is read. Each case is one edit of a sound file, which says nothing.
#include "ImportFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using ifcimport_test::availableModelers;
using ifcimport_test::cubeShell;
using ifcimport_test::IfcImport;

// A metre file whose product #40 draws the items #50 and #45, a unit box at x = 10 whose 12
// triangles show that the product stands whatever becomes of #50; `records` add #50 and up.
std::string productFile(const std::string& records)
{
  // The items in `records` must define #50, since the body #42 lists it beside #45. They go in
  // just before ENDSEC, so the fixed records come first in the text, and a search through the
  // whole file meets them before those of a family. #12 does two jobs: it is the sweep direction
  // of #45, and it is the record of a wrong kind that the cases put where a face, loop, curve or
  // colour belongs. No record is numbered 99999, which leaves that number free to stand for a
  // lacking one.
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
         "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
         "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
         "#3=IFCUNITASSIGNMENT((#4,#5));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
         "#5=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
         "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
         "#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n"
         "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'proxy',$,$,#20,#41,$,$);\n"
         "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','Brep',(#50,#45));\n"
         "#45=IFCEXTRUDEDAREASOLID(#46,#47,#12,1.);\n#46=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n"
         "#47=IFCAXIS2PLACEMENT3D(#48,$,$);\n#48=IFCCARTESIANPOINT((10.,0.,0.));\n" +
         records + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Writes the text to a new file in the temporary directory and returns its path. The caller owns
// the file and has to remove it; `imported` does so after the import.
std::string written(const std::string& text)
{
  // Kept across calls, so a second file of the same run gets another name. It is raised without a
  // lock, so calls must come from one thread at a time.
  static int counter = 0;
  // The process id keeps apart the files of test processes that run side by side, and the counter
  // those of one process.
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("ifcimport_references_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".ifc"))
          .string();
  // The stream is a temporary that ends with this statement, which flushes and closes the file
  // before its path is handed out to be read.
  std::ofstream(path) << text;
  return path;
}

// The sound files. A faceted cube: points #60.., face #72 of bound #71 and loop #70, shell #90.
const std::string kCube = "#50=IFCFACETEDBREP(#90);\n" + cubeShell(60, 0.0, 1.0);
// A tetrahedron of 4 points and 4 triangles, which with the 12 of #45 gives 16. The indices count
// from 1, so 4 is the highest that names a point, and a triangle (2,3,9) reaches beyond the list.
const std::string kTriangles = "#50=IFCTRIANGULATEDFACESET(#51,$,.T.,((1,3,2),(1,4,3),(1,2,4),(2,3,4)),$);\n"
                               "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.),(0.,0.,1.)));\n";
// The same tetrahedron with each face a record of its own, so a faulty face can be named by its
// own number, where a triangle of the set above can only be reported under the set's #50.
const std::string kPolygons = "#50=IFCPOLYGONALFACESET(#51,.T.,(#52,#53,#54,#55),$);\n"
                              "#51=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.),(0.,0.,1.)));\n"
                              "#52=IFCINDEXEDPOLYGONALFACE((1,3,2));\n#53=IFCINDEXEDPOLYGONALFACE((1,4,3));\n"
                              "#54=IFCINDEXEDPOLYGONALFACE((1,2,4));\n#55=IFCINDEXEDPOLYGONALFACE((2,3,4));\n";
// A unit square swept 1 high, its outline a composite curve of two polylines.
const std::string kComposite =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n"
    "#52=IFCCOMPOSITECURVE((#53,#54),.F.);\n#53=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#55);\n"
    "#54=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#80);\n#55=IFCPOLYLINE((#60,#61,#62));\n"
    "#80=IFCPOLYLINE((#62,#63,#60));\n#60=IFCCARTESIANPOINT((0.,0.));\n#61=IFCCARTESIANPOINT((1.,0.));\n"
    "#62=IFCCARTESIANPOINT((1.,1.));\n#63=IFCCARTESIANPOINT((0.,1.));\n";
// Two unit boxes of a mapped representation #53.
const std::string kMapped =
    "#50=IFCMAPPEDITEM(#51,#52);\n#51=IFCREPRESENTATIONMAP(#10,#53);\n"
    "#52=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n"
    "#53=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#54,#60));\n#54=IFCEXTRUDEDAREASOLID(#55,#10,#12,1.);\n"
    "#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n#60=IFCEXTRUDEDAREASOLID(#55,#61,#12,1.);\n"
    "#61=IFCAXIS2PLACEMENT3D(#62,$,$);\n#62=IFCCARTESIANPOINT((3.,0.,0.));\n";
// Curves add no triangles, so the count expected for this family is that of #45 alone, 12.
const std::string kCurves = "#50=IFCGEOMETRICCURVESET((#51,#52));\n#51=IFCPOLYLINE((#60,#61));\n"
                            "#52=IFCPOLYLINE((#61,#62));\n#60=IFCCARTESIANPOINT((0.,0.,0.));\n"
                            "#61=IFCCARTESIANPOINT((1.,0.,0.));\n#62=IFCCARTESIANPOINT((1.,1.,0.));\n";
// The same shell as that of `kCube`, reached through a list of shells in place of a single one: a
// wrong entry added to the list leaves #90 to be drawn, where a wrong shell of the B-rep costs the
// whole item.
const std::string kSurfaceModel = "#50=IFCSHELLBASEDSURFACEMODEL((#90));\n" + cubeShell(60, 0.0, 1.0);
// A red box, its material #81 given to the product, and the product in the spatial tree with
// its properties.
const std::string kStyled =
    "#50=IFCEXTRUDEDAREASOLID(#55,#10,#12,1.);\n#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n"
    "#70=IFCSTYLEDITEM(#50,(#71),$);\n#71=IFCSURFACESTYLE($,.BOTH.,(#72));\n"
    "#72=IFCSURFACESTYLERENDERING(#73,0.,$,$,$,$,$,$,.NOTDEFINED.);\n#73=IFCCOLOURRGB($,1.,0.,0.);\n"
    "#80=IFCRELASSOCIATESMATERIAL('2kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#81);\n#81=IFCMATERIAL('red',$,$);\n"
    "#82=IFCMATERIALDEFINITIONREPRESENTATION($,$,(#83),#81);\n#83=IFCSTYLEDREPRESENTATION(#2,$,$,(#84));\n"
    "#84=IFCSTYLEDITEM($,(#71),$);\n"
    "#100=IFCSITE('3kTvXnbbzCWw8lcMd1dR4o',$,'site',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);\n"
    "#101=IFCRELAGGREGATES('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,#1,(#100));\n"
    "#102=IFCRELCONTAINEDINSPATIALSTRUCTURE('5kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#100);\n"
    "#103=IFCPROPERTYSET('6kTvXnbbzCWw8lcMd1dR4o',$,'Pset',$,(#104));\n"
    "#104=IFCPROPERTYSINGLEVALUE('a',$,IFCLABEL('b'),$);\n"
    "#105=IFCRELDEFINESBYPROPERTIES('7kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#103);\n";
// A square of 4 with a triangular void, swept 1 high.
const std::string kVoided = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n"
                            "#51=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#52,(#53));\n"
                            "#52=IFCPOLYLINE((#60,#61,#62,#63,#60));\n#53=IFCPOLYLINE((#64,#65,#66,#64));\n"
                            "#60=IFCCARTESIANPOINT((0.,0.));\n#61=IFCCARTESIANPOINT((4.,0.));\n"
                            "#62=IFCCARTESIANPOINT((4.,4.));\n#63=IFCCARTESIANPOINT((0.,4.));\n"
                            "#64=IFCCARTESIANPOINT((1.,1.));\n#65=IFCCARTESIANPOINT((2.,1.));\n"
                            "#66=IFCCARTESIANPOINT((1.,2.));\n";
// Builds on `kTriangles`, which must stay defined above it, as strings at this scope are built in
// the order they are written. The map gives one colour index for each of the 4 triangles,
// (1,1,2,2), into a list of 2 colours: an index of 3 names none of them, and a list of three
// indices is one short.
const std::string kColourMap = kTriangles + "#70=IFCINDEXEDCOLOURMAP(#50,$,#71,(1,1,2,2));\n"
                                            "#71=IFCCOLOURRGBLIST(((1.,0.,0.),(0.,1.,0.)));\n";

// One sound set of records with the triangles it must give. The first test checks the set as it
// is, and the cases of `kLeftOut` edit it.
struct Family
{
  const char* name;
  // Refers to one of the strings above and holds no copy of it.
  const std::string& records;
  // For the profile with a void: each cap has 7 corners and one hole, which takes 7 triangles, so
  // the two caps take 14; the 7 side walls take 14 more, and with the 12 of #45 that makes 40. The
  // mapped item has two boxes of 12 beside #45, hence 36.
  std::size_t triangles; // the product's, #45's 12 included
};
// The cases pick a family by its position here, such as `kFamilies[7]` for the styled box, so a
// new family belongs at the end: one put in between would shift the cases after it onto other
// records.
const Family kFamilies[] = {{"a faceted cube", kCube, 24},           {"a triangulated face set", kTriangles, 16},
                            {"a polygonal face set", kPolygons, 16}, {"a composite outline", kComposite, 24},
                            {"a mapped item", kMapped, 36},          {"a curve set", kCurves, 12},
                            {"a surface model", kSurfaceModel, 24},  {"a styled box in the tree", kStyled, 24},
                            {"a colour map", kColourMap, 16},        {"a profile with a void", kVoided, 40}};

// One edit of one family and what the import must then say and draw. The edit is made in the text
// of the whole file, so it can also reach the fixed records, as the case of the lacking unit does
// in #3.
struct LeftOut
{
  const char* name;
  const Family& family;
  // The first place in the file that reads `from` is replaced by `to`, so `from` must be long
  // enough not to match earlier, and `to` must repeat whatever of it is to stay. "(#71),$);\n#71"
  // runs into the next line to fix on the style list of #70, as #84 has the same list, and its
  // replacements end in "#71" again so that record stays whole.
  std::string from, to;
  // Which record this is depends on what is lost. Where a list is read without one entry, it is
  // the entry itself: 99999 or 12. Where the record that refers cannot be made, it is mostly that
  // record: a face #72 with a lacking bound is named as 72, and the reason then mentions #99999.
  std::uint64_t named; // the one record the warnings name
  // Need only be a part of the warning's text, as it is looked for within it.
  std::string reason;
  // For the cube, 24 means that no face was lost, 22 that one face of two triangles was, and 12
  // that all of #50 was and only #45 is drawn.
  std::size_t triangles; // what is read of the rest
  // Left out of the rows that load without validation, so it must stay the last field and keep its
  // default.
  bool validated = false;
};

// Joined to the reasons below while the table is built, so it has to be defined before the table.
// It begins with a space because the text before it ends in a comma.
const std::string kLacked = " is not in the file or could not be read";

// What a bad reference costs depends on who holds it. A shell that lists #99999 beside its six
// faces still draws all six, 24 triangles in all with #45. A composite curve with the same gap
// among its segments cannot be closed up without changing the outline, so the whole sweep goes and
// 12 remain. A reason reads "which #90 names" where the warning is on the record referred to, and
// "which it names" where it is on the record that refers.
const LeftOut kLeftOut[] = {
    // What a record lists, read without what it lacks.
    {"a shell's face the file lacks", kFamilies[0], "#87));", "#87,#99999));", 99999,
     "#99999, which #90 names," + kLacked, 24},
    {"a shell's face that is a direction", kFamilies[0], "#87));", "#87,#12));", 12,
     "#12, which #90 names as its CfsFaces, is an IFCDIRECTION, not an IfcFace", 24},
    {"a surface model's shell the file lacks", kFamilies[6], "((#90));", "((#90,#99999));", 99999,
     "#99999, which #50 names," + kLacked, 24},
    {"a surface model's shell that is a direction", kFamilies[6], "((#90));", "((#90,#12));", 12,
     "#12, which #50 names as its SbsmBoundary, is an IFCDIRECTION, not an IfcShell", 24},
    {"a polygonal face set's face the file lacks", kFamilies[2], "#55),$);", "#55,#99999),$);", 99999,
     "#99999, which #50 names," + kLacked, 16},
    {"a mapped representation's item the file lacks", kFamilies[4], "(#54,#60));", "(#54,#99999,#60));", 99999,
     "#99999, which #53 names," + kLacked, 36},
    {"a curve set's element the file lacks", kFamilies[5], "((#51,#52));", "((#51,#99999,#52));", 99999,
     "#99999, which #50 names," + kLacked, 12},
    {"an item's style the file lacks", kFamilies[7], "(#71),$);\n#71", "(#99999,#71),$);\n#71", 99999,
     "#99999, which #70 names," + kLacked, 24},
    {"a styled item's item the file lacks", kFamilies[7], "IFCSTYLEDITEM(#50,", "IFCSTYLEDITEM(#99999,", 99999,
     "#99999, which #70 names," + kLacked, 24},
    {"a style's colour that is a direction", kFamilies[7], "RENDERING(#73,", "RENDERING(#12,", 12,
     "#12, which #72 names as its SurfaceColour, is an IFCDIRECTION, not an IfcColourRgb", 24},
    {"a material the file lacks", kFamilies[7], "(#40),#81);", "(#40),#99999);", 99999,
     "#99999, which #80 names," + kLacked, 24},
    {"a material's object the file lacks", kFamilies[7], "(#40),#81);", "(#40,#99999),#81);", 99999,
     "#99999, which #80 names," + kLacked, 24},
    {"a material's styled representation the file lacks", kFamilies[7], "(#83),#81);", "(#83,#99999),#81);", 99999,
     "#99999, which #82 names," + kLacked, 24},
    {"a part the aggregation lacks", kFamilies[7], "#1,(#100));", "#1,(#100,#99999));", 99999,
     "#99999, which #101 names," + kLacked, 24},
    {"a whole the aggregation lacks", kFamilies[7], "#1,(#100));", "#99999,(#100));", 99999,
     "#99999, which #101 names," + kLacked, 24},
    {"an element the containment lacks", kFamilies[7], "(#40),#100);", "(#40,#99999),#100);", 99999,
     "#99999, which #102 names," + kLacked, 24},
    {"a structure the containment lacks", kFamilies[7], "(#40),#100);", "(#40),#99999);", 99999,
     "#99999, which #102 names," + kLacked, 24},
    {"a property the set lacks", kFamilies[7], "'Pset',$,(#104));", "'Pset',$,(#104,#99999));", 99999,
     "#99999, which #103 names," + kLacked, 24},
    {"a property set the file lacks", kFamilies[7], "(#40),#103);", "(#40),#99999);", 99999,
     "#99999, which #105 names," + kLacked, 24},
    {"a unit the project lacks", kFamilies[7], "((#4,#5));", "((#4,#5,#99999));", 99999,
     "#99999, which #3 names," + kLacked, 24},
    // A face that cannot be made as the file gives it is left out of its shell alone.
    {"a face's bound the file lacks", kFamilies[0], "#72=IFCFACE((#71));", "#72=IFCFACE((#71,#99999));", 72,
     "#99999, which it names," + kLacked, 22},
    {"a face's bound that is a direction", kFamilies[0], "#72=IFCFACE((#71));", "#72=IFCFACE((#71,#12));", 72,
     "#12, which it names as its Bounds, is an IFCDIRECTION, not an IfcFaceBound", 22},
    {"a bound's loop the file lacks", kFamilies[0], "OUTERBOUND(#70,", "OUTERBOUND(#99999,", 71,
     "#99999, which it names," + kLacked, 22},
    {"a bound's loop that is a direction", kFamilies[0], "OUTERBOUND(#70,", "OUTERBOUND(#12,", 71,
     "#12, which it names as its Bound, is an IFCDIRECTION, not an IfcLoop", 22},
    {"a bound's loop unset", kFamilies[0], "OUTERBOUND(#70,", "OUTERBOUND($,", 71, "the face bound has no loop", 22},
    {"a loop's corner the file lacks", kFamilies[0], "#70=IFCPOLYLOOP((", "#70=IFCPOLYLOOP((#99999,", 70,
     "#99999, which it names," + kLacked, 22},
    // A face set's face or triangle that names no point of its coordinates is left out alone.
    {"a triangle beyond the coordinates", kFamilies[1], "(2,3,4)),$);", "(2,3,4),(2,3,9)),$);", 50,
     "of its 5 triangles, 1 names no three points of its coordinate list: it is left out", 16},
    {"a polygonal face beyond the coordinates", kFamilies[2], "#55),$);",
     "#55,#56),$);\n#56=IFCINDEXEDPOLYGONALFACE((2,3,9));", 56,
     "a face index is not a whole number within the coordinate list: the face is left out", 16},
    {"a colour map's colour beyond its colours", kFamilies[8], "(1,1,2,2));", "(1,1,2,3));", 70,
     "a colour index of the map names no colour of its list: the face set #50 is drawn without the map's colours", 16},
    {"a colour map of too few colours", kFamilies[8], "(1,1,2,2));", "(1,1,2));", 70,
     "it gives 3 colours for the 4 faces of its face set", 16},
    // An item that cannot be made without what it names is left out alone.
    {"a B-rep's shell that is a direction", kFamilies[0], "IFCFACETEDBREP(#90);", "IFCFACETEDBREP(#12);", 50,
     "#12, which it names as its Outer, is an IFCDIRECTION, not an IfcConnectedFaceSet", 12},
    {"a composite curve's segment the file lacks", kFamilies[3], "((#53,#54),.F.)", "((#53,#99999,#54),.F.)", 52,
     "#99999, which it names," + kLacked, 12},
    {"a composite curve's segment that is a direction", kFamilies[3], "((#53,#54),.F.)", "((#53,#12,#54),.F.)", 52,
     "#12, which it names as its Segments, is an IFCDIRECTION, not an IfcCompositeCurveSegment", 12},
    {"a face set's coordinates that are a direction", kFamilies[1], "FACESET(#51,", "FACESET(#12,", 12,
     "an IFCDIRECTION stands where a cartesian point list belongs", 12},
    {"a mapped item's target the file lacks", kFamilies[4], "IFCMAPPEDITEM(#51,#52)", "IFCMAPPEDITEM(#51,#99999)", 50,
     "#99999, which it names," + kLacked, 12},
    {"a map's origin the file lacks", kFamilies[4], "REPRESENTATIONMAP(#10,", "REPRESENTATIONMAP(#99999,", 51,
     "#99999, which it names," + kLacked, 12},
    {"a polyline's point that is a direction", kFamilies[3], "((#62,#63,#60))", "((#62,#63,#12,#60))", 12,
     "an IFCDIRECTION stands where a cartesian point belongs", 12},
    {"a profile's void the file lacks", kFamilies[9], ",(#53));", ",(#53,#99999));", 51,
     "#99999, which it names," + kLacked, 12},
    {"a profile's void that is a direction", kFamilies[9], ",(#53));", ",(#53,#12));", 51,
     "#12, which it names as its InnerCurves, is an IFCDIRECTION, not an IfcCurve", 12},
    {"a mapped item's source that is a direction", kFamilies[4], "IFCMAPPEDITEM(#51,", "IFCMAPPEDITEM(#12,", 50,
     "#12, which it names as its MappingSource, is an IFCDIRECTION, not an IfcRepresentationMap", 12},
    // Named once: a record the reader names already, or one two records name.
    {"a shell's face the schema has no entity of", kFamilies[0], "#72=IFCFACE(", "#72=IFCFACEOFNOKIND(", 72,
     "unknown entity IFCFACEOFNOKIND", 22},
    {"a style two items name that the file lacks", kFamilies[7], "(#71),$);\n#71",
     "(#99999,#71),$);\n#74=IFCSTYLEDITEM(#45,(#99999),$);\n#71", 99999, "#99999, which #70 names," + kLacked, 24},
    {"a shell's face the file lacks, loaded with validation", kFamilies[0], "#87));", "#87,#99999));", 90,
     "#99999 names no instance of the file", 24, true},
};

// The items listed, one a line, for a failure's message.
std::string listed(const std::vector<ifcimport::SkippedItem>& items)
{
  // Each item starts with its own line break, so the text can follow straight after a message, and
  // an empty list gives an empty text.
  std::string text;
  for (const ifcimport::SkippedItem& s : items)
    text += "\n#" + std::to_string(s.label) + ": " + s.reason;
  return text;
}

// Changes only the first match and works on a copy, so the family's records stay sound for the
// next case.
std::string edited(const std::string& records, const std::string& from, const std::string& to)
{
  std::string text = records;
  const std::size_t at = text.find(from);
  // Catches a row whose `from` no longer occurs after a change to the records. It marks the test
  // as failed but does not stop it.
  EXPECT_NE(at, std::string::npos) << from;
  // The check above lets the code run on, and `replace` throws when given npos as its position, so
  // an edit that found nothing returns the text as it was.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class ReferencesLeftOut : public IfcImport
{
protected:
  // What one import leaves for the checks, taken out before its file is removed.
  struct Imported
  {
    // Must stay the first field: `imported` fills the struct from the importer's result by
    // position and sets the triangles afterwards.
    ifcimport::IfcImportReport report;
    std::size_t triangles = 0;
  };

  // The import's report with its source tree, and the triangles it drew.
  static Imported imported(const std::string& text, std::uint8_t modeler, bool validated = false)
  {
    const std::string path = written(text);
    HxSkIfcImportParams params = paramsFor(modeler);
    // Asked for in every run, so that the cases on aggregation, containment and property sets are
    // imported with the same settings as those on shape.
    params.setNeedPXMTree(true);
    params.setLoadingWithValidation(validated);
    // A new database for each run, so the triangles counted below are those of this file alone.
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    // The importer and what `openObject` returns are temporaries that end with this statement,
    // before the database is read for its triangles.
    Imported out{ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr)};
    out.triangles = shells(db).triangles;
    // The file was left to this method by `written`; by now the import has read it and the
    // triangles are counted.
    std::filesystem::remove(path);
    return out;
  }
};

// The ground the cases stand on: as the unedited files give no warning and the counts of the
// table, a warning or a lower count in the other test comes from the edit.
TEST_F(ReferencesLeftOut, SoundFilesSayNothing)
{
  for (const Family& family : kFamilies)
    for (const std::uint8_t modeler : availableModelers()) {
      // Ends with each turn of the loop, so a failure shows the one family and modeler it belongs
      // to.
      SCOPED_TRACE(std::string(family.name) + ", modeler " + std::to_string(modeler));
      const Imported i = imported(productFile(family.records), modeler);
      EXPECT_TRUE(i.report.skipped.empty()) << listed(i.report.skipped);
      EXPECT_TRUE(i.report.drawnAnotherWay.empty()) << listed(i.report.drawnAnotherWay);
      EXPECT_EQ(i.triangles, family.triangles);
    }
}

TEST_F(ReferencesLeftOut, WhatARecordCannotReachIsNamedOnceAndTheRestRead)
{
  for (const LeftOut& c : kLeftOut)
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(std::string(c.name) + ", modeler " + std::to_string(modeler));
      const Imported i = imported(edited(productFile(c.family.records), c.from, c.to), modeler, c.validated);
      // Together with the search below this means that the expected warning is there and no other.
      // A count of 2 would show a record named twice, as when two items share the lacking style
      // #99999.
      EXPECT_EQ(i.report.skipped.size(), 1u) << listed(i.report.skipped);
      // Searches the list instead of taking its first entry, which would not be there to read if
      // nothing was reported.
      const bool named = std::any_of(i.report.skipped.begin(), i.report.skipped.end(), [&](const auto& s) {
        return s.label == c.named && s.reason.find(c.reason) != std::string::npos;
      });
      EXPECT_TRUE(named) << "#" << c.named << " " << c.reason << " is not named:" << listed(i.report.skipped);
      EXPECT_TRUE(i.report.drawnAnotherWay.empty()) << listed(i.report.drawnAnotherWay);
      // The product itself must still be among the imported entities, also where its item #50 is
      // lost as a whole.
      EXPECT_EQ(i.report.entities.count(40), 1u);
      // Checks the rest that was read: without this, a whole shell dropped for one bad face would
      // pass, as long as it gave the one right warning.
      EXPECT_EQ(i.triangles, c.triangles);
    }
}

} // namespace
