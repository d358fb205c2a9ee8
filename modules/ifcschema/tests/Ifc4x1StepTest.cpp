// IfcSchema4x1 on the IFC core's file road: every sample read without an
// error, written, read again to the same instances and written to the same
// bytes; the text of typical records; inverse attributes; malformed input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Ifc4x1Samples.h"
#include "StepFiles.h"
#include "ifchub/HxIfcModelFile.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxSpfFilerBase.h"

namespace {
using HxIfc::HxIfcModelFile;
using HxIfc::HxIfcOpenResult;

// A reference, not a copy. The list is defined earlier in the same translation unit, so it is
// initialised first.
const std::vector<std::string>& kSamples = kIfc4x1Samples;

std::string samplePath(const std::string& name)
{
  return std::string(HFN_SAMPLES_DIR) + "/ifc/" + name;
}

// The prefix keeps these files apart from those of other tests in the shared temporary folder,
// whose name already ends in a separator.
std::string tempPath(const std::string& name)
{
  return ::testing::TempDir() + "ifc4x1_" + name;
}

class Ifc4x1Samples : public ::testing::TestWithParam<std::string>
{};

// The last argument is built from the sample's test name, so it differs from one sample to the
// next.
TEST_P(Ifc4x1Samples, ReadWriteReadGivesTheSameInstancesAndTheSameBytes)
{
  expectRoundTrip(samplePath(GetParam()), "IfcSchema4x1", "ifc4x1_" + testNameOf(GetParam()));
}

// GoogleTest takes only letters, digits and underscores in a parameter's name and wants each name
// once. The sample names hold dashes and dots, so testNameOf has to replace them without making
// two names alike.
INSTANTIATE_TEST_SUITE_P(All, Ifc4x1Samples, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testNameOf(info.param); });

// Stops right after DATA; so that records can be appended directly. The schema named here is the
// one the records below are written for.
const char kHeader[] = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('IFC4X1'));\nENDSEC;\nDATA;\n";

// Takes only the records, each with its own semicolon, and adds the header before them and both
// end marks after them.
HxIfcOpenResult openData(const std::string& data)
{
  return HxIfcModelFile::openBuffer(std::string(kHeader) + data + "ENDSEC;\nEND-ISO-10303-21;\n");
}

