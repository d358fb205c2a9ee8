// STEP records that name themselves again through what they name, of every kind and through
// every kind of attribute, and chains of them too deep to follow: Open CASCADE read each by
// reading what it names first until it ran out of stack. Each is named and left out with
// what names it; the rest of the file is read.
#include "CadImportFixture.h"
#include "ProcessCpuTime.h"
#include "StepPartText.h"

#include "document/StepReferenceGraph.h"

#include <sys/resource.h>

#include <functional>

using namespace dtkimport_test;

namespace {

std::string cycle(const std::vector<std::pair<int, std::string>>& records)
{
  std::string text = "comes back to itself through the records it names (";
  for (const auto& [number, type] : records)
    text += ref(number) + " " + type + ", ";
  return text + ref(records.front().first) + " again); it is left out";
}

// Adds a case's records to the file; what the warnings must say of them (nothing: the file
// imports without a warning).
using Hostile = std::function<std::string(StepPartText&)>;

struct Case
{
  const char* what;
  Hostile records;
  std::size_t parts; // drawn, "Beside" among them
};

double peakMemory()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) * 1024.0;
}

void expectReadAndNamed(const std::string& path, const std::string& named, std::size_t parts)
{
  const double start = hfn::test::processCpuSeconds();
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = hxSkGetFactory().importFile(dtkimport::toHxString(path), &params, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_EQ(result, named.empty() ? eHxSkOk : eHxSkImportedWithWarnings) << warnings;
  EXPECT_NE(warnings.find(named), std::string::npos) << named << "\nin\n" << warnings;
  EXPECT_EQ(entities(db).size(), parts) << warnings;
  EXPECT_LT(hfn::test::processCpuSeconds() - start, 10.0 * kSanitizerSlowdown);
  EXPECT_LT(peakMemory(), 2e9);
  hxSkGetFactory().removeDatabase(db);
}

const int kDeep = int(dtkimport::kDeepestReferences);

} // namespace

