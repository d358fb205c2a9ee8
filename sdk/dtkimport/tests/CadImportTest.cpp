// The STEP and IGES import on small files written for it: an assembly of two coloured parts
// on two layers, a trimmed IGES surface, their units, facet resolutions, and cut or damaged
// copies of them.
#include "CadImportFixture.h"
#include "NamedFileCases.h"
#include "NoImportTimings.h"
#include "ProcessCpuTime.h"
#include "ShadedModelDevice.h"
#include "IgesText.h"
#include "StepAssemblyText.h"
#include "document/CadDocument.h"
#include "document/IgesShapes.h"
#include "geometry/FaceBudget.h"
#include "io/OcctSession.h"

#include "lumiste/HxSkImportProgress.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkPXMTreeStorage.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace dtkimport_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// While it lasts, blocks allocated are not reported as leaks (under LeakSanitizer only).
struct LeakCheckPause
{
  LeakCheckPause()
  {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~LeakCheckPause()
  {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
};

const std::string kAssembly = dataFile("assembly.step");
const std::string kTrimmed = dataFile("trimmed.igs");

HxSkColorDef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
  return HxSkColorDef(r, g, b);
}

void expectBox(const EntityView& e, HxGePoint3d low, HxGePoint3d high, double tolerance)
{
  EXPECT_NEAR(e.low.x, low.x, tolerance) << e.name;
  EXPECT_NEAR(e.low.y, low.y, tolerance) << e.name;
  EXPECT_NEAR(e.low.z, low.z, tolerance) << e.name;
  EXPECT_NEAR(e.high.x, high.x, tolerance) << e.name;
  EXPECT_NEAR(e.high.y, high.y, tolerance) << e.name;
  EXPECT_NEAR(e.high.z, high.z, tolerance) << e.name;
}

std::string textProperty(const HxRxModelTreeBaseNodePtr& node, const std::string& name)
{
  for (const PropertyInfo& p : node->properties())
    if (narrow(p.name) == name)
      return narrow(p.value.toString());
  return std::string();
}

HxRxModelTreeBaseNodePtr storedTree(const HxSkDatabaseId& db)
{
  const std::vector<HxSkPXMTreeStorageId> storages = db.openObject()->getPXMTreeStorages();
  if (storages.size() != 1)
    return nullptr;
  return storages.front().openObject()->getModelTree()->getRootNode();
}

TEST_F(CadImport, AnAssemblyKeepsItsPartsNamesColoursLayersAndPlacements)
{
  const HxSkDatabaseId db = import(kAssembly);
  ASSERT_FALSE(db.isNull());
  ASSERT_EQ(db.openObject()->getModels().size(), 1u);
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), 2u);
  const EntityView block = named(scene, "Red block");
  const EntityView pin = named(scene, "Blue pin");
  EXPECT_EQ(block.color, rgb(255, 0, 0));
  EXPECT_EQ(pin.color, rgb(0, 0, 255));
  // The block's top face has a colour of its own: a shell of its own, green.
  ASSERT_EQ(block.geometryColors.size(), 2u);
  EXPECT_EQ(std::count(block.geometryColors.begin(), block.geometryColors.end(), rgb(0, 255, 0)), 1);
  EXPECT_EQ(pin.geometryColors.size(), 1u);
  EXPECT_EQ(block.layer, "Blocks");
  EXPECT_EQ(pin.layer, "Pins");
  EXPECT_EQ(block.triangles, 12u); // six planar faces, two triangles each
  // The pin is placed 40 mm along x and 5 mm along y; both keep the file's millimetres.
  expectBox(block, {0, 0, 0}, {20, 10, 10}, 1e-6);
  expectBox(pin, {35, 0, 0}, {45, 10, 20}, 0.05);
  EXPECT_NEAR(block.area, 2 * (20 * 10 + 20 * 10 + 10 * 10), 1e-6);
  EXPECT_NEAR(pin.area, 2 * kPi * 5 * 20 + 2 * kPi * 25, 0.01 * (2 * kPi * 5 * 20 + 2 * kPi * 25));
  std::vector<std::string> layers;
  for (const HxSkLayerId& layer : db.openObject()->getLayers())
    layers.push_back(narrow(layer.openObject()->getName()));
  EXPECT_NE(std::find(layers.begin(), layers.end(), "Blocks"), layers.end());
  EXPECT_NE(std::find(layers.begin(), layers.end(), "Pins"), layers.end());
  // Without the source-model tree asked for, none is stored.
  EXPECT_TRUE(db.openObject()->getPXMTreeStorages().empty());
}

// A part or an assembly opens shaded: the import gives its database a device of its own,
// shown first, whose view shows the scene's model.
TEST_F(CadImport, APartOpensInAShadedDeviceOfItsOwn)
{
  for (const std::string& path : {kAssembly, kTrimmed}) {
    SCOPED_TRACE(path);
    const HxSkDatabaseId db = import(path);
    ASSERT_FALSE(db.isNull());
    hfn::test::expectOneShadedModelDevice(db);
  }
}

// Tolerances, datums and their presentation (AP242's PMI) draw nothing here and are not
// read: the file keeps its parts as they are without them.
TEST_F(CadImport, AnAp242FileWithPmiKeepsItsParts)
{
  const std::string pmi = "#700 = SHAPE_ASPECT('top','',#30,.T.);\n"
                          "#701 = FLATNESS_TOLERANCE('flat','',#702,#700);\n"
                          "#702 = LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(0.1),#24);\n"
                          "#703 = GEOMETRIC_ITEM_SPECIFIC_USAGE('','',#700,#36,#39);\n"
                          "#704 = DATUM_FEATURE('A','',#30,.T.);\n"
                          "#705 = DATUM('A','',#30,.F.,'A');\n"
                          "#706 = SHAPE_ASPECT_RELATIONSHIP('','',#704,#705);\n"
                          "#708 = DATUM_SYSTEM('','',#30,.F.,(#709));\n"
                          "#709 = DATUM_REFERENCE_COMPARTMENT('','',#30,.F.,#705,$);\n"
                          "#710 = PERPENDICULARITY_TOLERANCE('perp','',#702,#700,(#708));\n"
                          "#711 = DIMENSIONAL_SIZE(#700,'diameter');\n"
                          "#720 = DRAUGHTING_MODEL('',(#721,#11),#23);\n"
                          "#721 = ANNOTATION_CURVE_OCCURRENCE('frame',(#722),#723);\n"
                          "#722 = PRESENTATION_STYLE_ASSIGNMENT(());\n"
                          "#723 = POLYLINE('',(#12,#16));\n"
                          "#724 = DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#701,#720,#721);\n"
                          "#725 = TESSELLATED_ANNOTATION_OCCURRENCE('note',(#722),#726);\n"
                          "#726 = TESSELLATED_GEOMETRIC_SET('',(#727));\n"
                          "#727 = TESSELLATED_CURVE_SET('',#728,((1,2)));\n"
                          "#728 = COORDINATES_LIST('',2,((0.,0.,0.),(1.,1.,1.)));\n"
                          "#729 = DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#700,#720,#725);\n"
                          "ENDSEC;\nEND-ISO-10303-21;";
  std::string text = replaced(readText(kAssembly), "ENDSEC;\nEND-ISO-10303-21;", pmi);
  text = replaced(text, "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }",
                  "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }");
  HxSkMCADImportParams params;
  params.setNeedPXMTree(true);
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(writeTemp(text, ".stp"), params, result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), 2u);
  EXPECT_EQ(named(scene, "Red block").triangles, 12u);
  EXPECT_EQ(named(scene, "Red block").layer, "Blocks");
  EXPECT_EQ(textProperty(storedTree(db), "Format"), "STEP AP242 (AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF)");
}