TEST(Ifc4x1StepText, RecordsAreWrittenInTheirExactForm)
{
  // #4 refers to #5 and #5 to #6 before those records appear, so forward references have to
  // resolve. #2 leaves out its last parameter, which is no error and comes back as $.
  HxIfcOpenResult opened =
      openData("#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
               "#2=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,2.)));\n"
               "#3=IFCUNITASSIGNMENT(());\n"
               "#4=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#5,$);\n"
               "#5=IFCAXIS2PLACEMENT3D(#6,$,$);\n"
               "#6=IFCCARTESIANPOINT((0.,0.,0.));\n"
               "#7=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*,#4,$,.MODEL_VIEW.,$);\n"
               "#8=IFCBLOBTEXTURE(.T.,.F.,$,$,$,'PNG',\"0A1B2\");\n");
  ASSERT_TRUE(opened.model);
  ASSERT_EQ(errorsOf(opened.errors), "");
  const std::string text = saved(opened, tempPath("exact.ifc"));
  // Each record is searched for as a piece of the whole text, so neither the header nor the
  // neighbouring records matter here. The test below compares those too.
  for (const char* expected : {"#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);",
                               "#2=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,2.)),$);", "#3=IFCUNITASSIGNMENT(());",
                               "#7=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*,#4,$,.MODEL_VIEW.,$);",
                               "#8=IFCBLOBTEXTURE(.T.,.F.,$,$,$,'PNG',\"0A1B2\");"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
}

// The whole written file, byte for byte: the header, then every kind of value
// in its one written form, so that no change to the writer alters the output.
TEST(Ifc4x1StepText, EveryValueKindIsWrittenInItsOneForm)
{
  struct Record
  {
    const char* read;
    const char* written;
  };
  const std::vector<Record> records = {
      // derived '*', enumerations, unset '$'
      {"#1=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);", "#1=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);"},
      // reals: integral, negative, tiny and huge, with and without exponent
      {"#2=IFCCARTESIANPOINT((-1.5,1.0E-7,123456789.));", "#2=IFCCARTESIANPOINT((-1.5,1.E-07,123456789.));"},
      {"#3=IFCCARTESIANPOINT((0.1,2.5E+20,-0.));", "#3=IFCCARTESIANPOINT((0.1,2.5E+20,-0.));"},
      // integers, a real and a reference
      {"#4=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#5,$);",
       "#4=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#5,$);"},
      {"#5=IFCAXIS2PLACEMENT3D(#2,$,$);", "#5=IFCAXIS2PLACEMENT3D(#2,$,$);"},
      // strings: quote, backslash, ISO 8859 and wide characters
      {"#6=IFCPROPERTYSINGLEVALUE('It''s','a\\\\b',IFCTEXT('caf\\X\\E9 \\X2\\03A903B1\\X0\\!'),$);",
       "#6=IFCPROPERTYSINGLEVALUE('It''s','a\\\\b',IFCTEXT('caf\\X2\\00E9\\X0\\ \\X2\\03A903B1\\X0\\!'),$);"},
      // selects: a negative integer, a real with its unit, a boolean, a logical,
      // a real array and a reference
      {"#7=IFCPROPERTYSINGLEVALUE('i',$,IFCINTEGER(-42),$);", "#7=IFCPROPERTYSINGLEVALUE('i',$,IFCINTEGER(-42),$);"},
      {"#8=IFCPROPERTYSINGLEVALUE('r',$,IFCLENGTHMEASURE(2.5),#1);",
       "#8=IFCPROPERTYSINGLEVALUE('r',$,IFCLENGTHMEASURE(2.5),#1);"},
      {"#9=IFCPROPERTYSINGLEVALUE('b',$,IFCBOOLEAN(.F.),$);", "#9=IFCPROPERTYSINGLEVALUE('b',$,IFCBOOLEAN(.F.),$);"},
      {"#10=IFCPROPERTYSINGLEVALUE('l',$,IFCLOGICAL(.U.),$);", "#10=IFCPROPERTYSINGLEVALUE('l',$,IFCLOGICAL(.U.),$);"},
      {"#11=IFCPROPERTYSINGLEVALUE('c',$,IFCCOMPLEXNUMBER((1.,-2.)),$);",
       "#11=IFCPROPERTYSINGLEVALUE('c',$,IFCCOMPLEXNUMBER((1.,-2.)),$);"},
      {"#12=IFCPROPERTYLISTVALUE('v',$,(IFCINTEGER(1),IFCLABEL('a'),IFCREAL(0.5)),$);",
       "#12=IFCPROPERTYLISTVALUE('v',$,(IFCINTEGER(1),IFCLABEL('a'),IFCREAL(0.5)),$);"},
      // a list of selects holding integer arrays; a boolean
      {"#13=IFCINDEXEDPOLYCURVE(#14,(IFCLINEINDEX((1,2)),IFCARCINDEX((2,3,1))),.F.);",
       "#13=IFCINDEXEDPOLYCURVE(#14,(IFCLINEINDEX((1,2)),IFCARCINDEX((2,3,1))),.F.);"},
      // a list of lists, an empty aggregate
      {"#14=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,2.),(3.,-4.)),$);",
       "#14=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,2.),(3.,-4.)),$);"},
      {"#15=IFCUNITASSIGNMENT(());", "#15=IFCUNITASSIGNMENT(());"},
      // logicals: true, false, unknown; integer and real lists
      {"#16=IFCBSPLINECURVEWITHKNOTS(1,(#2,#3),.UNSPECIFIED.,.T.,.U.,(2,2),(0.,1.),.UNSPECIFIED.);",
       "#16=IFCBSPLINECURVEWITHKNOTS(1,(#2,#3),.UNSPECIFIED.,.T.,.U.,(2,2),(0.,1.),.UNSPECIFIED.);"},
      // binaries: one, and a list of them beside a list of strings
      {"#17=IFCBLOBTEXTURE(.T.,.F.,$,$,$,'PNG',\"0A1B2\");", "#17=IFCBLOBTEXTURE(.T.,.F.,$,$,$,'PNG',\"0A1B2\");"},
      {"#18=IFCPIXELTEXTURE(.T.,.F.,'MODULATE',$,('a','b'),2,1,3,(\"0FF0000\",\"000FF00\"));",
       "#18=IFCPIXELTEXTURE(.T.,.F.,'MODULATE',$,('a','b'),2,1,3,(\"0FF0000\",\"000FF00\"));"},
      // a GUID and a set of references
      {"#19=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,'n',$,#2,(#3));",
       "#19=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,'n',$,#2,(#3));"},
  };
  std::string data, written;
  // Both texts grow in the same loop, so the expected records have the order and the line ends of
  // the input.
  for (const Record& record : records) {
    data += std::string(record.read) + "\n";
    written += std::string(record.written) + "\n";
  }
  HxIfcOpenResult opened = openData(data);
  ASSERT_TRUE(opened.model);
  ASSERT_EQ(errorsOf(opened.errors), "");
  // kHeader cannot serve here: the writer puts an empty line before DATA; and another before the
  // closing mark, and the input has neither.
  const std::string header = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                             "FILE_NAME('t','',(''),(''),'','','');\nFILE_SCHEMA(('IFC4X1'));\nENDSEC;\n\nDATA;\n";
  EXPECT_EQ(saved(opened, tempPath("every_kind.ifc")), header + written + "ENDSEC;\n\nEND-ISO-10303-21;\n");
}

// Each record read, then written: what the reader made of its aggregates.
TEST(Ifc4x1StepText, AggregateFieldsReadAsTheirKindSays)
{
  struct Case
  {
    const char* read;
    const char* written;
  };
  // The relationship's last field drops duplicates and sorts by instance number, wherever the
  // duplicates stand: (#3,#2,#3), (#3,#3,#2) and (#2,#3,#3) all give (#2,#3). The recurrence
  // numbers are sorted likewise. A polyline keeps both order and repeats, and loses just the
  // reference to #77, which no record defines. An unset inner list comes back as an empty one.
  const std::vector<Case> cases = {
      {"#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#3,#2,#3));",
       "#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#2,#3));"},
      {"#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#3,#3,#2));",
       "#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#2,#3));"},
      {"#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#2,#3,#3));",
       "#9=IFCRELAGGREGATES('0abcdefghijklmnopqrstu',$,$,$,#1,(#2,#3));"},
      {"#9=IFCRECURRENCEPATTERN(.DAILY.,(3,1,2),$,$,$,$,$,$);",
       "#9=IFCRECURRENCEPATTERN(.DAILY.,(1,2,3),$,$,$,$,$,$);"},
      {"#9=IFCPOLYLINE((#3,#2,#3));", "#9=IFCPOLYLINE((#3,#2,#3));"},
      {"#9=IFCPOLYLINE((#3,#77,#2));", "#9=IFCPOLYLINE((#3,#2));"},
      {"#9=IFCTRIANGULATEDFACESET(#4,$,$,((1,2,3),$),$);", "#9=IFCTRIANGULATEDFACESET(#4,$,$,((1,2,3),()),$);"},
      {"#9=IFCTRIANGULATEDFACESET(#4,$,$,(),$);", "#9=IFCTRIANGULATEDFACESET(#4,$,$,(),$);"},
      {"#9=IFCMATERIALLAYERWITHOFFSETS($,1.,$,$,$,$,$,.AXIS2.,(1.,2.));",
       "#9=IFCMATERIALLAYERWITHOFFSETS($,1.,$,$,$,$,$,.AXIS2.,(1.,2.));"},
      {"#9=IFCSITE('0abcdefghijklmnopqrstu',$,$,$,$,$,$,$,.ELEMENT.,(24,28,0),$,$,$,$);",
       "#9=IFCSITE('0abcdefghijklmnopqrstu',$,$,$,$,$,$,$,.ELEMENT.,(24,28,0),$,$,$,$);"},
  };
  // The case records are all #9 and refer to these. None of them defines #77, which makes that
  // reference dangle.
  const std::string points = "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n"
                             "#3=IFCCARTESIANPOINT((2.,0.));\n#4=IFCCARTESIANPOINTLIST3D(((0.,0.,0.)));\n";
  for (const Case& c : cases) {
    // Every case opens a fresh model, because they all use the number #9.
    HxIfcOpenResult opened = openData(points + c.read + "\n");
    ASSERT_TRUE(opened.model) << c.read;
    // The malformed table below expects a warning for a dangling reference, so the #77 case passes
    // here only because errorsOf leaves warnings out.
    EXPECT_EQ(errorsOf(opened.errors), "") << c.read;
    const std::string text = saved(opened, tempPath("aggregates.ifc"));
    EXPECT_NE(text.find(c.written), std::string::npos) << c.read << " gave\n" << text;
  }
}

struct InverseCase
{
  // Points into a string owned by the test, which must outlive the table.
  const char* sample;
  std::uint64_t instance;
  const char* attribute;
  // Numbers of the relationship instances, not of the elements at their far end; empty when
  // nothing refers to the instance in that role.
  std::vector<std::uint64_t> expected;
};

TEST(Ifc4x1Inverses, SamplesFillTheirInverseAttributesAndASecondPassChangesNothing)
{
  const std::string wall = "IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc";
  const std::string grid = "IFC4--Placements_and_GIS_referencing--Grid_placement.ifc";
  // The rows look at one relationship from both ends: #85 is listed by #45 as an opening and by
  // #80 as what it voids, and #112 ties #102 to the same #80. Axis #115 is listed under partofu
  // and must not show up under partofv, so the roles of one grid are kept apart.
  const std::vector<InverseCase> cases = {
      {wall.c_str(), 45, "hasopenings", {85}},  {wall.c_str(), 80, "voidselements", {85}},
      {wall.c_str(), 102, "fillsvoids", {112}}, {wall.c_str(), 80, "hasfillings", {112}},
      {grid.c_str(), 115, "partofu", {283}},    {grid.c_str(), 200, "partofv", {283}},
      {grid.c_str(), 115, "partofv", {}},       {grid.c_str(), 54, "isdecomposedby", {2773}},
      {grid.c_str(), 77, "decomposes", {2771}}, {grid.c_str(), 283, "containedinstructure", {2723}},
  };
  for (const std::string& sample : {wall, grid}) {
    HxIfcOpenResult opened = HxIfcModelFile::open(samplePath(sample));
    ASSERT_TRUE(opened.model);
    // The first pass sees what opening the file filled in, the second what a repeated inverse pass
    // leaves.
    for (int pass = 0; pass < 2; ++pass) {
      for (const InverseCase& c : cases) {
        // One side is a std::string, so this compares the text and not the pointers.
        if (sample != c.sample)
          continue;
        EXPECT_EQ(inverseOf(*opened.model, c.instance, c.attribute), c.expected)
            << sample << " #" << c.instance << " " << c.attribute << " pass " << pass;
      }
      // Running it again must not append to lists that are already filled: #45 has to keep {85}
      // and not get {85,85}.
      opened.model->setInverseCounterParts();
    }
  }
}

TEST(Ifc4x1Inverses, SpatialElementsContainTheirElements)
{
  HxIfcOpenResult opened = HxIfcModelFile::open(samplePath("IFC4--Placements_and_GIS_referencing--Grid_placement.ifc"));
  ASSERT_TRUE(opened.model);
  // The storey that #2723 relates holds that one relationship.
  std::vector<std::uint64_t> storeys;
  // The storey's number is looked up by type, so the test does not depend on it; only the
  // relationship's number is fixed.
  for (const HxDAIObjectId& id : opened.model->instanceIds()) {
    if (id.instance()->isInstanceOf("ifcbuildingstorey"))
      storeys.push_back(id.handle());
  }
  // Guards the index below, and makes sure that there is no second storey to choose from.
  ASSERT_EQ(storeys.size(), 1u);
  // The other end of the row above in which #283 names #2723 as its containing relationship.
  EXPECT_EQ(inverseOf(*opened.model, storeys[0], "containselements"), std::vector<std::uint64_t>{2723});
}

struct MalformedCase
{
  const char* name;
  const char* badRecord;
  // The instance number that the diagnostic must carry for the bad record to count as named.
  std::uint64_t label;
  bool error; // an error, else a warning (the value is dropped, the record read)
};

TEST(Ifc4x1Malformed, EachBadRecordIsNamedAndTheOthersAreKept)
{
  // Each bad record is #9 and sits between good ones, so #1 and #2 show that earlier records
  // survive and #10 that the reader finds its place again after the fault. Only the dangling
  // reference is a mere warning.
  const std::vector<MalformedCase> cases = {
      {"missing comma", "#9=IFCCARTESIANPOINTLIST2D(((0.,0.)(1.,2.)));\n", 9, true},
      {"unknown entity", "#9=IFCNOSUCHTHING(1.,2.);\n", 9, true},
      {"dangling reference", "#9=IFCPOLYLINE((#1,#77));\n", 9, false},
      {"third item in an ARRAY [1:2]", "#9=IFCMATERIALLAYERWITHOFFSETS($,1.,$,$,$,$,$,.AXIS2.,(1.,2.,3.));\n", 9, true},
      {"garbage between tokens", "#9=IFCCARTESIANPOINT((1.,@@2.));\n", 9, true},
      {"later aggregate item unreadable", "#9=IFCPOLYLINE((#1,'text',#2));\n", 9, true},
      {"first aggregate item unreadable", "#9=IFCPOLYLINE(('text'));\n", 9, true},
  };
  const std::string good = "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n";
  for (const MalformedCase& c : cases) {
    HxIfcOpenResult opened = openData(good + c.badRecord + "#10=IFCCARTESIANPOINT((2.,0.));\n");
    ASSERT_TRUE(opened.model) << c.name;
    bool named = false;
    // The two flags have opposite senses, so unequal means a match: an expected error needs
    // warning to be false, an expected warning needs it to be true. Further diagnostics do no
    // harm.
    for (const auto& d : opened.errors)
      named = named || (d.label == c.label && d.warning != c.error);
    EXPECT_TRUE(named) << c.name << ": " << errorsOf(opened.errors);
    for (std::uint64_t kept : {1, 2, 10})
      EXPECT_TRUE(opened.model->findInstance(kept).isValid()) << c.name << " lost #" << kept;
  }
}

TEST(Ifc4x1Malformed, ATruncatedFileKeepsTheRecordsBeforeTheCut)
{
  const std::string text = readText(samplePath("IFC4--Basic_geometric_shape--Extruded_solid.ifc"));
  // The last cut takes off 40 bytes, more than the 24 characters of ENDSEC; and END-ISO-10303-21;
  // together. The sample must be longer than that, as the subtraction is unsigned and would wrap.
  for (std::size_t cut : {text.size() / 3, text.size() / 2, text.size() - 40}) {
    HxIfcOpenResult opened = HxIfcModelFile::openBuffer(text.substr(0, cut));
    // A cut file may give no model at all; if it gives one, that must hold instances. Diagnostics
    // are required either way.
    if (opened.model) {
      EXPECT_GT(opened.model->instanceCount(), 0u) << cut;
    }
    EXPECT_FALSE(opened.errors.empty()) << "a file cut at " << cut << " must not read as whole";
  }
}

// Turns the outcome of a call into values to compare: the code and the function name of a
// DaiException, or 0 and an empty name when nothing is thrown. The name is cleared because callers
// reuse one string for several calls. Exceptions of other types pass through and fail the test.
unsigned int daiCode(const std::function<void()>& call, std::string& function)
{
  try {
    call();
  } catch (const HxDAI::DaiException& e) {
    function = e.function();
    return e.code();
  }
  function.clear();
  return 0;
}

// inFields and the inverse pass need read-write access, outFields any access.
TEST(Ifc4x1AccessModes, RecordsAndInversePassFollowTheModelsMode)
{
  HxIfcOpenResult opened =
      HxIfcModelFile::open(samplePath("IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc"));
  ASSERT_TRUE(opened.model);
  HxDAI::Model& model = *opened.model;
  HxDAI::ApplicationInstance& wall = *model.findInstance(45).instance();
  // A mode change and the codes expected after it from inFields, outFields and the inverse pass; 0
  // means that no exception is thrown.
  struct Row
  {
    std::function<void()> set;
    unsigned int in, out, inverse;
  };
  // The rows run in order on one model, so each starts in the mode that the row before it left.
  // Closed and read-only both give 180 for the two calls that change data, while outFields fails
  // only on a closed model, with a code of its own.
  const std::vector<Row> rows = {
      {[&] { model.close(); }, 180, 190, 180},
      {[&] { model.openReadOnly(); }, 180, 0, 180},
      {[&] { model.openReadWrite(); }, 0, 0, 0},
  };
  for (const Row& row : rows) {
    row.set();
    std::string function, out;
    HxDAI::HxSpfFilerBase filer;
    filer.setOutput(&out, &model);
    EXPECT_EQ(daiCode([&] { wall.outFields(&filer); }, function), row.out);
    EXPECT_EQ(function, row.out ? "outFields" : "");
    // A second filer, as the first is bound to the output string. It has no input, so only the
    // access check matters, and in read-write mode inFields must still return without throwing.
    HxDAI::HxSpfFilerBase reader;
    EXPECT_EQ(daiCode([&] { wall.inFields(&reader); }, function), row.in);
    EXPECT_EQ(function, row.in ? "inFields" : "");
    EXPECT_EQ(daiCode([&] { wall.setInverseCounterParts(); }, function), row.inverse);
    EXPECT_EQ(function, row.inverse ? "setInverseCounterParts" : "");
  }
}
} // namespace
