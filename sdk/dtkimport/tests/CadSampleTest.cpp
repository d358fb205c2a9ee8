// Open CASCADE's public STEP and IGES samples imported through the module, beside Open
// CASCADE's own read of each: the same placed parts, extents and surface colours.
#include "CadImportFixture.h"
#include "document/CadDocument.h"
#include "geometry/FaceBudget.h"
#include "io/OcctSession.h"

#include "lumiste/HxSkShellData.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>
#include <IGESData_IGESModel.hxx>
#include <Bnd_Box.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

using namespace dtkimport_test;

namespace {

std::uint32_t packed(const Quantity_Color& color)
{
  double r, g, b;
  color.Values(r, g, b, Quantity_TOC_sRGB);
  const auto channel = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return channel(r) | channel(g) << 8 | channel(b) << 16;
}

// What Open CASCADE's own reader and document explorer make of a file: its placed parts,
// their exact extents and the surface colours its presentation styles give.
struct OcctView
{
  double millimetres = 1.0; // per unit of the file, which Open CASCADE reads as millimetres
  std::size_t parts = 0;
  std::size_t faces = 0;
  Bnd_Box box;
  std::set<std::uint32_t> colors;
  bool uncolored = false; // a part or face without a colour
};

OcctView occtRead(const std::string& path)
{
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  OcctView view;
  bool read = false;
  if (path.find(".st") != std::string::npos) {
    STEPCAFControl_Reader reader;
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document);
  } else {
    IGESCAFControl_Reader reader;
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document);
    view.millimetres = reader.IGESModel()->GlobalSection().UnitValue();
  }
  EXPECT_TRUE(read) << path;
  for (XCAFPrs_DocumentExplorer it(document, XCAFPrs_DocumentExplorerFlags_OnlyLeafNodes); it.More(); it.Next()) {
    const XCAFPrs_DocumentNode& node = it.Current();
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(node.RefLabel).Located(node.Location);
    ++view.parts;
    BRepBndLib::AddOptimal(shape, view.box, false, false);
    XCAFPrs_IndexedDataMapOfShapeStyle styles;
    XCAFPrs::CollectStyleSettings(node.RefLabel, TopLoc_Location(), styles);
    std::size_t styledFaces = 0;
    for (XCAFPrs_IndexedDataMapOfShapeStyle::Iterator s(styles); s.More(); s.Next())
      if (s.Value().IsSetColorSurf()) {
        view.colors.insert(packed(s.Value().GetColorSurf()));
        for (TopExp_Explorer f(s.Key(), TopAbs_FACE); f.More(); f.Next())
          ++styledFaces;
      }
    std::size_t faces = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
      ++faces;
    view.faces += faces;
    if (node.Style.IsSetColorSurf())
      view.colors.insert(packed(node.Style.GetColorSurf()));
    else if (styledFaces < faces)
      view.uncolored = true;
  }
  dtkimport::closeXcafDocument(document);
  return view;
}

std::vector<std::string> layerNames(const HxSkDatabaseId& db)
{
  std::vector<std::string> names;
  for (const HxSkLayerId& layer : db.openObject()->getLayers())
    names.push_back(narrow(layer.openObject()->getName()));
  std::sort(names.begin(), names.end());
  return names;
}

void expectExtents(const HxSkDatabaseId& db, const HxGePoint3d& low, const HxGePoint3d& high, double tolerance)
{
  const HxGeExtents3d extents = db.openObject()->getExtents();
  EXPECT_NEAR(extents.minPoint().x, low.x, tolerance);
  EXPECT_NEAR(extents.minPoint().y, low.y, tolerance);
  EXPECT_NEAR(extents.minPoint().z, low.z, tolerance);
  EXPECT_NEAR(extents.maxPoint().x, high.x, tolerance);
  EXPECT_NEAR(extents.maxPoint().y, high.y, tolerance);
  EXPECT_NEAR(extents.maxPoint().z, high.z, tolerance);
}

// Triangles Open CASCADE's mesher makes of the file's shapes at the import's chord height
// (a thousandth of the diagonal, half a radian) with no facet edge shorter than that height:
// at its default shortest edge (a tenth of it) it never ends on the spring below.
std::size_t occtTriangles(const std::string& path)
{
  IGESCAFControl_Reader reader;
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  EXPECT_TRUE(reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document));
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
  std::size_t triangles = 0;
  for (const TDF_Label& root : roots) {
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(root);
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    IMeshTools_Parameters parameters;
    parameters.Deflection = std::sqrt(box.SquareExtent()) * 1e-3;
    parameters.Angle = 0.5;
    parameters.MinSize = parameters.Deflection;
    BRepMesh_IncrementalMesh mesher(shape, parameters);
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
      TopLoc_Location location;
      const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), location);
      triangles += t.IsNull() ? 0 : std::size_t(t->NbTriangles());
    }
  }
  dtkimport::closeXcafDocument(document);
  return triangles;
}

