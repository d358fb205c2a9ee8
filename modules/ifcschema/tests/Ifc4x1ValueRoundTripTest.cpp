// Values through a read, a write and a second read: each case is one record
// among a few good ones, the text it must be written as, and the problem that
// reading it must report. The second read gives back what the first wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ifchub/HxIfcModelFile.h"

namespace {
using HxIfc::HxIfcModelFile;
using HxIfc::HxIfcOpenResult;

// Listed from mildest to worst; worstProblemOf reduces a record's diagnostics to one of these.
enum class Problem
{
  kNone,
  kWarning, // the record is read, a value was questionable
  kError,   // a value could not be kept; the record's other values are
};

struct ValueCase
{
  // Serves as the test's name and as part of its temporary file's name, so it must be unique and
  // made of letters, digits and underscores.
  const char* name;
  const char* record;  // #9, read among the records of kContext
  const char* written; // how #9 is written; null: as it was read
  // The worst problem reported for #9 on the first read; diagnostics for other records are not
  // counted.
  Problem problem;
};

// Leaves #9 free for the case. The point list #6 has three points, so that the triangle (1,2,3)
// refers to existing ones.
const char kContext[] = "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
                        "#2=IFCCARTESIANPOINT((1.,0.,0.));\n"
                        "#3=IFCDIRECTION((0.,0.,1.));\n"
                        "#5=IFCAXIS2PLACEMENT3D(#1,#3,$);\n"
                        "#6=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)),$);\n";

std::string fileWith(const std::string& data)
{
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4X1'));\nENDSEC;\nDATA;\n" +
         data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Goes through a real file, so that saving is tested along with the text. The file is read in
// binary to keep its line ends as written, then removed. The model must not be null.
std::string written(const HxIfcOpenResult& opened, const std::string& name)
{
  std::vector<HxDAI::HxSpfDiagnostic> errors;
  const std::string path = ::testing::TempDir() + "ifc4x1_values_" + name + ".ifc";
  // A function that returns a value cannot use ASSERT, so a failed save is recorded and the text
  // is still returned for the comparison.
  EXPECT_TRUE(HxIfcModelFile::save(*opened.model, opened.header, path, errors));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

// Adds every message to the caller's string, whichever record it concerns, but judges by those
// labelled 9 alone.
Problem worstProblemOf(const HxIfcOpenResult& opened, std::string& messages)
{
  Problem worst = Problem::kNone;
  for (const auto& d : opened.errors) {
    messages += d.message + "\n";
    // An error always wins, and a warning counts only while nothing worse was seen: an error
    // followed by a warning stays an error.
    if (d.label == 9)
      worst = !d.warning ? Problem::kError : worst == Problem::kNone ? Problem::kWarning : worst;
  }
  return worst;
}

// Gives the line that begins with the text, without its line end, or an empty string if there is
// none. The leading newline in the search keeps a match inside a line from counting.
std::string recordLine(const std::string& text, const std::string& start)
{
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos)
    return "";
  // With the newline before the record at 10 and the next one at 30, this takes 19 characters from
  // 11 on, up to 29.
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

class Ifc4x1Values : public ::testing::TestWithParam<ValueCase>
{};

TEST_P(Ifc4x1Values, ComeBackAsWritten)
{
  const ValueCase& c = GetParam();
  HxIfcOpenResult first = HxIfcModelFile::openBuffer(fileWith(std::string(kContext) + c.record + "\n"));
  ASSERT_TRUE(first.model);
  std::string messages;
  EXPECT_EQ(worstProblemOf(first, messages), c.problem) << messages;
  // Even a value that cannot be kept must not cost the whole record.
  ASSERT_TRUE(first.model->findInstance(9).isValid()) << "the record is kept:\n" << messages;
  const std::string firstText = written(first, c.name);
  EXPECT_EQ(recordLine(firstText, "#9="), c.written ? c.written : c.record);

  HxIfcOpenResult second = HxIfcModelFile::openBuffer(firstText);
  ASSERT_TRUE(second.model);
  messages.clear();
  const Problem again = worstProblemOf(second, messages);
  // What was lost on the first read is already written as unset or empty, so reading again must
  // not report an error. A warning may come back only where the first read was expected to warn.
  EXPECT_TRUE(again == Problem::kNone || (again == Problem::kWarning && c.problem == Problem::kWarning)) << messages;
  // Writing must settle after one round: 4.9E-324 is first written as 5.E-324, and from then on
  // has to stay so.
  EXPECT_EQ(written(second, c.name), firstText) << "the written values read back the same";
}

// The surrogate pair joins as 10000 + (D83D - D800) * 400 + (DE00 - DC00) = 1F600 in hexadecimal.
// 2147483647 stands for unset, so it is an error and becomes $, while 2147483646 and -2147483648
// are kept. Inside an index list that value unsets one item, but an item beyond 32 bits or of the
// wrong type drops the whole attribute. A dropped or unset attribute is written as $ or, for the
// facet set's fourth field and the point list's first, as ().
const ValueCase kValueCases[] = {
    // Strings
    {"QuoteLikeStringsStayStrings", "#9=IFCPROPERTYSINGLEVALUE('\"3D\"',$,IFCLABEL('\"0\"'),$);", nullptr,
     Problem::kNone},
    {"BinaryAttribute", "#9=IFCBLOBTEXTURE(.T.,.F.,$,$,$,'PNG',\"0FF\");", nullptr, Problem::kNone},
    {"BinaryInASelect", "#9=IFCPROPERTYSINGLEVALUE('b',$,IFCBINARY(\"3D\"),$);", nullptr, Problem::kNone},
    {"CodePageForTheHighHalf", "#9=IFCPROPERTYSINGLEVALUE('\\PE\\\\S\\P\\S\\a\\PA\\\\S\\D',$,$,$);",
     "#9=IFCPROPERTYSINGLEVALUE('\\X2\\0430044100C4\\X0\\',$,$,$);", Problem::kNone},
    {"SurrogatePair", "#9=IFCPROPERTYSINGLEVALUE('\\X2\\D83DDE00\\X0\\x',$,$,$);",
     "#9=IFCPROPERTYSINGLEVALUE('\\X4\\0001F600\\X0\\x',$,$,$);", Problem::kNone},
    {"EmptyAndUnsetStrings", "#9=IFCPROPERTYSINGLEVALUE('',$,$,$);", nullptr, Problem::kNone},
    {"AmbiguousUntypedString", "#9=IFCPROPERTYSINGLEVALUE('s',$,'abc',$);",
     "#9=IFCPROPERTYSINGLEVALUE('s',$,IFCDESCRIPTIVEMEASURE('abc'),$);", Problem::kWarning},
    // Numbers
    {"IntegerLimitsInASelect", "#9=IFCPROPERTYLISTVALUE('i',$,(IFCINTEGER(2147483647),IFCINTEGER(-2147483648)),$);",
     nullptr, Problem::kNone},
    {"SmallestInteger",
     "#9=IFCBSPLINECURVEWITHKNOTS(-2147483648,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);", nullptr,
     Problem::kNone},
    {"IntegerThatMarksUnset",
     "#9=IFCBSPLINECURVEWITHKNOTS(2147483647,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);",
     "#9=IFCBSPLINECURVEWITHKNOTS($,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);", Problem::kError},
    {"IntegerBeyond32BitsInASelect", "#9=IFCPROPERTYSINGLEVALUE('i',$,IFCINTEGER(4294967296),$);",
     "#9=IFCPROPERTYSINGLEVALUE('i',$,$,$);", Problem::kError},
    {"RealOutOfRange", "#9=IFCCIRCLE(#5,1.E400);", "#9=IFCCIRCLE(#5,$);", Problem::kError},
    {"RealOutOfRangeInASelect", "#9=IFCPROPERTYSINGLEVALUE('r',$,IFCREAL(-1.E999),$);",
     "#9=IFCPROPERTYSINGLEVALUE('r',$,$,$);", Problem::kError},
    {"RealOutOfRangeInAList", "#9=IFCCARTESIANPOINT((1.E400,2.));", "#9=IFCCARTESIANPOINT($);", Problem::kError},
    {"SubnormalReal", "#9=IFCCARTESIANPOINT((4.9E-324,-2.2250738585072014E-308));",
     "#9=IFCCARTESIANPOINT((5.E-324,-2.2250738585072014E-308));", Problem::kNone},
    {"IntegersWhereRealsAreDue", "#9=IFCCARTESIANPOINT((1,-2));", "#9=IFCCARTESIANPOINT((1.,-2.));", Problem::kNone},
    {"WholeRealsWhereIntegersAreDue",
     "#9=IFCBSPLINECURVEWITHKNOTS(3.,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2.,2.),(0.,1.),.UNSPECIFIED.);",
     "#9=IFCBSPLINECURVEWITHKNOTS(3,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.);", Problem::kNone},
    {"FractionWhereAnIntegerItemIsDue",
     "#9=IFCBSPLINECURVEWITHKNOTS(3,(#1,#2),.UNSPECIFIED.,.F.,.F.,(2,2.5),(0.,1.),.UNSPECIFIED.);",
     "#9=IFCBSPLINECURVEWITHKNOTS(3,(#1,#2),.UNSPECIFIED.,.F.,.F.,$,(0.,1.),.UNSPECIFIED.);", Problem::kError},
    // Aggregates
    {"UnsetOptionalAndMandatoryListsOfLists", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,$,$);",
     "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,(),$);", Problem::kNone},
    {"EmptyList", "#9=IFCPOLYLINE(());", nullptr, Problem::kNone},
    {"InnerListUnset", "#9=IFCTRIANGULATEDFACESET(#6,((0.,0.,1.),$),$,((1,2,3)),$);",
     "#9=IFCTRIANGULATEDFACESET(#6,((0.,0.,1.),()),$,((1,2,3)),$);", Problem::kNone},
    {"BadFirstItem", "#9=IFCPOLYLINE(('text',#1));", "#9=IFCPOLYLINE($);", Problem::kError},
    {"BadLaterItem", "#9=IFCPOLYLINE((#1,'text',#2));", "#9=IFCPOLYLINE($);", Problem::kError},
    {"BadItemOfAnInnerList", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3),(1,'x',3)),$);",
     "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,(),$);", Problem::kError},
    {"IntegerLimitsInAnIndexList", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3),(-2147483648,2147483646,3)),$);",
     nullptr, Problem::kNone},
    {"IntegerThatMarksUnsetInAnIndexList", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3),(1,2147483647,3)),$);",
     "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3),(1,$,3)),$);", Problem::kError},
    {"IntegerBeyond32BitsInAnIndexList", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3),(1,-2147483649,3)),$);",
     "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,(),$);", Problem::kError},
    {"UnsetAndIntegerItemsInAPointList", "#9=IFCCARTESIANPOINTLIST3D(((0.,$,1.),(2,-3,4.5)),$);",
     "#9=IFCCARTESIANPOINTLIST3D(((0.,$,1.),(2.,-3.,4.5)),$);", Problem::kNone},
    {"RealOutOfRangeInAPointList", "#9=IFCCARTESIANPOINTLIST3D(((0.,0.,1.),(2.,1.E400,4.)),$);",
     "#9=IFCCARTESIANPOINTLIST3D((),$);", Problem::kError},
    {"ListOfListsWhereAListIsDue", "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3)),((1,2,3)));",
     "#9=IFCTRIANGULATEDFACESET(#6,$,.T.,((1,2,3)),$);", Problem::kError},
};

// Each case becomes a test of its own under its name, so a failing value can be run alone.
INSTANTIATE_TEST_SUITE_P(Cases, Ifc4x1Values, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });
} // namespace
