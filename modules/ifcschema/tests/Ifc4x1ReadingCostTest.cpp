// Reading cost grows with the file: a generated file eight times larger must
// not take much more than eight times as long. A ratio, not a time, so a busy
// machine does not fail it while a return to quadratic cost does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ifchub/HxIfcModelFile.h"
#include "ProcessCpuTime.h"

namespace {
using HxIfc::HxIfcModelFile;
using HxIfc::HxIfcOpenResult;

// One group of records with the kinds of field a real file is made of: reals,
// integers, strings, typed values, references and nested lists, with inverse
// attributes to resolve. Labels start after `base`.
std::string recordGroup(std::uint64_t base)
{
  const auto ref = [base](int n) { return "#" + std::to_string(base + n); };
  const std::string k = std::to_string(base);
  std::string g;
  g += ref(1) + "=IFCCARTESIANPOINT((" + k + ".25,-2.5E-3,3.75));\n";
  g += ref(2) + "=IFCCARTESIANPOINT((1.125," + k + ".5,0.));\n";
  g += ref(3) + "=IFCDIRECTION((0.,0.,1.));\n";
  g += ref(4) + "=IFCAXIS2PLACEMENT3D(" + ref(1) + "," + ref(3) + ",$);\n";
  g += ref(5) + "=IFCPOLYLINE((" + ref(1) + "," + ref(2) + "));\n";
  g += ref(6) + "=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.5,0.,0.),(1.5,2.25,0.),(0.,2.25,1.E-2)),$);\n";
  g += ref(7) + "=IFCTRIANGULATEDFACESET(" + ref(6) + ",$,.T.,((1,2,3),(1,3,4)),$);\n";
  g += ref(8) + "=IFCPROPERTYSINGLEVALUE('Width " + k + "','it''s wide',IFCLENGTHMEASURE(" + k + ".5),$);\n";
  g += ref(9) + "=IFCPROPERTYSET('2O2Fr$t4X7Zf8NOew3FLOH',$,'Pset " + k + "',$,(" + ref(8) + "));\n";
  return g;
}

std::string generatedFile(std::size_t bytes)
{
  std::string text = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
                     "FILE_SCHEMA(('IFC4X1'));\nENDSEC;\nDATA;\n";
  for (std::uint64_t base = 0; text.size() < bytes; base += 10)
    text += recordGroup(base);
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// One relation whose SET lists `members` products from the last to the first, as
// exporters often write them.
std::string descendingSetFile(std::size_t members)
{
  std::string text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('IFC4X1'));\nENDSEC;\nDATA;\n#1=IFCBUILDINGSTOREY('1O2Fr$t4X7Zf8NOew3FLOH',$,$,$,$,$,$,$,"
      ".ELEMENT.,$);\n";
  for (std::size_t i = 0; i < members; ++i)
    text += "#" + std::to_string(i + 2) + "=IFCBUILDINGELEMENTPROXY('2O2Fr$t4X7Zf8NOew3FLOH',$,$,$,$,$,$,$,$);\n";
  text += "#" + std::to_string(members + 2) + "=IFCRELCONTAINEDINSPATIALSTRUCTURE('3O2Fr$t4X7Zf8NOew3FLOH',$,$,$,(";
  for (std::size_t i = members; i > 0; --i)
    text += "#" + std::to_string(i + 1) + (i > 1 ? "," : "");
  return text + "),#1);\nENDSEC;\nEND-ISO-10303-21;\n";
}

double readingTime(const std::string& text)
{
  const double start = hfn::test::processCpuSeconds();
  // One thread for both sizes: the reader would give the larger text more threads, whose
  // own cost is not what this measures.
  HxIfcOpenResult opened = HxIfcModelFile::openBuffer(text, 1);
  opened.model = nullptr;
  const double spent = hfn::test::processCpuSeconds() - start;
  EXPECT_TRUE(opened.errors.empty()) << opened.errors.front().message;
  return spent;
}

TEST(Ifc4x1ReadingCost, EightTimesTheTextTakesAtMostTwelveTimesTheTime)
{
  const std::string small = generatedFile(512 * 1024);
  const std::string large = generatedFile(4 * 1024 * 1024);
  ASSERT_TRUE(HxIfcModelFile::openBuffer(small).model);
  // The best of a few runs, taken in turn, so that other work on the machine
  // weighs on both sizes alike.
  double smallTime = 1e300, largeTime = 1e300;
  for (int run = 0; run < 5; ++run) {
    smallTime = std::min(smallTime, readingTime(small));
    largeTime = std::min(largeTime, readingTime(large));
  }
  EXPECT_LE(largeTime, 12 * smallTime) << "0.5 MB: " << smallTime << " s, 4 MB: " << largeTime << " s";
  RecordProperty("ratio", std::to_string(largeTime / smallTime));
}

// Each member placed among those before it would move them all: eight times the members
// would take sixty-four times as long.
TEST(Ifc4x1ReadingCost, ASetOfEightTimesTheMembersTakesAtMostTwelveTimesTheTime)
{
  const std::string small = descendingSetFile(4000);
  const std::string large = descendingSetFile(32000);
  double smallTime = 1e300, largeTime = 1e300;
  for (int run = 0; run < 5; ++run) {
    smallTime = std::min(smallTime, readingTime(small));
    largeTime = std::min(largeTime, readingTime(large));
  }
  EXPECT_LE(largeTime, 12 * smallTime) << "4000 members: " << smallTime << " s, 32000: " << largeTime << " s";
}
} // namespace
