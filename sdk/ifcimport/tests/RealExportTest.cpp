// What real exports write that the import must still read right: angles without a unit,
// styles below the top item, neighbouring schema names, plan drawings beside the model,
// faces listed more than once, and cuts through tessellated openings.

#include "ImportFixture.h"

#include <limits>

using namespace ifcimport_test;

namespace {

class RealExport : public IfcImport
{};

std::string textOfFile(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The proxy file with `from` replaced by `to` (the fixture's own records among them).
std::string editedProxyFile(const std::string& data, const std::string& from, const std::string& to,
                            const std::string& schema = "IFC4")
{
  const std::string path = proxyFile(data, schema);
  std::string text = textOfFile(path);
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  std::ofstream(path) << text;
  return path;
}

// The proxy's first entity in the database.
HxSkSmartPtr<HxSkEntity> firstEntity(const HxSkDatabaseId& db)
{
  return db.openObject()->getModels().front().openObject()->getEntities().front().openObject();
}

// A half disc of radius 1 extruded by 1: an arc from (1, 0) to (-1, 0) trimmed by the
// parameters and points given, closed by its diameter.
std::string halfDisc(const std::string& start, const std::string& end)
{
  return "#50=IFCEXTRUDEDAREASOLID(#60,#10,#12,1.);\n#60=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#61);\n"
         "#61=IFCCOMPOSITECURVE((#62,#63),.F.);\n#62=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#64);\n"
         "#63=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#66);\n"
         "#64=IFCTRIMMEDCURVE(#65,(" +
         start + "),(" + end +
         "),.T.,.PARAMETER.);\n#65=IFCCIRCLE(#13,1.);\n"
         "#70=IFCCARTESIANPOINT((1.,0.));\n#71=IFCCARTESIANPOINT((-1.,0.));\n#66=IFCPOLYLINE((#71,#70));\n";
}

TEST_F(RealExport, AnglesWithoutAUnitAreReadInTheUnitTheFileWritesThem)
{
  const std::string declared = "#3=IFCUNITASSIGNMENT((#4,#5));";
  const std::string none = "#3=IFCUNITASSIGNMENT((#4));";
  const std::string degree =
      "#3=IFCUNITASSIGNMENT((#4,#6));\n#6=IFCCONVERSIONBASEDUNIT(#7,.PLANEANGLEUNIT.,'DEGREE',#8);"
      "\n#7=IFCDIMENSIONALEXPONENTS(0,0,0,0,0,0,0);\n"
      "#8=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174532925199433),#5);";
  using Source = ifcimport::AngleUnitSource;
  const struct
  {
    const char* what;
    std::string units, start, end;
    double toRadians;
    Source source;
  } cases[] = {
      {"degrees that the trim points fit", none, "#70,IFCPARAMETERVALUE(0.)", "#71,IFCPARAMETERVALUE(180.)", kPi / 180,
       Source::TrimPoints},
      {"degrees beyond a full turn of radians", none, "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(180.)", kPi / 180,
       Source::FullTurns},
      {"radians that the trim points fit", none, "#70,IFCPARAMETERVALUE(0.)", "#71,IFCPARAMETERVALUE(3.14159265)", 1.0,
       Source::TrimPoints},
      {"radians with nothing to tell", none, "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(3.14159265)", 1.0,
       Source::Default},
      {"declared radians", declared, "#70,IFCPARAMETERVALUE(0.)", "#71,IFCPARAMETERVALUE(3.14159265)", 1.0,
       Source::Declared},
      {"declared degrees", degree, "#70,IFCPARAMETERVALUE(0.)", "#71,IFCPARAMETERVALUE(180.)", kPi / 180,
       Source::Declared},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = editedProxyFile(halfDisc(c.start, c.end), declared, c.units);
    const ifcimport::IfcImportReport report = IfcImport::report(path);
    EXPECT_NEAR(report.angleUnit.toRadians, c.toRadians, 1e-12);
    EXPECT_EQ(report.angleUnit.source, c.source);
    // Degrees taken where the file names no unit are told.
    const bool told = c.source != Source::Declared && c.toRadians != 1.0;
    EXPECT_EQ(report.notes.size(), told ? 1u : 0u);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const Shells s = shellsImportedWhole(path, modeler);
      EXPECT_NEAR(s.volume, kPi / 2, 0.01);
      EXPECT_NEAR(s.size().y, 1.0, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

// A red, a green and a blue surface style, #900 to #902.
const char* const kStyles = "#900=IFCSURFACESTYLE('red',.BOTH.,(#910));\n#910=IFCSURFACESTYLESHADING(#920,$);\n"
                            "#920=IFCCOLOURRGB($,1.,0.,0.);\n#901=IFCSURFACESTYLE('green',.BOTH.,(#911));\n"
                            "#911=IFCSURFACESTYLESHADING(#921,$);\n#921=IFCCOLOURRGB($,0.,1.,0.);\n"
                            "#902=IFCSURFACESTYLE('blue',.BOTH.,(#912));\n#912=IFCSURFACESTYLESHADING(#922,$);\n"
                            "#922=IFCCOLOURRGB($,0.,0.,1.);\n";

TEST_F(RealExport, StylesBelowTheTopItemColourIt)
{
  // A cube 0..1, #60; a half-space that keeps z below 0.5, #70; one that keeps x below 0.5, #75.
  const std::string box = "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,1.);\n#61=IFCRECTANGLEPROFILEDEF(.AREA.,$,#62,1.,1.);\n"
                          "#62=IFCAXIS2PLACEMENT2D(#63,$);\n#63=IFCCARTESIANPOINT((0.5,0.5));\n";
  const std::string halfSpaces =
      "#70=IFCHALFSPACESOLID(#71,.F.);\n#71=IFCPLANE(#72);\n#72=IFCAXIS2PLACEMENT3D(#73,$,$);\n"
      "#73=IFCCARTESIANPOINT((0.,0.,0.5));\n#75=IFCHALFSPACESOLID(#76,.F.);\n#76=IFCPLANE(#77);\n"
      "#77=IFCAXIS2PLACEMENT3D(#78,#79,$);\n#78=IFCCARTESIANPOINT((0.5,0.,0.));\n#79=IFCDIRECTION((1.,0.,0.));\n";
  std::string openShell = cubeShell(100, 0.0, 1.0);
  openShell.replace(openShell.find("IFCCLOSEDSHELL"), 14, "IFCOPENSHELL");
  const struct
  {
    const char* what;
    std::string records;
    HxSkColorDef color;
    double volume;
  } cases[] = {
      {"a styled shell of a surface model",
       openShell + "#50=IFCSHELLBASEDSURFACEMODEL((#130));\n#800=IFCSTYLEDITEM(#130,(#900),$);\n",
       {255, 0, 0},
       1.0},
      {"a styled first operand two clippings deep",
       box + halfSpaces +
           "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#55,#75);\n"
           "#55=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n#800=IFCSTYLEDITEM(#60,(#901),$);\n",
       {0, 255, 0},
       0.25},
      {"the nearer of two styles",
       box + halfSpaces +
           "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#55,#75);\n"
           "#55=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#60,#70);\n#800=IFCSTYLEDITEM(#60,(#901),$);\n"
           "#801=IFCSTYLEDITEM(#55,(#902),$);\n",
       {0, 0, 255},
       0.25},
      {"the outer of two mapped items",
       box + "#50=IFCMAPPEDITEM(#80,#84);\n#80=IFCREPRESENTATIONMAP(#10,#81);\n"
             "#81=IFCSHAPEREPRESENTATION(#2,'Body','MappedRepresentation',(#82));\n#82=IFCMAPPEDITEM(#83,#84);\n"
             "#83=IFCREPRESENTATIONMAP(#10,#85);\n#85=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#60));\n"
             "#84=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n#800=IFCSTYLEDITEM(#50,(#902),$);\n",
       {0, 0, 255},
       1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = proxyFile(c.records + kStyles);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      EXPECT_EQ(firstEntity(db)->getColor(), c.color);
      EXPECT_NEAR(std::fabs(shells(db).volume), c.volume, 1e-6);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(RealExport, EachShellOfASurfaceModelTakesItsOwnStyle)
{
  // Two cubes as the shells of one model: the first styled red, the second not, the model
  // blue.
  const std::string path = proxyFile(cubeShell(100, 0.0, 1.0) + cubeShell(200, 2.0, 3.0) +
                                     "#50=IFCSHELLBASEDSURFACEMODEL((#130,#230));\n"
                                     "#800=IFCSTYLEDITEM(#130,(#900),$);\n#801=IFCSTYLEDITEM(#50,(#902),$);\n" +
                                     kStyles);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const auto entity = firstEntity(db);
    const auto geometries = entity->getGeometryDataList();
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(entity->getColor(), HxSkColorDef(255, 0, 0));
    EXPECT_EQ(geometries[1].openObject()->getColor(), HxSkColorDef(0, 0, 255));
    EXPECT_NEAR(shells(db).volume, 2.0, 1e-9);
  }
  std::filesystem::remove(path);
}

TEST_F(RealExport, NeighbourSchemasAreReadByTheModuleThatHoldsThemAndSaySo)
{
  const std::string cube =
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n";
  const struct
  {
    const char* fileSchema;
    const char* schema;
    bool warned;
  } cases[] = {
      {"IFC4RC4", "IFC4X1", true},     {"IFC4X3_ADD2", "IFC4X1", true},  {"IFC4", "IFC4X1", false},
      {"IFC2X3_TC1", "IFC2X3", false}, {"IFC2X2_FINAL", "IFC2X3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileSchema);
    const std::string path = proxyFile(cube, c.fileSchema);
    const ifcimport::IfcImportReport report = IfcImport::report(path);
    EXPECT_EQ(report.fileSchema, c.fileSchema);
    EXPECT_EQ(report.schema, c.schema);
    EXPECT_EQ(report.scene.entities, 1u);
    HxSkIfcImportParams params = paramsFor(0);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, c.warned ? eHxSkImportedWithWarnings : eHxSkOk);
    const std::string warnings = ifcimport::toUtf8(db.openObject()->getImportWarnings());
    const std::string named = std::string(c.fileSchema) + " is read as " + c.schema;
    EXPECT_EQ(warnings.find(named) != std::string::npos, c.warned) << warnings;
    std::filesystem::remove(path);
  }
  // A schema no module holds is still refused, by name.
  const std::string path = proxyFile(cube, "IFC5");
  HxSkIfcImportParams params = paramsFor(0);
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(import(path, params, result).isNull());
  EXPECT_NE(result, eHxSkOk);
  std::filesystem::remove(path);
}

TEST_F(RealExport, PlanDrawingsStayOutOfTheModel)
{
  // The proxy's body is a cube from z = 1 to 2; each case adds a plan symbol at z = 0, far
  // off, to the proxy, and an annotation that has nothing but one.
  const std::string records =
      "#50=IFCEXTRUDEDAREASOLID(#51,#52,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n"
      "#52=IFCAXIS2PLACEMENT3D(#53,$,$);\n#53=IFCCARTESIANPOINT((0.,0.,1.));\n"
      "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42,#44));\n"
      "#44=IFCSHAPEREPRESENTATION(%s,'%s','%s',(#45));\n#45=IFCPOLYLINE((#46,#47));\n"
      "#46=IFCCARTESIANPOINT((5.,5.,0.));\n#47=IFCCARTESIANPOINT((9.,5.,0.));\n"
      "#80=IFCANNOTATION('2kTvXnbbzCWw8lcMd1dR4o',$,'note',$,$,#20,#81);\n"
      "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#44));\n"
      "#30=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',2,1.0E-5,#10,$);\n"
      "#31=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Annotation','Plan',*,*,*,*,#30,$,.PLAN_VIEW.,$);\n"
      "#32=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Annotation','Model',*,*,*,*,#2,$,.PLAN_VIEW.,$);\n"
      "#33=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('FootPrint','Model',*,*,*,*,#2,$,.MODEL_VIEW.,$);\n";
  const struct
  {
    const char* what;
    const char* context;
    const char* identifier;
    const char* type;
    bool drawn;
  } cases[] = {
      {"a plan subcontext", "#31", "Annotation", "Curve2D", false},
      {"a plan view of the model context", "#32", "FootPrint", "Curve2D", false},
      {"the plan context itself", "#30", "FootPrint", "Curve2D", false},
      {"a 2D annotation", "#2", "Annotation", "Annotation2D", false},
      {"a foot print of the model", "#33", "FootPrint", "Curve2D", true},
      {"a walking line of the model", "#2", "WalkingLine", "Curve2D", true},
      {"a boundary of lines in the model", "#2", "Boundary", "GeometricSet", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char data[4096];
    std::snprintf(data, sizeof data, records.c_str(), c.context, c.identifier, c.type);
    const std::string path = editedProxyFile(data, "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n", "");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      // The proxy draws its body alone, none of the lines beside it; the annotation shows its
      // outline only where it is one of the model.
      EXPECT_EQ(db.openObject()->getModels().front().openObject()->getEntities().size(), c.drawn ? 2u : 1u);
      const HxGeExtents3d box = firstEntity(db)->getExtents();
      EXPECT_NEAR(box.minPoint().z, 1.0, 1e-9);
      EXPECT_NEAR(box.maxPoint().x, 0.5, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

// A cube from z0 to z0 + 1 as the extrusion #id, its profile #id + 1 and placement #id + 2..
std::string cubeAt(int id, double z0)
{
  const auto at = [id](int k) { return "#" + std::to_string(id + k); };
  return at(0) + "=IFCEXTRUDEDAREASOLID(" + at(1) + "," + at(2) + ",#12,1.);\n" + at(1) +
         "=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n" + at(2) + "=IFCAXIS2PLACEMENT3D(" + at(3) + ",$,$);\n" +
         at(3) + "=IFCCARTESIANPOINT((0.,0.," + std::to_string(z0) + "));\n";
}

TEST_F(RealExport, BodiesOfAContextTypedPlanAreDrawn)
{
  // Precast exports type their only 3D context 'Plan': its bodies are the model all the same.
  const std::string model = "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,";
  const std::string plan = "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',3,";
  const std::string body = "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));";
  const struct
  {
    const char* what;
    std::string context, representation, more;
  } cases[] = {
      {"a body of the only 3D context, typed plan", plan, body, ""},
      {"an unnamed solid of the only 3D context, typed plan", plan,
       "#42=IFCSHAPEREPRESENTATION(#2,$,'SweptSolid',(#50));", ""},
      {"a body of a 3D context typed plan beside the model's", model,
       "#42=IFCSHAPEREPRESENTATION(#30,'Body','SweptSolid',(#50));",
       "#30=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',3,1.0E-5,#10,$);\n"},
      {"a body of a subcontext typed plan", plan, "#42=IFCSHAPEREPRESENTATION(#31,'Body','SweptSolid',(#50));",
       "#31=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Plan',*,*,*,*,#2,$,.MODEL_VIEW.,$);\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = editedProxyFile(cubeAt(50, 0.0) + c.more, model, c.context);
    std::string text = textOfFile(path);
    text.replace(text.find(body), body.size(), c.representation);
    std::ofstream(path) << text;
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_EQ(s.entities, 1u);
      EXPECT_NEAR(s.volume, 1.0, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(RealExport, BodiesOfA2dPlanContextAreDrawnWhereTheyHoldSolids)
{
  // The proxy's body lies in a 2D context typed plan beside the model's; a second proxy, #90,
  // draws a cube of the model's context from z = 5 to 6, so that the file imports either way.
  const std::string body = "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));";
  const std::string records = cubeAt(50, 0.0) + cubeAt(60, 5.0) +
                              "#30=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Plan',2,1.0E-5,#10,$);\n"
                              "#31=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Plan',*,*,*,*,#30,$,.MODEL_VIEW.,$);\n"
                              "#90=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'other',$,$,#20,#91,$,$);\n"
                              "#91=IFCPRODUCTDEFINITIONSHAPE($,$,(#92));\n"
                              "#92=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#60));\n"
                              "#70=IFCPOLYLINE((#71,#72));\n#71=IFCCARTESIANPOINT((0.,0.));\n"
                              "#72=IFCCARTESIANPOINT((1.,0.));\n#80=IFCMAPPEDITEM(#81,#84);\n"
                              "#81=IFCREPRESENTATIONMAP(#10,#82);\n"
                              "#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
                              "#84=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n";
  const struct
  {
    const char* what;
    std::string representation;
    bool drawn;
  } cases[] = {
      {"a solid", "#42=IFCSHAPEREPRESENTATION(#30,'Body','SweptSolid',(#50));", true},
      {"a solid of a subcontext", "#42=IFCSHAPEREPRESENTATION(#31,'Body','SweptSolid',(#50));", true},
      {"a solid beside a line", "#42=IFCSHAPEREPRESENTATION(#30,'Body','SweptSolid',(#70,#50));", true},
      {"a mapped solid", "#42=IFCSHAPEREPRESENTATION(#30,'Body','MappedRepresentation',(#80));", true},
      {"a line alone", "#42=IFCSHAPEREPRESENTATION(#30,'Body','Curve2D',(#70));", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = editedProxyFile(records, body, c.representation);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport report = IfcImport::report(path, paramsFor(modeler));
      EXPECT_EQ(report.entities.count(40), c.drawn ? 1u : 0u);
      // What is not drawn is named: the representation, as a plan drawing.
      ASSERT_EQ(report.skipped.size(), c.drawn ? 0u : 1u);
      if (!c.drawn) {
        EXPECT_EQ(report.skipped.front().label, 42u);
        EXPECT_NE(report.skipped.front().reason.find("plan"), std::string::npos) << report.skipped.front().reason;
        continue;
      }
      const Shells s = shells(importWith(path, modeler), "proxy");
      EXPECT_NEAR(s.volume, 1.0, 1e-9);
      EXPECT_NEAR(s.low.z, 0.0, 1e-9);
      EXPECT_NEAR(s.high.z, 1.0, 1e-9);
    }
    std::filesystem::remove(path);
  }
  // Beside a body of the model's context, the plan's solid is not the one drawn, listed first.
  const std::string path = editedProxyFile(records, "(#42));\n" + body,
                                           "(#43,#42));\n#43=IFCSHAPEREPRESENTATION(#30,'Body','SweptSolid',(#50));\n"
                                           "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#60));");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const Shells s = shells(importWith(path, modeler), "proxy");
    EXPECT_NEAR(s.volume, 1.0, 1e-9);
    EXPECT_NEAR(s.low.z, 5.0, 1e-9);
  }
  std::filesystem::remove(path);
}

TEST_F(RealExport, OneBodyOfSeveralIsDrawn)
{
  // The model's body is a cube from z = 1 to 2 (#50); the others lie from z = 5 to 6 (#60), so
  // that the box tells which one is drawn.
  const std::string shape = "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));";
  const std::string body = "#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n";
  const std::string bodyContext =
      "#31=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*,#2,$,.MODEL_VIEW.,$);\n";
  const struct
  {
    const char* what;
    std::string representations, more;
  } cases[] = {
      {"the same solid without a context, then in the model's", "(#43,#42)",
       "#43=IFCSHAPEREPRESENTATION($,'Body','SweptSolid',(#60));\n"},
      {"a body in another subcontext, then in the model's Body subcontext", "(#43,#44)",
       bodyContext + "#32=IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Other','Model',*,*,*,*,#2,$,.MODEL_VIEW.,$);\n"
                     "#43=IFCSHAPEREPRESENTATION(#32,'Body','SweptSolid',(#60));\n"
                     "#44=IFCSHAPEREPRESENTATION(#31,'Body','SweptSolid',(#50));\n"},
      {"a tessellated copy named otherwise, then the body", "(#43,#42)",
       "#43=IFCSHAPEREPRESENTATION(#2,'Facetation','SweptSolid',(#60));\n"},
      {"a body that makes nothing, then an unnamed one", "(#43,#44)",
       "#43=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#70));\n#70=IFCEXTRUDEDAREASOLID($,#10,#12,1.);\n"
       "#44=IFCSHAPEREPRESENTATION(#2,$,'SweptSolid',(#50));\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = editedProxyFile(cubeAt(50, 1.0) + cubeAt(60, 5.0) + c.more, shape,
                                             "#41=IFCPRODUCTDEFINITIONSHAPE($,$," + c.representations + ");");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const HxSkDatabaseId db = importWith(path, modeler);
      ASSERT_FALSE(db.isNull());
      const Shells s = shells(db);
      EXPECT_EQ(s.triangles, 12u);
      EXPECT_NEAR(s.volume, 1.0, 1e-9);
      EXPECT_NEAR(s.low.z, 1.0, 1e-9);
      EXPECT_NEAR(s.high.z, 2.0, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(RealExport, RepeatedFacesOfAFaceSetAreDrawnOnce)
{
  // A tetrahedron of volume 1/6 whose faces are listed again from other corners, and once
  // turned the other way (the back of a face, which is kept); a cube whose top is written
  // twice. Drawn twice, a face would count twice in the volume and leave its sides open.
  const std::string points = "#60=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.),(0.,0.,1.)),$);\n";
  const struct
  {
    const char* what;
    std::string records;
    std::size_t triangles;
    double volume;
  } cases[] = {
      {"triangles listed three times",
       points + "#50=IFCTRIANGULATEDFACESET(#60,$,.T.,((1,3,2),(1,2,4),(2,3,4),(1,4,3),(3,2,1),(2,4,1),(3,4,2),(4,3,1),"
                "(2,1,3),(4,1,2),(4,2,3),(3,1,4)),$);\n",
       4, 1.0 / 6},
      {"a triangle and its back",
       points + "#50=IFCTRIANGULATEDFACESET(#60,$,.F.,((1,3,2),(1,2,4),(2,3,4),(1,4,3),(1,2,3)),$);\n", 5, 1.0 / 6},
      {"polygons listed twice",
       points + "#50=IFCPOLYGONALFACESET(#60,.T.,(#61,#62,#63,#64,#65,#66,#67,#68),$);\n"
                "#61=IFCINDEXEDPOLYGONALFACE((1,3,2));\n#62=IFCINDEXEDPOLYGONALFACE((1,2,4));\n"
                "#63=IFCINDEXEDPOLYGONALFACE((2,3,4));\n#64=IFCINDEXEDPOLYGONALFACE((1,4,3));\n"
                "#65=IFCINDEXEDPOLYGONALFACE((3,2,1));\n#66=IFCINDEXEDPOLYGONALFACE((4,1,2));\n"
                "#67=IFCINDEXEDPOLYGONALFACE((3,4,2));\n#68=IFCINDEXEDPOLYGONALFACE((1,4,3));\n",
       4, 1.0 / 6},
      // A cube of poly loops (#100 to #130) whose top #127 (#104, #105, #107, #106) is written
      // again: a B-rep's face covered by other faces over its corners.
      {"a B-rep whose top is written again as a fan of triangles",
       cubeShell(100, 0.0, 1.0) +
           "#140=IFCPOLYLOOP((#104,#105,#107));\n#141=IFCFACEOUTERBOUND(#140,.T.);\n#142=IFCFACE((#141));\n"
           "#143=IFCPOLYLOOP((#104,#107,#106));\n#144=IFCFACEOUTERBOUND(#143,.T.);\n#145=IFCFACE((#144));\n"
           "#146=IFCCLOSEDSHELL((#112,#115,#118,#121,#124,#127,#142,#145));\n#50=IFCFACETEDBREP(#146);\n",
       12, 1.0},
      {"a B-rep whose top is written twice from other corners",
       cubeShell(100, 0.0, 1.0) +
           "#140=IFCPOLYLOOP((#107,#106,#104,#105));\n#141=IFCFACEOUTERBOUND(#140,.T.);\n#142=IFCFACE((#141));\n"
           "#146=IFCCLOSEDSHELL((#112,#115,#118,#121,#124,#127,#142));\n#50=IFCFACETEDBREP(#146);\n",
       12, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = proxyFile(c.records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const Shells s = shellsImportedWhole(path, modeler);
      EXPECT_EQ(s.triangles, c.triangles);
      EXPECT_NEAR(s.volume, c.volume, 1e-9);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(RealExport, RepeatedFacesTakeNoColourOfTheMap)
{
  // Two triangles of a square, the first listed twice; the map colours the faces red, red,
  // green: the repeat's colour goes with it and the square is half red, half green.
  const std::string path =
      proxyFile("#60=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.)),$);\n"
                "#50=IFCTRIANGULATEDFACESET(#60,$,.F.,((1,2,3),(2,3,1),(1,3,4)),$);\n"
                "#70=IFCINDEXEDCOLOURMAP(#50,$,#71,(1,1,2));\n#71=IFCCOLOURRGBLIST(((1.,0.,0.),(0.,1.,0.)));\n");
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const HxSkDatabaseId db = importWith(path, modeler);
    ASSERT_FALSE(db.isNull());
    const auto entity = firstEntity(db);
    const auto geometries = entity->getGeometryDataList();
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(entity->getColor(), HxSkColorDef(255, 0, 0));
    EXPECT_EQ(geometries[1].openObject()->getColor(), HxSkColorDef(0, 255, 0));
    EXPECT_EQ(shells(db).triangles, 2u);
  }
  std::filesystem::remove(path);
}

} // namespace

namespace {

// A wall 2 m long, 0.3 m thick and 2.5 m high, #50, its top clipped by a plane through
// (0, 0, `low`) rising to `high` at x = 2. An opening element, #200, cuts through it from
// y = `from` to `to` an arch 1 m wide from 0.5 m up, its half-circle top from 1.5 m to
// 2 m: as a swept profile, or tessellated before the cut into a faceted B-rep of `segments`
// pieces of arch.
std::string archedWall(double low, double high, double from, double to, int segments)
{
  std::string out = "#50=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#51,#56);\n"
                    "#51=IFCEXTRUDEDAREASOLID(#52,#10,#12,2.5);\n#52=IFCRECTANGLEPROFILEDEF(.AREA.,$,#53,2.,0.3);\n"
                    "#53=IFCAXIS2PLACEMENT2D(#54,$);\n#54=IFCCARTESIANPOINT((1.,0.15));\n"
                    "#56=IFCHALFSPACESOLID(#57,.F.);\n#57=IFCPLANE(#58);\n#58=IFCAXIS2PLACEMENT3D(#59,#60,$);\n";
  char line[512];
  std::snprintf(line, sizeof line, "#59=IFCCARTESIANPOINT((0.,0.,%.17g));\n#60=IFCDIRECTION((%.17g,0.,1.));\n", low,
                -(high - low) / 2.0);
  out += line;
  out += "#200=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'arch',$,$,#20,#201,$,.OPENING.);\n"
         "#201=IFCPRODUCTDEFINITIONSHAPE($,$,(#202));\n"
         "#203=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#200);\n";
  // The arch's outline in x and z, counter-clockwise seen from -y.
  std::vector<std::pair<double, double>> outline{{0.5, 0.5}, {1.5, 0.5}};
  for (int i = 0; i <= segments; ++i) {
    const double t = kPi * i / segments;
    outline.push_back({1.0 + 0.5 * std::cos(t), 1.5 + 0.5 * std::sin(t)});
  }
  const int n = static_cast<int>(outline.size());
  int next = 300;
  auto point = [&](double x, double y, double z) {
    std::snprintf(line, sizeof line, "#%d=IFCCARTESIANPOINT((%.17g,%.17g,%.17g));\n", next, x, y, z);
    out += line;
    return next++;
  };
  std::vector<int> front, back;
  for (const auto& [x, z] : outline) {
    front.push_back(point(x, from, z));
    back.push_back(point(x, to, z));
  }
  std::vector<int> faces;
  auto id = [](int n) { return "#" + std::to_string(n); };
  auto face = [&](const std::vector<int>& corners) {
    std::string loop;
    for (const int c : corners)
      loop += (loop.empty() ? "" : ",") + id(c);
    out += id(next) + "=IFCPOLYLOOP((" + loop + "));\n" + id(next + 1) + "=IFCFACEOUTERBOUND(" + id(next) + ",.T.);\n" +
           id(next + 2) + "=IFCFACE((" + id(next + 1) + "));\n";
    faces.push_back(next + 2);
    next += 3;
  };
  face(front);
  face(std::vector<int>(back.rbegin(), back.rend()));
  for (int i = 0; i < n; ++i)
    face({front[(i + 1) % n], front[i], back[i], back[(i + 1) % n]});
  std::string list;
  for (const int f : faces)
    list += (list.empty() ? "" : ",") + id(f);
  out += id(next) + "=IFCCLOSEDSHELL((" + list + "));\n#204=IFCFACETEDBREP(" + id(next) + ");\n";
  out += "#202=IFCSHAPEREPRESENTATION(#2,'Body','Brep',(#204));\n";
  return out;
}

// The least height of any triangle of the database's shells, over its longest side.
double thinnestTriangle(const HxSkDatabaseId& db)
{
  double thinnest = std::numeric_limits<double>::infinity();
  forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    const HxGeVector3d u = b - a, w = c - a;
    const double longest = std::max({u.length(), w.length(), (w - u).length()});
    thinnest = std::min(thinnest, u.crossProduct(w).length() / longest);
  });
  return thinnest;
}

TEST_F(RealExport, ACutArchLeavesNoFaceOfZeroArea)
{
  // Tops that meet the tessellated arch where cuts leave slivers: across it, at its apex,
  // along one of its pieces, through its corners, sloped. The opening goes through the wall
  // flush with its faces or beyond them; both give one solid, in either kernel.
  const double apexPiece = 1.5 + 0.5 * std::sin(kPi * 23 / 47), corner = 1.5 + 0.5 * std::sin(kPi * 10 / 48);
  const struct
  {
    const char* what;
    double low, high;
    int segments;
  } cases[] = {
      {"a flat top across the arch", 1.8, 1.8, 48},
      {"a sloped top across the arch", 1.6, 2.3, 48},
      {"a top below the arch", 2.2, 2.4, 48},
      {"a top at the apex", 2.0, 2.0, 48},
      {"a top along a piece", apexPiece, apexPiece, 47},
      {"a top through corners", corner, corner, 48},
      {"a sloped top through a corner", corner - 0.25, corner + 0.25, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Shells> results;
    for (const auto& [from, to] : {std::pair<double, double>{-0.1, 0.4}, {0.0, 0.3}}) {
      const std::string path = proxyFile(archedWall(c.low, c.high, from, to, c.segments));
      for (const std::uint8_t modeler : availableModelers()) {
        SCOPED_TRACE(int(modeler));
        expectNothingSkipped(path, modeler);
        const HxSkDatabaseId db = importWith(path, modeler);
        ASSERT_FALSE(db.isNull());
        EXPECT_GT(thinnestTriangle(db), 1e-6);
        results.push_back(shells(db));
      }
      std::filesystem::remove(path);
    }
    // A sheet left by a cut shows as area without volume.
    for (const Shells& s : results) {
      EXPECT_NEAR(s.volume, results.front().volume, 1e-6);
      EXPECT_NEAR(s.area, results.front().area, 1e-6);
    }
  }
}

} // namespace