TEST_F(CadImport, PublicSamplesMatchOpenCascadesOwnRead)
{
  const char* const samples[] = {"opencascade/screw.step",         "opencascade/linkrods.step",
                                 "opencascade/hammer.iges",        "opencascade/bearing.iges",
                                 "pythonocc-demos/as1-oc-214.stp", "pythonocc-demos/surf114.igs"};
  for (const char* name : samples) {
    SCOPED_TRACE(name);
    const std::string path = sampleFile(name);
    const OcctView occt = occtRead(path);
    ASSERT_FALSE(occt.box.IsVoid());
    const HxSkDatabaseId db = import(path);
    ASSERT_FALSE(db.isNull());
    const auto scene = entities(db);
    // Parts placed more than once are drawn by inserts of one block: counted at each placement.
    const std::size_t entityCount = scene.size();
    std::size_t triangles = 0;
    std::set<std::uint32_t> colors;
    for (const EntityView& e : scene) {
      triangles += e.triangles;
      if (e.color.getType() == HxSkColorDef::kColor)
        colors.insert(e.color.getColor().packed());
      for (const HxSkColorDef& c : e.geometryColors)
        if (c.getType() == HxSkColorDef::kColor)
          colors.insert(c.getColor().packed());
    }
    // Every placed part is an entity; parts without a colour show the default grey.
    EXPECT_EQ(entityCount, occt.parts);
    if (occt.uncolored)
      colors.erase(dtkimport::CadSceneWriter::kDefaultColor);
    EXPECT_EQ(colors, occt.colors);
    // The scene keeps the file's unit.
    double x0, y0, z0, x1, y1, z1;
    occt.box.Get(x0, y0, z0, x1, y1, z1);
    for (double* v : {&x0, &y0, &z0, &x1, &y1, &z1})
      *v /= occt.millimetres;
    const HxGeExtents3d extents = db.openObject()->getExtents();
    const double tolerance = 0.01 * std::sqrt(occt.box.SquareExtent()) / occt.millimetres;
    EXPECT_NEAR(extents.minPoint().x, x0, tolerance);
    EXPECT_NEAR(extents.minPoint().y, y0, tolerance);
    EXPECT_NEAR(extents.minPoint().z, z0, tolerance);
    EXPECT_NEAR(extents.maxPoint().x, x1, tolerance);
    EXPECT_NEAR(extents.maxPoint().y, y1, tolerance);
    EXPECT_NEAR(extents.maxPoint().z, z1, tolerance);
    std::printf("%s: Open CASCADE %zu parts, %zu faces, %zu colours, box (%.3f %.3f %.3f)-(%.3f %.3f %.3f); "
                "scene %zu entities, %zu triangles, %zu colours, box (%.3f %.3f %.3f)-(%.3f %.3f %.3f)\n",
                name, occt.parts, occt.faces, occt.colors.size(), x0, y0, z0, x1, y1, z1, entityCount, triangles,
                colors.size(), extents.minPoint().x, extents.minPoint().y, extents.minPoint().z, extents.maxPoint().x,
                extents.maxPoint().y, extents.maxPoint().z);
  }
}

// A 212 KB IGES spring of Open CASCADE's public test data: its tube is two long thin faces
// (some 6 by 170 facets), which Open CASCADE's mesher cut together at its default shortest
// edge never finishes (the import stood at 45 % for good). Each is cut alone with facets no
// shorter than the chord height: the spring is drawn whole in seconds, as finely as Open
// CASCADE cuts it with that shortest edge.
TEST_F(CadImport, ALongSpringIsDrawnWholeWithinSeconds)
{
  const std::string path = sampleFile("opencascade-dataset/bug22869_Spring.igs");
  const OcctView occt = occtRead(path);
  const auto start = std::chrono::steady_clock::now();
  const HxSkDatabaseId db = import(path);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(db.isNull());
  EXPECT_LT(took, 30.0 * kSanitizerSlowdown);
  EXPECT_EQ(narrow(db.openObject()->getImportWarnings()), "");
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), occt.parts);
  const std::size_t expected = occtTriangles(path);
  EXPECT_NEAR(double(scene[0].triangles), double(expected), 0.01 * double(expected));
  double x0, y0, z0, x1, y1, z1;
  occt.box.Get(x0, y0, z0, x1, y1, z1);
  expectExtents(db, {x0, y0, z0}, {x1, y1, z1}, 0.01 * std::sqrt(occt.box.SquareExtent()));
  EXPECT_EQ(layerNames(db), (std::vector<std::string>{"0", "1"}));

  // Its two tube faces are the long thin ones, and given less time than their cut takes, they
  // are cut again coarsely or left out within seconds as well.
  const dtkimport::OcctSession session;
  const dtkimport::CadDocument cad = dtkimport::readCadDocument(path);
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(cad.document->Main())->GetFreeShapes(roots);
  ASSERT_EQ(roots.Length(), 1);
  const TopoDS_Shape spring = XCAFDoc_ShapeTool::GetShape(roots.First());
  const dtkimport::Tessellation tessellation = dtkimport::tessellationFor(spring, 1.0);
  std::size_t thin = 0;
  for (TopExp_Explorer it(spring, TopAbs_FACE); it.More(); it.Next())
    thin += dtkimport::estimatedFacets(TopoDS::Face(it.Current()), tessellation).isLongAndThin() ? 1 : 0;
  EXPECT_EQ(thin, 2u);
  BRepTools::Clean(spring);
  const auto again = std::chrono::steady_clock::now();
  const dtkimport::MeshOutcome outcome = dtkimport::meshShape(spring, tessellation, 0.05);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(), 10.0 * kSanitizerSlowdown);
  const dtkimport::ShapeMesh mesh = dtkimport::collectMesh(spring, gp_Trsf(), {}, tessellation);
  EXPECT_EQ(mesh.unmeshedFaces, outcome.leftOut.size());
}