TEST_F(CadImport, StepRecordsThatComeBackToThemselvesOrNestTooDeepAreLeftOutAndTheRestRead)
{
  const Case cases[] = {
      {"a trimmed curve of itself",
       [](StepPartText& s) {
         const int n = s.next();
         s.wire("Hostile", s.add(trimmed(n)));
         return cycle({{n, "TRIMMED_CURVE"}});
       },
       1},
      {"two trimmed curves, each of the other",
       [](StepPartText& s) {
         const int n = s.next();
         s.add(trimmed(n + 1));
         s.add(trimmed(n));
         s.wire("Hostile", n);
         return cycle({{n, "TRIMMED_CURVE"}, {n + 1, "TRIMMED_CURVE"}});
       },
       1},
      {"three trimmed curves in a ring",
       [](StepPartText& s) {
         const int n = s.next();
         s.add(trimmed(n + 1));
         s.add(trimmed(n + 2));
         s.add(trimmed(n));
         s.wire("Hostile", n + 1);
         return cycle({{n, "TRIMMED_CURVE"}, {n + 1, "TRIMMED_CURVE"}, {n + 2, "TRIMMED_CURVE"}});
       },
       1},
      {"a surface curve whose 3D curve is itself",
       [](StepPartText& s) {
         const int plane = s.plane(), n = s.next();
         s.wire("Hostile", s.add("SURFACE_CURVE(''," + ref(n) + ",(" + ref(plane) + "),.CURVE_3D.)"));
         return cycle({{n, "SURFACE_CURVE"}});
       },
       1},
      {"an offset surface of itself",
       [](StepPartText& s) {
         const int n = s.next();
         s.face("Hostile", s.add("OFFSET_SURFACE(''," + ref(n) + ",1.,.F.)"), 1.0);
         return cycle({{n, "OFFSET_SURFACE"}});
       },
       1},
      {"a rectangular trimmed surface of itself",
       [](StepPartText& s) {
         const int n = s.next();
         s.face("Hostile", s.add("RECTANGULAR_TRIMMED_SURFACE(''," + ref(n) + ",0.,1.,0.,1.,.T.,.T.)"), 0.0);
         return cycle({{n, "RECTANGULAR_TRIMMED_SURFACE"}});
       },
       1},
      {"an offset curve of a trimmed curve of it",
       [](StepPartText& s) {
         const int up = s.add("DIRECTION('',(0.,0.,1.))"), n = s.next();
         s.add("OFFSET_CURVE_3D(''," + ref(n + 1) + ",1.,.F.," + ref(up) + ")");
         s.wire("Hostile", s.add(trimmed(n)));
         return cycle({{n, "OFFSET_CURVE_3D"}, {n + 1, "TRIMMED_CURVE"}});
       },
       1},
      {"a surface of revolution of a surface curve on it",
       [](StepPartText& s) {
         const int at = s.add("CARTESIAN_POINT('',(0.,0.,0.))");
         const int axis = s.add("AXIS1_PLACEMENT(''," + ref(at) + "," + ref(s.add("DIRECTION('',(0.,0.,1.))")) + ")");
         const int line = s.line(), n = s.next();
         s.add("SURFACE_OF_REVOLUTION(''," + ref(n + 1) + "," + ref(axis) + ")");
         s.add("SURFACE_CURVE(''," + ref(line) + ",(" + ref(n) + "),.CURVE_3D.)");
         s.face("Hostile", n, 0.0);
         return cycle({{n, "SURFACE_OF_REVOLUTION"}, {n + 1, "SURFACE_CURVE"}});
       },
       1},
      // Through a list: a composite curve whose segment runs along the composite curve.
      {"a composite curve of a segment of itself",
       [](StepPartText& s) {
         const int n = s.next();
         s.add("COMPOSITE_CURVE('',(" + ref(n + 1) + "),.F.)");
         s.add("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + ref(n) + ")");
         s.wire("Hostile", n);
         return cycle({{n, "COMPOSITE_CURVE"}, {n + 1, "COMPOSITE_CURVE_SEGMENT"}});
       },
       1},
      // Through a select in a list: a set that is one of its own elements.
      {"a curve set among its own curves",
       [](StepPartText& s) {
         const int line = s.line(), n = s.next();
         s.add("GEOMETRIC_CURVE_SET('',(" + ref(n) + "," + ref(line) + "))");
         s.part("Hostile", s.add("GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(" + ref(n) + ")," +
                                 ref(s.geometry()) + ")"));
         return cycle({{n, "GEOMETRIC_CURVE_SET"}});
       },
       1},
      // Through a representation's items: an item that maps the representation it is in.
      {"a representation that maps itself",
       [](StepPartText& s) {
         const int at = s.add("CARTESIAN_POINT('',(0.,0.,0.))");
         const int origin = s.add("AXIS2_PLACEMENT_3D(''," + ref(at) + ",$,$)");
         const int n = s.next();
         s.add("SHAPE_REPRESENTATION('',(" + ref(n + 2) + "," + ref(origin) + ")," + ref(s.geometry()) + ")");
         s.add("REPRESENTATION_MAP(" + ref(origin) + "," + ref(n) + ")");
         s.add("MAPPED_ITEM(''," + ref(n + 1) + "," + ref(origin) + ")");
         s.part("Hostile", n);
         return cycle({{n, "SHAPE_REPRESENTATION"}, {n + 2, "MAPPED_ITEM"}, {n + 1, "REPRESENTATION_MAP"}});
       },
       1},
      // Open CASCADE checks every record before it transfers any, those of no part too.
      {"a cycle that no part holds",
       [](StepPartText& s) {
         const int n = s.next();
         s.add(trimmed(n));
         s.add("SHAPE_REPRESENTATION('',(" + ref(n) + ")," + ref(s.geometry()) + ")");
         return cycle({{n, "TRIMMED_CURVE"}});
       },
       1},
      {"5,000 trimmed curves down to a line",
       [](StepPartText& s) {
         int curve = s.line();
         for (int i = 0; i < 5000; ++i)
           curve = s.add(trimmed(curve));
         s.wire("Chain", curve);
         return std::string();
       },
       2},
      {"5,000 offset surfaces down to a plane",
       [](StepPartText& s) {
         int surface = s.plane();
         for (int i = 0; i < 5000; ++i)
           surface = s.add("OFFSET_SURFACE(''," + ref(surface) + ",1.,.F.)");
         s.face("Chain", surface, 5000.0);
         return std::string();
       },
       2},
      // The kind that takes most stack per record, just inside the bound: more than a
      // thread's usual stack holds.
      {"offset surfaces just inside the bound",
       [](StepPartText& s) {
         int surface = s.plane();
         for (int i = 0; i < kDeep - 20; ++i)
           surface = s.add("OFFSET_SURFACE(''," + ref(surface) + ",1.,.F.)");
         s.face("Chain", surface, kDeep - 20);
         return std::string();
       },
       2},
      {"trimmed curves just past the bound",
       [](StepPartText& s) {
         int curve = s.line();
         for (int i = 0; i < kDeep + 20; ++i)
           curve = s.add(trimmed(curve));
         s.wire("Chain", curve);
         return "heads a chain of records more than " + std::to_string(kDeep) + " deep";
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepPartText step;
    const std::string named = c.records(step);
    expectReadAndNamed(writeTemp(step.text(), ".step"), named, c.parts);
  }
}

// The same of the edges of a solid's faces: an oriented edge of itself, a seam edge that
// orients the edge orienting it (one in Open CASCADE's model), the short name of an oriented
// edge, and a cycle behind a quote left open, which the reader recovers past. The face goes,
// and with it the faces that share its edge; the block keeps the others. And of a usage that
// places a product inside itself as Open CASCADE reads it, though not as the text names
// it: the link of its shapes names the assembly's representation for the part's, which the
// transfer takes for the product placed.
TEST_F(CadImport, StepEdgesAndUsagesThatComeBackToThemselvesAreLeftOutWithWhatNamesThem)
{
  const std::string step = readText(dataFile("assembly.step"));
  const std::string edge = "#105 = ORIENTED_EDGE('',*,*,#106,.T.);";
  const std::string selfEdge = "#105 = ORIENTED_EDGE('',*,*,#105,.T.);";
  struct EdgeCase
  {
    std::string text;
    std::string named;
    std::size_t parts;
  };
  const EdgeCase cases[] = {
      {replaced(step, edge, selfEdge),
       "the ORIENTED_EDGE #105 at line 129 comes back to itself through the records it names (#105 ORIENTED_EDGE, "
       "#105 again); it is left out, with the 3 records",
       2},
      {replaced(step, "#43 = EDGE_CURVE('',#44,#46,#48,.T.);", "#43 = SEAM_EDGE('',*,*,#42,.T.,#53);"),
       "the ORIENTED_EDGE #42 at line 58 comes back to itself through the records it names (#42 ORIENTED_EDGE, #43 "
       "SEAM_EDGE, #42 again)",
       2},
      {replaced(step, "#42 = ORIENTED_EDGE('',*,*,#43,.F.);", "#42 = ORNEDG('',*,*,#42,.F.);"),
       "the ORIENTED_EDGE #42 at line 58 comes back to itself", 2},
      {replaced(replaced(step, "#38 = CLOSED_SHELL('',(#39,", "#38 = CLOSED_SHELL('',(#39,'39,"), edge, selfEdge),
       "the ORIENTED_EDGE #105 at line 129 comes back to itself", 1},
      // The block is read as a part of its own, unplaced.
      {replaced(step, "#373 = ( REPRESENTATION_RELATIONSHIP('','',#36,#10) ",
                "#373 = ( REPRESENTATION_RELATIONSHIP('','',#10,#10) "),
       "the NEXT_ASSEMBLY_USAGE_OCCURRENCE #376 at line 447 places \"Bracket assembly\" (product definition #5 at "
       "line 17) inside itself; it is left out, with the 2 records that name it",
       2},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.named);
    expectReadAndNamed(writeTemp(c.text, ".step"), "STEP: " + c.named, c.parts);
  }
}