TEST_F(CadImport, TheAssemblyTreeBecomesTheSourceModelTree)
{
  for (const bool collect : {false, true}) {
    SCOPED_TRACE(collect);
    HxSkMCADImportParams params;
    params.setNeedPXMTree(true);
    params.setNeedCollectPropertiesInPXM(collect);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(kAssembly, params, result);
    ASSERT_FALSE(db.isNull());
    const auto scene = entities(db);
    const HxRxModelTreeBaseNodePtr root = storedTree(db);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind(), HxRxModelTreeBaseNode::kDatabase);
    EXPECT_EQ(narrow(root->caption()), "assembly.step");
    EXPECT_EQ(textProperty(root, "Units"), "millimetre");
    EXPECT_EQ(textProperty(root, "Format"), "STEP AP214 (AUTOMOTIVE_DESIGN)");
    EXPECT_EQ(std::static_pointer_cast<HxSkPXMTreeNode>(root)->linkedModel(), db.openObject()->getModels().front());
    ASSERT_EQ(root->childNodes().size(), 1u);
    const HxRxModelTreeBaseNodePtr assembly = root->childNodes().front();
    EXPECT_EQ(narrow(assembly->caption()), "Bracket assembly");
    EXPECT_EQ(textProperty(assembly, "ClassName"), "Assembly");
    EXPECT_TRUE(std::static_pointer_cast<HxSkPXMTreeNode>(assembly)->linkedEntities().empty());
    ASSERT_EQ(assembly->childNodes().size(), 2u);
    struct Expected
    {
      const char* caption;
      const char* color;
      const char* layer;
      const char* position;
    };
    const Expected parts[] = {{"Red block", "#FF0000", "Blocks", "0, 0, 0"},
                              {"Blue pin", "#0000FF", "Pins", "40, 5, 0"}};
    for (std::size_t i = 0; i < 2; ++i) {
      const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(assembly->childNodes()[i]);
      ASSERT_TRUE(node);
      EXPECT_EQ(node->kind(), HxRxModelTreeBaseNode::kEntity);
      EXPECT_EQ(narrow(node->caption()), parts[i].caption);
      EXPECT_EQ(textProperty(node, "ClassName"), "Part");
      ASSERT_EQ(node->linkedEntities().size(), 1u);
      EXPECT_EQ(node->linkedEntities().front(), named(scene, parts[i].caption).id);
      EXPECT_EQ(textProperty(node, "Color"), collect ? parts[i].color : "");
      EXPECT_EQ(textProperty(node, "Layer"), collect ? parts[i].layer : "");
      EXPECT_EQ(textProperty(node, "Position"), collect ? parts[i].position : "");
    }
  }
}

// Names as the file writes them: escapes of ISO 8859 and ISO 10646 characters, UTF-8, and the
// bytes of an 8-bit code page (a Russian SolidWorks writes its own), which are read in the
// code page chosen or the system's, whole, in the parts and the tree alike.
TEST_F(CadImport, NamesAreReadAsTheFileWritesThem)
{
  struct Case
  {
    std::string written;  // the block's name in the file
    std::string codePage; // chosen; empty: the system's
    std::string locale;   // the system's
    std::string name;     // in the scene, UTF-8
  };
  const Case cases[] = {
      {"R\\X\\E9d \\S\\i", "", "C.UTF-8", "R\u00E9d \u00E9"},
      {"\\X2\\0421043104400020\\X0\\1 \\X4\\0001F600\\X0\\", "", "C.UTF-8", "\u0421\u0431\u0440 1 \U0001F600"},
      {"\xD0\xA1\xD0\xB1\xD0\xBE\xD1\x80\xD0\xBA\xD0\xB0"
       "1",
       "", "C.UTF-8",
       "\u0421\u0431\u043E\u0440\u043A\u0430"
       "1"},
      {"\xD1\xE1\xEE\xF0\xEA\xE0"
       "1",
       "CP1251", "C.UTF-8",
       "\u0421\u0431\u043E\u0440\u043A\u0430"
       "1"},
      {"\xD1\xE1\xEE\xF0\xEA\xE0"
       "1",
       "", "ru_RU.UTF-8",
       "\u0421\u0431\u043E\u0440\u043A\u0430"
       "1"},
      {"\xC4\xE9\xF3\xF4\xE1", "", "el_GR.UTF-8", "\u0394\u03B9\u03C3\u03C4\u03B1"},
      {"Gr\xF6\xDF"
       "e",
       "", "de_DE.UTF-8",
       "Gr\u00F6\u00DF"
       "e"},
  };
  const std::string step = readText(kAssembly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("LC_ALL", c.locale.c_str(), 1);
    const std::string path = writeTemp(
        replaced(step, "PRODUCT('Red block','Red block'", "PRODUCT('" + c.written + "','" + c.written + "'"), ".step");
    HxSkMCADImportParams params;
    params.setNameCodePage(c.codePage);
    params.setNeedPXMTree(true);
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(named(entities(db), c.name).triangles, 12u);
    const HxRxModelTreeBaseNodePtr root = storedTree(db);
    ASSERT_TRUE(root);
    EXPECT_EQ(narrow(root->childNodes().front()->childNodes().front()->caption()), c.name);
    hxSkGetFactory().removeDatabase(db);
  }
  ::unsetenv("LC_ALL");
}

TEST_F(CadImport, AnIgesTrimmedSurfaceKeepsItsHoleColourAndLevel)
{
  const HxSkDatabaseId db = import(kTrimmed);
  ASSERT_FALSE(db.isNull());
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), 1u);
  const EntityView& plate = scene.front();
  EXPECT_EQ(plate.name, "Plate with hole");
  EXPECT_EQ(plate.layer, "7"); // the IGES level
  // The file's colour (100 %, 73.5 %, 0 %).
  ASSERT_EQ(plate.color.getType(), HxSkColorDef::kColor);
  EXPECT_EQ(plate.color.getColor().red, 255);
  EXPECT_NEAR(plate.color.getColor().green, 188, 1);
  EXPECT_EQ(plate.color.getColor().blue, 0);
  expectBox(plate, {0, 0, 0}, {40, 30, 0}, 1e-6);
  // The trimming takes the hole of radius 8 out of the 40 x 30 plate.
  EXPECT_NEAR(plate.area, 40 * 30 - kPi * 64, 0.01 * kPi * 64);
  const Triangles mesh = trianglesOf(plate.id.openObject()->getGeometryDataList().front());
  const auto& points = mesh.points;
  const auto& faces = mesh.faces;
  for (std::size_t i = 0; i + 3 < faces.size(); i += 4) {
    const HxGePoint3d a = points[faces[i + 1]], b = points[faces[i + 2]], c = points[faces[i + 3]];
    const double x = (a.x + b.x + c.x) / 3 - 20, y = (a.y + b.y + c.y) / 3 - 15;
    EXPECT_GT(std::hypot(x, y), 7.5) << "a triangle inside the hole";
  }
}

