// IfcSchema2xFinal on the IFC core's file road: the hand-written IFC2X_FINAL
// files read, written, read again to the same instances and written to the
// same bytes; the aggregates only this schema has kept in their exact form;
// an unreadable later item named as an error on its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ifc2xFinalFiles.h"
#include "StepFiles.h"
#include "ifchub/HxIfcModelFile.h"

namespace
{
using HxIfc::HxIfcModelFile;
using HxIfc::HxIfcOpenResult;

std::string tempPath(const std::string& name) { return ::testing::TempDir() + "ifc2x_final_" + name; }

class Ifc2xFinalFiles : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Ifc2xFinalFiles, ReadWriteReadGivesTheSameInstancesAndTheSameBytes)
{
  expectRoundTrip(ifc2xFinalPath(GetParam()), "IfcSchema2xFinal", "ifc2x_final_" + testNameOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(All, Ifc2xFinalFiles, ::testing::ValuesIn(kIfc2xFinalFiles),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testNameOf(info.param); });

HxIfcOpenResult openData(const std::string& data) { return ::openData(data, "IFC2X_FINAL"); }

// Records of the hand-written file as the module writes them back: string
// sets and bags, enumeration sets, lists of values and measures.
TEST(Ifc2xFinalStepText, AggregatesOfThisSchemaAreWrittenInTheirExactForm)
{
  HxIfcOpenResult opened = HxIfcModelFile::open(ifc2xFinalPath("aggregates.ifc"));
  ASSERT_TRUE(opened.model);
  ASSERT_EQ(errorsOf(opened.errors), "");
  const std::string text = saved(opened, tempPath("exact.ifc"));
  for (const char* part : {
           "('rigging','welding')",                          // SET OF IfcLabel: ascending, each once
           "('oil','rag','oil')",                            // BAG OF IfcLabel: file order, repeats kept
           "('first remark','second remark')",               // SET OF IfcText
           "(.FINISHMILESTONE.,.STARTMILESTONE.)",           // SET OF an enumeration, in item order
           "(.HAZARDS.,.INSURANCE.)", "(.USERDEFINED.)",
           "(IFCLABEL('red'),IFCLENGTHMEASURE(2.5),IFCINTEGER(3),IFCBOOLEAN(.F.))",   // LIST OF IfcValue
           "(IFCLENGTHMEASURE(1.5),IFCCOUNTMEASURE(4.),IFCDESCRIPTIVEMEASURE('wide'))",  // LIST OF IfcMeasureValue
           "(#1,#5)", "(#17,#19)", "(24,28,0)", "('Anne','Marie')", ",(#3),",
       })
    EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
}

struct MalformedCase
{
  const char* name;
  const char* badRecord;
  const char* written;   // what #9 holds afterwards, as written
};

// An item that cannot be read spoils its whole aggregate and is an error on
// its record, wherever it stands; the other records are kept.
TEST(Ifc2xFinalMalformed, AnUnreadableItemIsAnErrorOnItsRecord)
{
  const std::vector<MalformedCase> cases = {
      {"later string set item", "#9=IFCLABORRESOURCE('1abcdefghijklmnopqrstu',$,$,$,$,$,$,'Crew',('a',#1));",
       "#9=IFCLABORRESOURCE('1abcdefghijklmnopqrstu',$,$,$,$,$,$,'Crew',$);"},
      {"later enumeration set item",
       "#9=IFCTASK('0abcdefghijklmnopqrstu',$,$,$,$,$,'T',$,$,.STARTED.,(.STARTMILESTONE.,'x'),$,$,$,$,.T.);",
       "#9=IFCTASK('0abcdefghijklmnopqrstu',$,$,$,$,$,'T',$,$,.STARTED.,$,$,$,$,$,.T.);"},
      {"later value list item", "#9=IFCPROPERTYENUMERATEDVALUE('P',$,(IFCLABEL('a'),(1,2)),$);",
       "#9=IFCPROPERTYENUMERATEDVALUE('P',$,$,$);"},
      {"later measure list item", "#9=IFCTABLEROW((IFCLENGTHMEASURE(1.),(1,2)),.F.);", "#9=IFCTABLEROW($,.F.);"},
  };
  const std::string good = "#1=IFCCARTESIANPOINT((0.,0.));\n";
  for (const MalformedCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    HxIfcOpenResult opened = openData(good + c.badRecord + "\n#10=IFCCARTESIANPOINT((2.,0.));\n");
    ASSERT_TRUE(opened.model);
    bool named = false;
    for (const auto& d : opened.errors)
      named = named || (d.label == 9 && !d.warning);
    EXPECT_TRUE(named) << errorsOf(opened.errors);
    for (std::uint64_t kept : {1, 9, 10})
      EXPECT_TRUE(opened.model->findInstance(kept).isValid()) << "lost #" << kept;
    const std::string text = saved(opened, tempPath("malformed.ifc"));
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
}
}  // namespace
