// IfcSchema2x3 on the IFC core's file road: every IFC2X3 sample, the reader's
// edge files among them, read, written, read again to the same instances and
// written to the same bytes; the records the entity writes itself; malformed
// records named and the others kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ifc2x3Samples.h"
#include "StepFiles.h"
#include "ifchub/HxIfcModelFile.h"
#include "kit/HxRxValue.h"

namespace
{
using HxIfc::HxIfcModelFile;
using HxIfc::HxIfcOpenResult;

// Puts IFC2X3 text through the reader and compares what the module writes back. The input is
// either a sample file, reached by path, or a few records that openData passes on under a schema
// name. Both roads end in an HxIfcOpenResult, whose model and error list the tests check before
// they save the model to the temp directory and search the saved text. The inverse test stops at
// the model and looks up relationships by the instance numbers of one sample file.
std::string samplePath(const std::string& name) { return std::string(HFN_SAMPLES_DIR) + "/ifc2x3/" + name; }

// The names are fixed, so a later save under the same name replaces the earlier file; the ifc2x3_
// prefix sets these files apart from those of the IFC2X_FINAL tests.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + "ifc2x3_" + name; }

class Ifc2x3Samples : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Ifc2x3Samples, ReadWriteReadGivesTheSameInstancesAndTheSameBytes)
{
  expectRoundTrip(samplePath(GetParam()), "IfcSchema2x3", "ifc2x3_" + testNameOf(GetParam()));
}

// GoogleTest takes only letters, digits and underscores in a parameter name, so a path such as
// edge/xbim_RealWithExponent.ifc has to pass through testNameOf first.
INSTANTIATE_TEST_SUITE_P(All, Ifc2x3Samples, ::testing::ValuesIn(kIfc2x3Samples),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testNameOf(info.param); });

// The leading :: is needed: this function hides the global openData, and an unqualified call here
// would call itself without end.
HxIfcOpenResult openData(const std::string& data, const char* schema = "IFC2X3") { return ::openData(data, schema); }

TEST(Ifc2x3StepText, BothSchemaNamesReachTheModule)
{
  for (const char* schema : {"IFC2X3", "IFC2X3_FINAL"})
  {
    HxIfcOpenResult opened = openData("#1=IFCCARTESIANPOINT((0.,0.));\n", schema);
    ASSERT_TRUE(opened.model) << schema;
    EXPECT_EQ(opened.schemaModule, "IfcSchema2x3") << schema;
  }
}

// Records read, then written: the '*' of a redeclared attribute stays in
// place, aggregates and their items keep their form.
TEST(Ifc2x3StepText, RecordsAreWrittenInTheirExactForm)
{
  // Each record is already in the form the writer uses, since the text is compared literally. The
  // set covers '*' beside '$', a negative compound angle, a real with an exponent, a typed select
  // value and binaries. In "0FF" the first digit counts the unused bits, here none, and FF is the
  // data.
  const std::vector<std::string> records = {
      "#1=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);",
      "#2=IFCCARTESIANPOINT((0.,0.,0.));",
      "#3=IFCAXIS2PLACEMENT3D(#2,$,$);",
      "#4=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#3,$);",
      "#5=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*,#4,$,.MODEL_VIEW.,$);",
      "#6=IFCVERTEXPOINT(#2);",
      "#7=IFCEDGE(#6,#6);",
      "#8=IFCORIENTEDEDGE(*,*,#7,.F.);",
      "#9=IFCSITE('0abcdefghijklmnopqrstu',$,$,$,$,$,$,$,.ELEMENT.,(24,28,0),(-3,-12,0,-500),$,$,$);",
      "#10=IFCPROPERTYSINGLEVALUE('Width',$,IFCLENGTHMEASURE(2.5),$);",
      "#11=IFCPIXELTEXTURE(.T.,.F.,$,$,2,1,1,(\"0FF\",\"000\"));",
      "#12=IFCUNITASSIGNMENT((#1));",
  };
  std::string data;
  for (const std::string& r : records)
    data += r + "\n";
  HxIfcOpenResult opened = openData(data);
  ASSERT_TRUE(opened.model);
  // An empty error list is asked for first, so a record that draws a mere warning fails even if
  // its text comes back right.
  ASSERT_EQ(errorsOf(opened.errors), "");
  const std::string text = saved(opened, tempPath("exact.ifc"));
  // A substring search ignores the header and the order of the records.
  for (const std::string& r : records)
    EXPECT_NE(text.find(r), std::string::npos) << r << "\nin\n" << text;
}