// The spring's tube, cut coarsely along its length, makes creases between its facets that the
// wireframe drew as dashes along the coil. Its shells say which sides of their triangles lie on
// the spring's edges, and those alone are drawn: each edge once, whole, as long as the edge.
TEST_F(CadImport, TheSpringsWireframeIsItsEdgesWhole)
{
  const std::string path = sampleFile("opencascade-dataset/bug22869_Spring.igs");
  const HxSkDatabaseId db = import(path);
  ASSERT_FALSE(db.isNull());
  const auto scene = entities(db);
  ASSERT_EQ(scene.size(), 1u);
  std::set<std::pair<std::array<double, 3>, std::array<double, 3>>> drawn;
  for (const HxSkGeometryDataId& geometry : scene[0].id.openObject()->getGeometryDataList()) {
    const auto shell = geometry.openAsShell();
    const std::vector<HxGePoint3d> points = shell->getVertices();
    const std::vector<std::int32_t> faces = shell->getFaces();
    const std::vector<int> visibilities = shell->getEdgeVisibilities();
    ASSERT_EQ(visibilities.size(), faces.size() / 4 * 3);
    for (std::size_t f = 0, side = 0; f + 3 < faces.size(); f += 4)
      for (int k = 0; k < 3; ++k, ++side) {
        if (visibilities[side] != HxSkGeometryData::kVisible)
          continue;
        const HxGePoint3d& a = points[std::size_t(faces[f + 1 + k])];
        const HxGePoint3d& b = points[std::size_t(faces[f + 1 + (k + 1) % 3])];
        std::array<double, 3> p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
        drawn.insert(std::minmax(p, q));
      }
  }
  double drawnLength = 0.0;
  for (const auto& [p, q] : drawn)
    drawnLength += std::sqrt(std::pow(p[0] - q[0], 2) + std::pow(p[1] - q[1], 2) + std::pow(p[2] - q[2], 2));
  // The length of the spring's edges, each once, from Open CASCADE's read.
  const dtkimport::OcctSession session;
  const dtkimport::CadDocument cad = dtkimport::readCadDocument(path);
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(cad.document->Main())->GetFreeShapes(roots);
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(XCAFDoc_ShapeTool::GetShape(roots.First()), TopAbs_EDGE, edges);
  double edgeLength = 0.0;
  for (int i = 1; i <= edges.Extent(); ++i) {
    GProp_GProps properties;
    BRepGProp::LinearProperties(edges(i), properties);
    edgeLength += properties.Mass();
  }
  EXPECT_NEAR(drawnLength, edgeLength, 0.01 * edgeLength);
}

// Public files Open CASCADE 7.6 reads otherwise or not at all: an HP ME 2D IGES whose 80-column
// records have no line breaks (51 entities of curves on the layers 1 and 2), and AP242 files of
// tessellated geometry only, which it transfers to nothing: a CATIA V5 cube of six complex
// triangulated faces, and a tetrahedron Open CASCADE wrote with comments between its points,
// three of whose faces name point 4 of a point index of 3 (the triangles index the point index).
TEST_F(CadImport, PublicFilesOpenCascadeReadsOtherwise)
{
  struct Case
  {
    const char* name;
    std::size_t triangles;
    HxGePoint3d low, high;
    std::vector<std::string> layers;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"Disc.igs", 0, {-612.316, -713.082, 0.0}, {-500.716, -601.482, 0.0}, {"0", "1", "2"}, {}},
      {"bug33638.stp", 12, {0.0, 0.0, 0.0}, {101.43797, 76.14538, 100.0}, {"0"}, {}},
      {"tessellated_tetrahedron_ap242.step",
       1,
       {0.0, 0.0, 0.0},
       {100.0, 86.602540378, 0.0},
       {"0"},
       {"#18 is left out: a triangle names point 4 of 3", "#19 is left out", "#20 is left out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = sampleFile(std::string("opencascade-dataset/") + c.name);
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, c.warnings.empty() ? eHxSkOk : eHxSkImportedWithWarnings)
        << narrow(db.openObject()->getImportWarnings());
    const auto scene = entities(db);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].triangles, c.triangles);
    expectExtents(db, c.low, c.high, 1e-3);
    EXPECT_EQ(layerNames(db), c.layers);
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    for (const std::string& w : c.warnings)
      EXPECT_NE(warnings.find(w), std::string::npos) << warnings;
    if (c.warnings.empty()) {
      EXPECT_EQ(warnings, "");
    }
  }
}

} // namespace