// Lengths stay in the unit the file names, and the tree says which.
TEST_F(CadImport, LengthsAreInTheFilesOwnUnit)
{
  struct Case
  {
    std::string path;
    const char* unit;
  };
  const Case cases[] = {
      {kAssembly, "millimetre"},
      {writeTemp(replaced(readText(kAssembly), "SI_UNIT(.MILLI.,.METRE.)", "SI_UNIT($,.METRE.)"), ".stp"), "metre"},
      {kTrimmed, "MM"},
      // The global section's unit flag 1 and name IN: inches.
      {writeTemp(replaced(readText(kTrimmed), "2,2HMM,", "1,2HIN,"), ".IGS"), "IN"},
      // The flag 1 and the name MM: read in inches, as the flag says, and named so.
      {writeTemp(replaced(readText(kTrimmed), "2,2HMM,", "1,2HMM,"), ".IGS"), "INCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const dtkimport::CadImportReport r = report(c.path);
    EXPECT_EQ(r.unitName, c.unit);
    const HxSkDatabaseId db = import(c.path);
    ASSERT_FALSE(db.isNull());
    const HxGeExtents3d extents = db.openObject()->getExtents();
    // The same numbers whatever the unit: 45 x 10 x 20 for the assembly, 40 x 30 for the plate.
    const bool assembly = c.path.find(".st") != std::string::npos;
    EXPECT_NEAR(extents.maxPoint().x, assembly ? 45.0 : 40.0, 0.05);
    EXPECT_NEAR(extents.maxPoint().y, assembly ? 10.0 : 30.0, 0.05);
  }
}

// "Facet res:" sets how finely curved faces are cut, and "Import Brep as Brep" keeps each
// shell as a B-rep at that resolution.
TEST_F(CadImport, FacetResolutionAndBrepAsBrep)
{
  std::map<double, std::size_t> pinTriangles;
  for (const double resolution : {0.1, 1.0, 10.0})
    for (const bool brep : {false, true}) {
      SCOPED_TRACE(resolution);
      HxSkMCADImportParams params;
      params.setBrepFacetRes(resolution);
      params.setImportBrepAsBrep(brep);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(kAssembly, params, result);
      ASSERT_FALSE(db.isNull());
      const auto scene = entities(db);
      const EntityView pin = named(scene, "Blue pin");
      pinTriangles[resolution] = pin.triangles;
      expectBox(pin, {35, 0, 0}, {45, 10, 20}, 0.3);
      for (const EntityView& e : scene)
        for (const int type : e.geometryTypes)
          EXPECT_EQ(type, brep ? int(HxSkGeometryData::kBrep) : int(HxSkGeometryData::kShell)) << e.name;
      if (brep) {
        EXPECT_DOUBLE_EQ(pin.id.openObject()->getGeometryDataList().front().openAsBrep()->getFacetRes(), resolution);
      }
    }
  EXPECT_GT(pinTriangles[0.1], pinTriangles[1.0]);
  EXPECT_GT(pinTriangles[1.0], pinTriangles[10.0]);
}

// A cut or damaged file says what is wrong and where, and the import makes no database.
TEST_F(CadImport, CutAndDamagedFilesGiveAClearError)
{
  const std::string step = readText(kAssembly);
  const std::string iges = readText(kTrimmed);
  const std::size_t stepLines = std::count(step.begin(), step.begin() + step.size() / 2, '\n');
  const std::size_t igesLines = std::count(iges.begin(), iges.begin() + iges.size() / 2, '\n');
  const std::string placement = "#15 = AXIS2_PLACEMENT_3D('',#16,#17,#18);";
  struct Case
  {
    std::string path;
    HxSkResult code;
    std::string expected;
  };
  const Case cases[] = {
      {writeTemp(step.substr(0, step.size() / 2), ".step"), eHxSkDamagedFile,
       "STEP: the file is cut short: it ends at line " + std::to_string(stepLines + 1)},
      {writeTemp(iges.substr(0, iges.size() / 2), ".iges"), eHxSkDamagedFile,
       "IGES: the file is cut short: it ends at line " + std::to_string(igesLines + 1)},
      {writeTemp("ISO-10303-21;\nHEADER;\nthis is no header\nEND-ISO-10303-21;\n", ".stp"), eHxSkDamagedFile,
       "STEP: the file's records could not be read"},
      {writeTemp(replaced(step, "#187 = LINE(", "#117 = LINE("), ".step"), eHxSkDamagedFile,
       "STEP: the instance #117 is given twice, at lines 141 and 221"},
      {writeTemp("ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1 = COLOUR_RGB('it\nENDSEC;\nEND-ISO-10303-21;\n", ".step"),
       eHxSkDamagedFile, "STEP: "},
      // Open CASCADE's own reader, the only one for scopes, frees memory it does not own at the
      // end of each one (the process aborted).
      {writeTemp(replaced(step, "#43 = EDGE_CURVE(",
                          "#900 = &SCOPE\n#901 = CARTESIAN_POINT('',(0.,0.,0.));\nENDSCOPE "
                          "CARTESIAN_POINT('',(1.,1.,1.));\n#43 = EDGE_CURVE("),
                 ".step"),
       eHxSkDamagedFile, "STEP: the file uses scopes (&SCOPE at line 59), which no reader here reads safely"},
      // A usage of a product placing its own product, read so through the link of their shapes:
      // Open CASCADE placed the product inside itself until it ran out of stack.
      {writeTemp(
           "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n"
           "#1 = SHAPE_DEFINITION_REPRESENTATION(#2,#4);\n"
           "#2 = PRODUCT_DEFINITION_SHAPE('','',#3);\n"
           "#3 = PRODUCT_DEFINITION('design','',#10,#11);\n"
           "#4 = SHAPE_REPRESENTATION('',(#12),#13);\n"
           "#5 = NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','','',#3,#14,$);\n"
           "#6 = PRODUCT_DEFINITION_SHAPE('','',#5);\n"
           "#7 = CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#8,#6);\n"
           "#8 = ( REPRESENTATION_RELATIONSHIP('','',#4,#15) REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#16) "
           "SHAPE_REPRESENTATION_RELATIONSHIP() );\n"
           "ENDSEC;\nEND-ISO-10303-21;\n",
           ".step"),
       eHxSkEmptyImport,
       "STEP: the NEXT_ASSEMBLY_USAGE_OCCURRENCE #5 at line 12 places the product definition #3 at line 10 inside "
       "itself; it is left out"},
      // Open CASCADE gave the record to an entry all the same, past the checks.
      {writeTemp(replaced(iges, "0000005P0000003\n", "0000125P0000003\n"), ".igs"), eHxSkDamagedFile,
       "IGES: the parameter record at line 34 names D125, which opens no directory entry"},
      // Open CASCADE reads the record as the directory's all the same, past the checks.
      {writeTemp(replaced(iges, "D0000004\n", std::string("D\x01\0\0\0\0\0\0\n", 9)), ".igs"), eHxSkDamagedFile,
       "IGES: the record at line 9 holds the section letter D in column 73 but no sequence number"},
      {writeTemp("solid nothing\nendsolid\n", ".step"), eHxSkBadFileFormat, "it is no STEP file"},
      {writeTemp("", ".igs"), eHxSkBadFileFormat, "it is no IGES file"},
      {"/nonexistent/part.stp", eHxSkCantOpenFile, "does not exist"},
      // The placement of the assembly's second part: Open CASCADE read through a null point.
      {writeTemp(replaced(step, placement, "#15 = AXIS2_PLACEMENT_3D('',#16,#'17,#18);"), ".step"), eHxSkDamagedFile,
       "STEP: the AXIS2_PLACEMENT_3D #15 at line 27 does not read as a name, a location and two directions"},
      {writeTemp(replaced(step, placement, "#15 = AXIS2_PLACEMENT_3D('',$,#17,#18);"), ".step"), eHxSkDamagedFile,
       "STEP: the AXIS2_PLACEMENT_3D #15 at line 27 has no location; nothing can be placed by it"},
      {writeTemp(replaced(step, placement, "#15 = AXIS2_PLACEMENT_3D('',#17,#17,#18);"), ".step"), eHxSkDamagedFile,
       "STEP: the AXIS2_PLACEMENT_3D #15 at line 27 names #17, no CARTESIAN_POINT, for its location"},
      {writeTemp(replaced(step, placement, "#15 = AXIS2_PLACEMENT_3D('',#9999,#17,#18);"), ".step"), eHxSkDamagedFile,
       "STEP: the AXIS2_PLACEMENT_3D #15 at line 27 names #9999, which is not in the file,"},
      {writeTemp(replaced(step, "#24 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );",
                          "#24 = ( CONVERSION_BASED_UNIT('furlong',#600) LENGTH_UNIT() NAMED_UNIT(#601) );\n"
                          "#600 = LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E308),#602);\n"
                          "#601 = DIMENSIONAL_EXPONENTS(1.,0.,0.,0.,0.,0.,0.);\n"
                          "#602 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );"),
                 ".step"),
       eHxSkDamagedFile,
       "STEP: the length unit \"furlong\" (#24 at line 39) is 1e+308 times its base unit; no length can be read in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HxSkResult code = eHxSkOk;
    const std::string error = importError(c.path, &code);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(code, c.code) << error;
  }
  EXPECT_EQ(hxSkGetFactory().getDatabases().size(), 0u);
  // The whole files still import after the failures, also behind a byte-order mark and
  // blank lines, with Windows line ends.
  EXPECT_EQ(entities(import(kAssembly)).size(), 2u);
  EXPECT_EQ(entities(import(writeTemp("\xEF\xBB\xBF\n\n" + replaced(step, "\n", "\r\n"), ".step"))).size(), 2u);
  // An instance name inside a string or a comment names no instance.
  const std::string quoted =
      replaced(step, "FILE_DESCRIPTION(('", "FILE_DESCRIPTION(('#1 = it''s named here /* #1 = */ ', /* #1 = */'");
  EXPECT_EQ(entities(import(writeTemp(quoted, ".step"))).size(), 2u);
  EXPECT_EQ(entities(import(writeTemp(replaced(iges, "\n", "\r\n"), ".igs"))).size(), 1u);
}

// A record the reader cannot parse is skipped: the rest opens, and the warnings name its line.
TEST_F(CadImport, ARecordThatCannotBeParsedIsSkippedAndNamed)
{
  const std::string step = readText(kAssembly);
  const std::size_t line = std::count(step.begin(), step.begin() + step.find("#1 = "), '\n') + 1;
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = import(writeTemp(replaced(step, "#1 = ", "#1 = )("), ".stp"), params, result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_EQ(warnings.rfind("STEP: ", 0), 0u) << warnings;
  // The parser names the line where it noticed, the record's or the next.
  const std::size_t at = warnings.find("Line ");
  ASSERT_NE(at, std::string::npos) << warnings;
  EXPECT_NEAR(std::stod(warnings.substr(at + 5)), double(line), 1.0) << warnings;
  EXPECT_EQ(entities(db).size(), 2u);
}

// A timing object that listens hears how far the import has come, part by part.
TEST_F(CadImport, ProgressRisesPartByPartToAHundred)
{
  struct Listener : NoImportTimings, HxSkImportProgress
  {
    void setImportProgress(int percent) override { heard.push_back(percent); }
    std::vector<int> heard;
  } listener;
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = hxSkGetFactory().importFile(dtkimport::toHxString(sampleFile("pythonocc-demos/as1-oc-214.stp")),
                                                  &params, &listener, &result);
  ASSERT_FALSE(db.isNull());
  ASSERT_FALSE(listener.heard.empty());
  EXPECT_EQ(listener.heard.front(), 0);
  EXPECT_EQ(listener.heard.back(), 100);
  EXPECT_TRUE(std::is_sorted(listener.heard.begin(), listener.heard.end()));
  // One report after the read, one per entity of the model (a part, or an insert of a part
  // placed more than once), one at the end.
  std::size_t modelEntities = 0;
  for (const HxSkModelId& model : db.openObject()->getModels())
    modelEntities += model.openObject()->getEntities().size();
  EXPECT_EQ(listener.heard.size(), 1u + 1u + modelEntities + 1u);
  EXPECT_EQ(entities(db).size(), 18u);
}

// Files damaged inside (characters changed, lines dropped or repeated, as a bad copy or a
// careless edit leaves them) import what can be read or give an error; never a crash.
TEST_F(CadImport, FilesDamagedInsideImportOrFailCleanly)
{
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::size_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return std::size_t(seed >> 8) % bound;
  };
  const char kReplacements[] = "0123456789.,;()#'$*-E+ ";
  int imported = 0, refused = 0;
  for (const std::string& source : {kAssembly, kTrimmed}) {
    const std::string whole = readText(source);
    for (int round = 0; round < 40; ++round) {
      std::string text = whole;
      for (int change = 0; change < 1 + round % 4; ++change) {
        const std::size_t at = next(text.size());
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        const std::size_t lineEnd = text.find('\n', at);
        switch (round % 3) {
        case 0: text[at] = kReplacements[next(sizeof kReplacements - 1)]; break;
        case 1: text.erase(lineStart, lineEnd - lineStart + 1); break;
        default: text.insert(lineStart, text.substr(lineStart, lineEnd - lineStart + 1)); break;
        }
      }
      SCOPED_TRACE(source + " round " + std::to_string(round));
      // Open CASCADE recovers from a fault in a damaged record by a long jump out of the
      // transfer, which loses what the frames it leaves had allocated: not this system's
      // leak. Memory errors are still checked.
      const LeakCheckPause pause;
      HxSkMCADImportParams params;
      HxSkResult result = eHxSkOk;
      HxSkDatabaseId db = import(writeTemp(text, source.substr(source.rfind('.'))), params, result);
      if (db.isNull()) {
        ++refused;
        EXPECT_FALSE(hxSkSucceeded(result));
      } else {
        ++imported;
        EXPECT_TRUE(hxSkSucceeded(result));
        hxSkGetFactory().removeDatabase(db);
      }
    }
  }
  EXPECT_GT(imported, 0);
  EXPECT_GT(refused, 0);
}

// A part without a colour of its own on a coloured layer is drawn by layer; one with neither
// is light grey; a hidden layer stays hidden.
TEST_F(CadImport, PartsWithoutAColourTakeTheirLayers)
{
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  {
    const auto database = db.openObject(HxSk::kForWrite);
    dtkimport::CadSceneWriter writer(*database, "m", false, 1.0);
    writer.defineLayer("Red layer", {dtkimport::MeshColor{0x0000FF, 0.0}, true});
    writer.defineLayer("Hidden", {std::nullopt, false});
    dtkimport::ShapeMesh mesh;
    mesh.groups.push_back({std::nullopt, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2}, {}});
    writer.add("on red", mesh, {std::nullopt, "Red layer"});
    writer.add("hidden", mesh, {std::nullopt, "Hidden"});
    writer.add("bare", mesh, {std::nullopt, ""});
  }
  const auto scene = entities(db);
  EXPECT_EQ(named(scene, "on red").color, HxSkColorDef::byLayer());
  EXPECT_EQ(named(scene, "hidden").color,
            HxSkColorDef(HxSkRGBColor::fromPacked(dtkimport::CadSceneWriter::kDefaultColor)));
  EXPECT_EQ(named(scene, "bare").color,
            HxSkColorDef(HxSkRGBColor::fromPacked(dtkimport::CadSceneWriter::kDefaultColor)));
  const auto red = db.openObject()->findLayer(L"Red layer").openObject();
  EXPECT_EQ(red->getColor(), rgb(255, 0, 0));
  EXPECT_TRUE(red->isVisible());
  EXPECT_FALSE(db.openObject()->findLayer(L"Hidden").openObject()->isVisible());
  hxSkGetFactory().removeDatabase(db);
}

// An insert places its block as the part's placement does: turned about any axis, scaled,
// mirrored, or with its z axis turned over.
TEST_F(CadImport, AnInsertPlacesItsBlockAsThePlacementDoes)
{
  std::vector<gp_Trsf> placements(6);
  placements[1].SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, -2, 0.5)), 1.1);
  placements[2].SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), kPi);
  placements[3].SetMirror(gp_Ax2(gp_Pnt(0, 0, 5), gp_Dir(0, 1, 1)));
  placements[4].SetScale(gp_Pnt(3, 0, 0), 2.5);
  placements[5].SetTranslation(gp_Vec(10, -4, 7));
  placements[5].Multiply(placements[1]);
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  {
    const auto database = db.openObject(HxSk::kForWrite);
    dtkimport::CadSceneWriter writer(*database, "m", false, 1.0);
    const HxSkBlockId block = writer.createBlock("b");
    for (const gp_Trsf& placement : placements) {
      const HxSkEntityId id = writer.place("i", block, placement, {}, HxSkBlockId());
      const HxGeMatrix3d transform = id.openObjectAsInsert()->getBlockTransform();
      for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 1), gp_Pnt(2, -3, 4)}) {
        const gp_Pnt expected = p.Transformed(placement);
        const HxGePoint3d got = transform.transformPoint(HxGePoint3d(p.X(), p.Y(), p.Z()));
        EXPECT_NEAR(got.x, expected.X(), 1e-9);
        EXPECT_NEAR(got.y, expected.Y(), 1e-9);
        EXPECT_NEAR(got.z, expected.Z(), 1e-9);
      }
    }
  }
  hxSkGetFactory().removeDatabase(db);
}