TEST(Ifc2x3Inverses, ReadingFillsTheInverseAttributesOfWhatTheRelationshipsName)
{
  HxIfcOpenResult opened = HxIfcModelFile::open(samplePath("xbim_4walls1floorSite.ifc"));
  ASSERT_TRUE(opened.model);
  // The numbers are instance labels in the sample file and hold for that file alone. #898 is
  // looked up from both of its ends, #842 stands between two decompositions as part (#906) and as
  // whole (#910), and the last case expects an empty list.
  const struct
  {
    std::uint64_t instance;
    const char* attribute;
    std::vector<std::uint64_t> expected;
  } cases[] = {
      {98, "containselements", {898}},
      {142, "containedinstructure", {898}},
      {557, "containedinstructure", {898}},
      {79, "isdecomposedby", {906}},
      {842, "decomposes", {906}},
      {842, "isdecomposedby", {910}},
      {98, "isdecomposedby", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inverseOf(*opened.model, c.instance, c.attribute), c.expected) << "#" << c.instance << " " << c.attribute;
}

struct MalformedCase
{
  const char* name;
  const char* badRecord;
  // Exactly one severity is accepted, so a warning where an error is due fails the case.
  bool error;   // an error on record #9, else a warning on it
  const char* written;   // what #9 holds afterwards, as written
};

TEST(Ifc2x3Malformed, EachBadRecordIsNamedAndTheOthersAreKept)
{
  // An unreadable item costs the whole aggregate, which becomes $, while a dangling reference
  // costs just itself: (#1,#77) becomes (#1). A GlobalId is cut to its first 22 characters with a
  // warning.
  const std::vector<MalformedCase> cases = {
      {"later aggregate item unreadable", "#9=IFCPOLYLINE((#1,'text',#2));", true, "#9=IFCPOLYLINE($);"},
      {"first aggregate item unreadable", "#9=IFCPOLYLINE(('text',#1));", true, "#9=IFCPOLYLINE($);"},
      {"later select item unreadable",
       "#9=IFCPROPERTYLISTVALUE('L',$,(IFCLABEL('a'),(1,2),IFCLABEL('b')),$);", true,
       "#9=IFCPROPERTYLISTVALUE('L',$,$,$);"},
      {"GlobalId of 23 characters", "#9=IFCBUILDING('0abcdefghijklmnopqrstuv',$,$,$,$,$,$,$,$,$,$,$);", false,
       "#9=IFCBUILDING('0abcdefghijklmnopqrstu',$,$,$,$,$,$,$,$,$,$,$);"},
      {"GlobalId far too long",
       "#9=IFCBUILDING('0123456789012345678901234567890123456789012345678901234567890123456789',$,$,$,$,$,$,$,$,$,$,$);",
       false, "#9=IFCBUILDING('0123456789012345678901',$,$,$,$,$,$,$,$,$,$,$);"},
      {"missing attribute", "#9=IFCCARTESIANPOINT();", false, "#9=IFCCARTESIANPOINT($);"},
      {"dangling reference", "#9=IFCPOLYLINE((#1,#77));", false, "#9=IFCPOLYLINE((#1));"},
  };
  // #1 and #2 give the polylines something valid to refer to, #77 stays undefined, and #10 follows
  // the bad record to show that reading goes on after it.
  const std::string good = "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n";
  for (const MalformedCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    HxIfcOpenResult opened = openData(good + c.badRecord + "\n#10=IFCCARTESIANPOINT((2.,0.));\n");
    ASSERT_TRUE(opened.model);
    bool named = false;
    // An error case needs warning to be false and a warning case needs it true, hence the !=.
    // Diagnostics on other records are not counted.
    for (const auto& d : opened.errors)
      named = named || (d.label == 9 && d.warning != c.error);
    EXPECT_TRUE(named) << errorsOf(opened.errors);
    for (std::uint64_t kept : {1, 2, 10})
      EXPECT_TRUE(opened.model->findInstance(kept).isValid()) << "lost #" << kept;
    const std::string text = saved(opened, tempPath("malformed.ifc"));
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
}
}
