// Files made to break the STEP and IGES import (entities that hold themselves, chains
// thousands deep, records without line breaks, strings past the reader's buffer, units it
// does not know, layers of a hundred thousand items): each imports within seconds and a
// bounded memory, keeps what it can and names what it left out.
#include "CadImportFixture.h"
#include "IgesText.h"
#include "ProcessCpuTime.h"
#include "ProcessStatus.h"

#include "document/CadDocument.h"
#include "document/ExternalParts.h"
#include "io/IgesCheck.h"
#include "io/OcctSession.h"
#include "io/StepCheck.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkPolylineData.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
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

// The x of where each curve the scene draws begins, each once, blocks placed where their
// inserts place them.
void addCurveStarts(const std::vector<HxSkEntityId>& ids, const HxGeMatrix3d& transform, std::set<long>& out)
{
  for (const HxSkEntityId& id : ids) {
    if (id.getType() == kHxSkInsert) {
      const auto insert = id.openObjectAsInsert();
      addCurveStarts(insert->getBlock().openObject()->getEntities(), transform * insert->getBlockTransform(), out);
      continue;
    }
    for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList())
      if (geometry.openObject()->getType() == HxSkGeometryData::kPolyline)
        out.insert(std::lround(transform.transformPoint(geometry.openAsPolyline()->getPoints().front()).x * 1e3));
  }
}

// Where each curve the scene draws begins, x and z, one entry per curve drawn.
void addCurveStarts(const std::vector<HxSkEntityId>& ids, const HxGeMatrix3d& transform,
                    std::multiset<std::pair<long, long>>& out)
{
  for (const HxSkEntityId& id : ids) {
    if (id.getType() == kHxSkInsert) {
      const auto insert = id.openObjectAsInsert();
      addCurveStarts(insert->getBlock().openObject()->getEntities(), transform * insert->getBlockTransform(), out);
      continue;
    }
    for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList())
      if (geometry.openObject()->getType() == HxSkGeometryData::kPolyline) {
        const HxGePoint3d p = transform.transformPoint(geometry.openAsPolyline()->getPoints().front());
        out.emplace(std::lround(p.x), std::lround(p.z));
      }
  }
}

std::multiset<std::pair<long, long>> curveStarts(const HxSkDatabaseId& db)
{
  std::multiset<std::pair<long, long>> starts;
  for (const HxSkModelId& model : db.openObject()->getModels())
    addCurveStarts(model.openObject()->getEntities(), HxGeMatrix3d(), starts);
  return starts;
}