// Files Open CASCADE would crash or hang on, or refuse whole for one bad record: the import
// leaves out what it must, says so, and keeps the rest, within seconds.
TEST_F(CadImport, WhatOpenCascadeCannotReadIsLeftOutAndNamed)
{
  const std::string step = readText(kAssembly);
  struct Case
  {
    std::string path;
    std::size_t entities;
    std::string warning;
  };
  const Case cases[] = {
      {dataFile("subfigure_cycle.igs"), 2,
       "IGES: the subfigure \"A\" places itself again through the instance at D11; that instance is left out"},
      // The same in a global line of 81 columns, whose delimiters only Open CASCADE reads: the
      // cycle is found in the entities it read.
      {dataFile("subfigure_cycle_long_global.igs"), 2,
       "IGES: the subfigure \"A\" places itself again through the instance at D11; that instance is left out"},
      {dataFile("subfigure_fan.igs"), 0, "would place 4096 copies through more levels of instances"},
      {dataFile("huge_line.igs"), 1, "IGES: the LINE at D3 holds the number 1.E308, past any geometry; it is left out"},
      // The same, its directory entry naming a hundred million parameter lines.
      {writeTemp(replaced(readText(dataFile("huge_line.igs")),
                          "     110       0       0       1       0                               0D      4",
                          "     110       0       099999999       0                               0D      4"),
                 ".igs"),
       1, "IGES: the LINE at D3 holds the number 1.E308, past any geometry; it is left out"},
      {writeTemp(
           replaced(step, "#514 = DRAUGHTING_PRE_DEFINED_COLOUR('red');", "#514 = COLOUR_RGB('it''s',-0.5,0.,0.);"),
           ".step"),
       2, "STEP: the colour #514 at line 606 (-0.5, 0, 0) is out of range; it is dropped"},
      {writeTemp(replaced(step, "#47 = CARTESIAN_POINT('',(0.,0.,10.));", "#47 = CARTESIAN_POINT('',(0.,0.,1.E300));"),
                 ".step"),
       1, "STEP: the part \"Red block\" is left out: it draws nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Processor time, so that a busy machine does not count against the import.
    const double start = hfn::test::processCpuSeconds();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = import(c.path, params, result);
    const double seconds = hfn::test::processCpuSeconds() - start;
    ASSERT_FALSE(db.isNull()) << result;
    EXPECT_EQ(result, eHxSkImportedWithWarnings);
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    if (c.entities > 0)
      EXPECT_EQ(entities(db).size(), c.entities);
    else
      EXPECT_FALSE(entities(db).empty());
    EXPECT_LT(seconds, 10.0 * kSanitizerSlowdown);
    hxSkGetFactory().removeDatabase(db);
  }
}

// Where each part the scene draws starts along x, rounded, in order.
std::vector<double> lowestXs(const HxSkDatabaseId& db)
{
  std::vector<double> at;
  for (const EntityView& e : entities(db))
    at.push_back(std::round(e.low.x));
  std::sort(at.begin(), at.end());
  return at;
}

// An assembly exported as separate files holds no geometry: its parts lie in the files its
// DOCUMENT_FILE records name, by the folder they were written in on the writer's system.
// Those beside the assembly are read, whatever the case of their names; those not there are
// named, and a file that draws nothing at all is refused naming them.
TEST_F(CadImport, AnAssemblyOfPartFilesReadsThePartsBesideItAndNamesTheOthers)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dtkimport_parts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string assembly = (folder / "housing.stp").string();
  std::ofstream(assembly) << StepAssemblyText::external({{"C:\\\\Work\\\\Housing\\\\BLOCK.STP", {0, 0, 0}},
                                                         {"D:\\\\parts\\\\Pin.Stp", {5, 0, 0}},
                                                         {"D:\\\\parts\\\\Pin.Stp", {10, 0, 0}}});
  const std::string blockPath = (folder / "block.stp").string(), pinPath = (folder / "pin.stp").string();
  std::ofstream(blockPath) << StepAssemblyText::wide(1);
  std::ofstream(pinPath) << StepAssemblyText::wide(1);
  struct Case
  {
    std::vector<std::string> removed;
    std::vector<double> cubesAt; // their x, sorted
    std::string named, partNamed;
  };
  const Case cases[] = {
      {{}, {0, 5, 10}, "", ""},
      {{pinPath},
       {0},
       "STEP: the assembly's parts lie in 2 files it names: C:\\\\Work\\\\Housing\\\\BLOCK.STP "
       "(beside it), D:\\\\parts\\\\Pin.Stp (not beside it)",
       // Its product is said to be missing its file, not to draw nothing.
       "STEP: the part \"Pin.Stp\" is left out: its part file D:\\\\parts\\\\Pin.Stp is not beside the assembly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed.size());
    for (const std::string& gone : c.removed)
      std::filesystem::remove(gone);
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(assembly, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(lowestXs(db), c.cubesAt);
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    if (c.named.empty())
      EXPECT_EQ(warnings.find("parts lie in"), std::string::npos) << warnings;
    else
      EXPECT_NE(warnings.find(c.named), std::string::npos) << warnings;
    if (!c.partNamed.empty()) {
      EXPECT_NE(warnings.find(c.partNamed), std::string::npos) << warnings;
    }
    hxSkGetFactory().removeDatabase(db);
  }
  std::filesystem::remove(blockPath);
  HxSkResult code = eHxSkOk;
  const std::string error = importError(assembly, &code);
  EXPECT_EQ(code, eHxSkEmptyImport) << error;
  EXPECT_NE(error.find("C:\\\\Work\\\\Housing\\\\BLOCK.STP (not beside it)"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

// A part file is read as the file the user opened is: through the same checks, lexer and code
// page (Open CASCADE's own read of it refused a token past 16 KB and read any bytes as they
// came), a part file that cannot be read is left out with why, and one that holds the
// assembly again is no circle.
TEST_F(CadImport, AnAssemblysPartFilesGoThroughTheImportsOwnRead)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dtkimport_checked_parts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string assembly = (folder / "housing.stp").string();
  std::ofstream(assembly) << StepAssemblyText::external(
      {{"C:\\\\Work\\\\block.stp", {0, 0, 0}}, {"pin.stp", {5, 0, 0}}});
  std::ofstream((folder / "block.stp").string()) << StepAssemblyText::wide(1);
  const std::string cube = StepAssemblyText::wide(1);
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  struct Case
  {
    const char* what;
    std::string pin;             // the text of pin.stp
    std::vector<double> cubesAt; // their x, sorted
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a keyword of 20,000 characters",
       replaced(cube, end, "#9000 = " + std::string(20000, 'K') + "('');\n" + end),
       {0, 5},
       {}},
      {"a name of 20,000 characters",
       replaced(cube, "PRODUCT('Cube','Cube'", "PRODUCT('Cube','" + std::string(20000, 'n') + "'"),
       {0, 5},
       {"STEP: the part file pin.stp: the string at line "}},
      {"a cut file",
       cube.substr(0, cube.size() / 2),
       {0},
       {"STEP: the part \"pin.stp\" is left out: its part file pin.stp cannot be read: the file is cut short"}},
      {"an assembly that holds the assembly again",
       StepAssemblyText::external({{"housing.stp", {0, 0, 0}}}),
       {0},
       {"is an assembly that holds it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream((folder / "pin.stp").string()) << c.pin;
    const double start = hfn::test::processCpuSeconds();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(assembly, params, result);
    ASSERT_FALSE(db.isNull()) << result;
    EXPECT_LT(hfn::test::processCpuSeconds() - start, 5.0 * kSanitizerSlowdown);
    EXPECT_EQ(lowestXs(db), c.cubesAt);
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    for (const std::string& named : c.named)
      EXPECT_NE(warnings.find(named), std::string::npos) << named << "\nin\n" << warnings;
    hxSkGetFactory().removeDatabase(db);
  }
  // Named by a path relative to the working folder, the assembly finds its parts there too.
  std::ofstream((folder / "pin.stp").string()) << cube;
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  HxSkDatabaseId relative = import("housing.stp");
  std::filesystem::current_path(working);
  ASSERT_FALSE(relative.isNull());
  EXPECT_EQ(entities(relative).size(), 2u);
  hxSkGetFactory().removeDatabase(relative);
  std::filesystem::remove_all(folder);
}

// A part file is read as a file the assembly names: one past a part file's size (a sparse
// file of 2 GB and a byte was read whole), a pipe, a folder or a link to a device under a
// part's name, and one no one may read or of another kind, are each left out and named, and
// the good part beside them is drawn.
TEST_F(CadImport, PartFilesThatCannotBeReadAreLeftOutAndNamed)
{
  const NamedFileCases files("dtkimport", StepAssemblyText::wide(1), (2048ull << 20) + 1, ".stp");
  std::vector<std::pair<std::string, std::array<double, 3>>> placements;
  for (const NamedFileCase& c : files.cases())
    if (c.path != "/dev/zero")
      placements.push_back({std::filesystem::path(c.path).filename().string(), {0, 0, 0}});
  const std::string assembly = (files.folder() / "assembly.stp").string();
  std::ofstream(assembly) << StepAssemblyText::external(placements);
  const double start = hfn::test::processCpuSeconds();
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(assembly, params, result);
  ASSERT_FALSE(db.isNull()) << result;
  EXPECT_LT(hfn::test::processCpuSeconds() - start, 5.0 * kSanitizerSlowdown);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  std::size_t drawn = 0;
  for (const NamedFileCase& c : files.cases()) {
    if (c.path == "/dev/zero")
      continue;
    // A name is read up to a STEP string's longest, 10,000 characters.
    const std::string name = std::filesystem::path(c.path).filename().string().substr(0, 10000);
    const std::string leftOut = "its part file " + name;
    if (c.good) {
      ++drawn;
      EXPECT_EQ(warnings.find(leftOut), std::string::npos) << c.label << "\n" << warnings;
      continue;
    }
    // Past a part file's size, of another kind, or no file at all under the name.
    const std::string why = c.label == "a file past the size"    ? " cannot be read: it is larger than a part file"
                            : c.label == "a file of another kind" ? " cannot be read: "
                                                                  : " is not beside the assembly";
    EXPECT_NE(warnings.find(leftOut + why), std::string::npos) << c.label << "\n" << warnings;
  }
  EXPECT_EQ(entities(db).size(), drawn);
  hxSkGetFactory().removeDatabase(db);
}

// A part file with more problems than the reader lists counts the rest, and the assembly's
// warnings count them too: "... and N more" is every problem past the ten shown.
TEST_F(CadImport, APartFilesUnlistedProblemsAreCountedInTheAssemblys)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dtkimport_part_problems_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string assembly = (folder / "housing.stp").string();
  std::ofstream(assembly) << StepAssemblyText::external({{"pin.stp", {0, 0, 0}}});
  constexpr std::size_t kStray = 1500; // past the thousand problems a read lists
  std::string strays;
  for (std::size_t i = 0; i < kStray; ++i)
    strays += ";\n";
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  std::ofstream((folder / "pin.stp").string()) << replaced(StepAssemblyText::wide(1), end, strays + end);
  {
    const dtkimport::OcctSession session;
    const dtkimport::CadDocument cad = dtkimport::readCadDocument(assembly);
    EXPECT_LT(cad.problems.size(), kStray);
    EXPECT_EQ(cad.problems.size() + cad.unlistedProblems, kStray);
  }
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(assembly, params, result);
  ASSERT_FALSE(db.isNull()) << result;
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("... and " + std::to_string(kStray - 10) + " more"), std::string::npos) << warnings;
  hxSkGetFactory().removeDatabase(db);
  std::filesystem::remove_all(folder);
}

// Instances of one subfigure share its shape: Open CASCADE's transfer heals it once, not once
// per instance, each instance is placed where Open CASCADE's own transfer places it, and the
// shape is cut once and drawn as a block the instances place. Healed and cut for each
// instance, the 41 instances of the trebuchet took the import half as long again as Open
// CASCADE's own read and mesh.
TEST_F(CadImport, AnIgesSubfigurePlacedManyTimesIsHealedAndCutOnce)
{
  constexpr int kInstances = 5;
  const std::string path = writeTemp(dtkimport_test::subfigureInstances(kInstances), ".igs");
  {
    const dtkimport::OcctSession session;
    IGESControl_Reader reader, own;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    ASSERT_EQ(own.ReadFile(path.c_str()), IFSelect_RetDone);
    const dtkimport::IgesShapes shapes = dtkimport::transferIgesShapes(reader, {}, Message_ProgressRange());
    own.TransferRoots();
    EXPECT_EQ(shapes.healed, 1u);
    ASSERT_EQ(shapes.roots.size(), std::size_t(kInstances));
    ASSERT_EQ(own.NbShapes(), kInstances);
    for (int i = 0; i < kInstances; ++i) {
      const TopoDS_Shape& shape = shapes.roots[std::size_t(i)];
      EXPECT_EQ(shape.TShape(), shapes.roots.front().TShape());
      const gp_XYZ at = shape.Location().Transformation().TranslationPart();
      const gp_XYZ expected = own.Shape(i + 1).Location().Transformation().TranslationPart();
      EXPECT_NEAR((at - expected).Modulus(), 0.0, 1e-9) << i;
      EXPECT_NEAR(at.X(), 20.0 * i, 1e-9);
    }
  }
  const dtkimport::CadImportReport r = report(path);
  EXPECT_EQ(r.scene.blocks, 1u);
  EXPECT_EQ(r.scene.entities, 1u);
  EXPECT_EQ(r.scene.inserts, std::size_t(kInstances));
  EXPECT_EQ(r.scene.triangles, 2u);
}

// A part placed thousands of times is drawn at every placement, each where the file puts
// it, in time that grows with their number: past the first thousand, which Open CASCADE's
// assembly transfer reads (it searches them all again for each), they are read from the
// file's own records.
TEST_F(CadImport, EveryPlacementOfAPartIsDrawnWhereItIsPlaced)
{
  for (const int count : {1000, 5000, 20000}) {
    SCOPED_TRACE(count);
    const std::string path = writeTemp(StepAssemblyText::wide(count), ".step");
    const auto start = std::chrono::steady_clock::now();
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(path, params, result);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d placements: %.2f s\n", count, seconds);
    ASSERT_FALSE(db.isNull()) << result;
    EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
    // The grid's cubes are 1 wide, 2 apart, in rows of side.
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::set<std::pair<long, long>> expected, drawn;
    for (int i = 0; i < count; ++i)
      expected.emplace(2 * (i % side), 2 * (i / side));
    const std::vector<EntityView> scene = entities(db);
    for (const EntityView& e : scene) {
      EXPECT_NEAR(e.high.x - e.low.x, 1.0, 1e-6);
      drawn.emplace(std::lround(e.low.x), std::lround(e.low.y));
    }
    EXPECT_EQ(scene.size(), std::size_t(count));
    EXPECT_EQ(drawn, expected);
    // Twenty times the placements take less than forty times as long as a thousand would
    // (Open CASCADE alone: minutes).
    EXPECT_LT(seconds, 0.002 * count * kSanitizerSlowdown + 5.0);
    hxSkGetFactory().removeDatabase(db);
  }
}

// A part whose solids are each on a layer of their own (as Alias exports write them) is drawn
// on each of those layers, each solid with its own faces, every face meshed.
TEST_F(CadImport, SubSolidsOnLayersOfTheirOwnAreDrawnOnThem)
{
  std::string path;
  {
    const dtkimport::OcctSession session;
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
    TopoDS_Compound part;
    BRep_Builder builder;
    builder.MakeCompound(part);
    std::vector<TopoDS_Shape> solids;
    for (int i = 0; i < 3; ++i) {
      solids.push_back(BRepPrimAPI_MakeBox(gp_Pnt(20.0 * i, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
      builder.Add(part, solids.back());
    }
    const TDF_Label label = shapes->AddShape(part, false);
    TDataStd_Name::Set(label, "Panels");
    for (int i = 0; i < 3; ++i)
      layers->SetLayer(shapes->AddSubShape(label, solids[i]),
                       TCollection_ExtendedString(("Layer " + std::to_string(i + 1)).c_str()));
    STEPCAFControl_Writer writer;
    writer.SetLayerMode(true);
    ASSERT_TRUE(writer.Transfer(document, STEPControl_AsIs));
    path = writeTemp("", ".step");
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
    dtkimport::closeXcafDocument(document);
  }
  HxSkMCADImportParams params;
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = import(path, params, result);
  ASSERT_FALSE(db.isNull()) << result;
  EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
  std::map<std::string, double> lowOnLayer;
  for (const EntityView& e : entities(db)) {
    EXPECT_EQ(e.name, "Panels");
    EXPECT_EQ(e.triangles, 12u) << e.layer; // a box's six faces, two triangles each
    lowOnLayer[e.layer] = e.low.x;
  }
  EXPECT_EQ(lowOnLayer, (std::map<std::string, double>{{"Layer 1", 0.0}, {"Layer 2", 20.0}, {"Layer 3", 40.0}}));
  hxSkGetFactory().removeDatabase(db);
}

namespace {

// The colours the scene draws its curves in ("#RRGGBB"), each curve's own or its entity's,
// sorted; the parts of blocks at each of their inserts.
void addCurveColours(const std::vector<HxSkEntityId>& ids, std::vector<std::string>& out)
{
  const auto hex = [](const HxSkRGBColor& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return std::string(text);
  };
  for (const HxSkEntityId& id : ids) {
    if (id.getType() == kHxSkInsert) {
      addCurveColours(id.openObjectAsInsert()->getBlock().openObject()->getEntities(), out);
      continue;
    }
    const auto entity = id.openObject();
    for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList()) {
      const auto data = geometry.openObject();
      if (data->getType() != HxSkGeometryData::kPolyline)
        continue;
      const HxSkColorDef own = data->getColor();
      out.push_back(hex((own.getType() == HxSkColorDef::kColor ? own : entity->getColor()).getColor()));
    }
  }
}

std::vector<std::string> curveColours(const HxSkDatabaseId& db)
{
  std::vector<std::string> colours;
  for (const HxSkModelId& model : db.openObject()->getModels())
    addCurveColours(model.openObject()->getEntities(), colours);
  std::sort(colours.begin(), colours.end());
  return colours;
}

// A STEP file of a part of three free edges, two coloured red and blue, and a blue box one of
// whose edges is coloured green, another blue.
std::string stepOfColouredEdges()
{
  const dtkimport::OcctSession session;
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(document->Main());
  BRep_Builder builder;
  TopoDS_Compound wires;
  builder.MakeCompound(wires);
  std::vector<TopoDS_Edge> edges;
  for (int i = 0; i < 3; ++i) {
    edges.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(10.0 * i, 0, 0), gp_Pnt(10.0 * i, 10, 0)).Edge());
    builder.Add(wires, edges.back());
  }
  const TDF_Label curves = shapes->AddShape(wires, false);
  TDataStd_Name::Set(curves, "Curves");
  colors->SetColor(shapes->AddSubShape(curves, edges[0]), Quantity_Color(1, 0, 0, Quantity_TOC_sRGB),
                   XCAFDoc_ColorCurv);
  colors->SetColor(shapes->AddSubShape(curves, edges[1]), Quantity_Color(0, 0, 1, Quantity_TOC_sRGB),
                   XCAFDoc_ColorCurv);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 20, 0), 10.0, 10.0, 10.0).Shape();
  const TDF_Label solid = shapes->AddShape(box, false);
  TDataStd_Name::Set(solid, "Box");
  const Quantity_Color blue(0, 0, 1, Quantity_TOC_sRGB);
  colors->SetColor(solid, blue, XCAFDoc_ColorSurf);
  TopExp_Explorer edge(box, TopAbs_EDGE);
  colors->SetColor(shapes->AddSubShape(solid, edge.Current()), Quantity_Color(0, 1, 0, Quantity_TOC_sRGB),
                   XCAFDoc_ColorCurv);
  // An edge in its faces' colour, as writers colour the curves that trim a face.
  for (int i = 0; i < 4; ++i)
    edge.Next();
  colors->SetColor(shapes->AddSubShape(solid, edge.Current()), blue, XCAFDoc_ColorCurv);
  STEPCAFControl_Writer writer;
  writer.SetColorMode(true);
  EXPECT_TRUE(writer.Transfer(document, STEPControl_AsIs));
  const std::string path = writeTemp("", ".step");
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  dtkimport::closeXcafDocument(document);
  return path;
}

} // namespace

// Curves are drawn in the colours the file gives them, also where the part has none, and an
// edge of a solid the file colours otherwise than its faces is drawn over them in its colour:
// the curves of the formats3/I02 disc, yellow and white, were drawn grey.
TEST_F(CadImport, CurvesAndColouredEdgesAreDrawnInTheirOwnColours)
{
  using dtkimport_test::IgesTextEntity;
  const auto line = [](double x, int color) {
    IgesTextEntity e = dtkimport_test::igesLine(x);
    e.color = color;
    return e;
  };
  // A subfigure of a yellow (5) and a white (8) line and a line without colour, placed once,
  // and a red (2) line of its own.
  const std::string iges = dtkimport_test::igesText({line(0, 5),
                                                     line(1, 8),
                                                     line(2, 0),
                                                     {308, "308,0,4HDISC,3,1,3,5;", 0, {}},
                                                     {408, "408,7,0.,0.,0.,1.;", 0, {}},
                                                     line(3, 2)},
                                                    "Coloured curves");
  const struct
  {
    std::string path;
    std::vector<std::string> colours;
    std::size_t triangles;
  } cases[] = {
      {writeTemp(iges, ".igs"), {"#C8C8C8", "#FF0000", "#FFFF00", "#FFFFFF"}, 0},
      {stepOfColouredEdges(), {"#0000FF", "#00FF00", "#C8C8C8", "#FF0000"}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(c.path, params, result);
    ASSERT_FALSE(db.isNull()) << result;
    EXPECT_EQ(curveColours(db), c.colours);
    std::size_t triangles = 0;
    for (const EntityView& e : entities(db))
      triangles += e.triangles;
    EXPECT_EQ(triangles, c.triangles);
    hxSkGetFactory().removeDatabase(db);
  }
}

// The database knows the file's unit, as the measuring tools show it; a layer only a face of
// a part is on is the part's.
TEST_F(CadImport, TheFilesUnitAndSubShapeLayersReachTheScene)
{
  const std::string step = readText(kAssembly);
  struct Case
  {
    std::string path;
    const wchar_t* symbol;
  };
  const Case cases[] = {
      {kAssembly, L"mm"},
      {writeTemp(replaced(step, "SI_UNIT(.MILLI.,.METRE.)", "SI_UNIT($,.METRE.)"), ".stp"), L"m"},
      {kTrimmed, L"mm"},
      {writeTemp(replaced(readText(kTrimmed), "2,2HMM,", "1,2HIN,"), ".IGS"), L"in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HxSkDatabaseId db = import(c.path);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(std::wstring(db.openObject()->getLengthUnit().c_str()), c.symbol);
    hxSkGetFactory().removeDatabase(db);
  }
  // The pin's layer moved from its solid to one of its faces.
  const std::string faceLayer = replaced(step, "PRESENTATION_LAYER_ASSIGNMENT('Pins','visible',(#386))",
                                         "PRESENTATION_LAYER_ASSIGNMENT('Pins','visible',(#476))");
  HxSkDatabaseId db = import(writeTemp(faceLayer, ".step"));
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(named(entities(db), "Blue pin").layer, "Pins");
  hxSkGetFactory().removeDatabase(db);
}

// How many parts a container places, through its inserts at any depth, each block counted
// once.
std::size_t placedParts(const std::vector<HxSkEntityId>& ids, std::map<std::uint64_t, std::size_t>& blocks)
{
  std::size_t count = 0;
  for (const HxSkEntityId& id : ids) {
    if (id.getType() != kHxSkInsert) {
      ++count;
      continue;
    }
    const HxSkBlockId block = id.openObjectAsInsert()->getBlock();
    const auto found = blocks.find(block.getHandle());
    count += found != blocks.end()
                 ? found->second
                 : (blocks[block.getHandle()] = placedParts(block.openObject()->getEntities(), blocks));
  }
  return count;
}

// A part or assembly placed more than once is drawn once, as a block, and placed by inserts:
// the scene grows with the file, not with its placements, and stays where the file puts it.
TEST_F(CadImport, PartsPlacedManyTimesAreDrawnOnceAndPlaced)
{
  struct Case
  {
    std::string path;
    bool tree;
    std::size_t modelEntities, blocks, parts, partEntities;
    double length; // along x
    std::string warning;
  };
  const std::string deep = writeTemp(StepAssemblyText::deep(20), ".step");
  const Case cases[] = {
      {writeTemp(StepAssemblyText::wide(300), ".step"), false, 300, 1, 300, 1, 2.0 * 17 + 1, ""},
      // Two of each sub-assembly, 20 levels deep: 2^20 cubes in a row.
      {deep, false, 2, 20, 1u << 20, 1, std::ldexp(1.0, 21) - 1, ""},
      {deep, true, 2, 20, 1u << 20, 1, std::ldexp(1.0, 21) - 1,
       "STEP: the source-model tree lists the first 50000 placements of 1048576 parts"},
      {sampleFile("pythonocc-demos/as1-oc-214.stp"), true, 0, 0, 18, 0, 200.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.tree ? " with its tree" : ""));
    const auto start = std::chrono::steady_clock::now();
    HxSkMCADImportParams params;
    params.setNeedPXMTree(c.tree);
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = import(c.path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    const auto database = db.openObject();
    const std::vector<HxSkEntityId> top = database->getModels().front().openObject()->getEntities();
    std::map<std::uint64_t, std::size_t> blocks;
    EXPECT_EQ(placedParts(top, blocks), c.parts);
    if (c.modelEntities > 0) {
      EXPECT_EQ(top.size(), c.modelEntities);
      EXPECT_EQ(database->getBlocks().size(), c.blocks);
      // The cube's faces are stored once, in the innermost block.
      std::size_t partEntities = 0;
      for (const HxSkBlockId& block : database->getBlocks())
        for (const HxSkEntityId& e : block.openObject()->getEntities())
          partEntities += e.getType() != kHxSkInsert;
      EXPECT_EQ(partEntities, c.partEntities);
    }
    const HxGeExtents3d extents = database->getExtents();
    EXPECT_NEAR(extents.maxPoint().x - extents.minPoint().x, c.length, 1e-6 * c.length);
    const std::string warnings = narrow(database->getImportWarnings());
    if (c.warning.empty())
      EXPECT_EQ(result, eHxSkOk) << warnings;
    else
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    if (c.tree) {
      // Every node of a placement inside a shared part or assembly links the insert that shows it.
      const HxRxModelTreeBaseNodePtr root = storedTree(db);
      ASSERT_TRUE(root);
      std::vector<HxRxModelTreeBaseNodePtr> pending{root};
      std::size_t nodes = 0, linkedParts = 0;
      while (!pending.empty()) {
        const HxRxModelTreeBaseNodePtr node = pending.back();
        pending.pop_back();
        nodes += node != root;
        const auto part = std::static_pointer_cast<HxSkPXMTreeNode>(node);
        if (textProperty(node, "ClassName") == "Part") {
          ASSERT_EQ(part->linkedEntities().size(), 1u);
          EXPECT_NE(std::find(top.begin(), top.end(), part->linkedEntities().front()), top.end());
          ++linkedParts;
        }
        for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
          pending.push_back(child);
      }
      // Past its budget the tree stops; below it every placed part has its node.
      if (c.warning.empty())
        EXPECT_EQ(linkedParts, c.parts);
      else
        EXPECT_EQ(nodes, 50000u);
    }
    hxSkGetFactory().removeDatabase(db);
  }
}

// A coil of three turns (a circle swept along a helix by Open CASCADE's pipe shell, written as
// IGES by it): its tube is one face, which Open CASCADE takes a second to mesh at the default
// facet resolution and many minutes at the finest, in one step that no deadline stops. Such a
// face is cut coarser than asked before meshing, so the finest resolution ends in seconds;
// given less time than even that takes, the faces left uncut are cut coarsely or left out.
TEST_F(CadImport, FacesThatTakeTooLongToMeshAreBoundedCutCoarselyOrLeftOut)
{
  const dtkimport::OcctSession session;
  const dtkimport::CadDocument cad = dtkimport::readCadDocument(dataFile("coil.igs"));
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(cad.document->Main())->GetFreeShapes(roots);
  ASSERT_EQ(roots.Length(), 1);
  const TopoDS_Shape coil = XCAFDoc_ShapeTool::GetShape(roots.First());
  std::size_t faces = 0;
  for (TopExp_Explorer it(coil, TopAbs_FACE); it.More(); it.Next())
    ++faces;
  struct Case
  {
    double resolution, seconds;
    std::size_t bounded; // faces cut coarser for their size
    bool withinTime;
  };
  for (const Case& c : {Case{1.0, 60.0, 0, true}, Case{0.01, 60.0, 1, true}, Case{0.01, 0.05, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.resolution << " within " << c.seconds << " s");
    BRepTools::Clean(coil);
    const auto start = std::chrono::steady_clock::now();
    const dtkimport::Tessellation tessellation = dtkimport::tessellationFor(coil, c.resolution);
    const dtkimport::MeshOutcome outcome = dtkimport::meshShape(coil, tessellation, c.seconds);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t uncut = outcome.coarsened.size() + outcome.leftOut.size();
    const dtkimport::ShapeMesh mesh = dtkimport::collectMesh(coil, gp_Trsf(), {}, tessellation);
    EXPECT_EQ(mesh.unmeshedFaces, outcome.leftOut.size());
    if (c.withinTime) {
      EXPECT_EQ(uncut, 0u);
      EXPECT_EQ(outcome.bounded.size(), c.bounded);
      EXPECT_EQ(mesh.unmeshedFaces, 0u);
      // Uncut, the finest resolution takes Open CASCADE more than five minutes here; a few seconds
      // cut, with room for a busy machine.
      EXPECT_LT(took, 60.0 * kSanitizerSlowdown);
      continue;
    }
    EXPECT_GT(uncut, 0u);
    EXPECT_LE(uncut, faces);
    // The limit, a tenth of it for each face cut again and the mesher's last steps take a few
    // seconds even on a busy machine.
    EXPECT_LT(took, 5.0);
  }
}

// Faces larger than a face's budget are cut alone at a coarser tessellation; flat ones and
// those within it keep the one asked for.
TEST_F(CadImport, AFaceIsCutCoarserOnlyWhenItsCutWouldPassTheBudget)
{
  struct Case
  {
    const char* name;
    TopoDS_Shape shape;
    double resolution;
    bool coarser;
  };
  const Case cases[] = {
      {"box", BRepPrimAPI_MakeBox(100.0, 50.0, 20.0).Shape(), 0.01, false},
      {"sphere", BRepPrimAPI_MakeSphere(50.0).Shape(), 1.0, false},
      {"fine sphere", BRepPrimAPI_MakeSphere(50.0).Shape(), 0.05, true},
      {"thin torus", BRepPrimAPI_MakeTorus(100.0, 2.0).Shape(), 0.1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const dtkimport::Tessellation asked = dtkimport::tessellationFor(c.shape, c.resolution);
    bool coarser = false;
    for (TopExp_Explorer it(c.shape, TopAbs_FACE); it.More(); it.Next()) {
      const TopoDS_Face& face = TopoDS::Face(it.Current());
      const dtkimport::Tessellation bounded = dtkimport::withinFaceBudget(face, asked);
      EXPECT_GE(bounded.linearDeflection, asked.linearDeflection);
      EXPECT_LE(dtkimport::estimatedTriangles(face, bounded), dtkimport::kFaceTriangleBudget);
      coarser = coarser || bounded.linearDeflection > asked.linearDeflection;
    }
    EXPECT_EQ(coarser, c.coarser);
    // What is cut coarser still ends in time (the thin torus takes Open CASCADE two minutes as
    // asked), with room for a busy machine.
    const auto start = std::chrono::steady_clock::now();
    const dtkimport::MeshOutcome outcome = dtkimport::meshShape(c.shape, asked, 60.0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              20.0 * kSanitizerSlowdown);
    EXPECT_EQ(outcome.bounded.empty(), !c.coarser);
    EXPECT_TRUE(outcome.coarsened.empty());
    EXPECT_TRUE(outcome.leftOut.empty());
    EXPECT_EQ(dtkimport::collectMesh(c.shape, gp_Trsf(), {}, asked).unmeshedFaces, 0u);
  }
}

// A cancel stops the mesher within a face's cut, however much is left to cut.
TEST_F(CadImport, ACancelStopsTheMesherWithinASecond)
{
  // Eighty spheres at a fine resolution: tens of seconds of meshing.
  TopoDS_Compound spheres;
  BRep_Builder builder;
  builder.MakeCompound(spheres);
  for (int i = 0; i < 80; ++i)
    builder.Add(spheres, BRepPrimAPI_MakeSphere(gp_Pnt(i * 200.0, 0.0, 0.0), 50.0).Shape());
  const dtkimport::Tessellation fine = dtkimport::tessellationFor(spheres, 0.01);
  const auto start = std::chrono::steady_clock::now();
  const auto secondsSince = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  };
  std::atomic<bool> asked{false};
  const dtkimport::MeshCancel cancelled = [&] { return secondsSince(start) > 0.3 && (asked = true); };
  EXPECT_THROW(dtkimport::meshShape(spheres, fine, 60.0, cancelled), dtkimport::MeshCancelled);
  EXPECT_TRUE(asked);
  EXPECT_LT(secondsSince(start), 1.3);
}

} // namespace
