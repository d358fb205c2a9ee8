// Files made to break the STEP and IGES import (entities that hold themselves, chains
// thousands deep, records without line breaks, strings past the reader's buffer, units it
// does not know, layers of a hundred thousand items): each imports within seconds and a
// bounded memory, keeps what it can and names what it left out.
#include "CadImportFixture.h"
#include "ProcessCpuTime.h"

#include "io/IgesCheck.h"
#include "io/StepCheck.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

using namespace dtkimport_test;

namespace {

const std::string kAssembly = dataFile("assembly.step");

// The most memory the process has held, in bytes.
double peakMemory()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) * 1024.0;
}

// An IGES file of `depth` groups, each holding the next, the last a line.
std::string nestedGroups(int depth)
{
  const auto record = [](const std::string& text, char section, int number) {
    char line[96];
    std::snprintf(line, sizeof line, "%-72s%c%7d\n", text.c_str(), section, number);
    return std::string(line);
  };
  std::string directory, parameters;
  for (int i = 0; i <= depth; ++i) {
    const bool line = i == depth;
    const int type = line ? 110 : 402, form = line ? 0 : 7, sequence = 2 * i + 1;
    char entry[2][80];
    std::snprintf(entry[0], sizeof entry[0], "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, i + 1, 0, 0, 0, 0, 0, 0, "00000000");
    std::snprintf(entry[1], sizeof entry[1], "%8d%8d%8d%8d%8d%24s%8d", type, 0, 0, 1, form, "", 0);
    directory += record(entry[0], 'D', sequence) + record(entry[1], 'D', sequence + 1);
    char data[80];
    std::snprintf(data, sizeof data, "%-64s%8d",
                  line ? "110,0.,0.,0.,10.,0.,0.;" : ("402,1," + std::to_string(sequence + 2) + ";").c_str(), sequence);
    parameters += record(data, 'P', i + 1);
  }
  const std::string global = "1H,,1H;,4HTEST,10Hnested.igs,4HTEST,4HTEST,32,308,15,308,15,4HTEST,1.,2,2HMM,1,0.01,"
                             "15H20261231.020000,1E-07,1000.,4Hroot,,11,0,15H20261231.020000,;";
  std::string globalSection;
  int globalLines = 0;
  for (std::size_t at = 0; at < global.size(); at += 72)
    globalSection += record(global.substr(at, 72), 'G', ++globalLines);
  char terminate[40];
  std::snprintf(terminate, sizeof terminate, "S%7dG%7dD%7dP%7d", 1, globalLines, 2 * depth + 2, depth + 1);
  return record("Groups nested " + std::to_string(depth) + " deep", 'S', 1) + globalSection + directory + parameters +
         record(terminate, 'T', 1);
}

// What the standard output received while the body ran.
template <typename Body>
std::string standardOutputOf(Body body)
{
  std::fflush(stdout);
  const std::string path = writeTemp("", ".out");
  const int saved = ::dup(1);
  std::FILE* capture = std::fopen(path.c_str(), "w");
  ::dup2(::fileno(capture), 1);
  body();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::fclose(capture);
  return readText(path);
}

struct HostileCase
{
  std::string path;
  std::size_t entities;           // the parts kept
  std::vector<std::string> named; // in the warnings
};

// Each file imports within 10 s of processor time and 2 GB, with warnings that name what was left out.
void expectKeptAndNamed(const HostileCase& c, HxSkDatabaseId db, double seconds)
{
  ASSERT_FALSE(db.isNull());
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  for (const std::string& named : c.named)
    EXPECT_NE(warnings.find(named), std::string::npos) << named << "\nin\n" << warnings;
  EXPECT_EQ(entities(db).size(), c.entities) << warnings;
  EXPECT_LT(seconds, 10.0 * kSanitizerSlowdown);
  EXPECT_LT(peakMemory(), 2e9);
}

TEST_F(CadImport, IgesEntitiesThatHoldThemselvesOrNestTooDeepAreLeftOutAndTheRestKept)
{
  const HostileCase cases[] = {
      // A subfigure whose member is a group that places the subfigure again.
      {dataFile("subfigure_group_cycle.igs"),
       2,
       {"IGES: the SUBFIGURE INSTANCE at D9 names the SUBFIGURE DEFINITION at D5, which holds it; it is left out"}},
      {dataFile("group_cycles.igs"),
       2,
       {"IGES: the GROUP at D3 names itself; it is left out", "IGES: the GROUP at D5 names itself; it is left out",
        "IGES: the GROUP at D7 names itself; it is left out", "IGES: the GROUP at D9 names itself; it is left out",
        "IGES: the GROUP at D13 names the GROUP at D11, which holds it; it is left out",
        "IGES: the COMPOSITE CURVE at D15 names itself; it is left out",
        "IGES: the CURVE ON A PARAMETRIC SURFACE at D17 names itself; it is left out",
        "IGES: the RULED SURFACE at D19 names itself; it is left out"}},
      {writeTemp(nestedGroups(2000), ".igs"),
       1,
       {" holds others 200 deep, more than Open CASCADE's transfer can follow (200); it is left out, and what it "
        "holds is read without it"}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.path);
    const double start = hfn::test::processCpuSeconds();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(c.path, params, result);
    expectKeptAndNamed(c, db, hfn::test::processCpuSeconds() - start);
    EXPECT_EQ(result, eHxSkImportedWithWarnings);
    hxSkGetFactory().removeDatabase(db);
  }
}

// A file refused once what Open CASCADE cannot read is left out says what that was.
TEST_F(CadImport, ARefusedFileNamesWhatWasLeftOut)
{
  const std::string path = writeTemp(
      replaced(readText(dataFile("huge_line.igs")), "110,0.,0.,0.,10.,0.,0.;", "110,0.,0.,0.,1E99,0.,0;"), ".igs");
  HxSkResult code = eHxSkOk;
  const std::string error = importError(path, &code);
  EXPECT_FALSE(hxSkSucceeded(code));
  for (const char* named : {"IGES: the LINE at D1 holds the number 1E99, past any geometry; it is left out",
                            "IGES: the LINE at D3 holds the number 1.E308, past any geometry; it is left out"})
    EXPECT_NE(error.find(named), std::string::npos) << error;
}

// A file of 80-column records without line breaks (the whole file one line, as some
// exporters write it) reads as the same file with them.
TEST_F(CadImport, IgesRecordsWithoutLineBreaksReadAsRecords)
{
  const std::string unbroken = readText(dataFile("unbroken_records.igs"));
  ASSERT_EQ(unbroken.find('\n'), std::string::npos);
  for (const std::string& text : {unbroken, unbroken + "\r\n"}) {
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(writeTemp(text, ".igs"), params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
    const auto scene = entities(db);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene.front().name, "Plate with hole");
    EXPECT_NEAR(scene.front().area, 40 * 30 - 3.14159265358979 * 64, 2.0);
    hxSkGetFactory().removeDatabase(db);
  }
  // Cut inside a record, it is still refused with the record it stops at.
  HxSkResult code = eHxSkOk;
  const std::string error = importError(writeTemp(unbroken.substr(0, 80 * 20 + 30), ".igs"), &code);
  EXPECT_EQ(code, eHxSkDamagedFile);
  EXPECT_NE(error.find("IGES: the file is cut short: it ends at line 21"), std::string::npos) << error;
}

// A string past what Open CASCADE's reader takes is cut, the file kept; nothing but the
// program's own output reaches the standard output.
TEST_F(CadImport, StepStringsPastTheReadersBufferAreCut)
{
  const std::string step = readText(kAssembly);
  const std::string longName(20000, 'x');
  const std::string path = writeTemp(replaced(step, "#33 = PRODUCT('Red block','Red block','',(#34));",
                                              "#33 = PRODUCT('Red block','" + longName + "','',(#34));"),
                                     ".step");
  HxSkDatabaseId db;
  HxSkResult result = eHxSkImportFailed;
  const std::string printed = standardOutputOf([&] {
    HxSkMCADImportParams params;
    db = import(path, params, result);
  });
  EXPECT_EQ(printed, "");
  expectKeptAndNamed({path,
                      2,
                      {"STEP: the string at line 49 is 20000 characters long, more than Open CASCADE's reader "
                       "takes; its first 10000 are kept"}},
                     db, 0.0);
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  hxSkGetFactory().removeDatabase(db);
  // A refused file prints nothing either.
  EXPECT_EQ(standardOutputOf(
                [&] { importError(writeTemp("ISO-10303-21;\nHEADER;\nno header\nEND-ISO-10303-21;\n", ".stp")); }),
            "");
}

// The cut keeps whole characters: a doubled quote, an escape, a UTF-8 sequence, an \X2\ run.
TEST(StepCheck, ALongStringIsCutBetweenCharacters)
{
  struct Case
  {
    std::string before, at; // the string's content: 9,999 characters before, then what lies at the cut
    std::size_t kept;       // bytes of the content that stay
  };
  const std::string lead(9999, 'a');
  const Case cases[] = {
      {lead, "b", 10000},
      {lead, "''", 9999},
      {lead, "\\X\\E9", 9999},
      {lead, "\xC3\xA9", 9999},
      {lead, "\\S\\a", 9999},
      {lead.substr(0, 9995), "\\X2\\00E9\\X0\\", 9995},
      {lead.substr(0, 5000), "\\X2\\" + std::string(6000, '0') + "\\X0\\", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const std::string content = c.before + c.at + std::string(8000, 'z');
    const std::string text = "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1 = PRODUCT('" + content +
                             "','',$,());\nENDSEC;\nEND-ISO-10303-21;\n";
    const dtkimport::StepRepair repair = dtkimport::checkStepText(text);
    ASSERT_EQ(repair.cutStrings.size(), 1u);
    const std::string repaired = dtkimport::repairedStepText(text, repair);
    const std::size_t open = repaired.find("PRODUCT('") + 9;
    const std::size_t close = repaired.find("','',$", open);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(repaired.substr(open, close - open), content.substr(0, c.kept));
    EXPECT_LE(close - open, 10000u);
  }
}

// A unit Open CASCADE reads other than the file may mean is named with what is read.
TEST_F(CadImport, StepUnitsOfUnknownPrefixOrNameAreNamed)
{
  const std::string step = readText(kAssembly);
  const std::string unit = "#24 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );";
  struct Case
  {
    std::string replacement, warning, unitName;
  };
  const Case cases[] = {
      {"#24 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.BOGUS.,.METRE.) );",
       "STEP: the unit #24 at line 39 names the prefix .BOGUS., which is no SI prefix; it is read as metre, without a "
       "prefix",
       "metre"},
      {"#24 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.BOGUS.) );",
       "STEP: the unit #24 at line 39 names .BOGUS., which is no SI unit; it is read as metre, without a prefix",
       "metre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    const std::string path = writeTemp(replaced(step, unit, c.replacement), ".step");
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    expectKeptAndNamed({path, 2, {c.warning}}, db, 0.0);
    EXPECT_EQ(result, eHxSkImportedWithWarnings);
    EXPECT_EQ(report(path).unitName, c.unitName);
    hxSkGetFactory().removeDatabase(db);
  }
}

// One layer assignment of 100,000 items took Open CASCADE's parser ten seconds (it walks the
// list to its end for each item): it is read as assignments of 1,000, in time that grows with
// the file, the layer's parts and visibility as they were.
TEST_F(CadImport, AStepLayerOfAHundredThousandItemsReadsInTime)
{
  constexpr int kItems = 100000;
  std::string points, items = "#386";
  for (int i = 0; i < kItems; ++i) {
    points += "#" + std::to_string(10000 + i) + " = CARTESIAN_POINT('',(" + std::to_string(i) + ".,0.,0.));\n";
    items += ",#" + std::to_string(10000 + i);
  }
  std::string text = replaced(readText(kAssembly), "PRESENTATION_LAYER_ASSIGNMENT('Pins','visible',(#386))",
                              "PRESENTATION_LAYER_ASSIGNMENT('Pins','hidden',(" + items + "))");
  text = replaced(text, "ENDSEC;\nEND-ISO-10303-21;",
                  points + "#9999 = INVISIBILITY((#496));\nENDSEC;\nEND-ISO-10303-21;");
  // No assignment Open CASCADE reads holds more than 1,000 items.
  const std::string repaired = dtkimport::repairedStepText(text, dtkimport::checkStepText(text));
  std::size_t assignments = 0, longest = 0;
  for (std::size_t at = repaired.find("PRESENTATION_LAYER_ASSIGNMENT('Pins'"); at != std::string::npos;
       at = repaired.find("PRESENTATION_LAYER_ASSIGNMENT('Pins'", at + 1)) {
    const std::size_t end = repaired.find(';', at);
    longest = std::max(longest, std::size_t(std::count(repaired.begin() + at, repaired.begin() + end, '#')));
    ++assignments;
  }
  EXPECT_EQ(assignments, 101u);
  EXPECT_EQ(longest, 1000u);

  const std::string path = writeTemp(text, ".step");
  const double start = hfn::test::processCpuSeconds();
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(path, params, result);
  expectKeptAndNamed({path, 2, {}}, db, hfn::test::processCpuSeconds() - start);
  EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
  EXPECT_EQ(named(entities(db), "Blue pin").layer, "Pins");
  EXPECT_FALSE(db.openObject()->findLayer(L"Pins").openObject()->isVisible());
  EXPECT_TRUE(db.openObject()->findLayer(L"Blocks").openObject()->isVisible());
  hxSkGetFactory().removeDatabase(db);
}

} // namespace