// How many of the file's lines the scene draws, each at an x of its own.
std::size_t linesRead(const HxSkDatabaseId& db)
{
  std::set<long> starts;
  for (const HxSkModelId& model : db.openObject()->getModels())
    addCurveStarts(model.openObject()->getEntities(), HxGeMatrix3d(), starts);
  return starts.size();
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

// Each file imports with warnings, through the fixture's import.
template <std::size_t N, typename Import>
void expectEachKeptAndNamed(const HostileCase (&cases)[N], Import import)
{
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
  expectEachKeptAndNamed(cases, [](const std::string& path, HxSkMCADImportParams& params, HxSkResult& result) {
    return import(path, params, result);
  });
}

// A subfigure chain deeper than any design is cut where it passes the bound below the root,
// in whatever order the directory lists it, and nothing placed only past the cut is read:
// read as roots of their own, the pieces below were each healed by Open CASCADE (2,000 levels
// took 2.3 to 13.7 s). A definition placed again within the bound keeps what it holds.
TEST_F(CadImport, IgesSubfigureChainsPastTheBoundAreCutWithWhatOnlyTheyPlace)
{
  const std::string cut = " nests more than 64 subfigures and groups deep; it is left out";
  const struct
  {
    std::string text;
    std::size_t lines; // read: one per level, and the last level's second line
    std::vector<std::string> named;
  } cases[] = {
      {subfigureChain(64, false), 65, {}},
      {subfigureChain(65, false), 64, {cut, "IGES: 3 entities that only that instance places are left out with it"}},
      {subfigureChain(65, true), 64, {cut, "IGES: 3 entities that only that instance places are left out with it"}},
      {subfigureChain(2000, false), 64, {cut, "IGES: 5808 entities that only that instance places are left out"}},
      {subfigureChain(2000, true), 64, {cut, "IGES: 5808 entities that only that instance places are left out"}},
      {subfigureChain(4000, true), 64, {cut, "IGES: 11808 entities that only that instance places are left out"}},
      // Level 70 placed by a root instance of its own as well: its 30 levels and line stay.
      {subfigureChain(100, true, {70}), 95, {cut, "IGES: 18 entities that only that instance places are left out"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const double start = hfn::test::processCpuSeconds();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(writeTemp(c.text, ".igs"), params, result);
    const double seconds = hfn::test::processCpuSeconds() - start;
    ASSERT_FALSE(db.isNull());
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    for (const std::string& named : c.named)
      EXPECT_NE(warnings.find(named), std::string::npos) << named << "\nin\n" << warnings;
    EXPECT_EQ(c.named.empty(), warnings.find("deep") == std::string::npos) << warnings;
    EXPECT_EQ(linesRead(db), c.lines) << warnings;
    EXPECT_LT(seconds, 10.0 * kSanitizerSlowdown);
    EXPECT_LT(peakMemory(), 2e9);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Each curve of a subfigure chain whose definitions hold curves beside the next instance is
// drawn once, where the chain places it: Open CASCADE's reader, whose document the import
// made the same way, drew each level once more at every level above it (twelve curves for the
// five of four levels, three of them off their place).
TEST_F(CadImport, IgesSubfiguresNestedInOnesThatHoldCurvesAreDrawnOnceInTheirPlace)
{
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkOk;
  HxSkDatabaseId db = import(writeTemp(subfigureChain(4, false), ".igs"), params, result);
  ASSERT_FALSE(db.isNull());
  // Level k's line at x = k, placed k up; the last level's second line at x = -1.
  EXPECT_EQ(curveStarts(db), (std::multiset<std::pair<long, long>>{{-1, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  hxSkGetFactory().removeDatabase(db);
}

// A unit flag that names no unit, or a unit name Open CASCADE does not know where the flag
// leaves the unit to the name, lost every entity ("transfer interrupted"): the file is read in
// the unit its name gives, else in millimetres, and the warnings say so. The flags and names
// beside them read as they did, without a word.
TEST_F(CadImport, IgesUnitFlagsAndNamesThatGiveNoUnitAreReadInMillimetresAndNamed)
{
  const std::string noUnit = "IGES: the global section's unit flag ";
  const struct
  {
    std::string unit; // the global section's unit flag and name
    std::string symbol;
    std::string named; // empty: no word on the unit
  } cases[] = {
      {"12,2HMM", "mm",
       noUnit + "12 names no unit; the file is read in millimetres, the unit its unit name \"MM\" gives"},
      {"99,4HINCH", "in", noUnit + "99 names no unit; the file is read in inches"},
      {"-1,", "mm", noUnit + "-1 names no unit; the file is read in millimetres"},
      {"12,4HXXXX", "mm",
       noUnit + "12 names no unit, nor does the unit name \"XXXX\"; the file is read in millimetres"},
      {"0,4HXXXX", "mm",
       "IGES: the global section gives its length unit by the unit name \"XXXX\", which names no unit; the file is "
       "read in millimetres"},
      {"3,4HXXXX", "mm", "by the unit name \"XXXX\", which names no unit; the file is read in millimetres"},
      // Names in lower case, which Open CASCADE knows only in upper.
      {"0,2Hmm", "mm", ""},
      {"3,2Hft", "ft", ""},
      {"2,2HMM", "mm", ""},
      {"0,2HMM", "mm", ""},
      {"1,2HMM", "in", ""}, // the flag decides
      {"3,4HINCH", "in", ""},
      {"11,3HUIN", "\u00B5in", ""},
      {"3,", "in", ""}, // no name: inches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(writeTemp(igesText({igesLine(0.0)}, "A line", c.unit), ".igs"), params, result);
    if (db.isNull()) {
      ADD_FAILURE() << "not read";
      continue;
    }
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    if (c.named.empty())
      EXPECT_EQ(warnings.find("unit"), std::string::npos) << warnings;
    else
      EXPECT_NE(warnings.find(c.named), std::string::npos) << warnings;
    EXPECT_EQ(narrow(db.openObject()->getLengthUnit()), c.symbol);
    EXPECT_EQ(linesRead(db), 1u);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Delimiters that numbers and strings are written with, or one delimiter for both, leave no
// record with one reading: Open CASCADE read no entity, each named "incorrect". The file is
// refused, the delimiter named.
TEST_F(CadImport, IgesDelimitersThatCannotDelimitAreNamed)
{
  const std::string cannot = " delimiter, which numbers and strings are written with; the file cannot be read";
  const std::pair<std::string, std::string> cases[] = {
      {"1H;,1H;,", "IGES: the global section names ';' as both the parameter and the record delimiter"},
      {"1H,,1H,,", "IGES: the global section names ',' as both the parameter and the record delimiter"},
      {"1H1,1H;,", "IGES: the global section names '1' as the parameter" + cannot},
      {"1HH,1H;,", "IGES: the global section names 'H' as the parameter" + cannot},
      {"1H ,1H;,", "IGES: the global section names ' ' as the parameter" + cannot},
      {"1H,,1HE,", "IGES: the global section names 'E' as the record" + cannot},
  };
  const std::string text = igesText({igesLine(0.0)}, "A line");
  for (const auto& [delimiters, named] : cases) {
    SCOPED_TRACE(delimiters);
    HxSkResult code = eHxSkOk;
    const std::string error = importError(writeTemp(replaced(text, "1H,,1H;,", delimiters), ".igs"), &code);
    EXPECT_EQ(code, eHxSkDamagedFile) << error;
    EXPECT_NE(error.find(named), std::string::npos) << error;
  }
}

// A usage that places its own product, or that closes a cycle through another product, is
// left out and the rest read: Open CASCADE lost the part the assembly placed beside it, and
// refused the file whose two products placed each other.
TEST_F(CadImport, StepUsagesThatPlaceAProductInsideItselfAreLeftOutAndTheRestKept)
{
  const std::string step = readText(kAssembly);
  const std::string usage = "#376 = NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','=>[0:1:1:2]','',#5,#31,$);";
  const auto withUsage = [&](const std::string& to) { return writeTemp(replaced(step, usage, to), ".step"); };
  const HostileCase cases[] = {
      {withUsage("#376 = NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','=>[0:1:1:2]','',#5,#5,$);"),
       2,
       {"STEP: the NEXT_ASSEMBLY_USAGE_OCCURRENCE #376 at line 447 places \"Bracket assembly\" (product definition #5 "
        "at line 17) inside itself; it is left out"}},
      {withUsage(usage + "\n#900 = NEXT_ASSEMBLY_USAGE_OCCURRENCE('3','','',#31,#5,$);"),
       2,
       {"STEP: the NEXT_ASSEMBLY_USAGE_OCCURRENCE #900 at line 448 places \"Bracket assembly\" (product definition "
        "#5 at line 17), which holds it; it is left out"}},
  };
  expectEachKeptAndNamed(cases, [](const std::string& path, HxSkMCADImportParams& params, HxSkResult& result) {
    return import(path, params, result);
  });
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

// Entities Open CASCADE dropped without a word, or whose dropping took another with it: a
// directory field that names another entity (which it then no longer reads on its own) or
// the entity itself, a degree or a number it cannot compute with, a placement that scales to
// nothing. The field is read as blank, what cannot be drawn is named, the rest is kept.
TEST_F(CadImport, IgesEntitiesANeighbourOrTheirOwnEntryBreaksAreKeptOrNamed)
{
  // Fields of the first directory line: 2 structure, 3 line font, 4 level, 5 view, 6
  // transformation, 7 label display.
  const auto next = [](int field, int value) {
    return std::vector<IgesTextEntity>{igesLine(0, {{field, value}}), igesLine(5)};
  };
  const std::string blank = "; the field is read as blank";
  // A B-spline of degree 1,000,000 over several parameter lines, so that its null record
  // does not take the next entity's.
  const IgesTextEntity spline{126, "126,1,1000000,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,1.,0.,0.,1.;", 0, {}};
  const IgesTextEntity tiny{124, "124,1E-308,0.,0.,0.,0.,1E-308,0.,0.,0.,0.,1E-308,0.;", 0, {}};
  struct Case
  {
    std::vector<IgesTextEntity> entities;
    std::size_t kept;
    std::string named;
  };
  const Case cases[] = {
      {next(3, -3), 2, "the LINE at D1 names the LINE at D3, not a line font definition, for its line font" + blank},
      {next(4, -3), 2, "the LINE at D1 names the LINE at D3, not a definition levels property, for its level" + blank},
      {next(5, 3), 2, "the LINE at D1 names the LINE at D3, not a view, for its view" + blank},
      {next(6, 3), 2,
       "the LINE at D1 names the LINE at D3, not a transformation matrix, for its transformation" + blank},
      {next(2, -1), 2, "the LINE at D1 names itself for its structure" + blank},
      {next(5, 1), 2, "the LINE at D1 names itself for its view" + blank},
      {next(7, 1), 2, "the LINE at D1 names itself for its label display" + blank},
      // An even pointer names an entry's second line, which Open CASCADE reads as that entry.
      {next(5, 4), 2, "the LINE at D1 names D4, the second line of the LINE at D3, not a view, for its view" + blank},
      {next(6, 4), 2,
       "the LINE at D1 names D4, the second line of the LINE at D3, not a transformation matrix, for its "
       "transformation" +
           blank},
      {next(7, 2), 2, "the LINE at D1 names its own second line, D2, for its label display" + blank},
      {next(6, 2), 2, "the LINE at D1 names its own second line, D2, for its transformation" + blank},
      // Alone, the file was refused.
      {{igesLine(0, {{3, -1}})}, 1, "the LINE at D1 names itself for its line font" + blank},
      {{spline, igesLine(5)},
       1,
       "the B-SPLINE CURVE at D1 is of degree 1000000, past the 25 Open CASCADE's curves and surfaces take; it is left "
       "out"},
      {{igesLine(0, {{6, 3}}), tiny, igesLine(5)},
       1,
       "Open CASCADE made no shape of the LINE at D1, placed by the TRANSFORMATION MATRIX at D3"},
      // Read as 0, it drew a line where the file has none.
      {{{110, "110,NAN,0.,0.,0.,10.,0.;", 0, {}}, igesLine(5)},
       1,
       "the LINE at D1 holds NAN, which is no number; it is left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const std::string path = writeTemp(igesText(c.entities), ".igs");
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(path, params, result);
    expectKeptAndNamed({path, c.kept, {"IGES: " + c.named}}, db, 0.0);
    EXPECT_EQ(result, eHxSkImportedWithWarnings);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Groups that each hold the next twice place 2^depth copies of one line (22 levels took
// Open CASCADE over a minute and 3.6 GB): the group that would take the copies past the
// placing budget is left out, and what it holds is read on its own, in seconds.
TEST_F(CadImport, IgesGroupsThatHoldTheNextTwiceAreBoundedByTheirCopies)
{
  const std::string path = writeTemp(nestedGroups(22, 2), ".igs");
  const double start = hfn::test::processCpuSeconds();
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkOk;
  HxSkDatabaseId db = import(path, params, result);
  expectKeptAndNamed(
      {path,
       1,
       {"IGES: the GROUP at D", " would hold 65536 copies of what it holds, more than can be "
                                "read in time (a work of 65536, past 50023); it is left out, and what it holds is read "
                                "without it"}},
      db, hfn::test::processCpuSeconds() - start);
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  hxSkGetFactory().removeDatabase(db);
  // One group of many lines holds each once: it is no more work than the lines, and stays.
  std::vector<IgesTextEntity> flat = {{402, "402,60000", 7, {}}};
  for (int i = 0; i < 60000; ++i) {
    flat[0].parameters += "," + std::to_string(2 * i + 3);
    flat.push_back(igesLine(i));
  }
  flat[0].parameters += ";";
  const dtkimport::IgesRepair repair = dtkimport::checkIgesText(igesText(flat));
  EXPECT_TRUE(repair.empty()) << (repair.warnings.empty() ? "" : repair.warnings.front());
  // A group's form behind a control character and a null byte: Open CASCADE still read a
  // group there, the count of copies none, and the 22 levels took it half a minute. The file
  // is refused.
  std::string text = nestedGroups(22, 2);
  const std::size_t entry = text.find("D     32\n");
  ASSERT_NE(entry, std::string::npos);
  text.replace(entry - 72 + 32, 8, std::string("\b\0     7", 8));
  const double brokenStart = hfn::test::processCpuSeconds();
  HxSkResult code = eHxSkOk;
  const std::string error = importError(writeTemp(text, ".igs"), &code);
  EXPECT_EQ(code, eHxSkDamagedFile) << error;
  EXPECT_NE(error.find("IGES: the directory entry at D31 holds what is no number in its form field"), std::string::npos)
      << error;
  EXPECT_LT(hfn::test::processCpuSeconds() - brokenStart, 10.0 * kSanitizerSlowdown);
}

// What the body says, run in a child process held to that much address space beyond what the
// process holds now; "ended by signal N" when the child did not end by itself. The child's
// threads get stacks of 1 MiB instead of the system's 8: a stack reserves address space it
// mostly never touches, and the helper threads an import starts (as many as there are cores)
// would otherwise weigh in the limit as memory the import does not hold.
template <typename Body>
std::string saidWithin(double bytes, Body body)
{
  int out[2];
  if (::pipe(out) != 0)
    return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    pthread_attr_t small;
    if (::pthread_attr_init(&small) == 0) {
      ::pthread_attr_setstacksize(&small, std::size_t(1) << 20);
      ::pthread_setattr_default_np(&small);
      ::pthread_attr_destroy(&small);
    }
    const rlimit held{rlim_t(double(processStatusKb("VmSize")) * 1024.0 + bytes), RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &held);
    const std::string said = body();
    if (::write(out[1], said.data(), said.size()) < 0)
      ::_exit(2);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, std::size_t(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? said : "ended by signal " + std::to_string(WTERMSIG(status));
}

// A wireframe of 40,000 lines (9.7 MB) imports within ten times its size of address space (it
// takes about seven): each line held as the transfer made it, with a label, a map of its
// sub-shapes and a record of its result, beside its cut and its scene entity, took more than
// sixteen.
TEST_F(CadImport, AnIgesWireframeImportsInMemoryInProportionToTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves the address space that the test holds the process to";
#else
  constexpr int kLines = 40000;
  std::vector<IgesTextEntity> lines;
  for (int i = 0; i < kLines; ++i)
    lines.push_back(igesLine(i));
  const std::string text = igesText(lines, "A wireframe of many lines");
  const std::string path = writeTemp(text, ".igs");
  const std::string said = saidWithin(10.0 * double(text.size()), [&] {
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    try {
      HxSkDatabaseId db = import(path, params, result);
      return std::to_string(result) + " " + std::to_string(db.isNull() ? 0 : entities(db).size());
    } catch (const std::bad_alloc&) {
      return std::string("out of memory");
    }
  });
  EXPECT_EQ(said, std::to_string(eHxSkOk) + " " + std::to_string(kLines));
#endif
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
                      {"STEP: the string at line 49 is 20000 characters long, longer than any name or "
                       "description; its first 10000 are kept"}},
                     db, 0.0);
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  hxSkGetFactory().removeDatabase(db);
  // A refused file prints nothing either.
  EXPECT_EQ(standardOutputOf(
                [&] { importError(writeTemp("ISO-10303-21;\nHEADER;\nno header\nEND-ISO-10303-21;\n", ".stp")); }),
            "");
}

// One token past Open CASCADE's 16 KB buffer refused the whole file, and many long strings or
// one long list took it seconds (its lexer takes the square of a token's length, its parser
// walks a list to its end for each item): the records are read in time that grows with the
// file, each file whole.
TEST_F(CadImport, StepTokensOfAnyLengthAndLongStringsAndListsReadInTime)
{
  const std::string step = readText(kAssembly);
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  const std::string long20k(20000, 'E'), zeros(20000, '0');
  const auto withRecords = [&](const std::string& records) { return replaced(step, end, records + end); };
  const auto repeated = [](int count, const std::function<std::string(int)>& record) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += record(i);
    return text;
  };
  std::string items;
  for (int i = 0; i < 140000; ++i)
    items += (i ? "," : "") + std::to_string(i);
  const std::pair<const char*, std::string> cases[] = {
      {"a comment", withRecords("/* " + long20k + " */\n")},
      {"a keyword", withRecords("#9000 = " + long20k + "('');\n")},
      {"a number",
       replaced(step, "#47 = CARTESIAN_POINT('',(0.,0.,10.));", "#47 = CARTESIAN_POINT('',(0.,0.,10." + zeros + "));")},
      {"an enumeration", withRecords("#9000 = UNKNOWN_THING(." + long20k + ".);\n")},
      {"a binary", withRecords("#9000 = UNKNOWN_THING(\"0" + std::string(20000, 'F') + "\");\n")},
      {"an instance name", withRecords("#" + zeros + "9000 = UNKNOWN_THING(#" + zeros + "47);\n")},
      {"30 strings of 9,999 characters", withRecords(repeated(30,
                                                              [](int i) {
                                                                return "#" + std::to_string(9000 + i) +
                                                                       " = UNKNOWN_THING('" + std::string(9999, 's') +
                                                                       "');\n";
                                                              }))},
      {"4,000 strings of 1,000 characters", withRecords(repeated(4000,
                                                                 [](int i) {
                                                                   return "#" + std::to_string(9000 + i) +
                                                                          " = UNKNOWN_THING('" +
                                                                          std::string(1000, 's') + "');\n";
                                                                 }))},
      {"a list of 140,000 items", withRecords("#9000 = UNKNOWN_THING((" + items + "));\n")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const std::string path = writeTemp(text, ".step");
    const double start = hfn::test::processCpuSeconds();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    const double seconds = hfn::test::processCpuSeconds() - start;
    ASSERT_FALSE(db.isNull()) << result;
    EXPECT_TRUE(hxSkSucceeded(result));
    EXPECT_EQ(entities(db).size(), 2u);
    EXPECT_NEAR(named(entities(db), "Red block").high.z, 10.0, 1e-9);
    EXPECT_LT(seconds, 2.0 * kSanitizerSlowdown);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Lists nested a hundred thousand deep took Open CASCADE's reading of their record past the
// end of the stack: such a record is passed over and named, the rest of the file kept.
TEST_F(CadImport, StepRecordsWhoseListsNestTooDeepArePassedOver)
{
  const std::string step = readText(kAssembly);
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  const auto nested = [](std::size_t depth) { return std::string(depth, '(') + std::string(depth, ')'); };
  struct Case
  {
    std::string record;
    bool passedOver;
  };
  const Case cases[] = {
      {"#9000 = UNKNOWN_THING(" + nested(100000) + ");\n", true},
      {"#9000 = CARTESIAN_POINT(''," + nested(100000) + ");\n", true},
      {"#9000 = UNKNOWN_THING(" + nested(64) + ");\n", true},
      // The record's own list and 63 inside it.
      {"#9000 = UNKNOWN_THING(" + nested(63) + ");\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.substr(0, 40));
    const std::string path = writeTemp(replaced(step, end, c.record + end), ".step");
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    const std::string named = "the record #9000 nests its lists more than 64 deep; it is passed over";
    expectKeptAndNamed({path, 2, c.passedOver ? std::vector<std::string>{named} : std::vector<std::string>{}}, db, 0.0);
    EXPECT_EQ(narrow(db.openObject()->getImportWarnings()).find(named) != std::string::npos, c.passedOver);
    EXPECT_EQ(result, c.passedOver ? eHxSkImportedWithWarnings : eHxSkOk);
    hxSkGetFactory().removeDatabase(db);
  }
}

// A file of stray semicolons kept a message for each of its bytes: past a thousand the
// records passed over are counted, and the warnings still say how many there were.
TEST_F(CadImport, StepRecordsPassedOverPastAThousandAreCountedNotKept)
{
  constexpr std::size_t kStray = 200000;
  std::string strays;
  for (std::size_t i = 0; i < kStray; ++i)
    strays += ";\n";
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  const std::string path = writeTemp(replaced(readText(kAssembly), end, strays + end), ".step");
  {
    const dtkimport::OcctSession session;
    const dtkimport::CadDocument cad = dtkimport::readCadDocument(path);
    EXPECT_LE(cad.problems.size(), 1000u);
    EXPECT_EQ(cad.problems.size() + cad.unlistedProblems, kStray);
  }
  const std::vector<std::string> warnings = report(path).warnings;
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "... and " + std::to_string(kStray - 10) + " more"),
            warnings.end());
}

// An assembly naming 10,000 part files that are not beside it, in a folder of 2,000 others,
// took seconds, the folder listed again for each name: it is listed once, and a part whose
// name differs only in case is still found.
TEST(ExternalParts, ManyPartsNotBesideTheAssemblyAreLookedForInTime)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dtkimport_crowded_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 2000; ++i)
    std::ofstream(folder / ("other" + std::to_string(i) + ".txt")).put('\n');
  std::ofstream(folder / "Bracket.STP").put('\n');
  std::string text = "DATA;\n#1 = DOCUMENT_FILE('D:\\\\parts\\\\bracket.stp','',$,#3,'',$);\n";
  for (int i = 0; i < 10000; ++i)
    text += "#" + std::to_string(i + 2) + " = DOCUMENT_FILE('C:\\\\w\\\\Part" + std::to_string(i) +
            ".STEP','',$,#3,'',$);\n";
  const double start = hfn::test::processCpuSeconds();
  const std::vector<dtkimport::ExternalPart> parts =
      dtkimport::externalPartsOf(text, (folder / "assembly.stp").string());
  const double seconds = hfn::test::processCpuSeconds() - start;
  ASSERT_EQ(parts.size(), 10001u);
  EXPECT_EQ(parts.front().beside, (folder / "Bracket.STP").string());
  EXPECT_TRUE(std::all_of(parts.begin() + 1, parts.end(), [](const auto& p) { return p.beside.empty(); }));
  EXPECT_LT(seconds, 0.5 * kSanitizerSlowdown);
  std::filesystem::remove_all(folder);
}

// A shell's faces are a set: one that lists the cube's six faces 10,000 times (Open CASCADE
// healed each listing as a face of its own, 8 s) is read with each face once, and says so.
TEST_F(CadImport, AStepShellThatListsItsFacesAgainHoldsEachOnce)
{
  const std::string faces = "#39,#159,#259,#306,#353,#360";
  std::string repeated = faces;
  for (int i = 1; i < 10000; ++i)
    repeated += "," + faces;
  const std::string path = writeTemp(replaced(readText(kAssembly), "#38 = CLOSED_SHELL('',(" + faces + "));",
                                              "#38 = CLOSED_SHELL('',(" + repeated + "));"),
                                     ".step");
  const EntityView once = named(entities(import(kAssembly)), "Red block");
  const double start = hfn::test::processCpuSeconds();
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(path, params, result);
  expectKeptAndNamed({path,
                      2,
                      {"STEP: the CLOSED_SHELL #38 names 59994 faces again that it names already; a shell holds each "
                       "of its faces once, and so it is read"}},
                     db, hfn::test::processCpuSeconds() - start);
  EXPECT_LT(hfn::test::processCpuSeconds() - start, 2.0 * kSanitizerSlowdown);
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  const EntityView block = named(entities(db), "Red block");
  EXPECT_EQ(block.triangles, once.triangles);
  EXPECT_NEAR(block.area, once.area, 1e-9 * once.area);
  hxSkGetFactory().removeDatabase(db);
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
      // A run no \X0\ closes goes on to the end of the string: it is cut between its groups.
      {lead.substr(0, 5000), "\\X2\\" + std::string(20000, '4'), 10000},
      {lead.substr(0, 9990), "\\X4\\" + std::string(20000, '4'), 9990},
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
