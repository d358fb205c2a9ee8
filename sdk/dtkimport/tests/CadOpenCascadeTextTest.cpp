// What Open CASCADE says reaches the user in the import's words. Parts that give its mesher
// nothing to cut (points alone, nothing at all, faces that all lie within one point) are
// named as such and the rest of the file drawn: the mesher refused a part of no size with a
// text of its own functions ("BRepMesh_IncrementalMesh::initParameters : invalid parameter
// value"), which the import passed on. Its reader's notes on the records say what they are.
#include "CadImportFixture.h"
#include "StepPartText.h"

#include <functional>

using namespace dtkimport_test;

namespace {

struct Case
{
  const char* what;
  std::function<void(StepPartText&)> part; // adds the part "Odd"
  std::string named;                       // in the warnings; empty: none
  std::size_t parts;                       // drawn, "Beside" among them
};

void pointSet(StepPartText& s, int count)
{
  std::string points;
  for (int i = 0; i < count; ++i)
    points += (points.empty() ? "" : ",") + ref(s.point(i, 0, 0));
  const int set = s.add("GEOMETRIC_SET('',(" + points + "))");
  s.part("Odd", s.add("GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(" + ref(set) + ")," +
                      ref(s.geometry()) + ")"));
}

// A part of one face, a whole sphere of the radius given.
void sphere(StepPartText& s, double radius)
{
  const int frame = s.add("AXIS2_PLACEMENT_3D(''," + ref(s.point(0, 0, 0)) + ",$,$)");
  char surface[96];
  std::snprintf(surface, sizeof surface, "SPHERICAL_SURFACE('',%s,%.17g)", ref(frame).c_str(), radius);
  const int face = s.add("ADVANCED_FACE('',()," + ref(s.add(surface)) + ",.T.)");
  const int model = s.add("SHELL_BASED_SURFACE_MODEL('',(" + ref(s.add("OPEN_SHELL('',(" + ref(face) + "))")) + "))");
  s.part("Odd", s.add("MANIFOLD_SURFACE_SHAPE_REPRESENTATION('',(" + ref(model) + ")," + ref(s.geometry()) + ")"));
}

} // namespace

TEST_F(CadImport, PartsWithNothingToDrawAreNamedInTheImportsWordsAndTheRestDrawn)
{
  const Case cases[] = {
      {"one point", [](StepPartText& s) { pointSet(s, 1); },
       "the part \"Odd\" is left out: it holds no surface to draw, only 1 point", 1},
      {"three points", [](StepPartText& s) { pointSet(s, 3); },
       "the part \"Odd\" is left out: it holds no surface to draw, only 3 points", 1},
      {"points as a representation's items, which Open CASCADE makes nothing of",
       [](StepPartText& s) {
         const int a = s.point(0, 0, 0), b = s.point(1, 0, 0);
         s.part("Odd", s.add("SHAPE_REPRESENTATION('',(" + ref(a) + "," + ref(b) + ")," + ref(s.geometry()) + ")"));
       },
       "the part \"Odd\" is left out: it draws nothing: Open CASCADE made no face, curve or point of it", 1},
      // Open CASCADE heals away faces and curves of no size at all.
      {"a cube of no size", [](StepPartText& s) { s.cube("Odd", 0.0); },
       "the part \"Odd\" is left out: it draws nothing: Open CASCADE made no face, curve or point of it", 1},
      // Faces that Open CASCADE keeps, though they have no size to speak of.
      {"a cube of 0.00000005 mm", [](StepPartText& s) { s.cube("Odd", 5e-8); },
       "the part \"Odd\" is left out: it holds no surface to draw: its faces all lie within one point", 1},
      {"a sphere of radius 0.000000001 mm", [](StepPartText& s) { sphere(s, 1e-9); },
       "the part \"Odd\" is left out: it holds no surface to draw: its faces all lie within one point", 1},
      {"a line segment of no length",
       [](StepPartText& s) {
         s.wire("Odd", s.add("TRIMMED_CURVE(''," + ref(s.line()) +
                             ",(PARAMETER_VALUE(2.)),(PARAMETER_VALUE(2.)),.T.,.PARAMETER.)"));
       },
       "the part \"Odd\" is left out: it draws nothing: Open CASCADE made no face, curve or point of it", 1},
      // Its neighbours are drawn: a cube a hundred thousandth of a millimetre across, which
      // the mesher was asked to cut finer than it cuts, a sphere and a cube of a millimetre.
      {"a cube of 0.00001 mm", [](StepPartText& s) { s.cube("Odd", 1e-5); }, "", 2},
      {"a sphere of radius 1 mm", [](StepPartText& s) { sphere(s, 1.0); }, "", 2},
      {"a cube of 1 mm", [](StepPartText& s) { s.cube("Odd", 1.0); }, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepPartText step;
    c.part(step);
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(writeTemp(step.text(), ".step"), params, result);
    ASSERT_FALSE(db.isNull());
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    EXPECT_EQ(result, c.named.empty() ? eHxSkOk : eHxSkImportedWithWarnings) << warnings;
    EXPECT_NE(warnings.find(c.named), std::string::npos) << c.named << "\nin\n" << warnings;
    // No text of Open CASCADE's own: its functions are named Class::Function.
    EXPECT_EQ(warnings.find("::"), std::string::npos) << warnings;
    const std::vector<EntityView> scene = entities(db);
    EXPECT_EQ(scene.size(), c.parts) << warnings;
    named(scene, "Beside");
    if (c.parts == 2) {
      EXPECT_GT(named(scene, "Odd").triangles, 0u);
    }
    hxSkGetFactory().removeDatabase(db);
  }
}

TEST_F(CadImport, OpenCascadesNotesOnTheRecordsAreSaidInTheImportsWords)
{
  struct Note
  {
    const char* what;
    std::function<std::string(StepPartText&)> text; // the file's
    std::string note;                               // Open CASCADE's own
  };
  const Note notes[] = {
      {"a reference to a record not in the file",
       [](StepPartText& s) {
         s.wire("Odd", s.add(trimmed(s.next() + 1000)));
         return s.text();
       },
       "Unresolved Reference"},
      {"a number where a header's string belongs",
       [](StepPartText& s) {
         return replaced(s.text(), "FILE_NAME('','',(''),(''),'','','')", "FILE_NAME('','',(''),(''),'','',7)");
       },
       "not a quoted String"},
  };
  for (const Note& n : notes) {
    SCOPED_TRACE(n.what);
    StepPartText step;
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(writeTemp(n.text(step), ".step"), params, result);
    ASSERT_FALSE(db.isNull());
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    const std::size_t at = warnings.find(n.note);
    ASSERT_NE(at, std::string::npos) << warnings;
    const std::size_t line = warnings.rfind('\n', at) + 1;
    const std::string said = "STEP: Open CASCADE's reader found a fault in the file and read past it (";
    EXPECT_EQ(warnings.compare(line, said.size(), said), 0) << warnings;
    hxSkGetFactory().removeDatabase(db);
  }
}
