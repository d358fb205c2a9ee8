// Open CASCADE's public STEP and IGES samples imported through the module, beside Open
// CASCADE's own read of each: the same placed parts, extents and surface colours.
#include "CadImportFixture.h"
#include "document/CadDocument.h"

#include <BRepBndLib.hxx>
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

#include <cmath>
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

} // namespace
