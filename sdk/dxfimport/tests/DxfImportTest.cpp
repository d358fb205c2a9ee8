// The fixture drawing imported through the module: layers, blocks and inserts, each kind
// of entity, the layouts as devices, the import settings, the layout choice, and cut files.
#include "DxfFixture.h"

#include "document/DxfImporter.h"

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkNativePropertySource.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <cmath>
#include <map>
#include <set>

using namespace dxfimport_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<HxSkEntityId> entitiesNamed(const HxSkModelId& model, const std::string& name)
{
  std::vector<HxSkEntityId> found;
  for (const HxSkEntityId& e : model.openObject()->getEntities())
    if (narrow(e.openObject()->getName()) == name)
      found.push_back(e);
  return found;
}

HxSkEntityId onlyEntity(const HxSkModelId& model, const std::string& name)
{
  const std::vector<HxSkEntityId> found = entitiesNamed(model, name);
  EXPECT_EQ(found.size(), 1u) << name;
  return found.empty() ? HxSkEntityId() : found.front();
}

std::vector<HxSkGeometryDataId> geometriesOf(const HxSkEntityId& entity, int type)
{
  std::vector<HxSkGeometryDataId> found;
  if (entity.isNull())
    return found;
  for (const HxSkGeometryDataId& g : entity.openObject()->getGeometryDataList())
    if (g.getType() == type)
      found.push_back(g);
  return found;
}

std::string layerOf(const HxSkEntityId& entity)
{
  const HxSkLayerId layer = entity.openObject()->getLayer();
  return layer.isNull() ? std::string() : narrow(layer.openObject()->getName());
}

// The area of a shell's faces, as fans of their corners.
double shellArea(const HxSkGeometryDataId& geometry)
{
  const auto shell = geometry.openAsShell();
  const std::vector<HxGePoint3d> v = shell->getVertices();
  const std::vector<std::int32_t> f = shell->getFaces();
  double area = 0.0;
  for (std::size_t i = 0; i < f.size(); i += std::size_t(f[i]) + 1)
    for (std::int32_t k = 2; k < f[i]; ++k) {
      const HxGeVector3d a = v[std::size_t(f[i + std::size_t(k)])] - v[std::size_t(f[i + 1])];
      const HxGeVector3d b = v[std::size_t(f[i + std::size_t(k) + 1])] - v[std::size_t(f[i + 1])];
      area += a.crossProduct(b).length() / 2.0;
    }
  return area;
}

HxSkGsDeviceId deviceNamed(const HxSkDatabaseId& db, const std::string& name)
{
  for (const HxSkGsDeviceId& d : db.openObject()->getGsDevices())
    if (narrow(d.openObject()->getName()) == name)
      return d;
  return HxSkGsDeviceId();
}

// Counts of the model's entities by name.
std::map<std::string, int> entityCounts(const HxSkModelId& model)
{
  std::map<std::string, int> counts;
  for (const HxSkEntityId& e : model.openObject()->getEntities())
    ++counts[narrow(e.openObject()->getName())];
  return counts;
}

class DxfImport : public DxfSession
{
protected:
  // The multiline texts of a drawing of the entities and tables, imported; a failure where
  // the import does not succeed or gives another count of them.
  std::vector<HxSkEntityId> importedMTexts(const std::string& entities, const std::string& tables, std::size_t count)
  {
    const std::string path = writeFile(drawing(entities, tables));
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    EXPECT_EQ(result, eHxSkOk);
    if (db.isNull())
      return {};
    const std::vector<HxSkEntityId> texts = entitiesNamed(db.openObject()->findModel(L"Model"), "AcDbMText");
    EXPECT_EQ(texts.size(), count);
    return texts.size() == count ? texts : std::vector<HxSkEntityId>();
  }
  HxSkDatabaseId importPlan(HxSkDwgImportParams& params)
  {
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(dataFile("plan.dxf"), params, result);
    EXPECT_EQ(result, eHxSkOk) << narrow(db.isNull() ? HxString() : db.openObject()->getImportWarnings());
    return db;
  }
  HxSkDatabaseId importPlan()
  {
    HxSkDwgImportParams params;
    return importPlan(params);
  }
};

// The choose callback's answers: which layout names to keep.
std::vector<std::string> g_offered;
std::vector<std::string> g_keep;
void chooseLayouts(HxSkFilerFeedbackForChooseObject& request)
{
  HxSkFilerFeedbackItemForChooseArray& items = *request.getFilerFeedbackItemForChooseArrayPtr();
  g_offered.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    g_offered.push_back(narrow(items[i].m_name));
    items[i].m_bChosen = std::find(g_keep.begin(), g_keep.end(), g_offered.back()) != g_keep.end();
  }
  if (g_keep.empty())
    items.clear();
}

} // namespace

TEST_F(DxfImport, LayersKeepColourLineweightAndVisibility)
{
  const HxSkDatabaseId db = importPlan();
  ASSERT_FALSE(db.isNull());
  const auto layer = [&](const char* name) { return db.openObject()->findLayer(hx(name)).openObject(); };
  EXPECT_EQ(layer("Walls")->getColor(), HxSkColorDef::indexed(1));
  EXPECT_EQ(layer("Walls")->getLineWeight(), HxSkLineWeightDef(50));
  EXPECT_TRUE(layer("Walls")->isVisible());
  EXPECT_FALSE(layer("Hidden")->isVisible());
  EXPECT_EQ(layer("Hidden")->getColor(), HxSkColorDef::indexed(3));
  EXPECT_EQ(layer("Hidden")->getLinetype().getLinetype(), db.openObject()->findLinetype(L"DASHED"));
  EXPECT_FALSE(layer("Frozen")->isVisible());
  EXPECT_EQ(layer("Fills")->getColor(), HxSkColorDef(0x00, 0xFF, 0x80));
  EXPECT_EQ(db.openObject()->findLinetype(L"DASHED").openObject()->getPattern(), (std::vector<double>{0.5, -0.25}));

  // The line on the layer that is off is there, hidden with its layer; the frozen layer's
  // line comes along only when asked for.
  const HxSkModelId model = db.openObject()->findModel(L"Model");
  std::vector<std::string> lineLayers;
  for (const HxSkEntityId& line : entitiesNamed(model, "AcDbLine"))
    lineLayers.push_back(layerOf(line));
  EXPECT_EQ(lineLayers, (std::vector<std::string>{"Walls", "Hidden"}));
  HxSkDwgImportParams frozen;
  frozen.setImportFrozenLayers(true);
  const HxSkDatabaseId withFrozen = importPlan(frozen);
  EXPECT_EQ(entitiesNamed(withFrozen.openObject()->findModel(L"Model"), "AcDbLine").size(), 3u);
}

TEST_F(DxfImport, NestedInsertsPlaceTheirBlocksAboutTheBasePoint)
{
  const HxSkDatabaseId db = importPlan();
  const HxSkEntityId door = onlyEntity(db.openObject()->findModel(L"Model"), "AcDbBlockReference");
  ASSERT_FALSE(door.isNull());
  ASSERT_EQ(door.getType(), kHxSkInsert);
  const auto insert = door.openObjectAsInsert();
  EXPECT_EQ(narrow(insert->getBlock().openObject()->getName()), "Door");
  EXPECT_EQ(insert->getPosition(), HxGePoint3d(2, 3, 0));
  EXPECT_NEAR(insert->getRotation(), kPi / 2, 1e-12);
  EXPECT_EQ(layerOf(door), "Walls");
  // Its attribute is drawn with it, where the file put it.
  const std::vector<HxSkGeometryDataId> texts = geometriesOf(door, HxSkGeometryData::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(narrow(texts[0].openAsText()->getString()), "D-01");
  EXPECT_EQ(texts[0].openAsText()->getPosition(), HxGePoint3d(1, 4, 0));

  // The door's outline and the knob's insert are moved by the base point (10, 0).
  const HxSkBlockId block = insert->getBlock();
  const std::vector<HxSkEntityId> inside = block.openObject()->getEntities();
  ASSERT_EQ(inside.size(), 2u);
  const auto outline = geometriesOf(inside[0], HxSkGeometryData::kPolyline);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].openAsPolyline()->getPoints().front(), HxGePoint3d(0, 0, 0));
  EXPECT_EQ(inside[0].openObject()->getColor(), HxSkColorDef::byBlock());
  ASSERT_EQ(inside[1].getType(), kHxSkInsert);
  const auto knob = inside[1].openObjectAsInsert();
  EXPECT_NEAR(knob->getPosition().x, 0.8, 1e-12);
  EXPECT_NEAR(knob->getPosition().y, 1.0, 1e-12);
  const auto knobBlock = knob->getBlock().openObject();
  EXPECT_EQ(narrow(knobBlock->getName()), "Knob");
  ASSERT_EQ(knobBlock->getEntities().size(), 1u);
  EXPECT_EQ(geometriesOf(knobBlock->getEntities()[0], HxSkGeometryData::kCircle).size(), 1u);
}

TEST_F(DxfImport, EachKindDrawsWhatTheFileDescribes)
{
  const HxSkDatabaseId db = importPlan();
  const HxSkModelId model = db.openObject()->findModel(L"Model");

  // The bulge makes a half circle below the chord (4, 10)-(8, 10); the width a ribbon.
  const HxSkEntityId bulged = entitiesNamed(model, "AcDbPolyline").at(0);
  ASSERT_EQ(geometriesOf(bulged, HxSkGeometryData::kShell).size(), 1u);
  const HxGeExtents3d ribbon = bulged.openObject()->getExtents();
  EXPECT_NEAR(ribbon.minPoint().y, 8.0 - 0.05, 0.01);
  EXPECT_NEAR(ribbon.minPoint().x, 4.0 - 0.05, 0.06);
  EXPECT_NEAR(ribbon.maxPoint().y, 12.0 + 0.05, 0.06);
  EXPECT_EQ(bulged.openObject()->getColor(), HxSkColorDef::indexed(3));

  const auto nurbs = geometriesOf(onlyEntity(model, "AcDbSpline"), HxSkGeometryData::kNurbs);
  ASSERT_EQ(nurbs.size(), 1u);
  EXPECT_EQ(nurbs[0].openAsNurbs()->getDegree(), 2u);
  EXPECT_EQ(nurbs[0].openAsNurbs()->getControlPoints().size(), 3u);
  EXPECT_EQ(nurbs[0].openAsNurbs()->getKnots(), (std::vector<double>{0, 0, 0, 1, 1, 1}));

  // The solid hatch fills the square less its hole; the pattern hatch is lines inside its square.
  const std::vector<HxSkEntityId> hatches = entitiesNamed(model, "AcDbHatch");
  ASSERT_EQ(hatches.size(), 2u);
  const auto fill = geometriesOf(hatches[0], HxSkGeometryData::kShell);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_NEAR(shellArea(fill[0]), 16.0 - 4.0, 1e-9);
  EXPECT_EQ(layerOf(hatches[0]), "Fills");
  EXPECT_EQ(hatches[0].openObject()->getColor(), HxSkColorDef::byLayer());
  const auto pattern = geometriesOf(hatches[1], HxSkGeometryData::kPolyline);
  EXPECT_GE(pattern.size(), 7u); // lines 0.7 apart at 45 degrees across a 4 by 4 square
  const HxGeExtents3d lines = hatches[1].openObject()->getExtents();
  EXPECT_GE(lines.minPoint().x, 10.0 - 1e-9);
  EXPECT_LE(lines.maxPoint().x, 14.0 + 1e-9);
  EXPECT_GE(lines.minPoint().y, 20.0 - 1e-9);
  EXPECT_LE(lines.maxPoint().y, 24.0 + 1e-9);

  const auto text = geometriesOf(onlyEntity(model, "AcDbText"), HxSkGeometryData::kText);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(std::wstring(text[0].openAsText()->getString().c_str()), L"Plan \u230020");
  std::vector<std::string> lineTexts;
  for (const auto& t : geometriesOf(onlyEntity(model, "AcDbMText"), HxSkGeometryData::kText))
    lineTexts.push_back(narrow(t.openAsText()->getString()));
  EXPECT_EQ(lineTexts, (std::vector<std::string>{"First", "Second"}));

  const auto solid = geometriesOf(onlyEntity(model, "AcDbSolid"), HxSkGeometryData::kShell);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_NEAR(shellArea(solid[0]), 16.0, 1e-9);
  const auto face = geometriesOf(onlyEntity(model, "AcDbFace"), HxSkGeometryData::kShell);
  ASSERT_EQ(face.size(), 1u);
  EXPECT_NEAR(shellArea(face[0]), 2.0 * std::sqrt(5.0), 1e-9);
  const auto mesh = geometriesOf(onlyEntity(model, "AcDb2dPolyline"), HxSkGeometryData::kShell);
  ASSERT_EQ(mesh.size(), 1u);
  EXPECT_NEAR(shellArea(mesh[0]), 4.0, 1e-9);
  EXPECT_EQ(geometriesOf(onlyEntity(model, "AcDbPoint"), HxSkGeometryData::kPointCloud).size(), 1u);

  const auto arc = geometriesOf(onlyEntity(model, "AcDbArc"), HxSkGeometryData::kPolyline);
  ASSERT_EQ(arc.size(), 1u);
  const std::vector<HxGePoint3d> arcPoints = arc[0].openAsPolyline()->getPoints();
  EXPECT_NEAR(arcPoints.front().x, 32.0, 1e-12);
  EXPECT_NEAR(arcPoints.back().y, 12.0, 1e-12);
  const HxGeExtents3d ellipse = onlyEntity(model, "AcDbEllipse").openObject()->getExtents();
  EXPECT_NEAR(ellipse.minPoint().x, 27.0, 1e-9);
  EXPECT_NEAR(ellipse.maxPoint().y, 21.5, 1e-2);
}

TEST_F(DxfImport, LayoutsOpenAsDevicesNamedAfterThem)
{
  const HxSkDatabaseId db = importPlan();
  const HxSkGsDeviceId model = deviceNamed(db, "Model");
  const HxSkGsDeviceId sheet = deviceNamed(db, "Sheet A");
  ASSERT_FALSE(model.isNull());
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(db.openObject()->getActiveGsDevice(), model);
  const auto modelView = model.openObject()->getActiveView().openObject();
  EXPECT_EQ(narrow(modelView->getName()), "Model_View_2");
  ASSERT_EQ(modelView->getModels().size(), 1u);
  EXPECT_EQ(narrow(modelView->getModels()[0].openObject()->getName()), "Model");

  // The sheet view shows the paper space and holds the viewport onto the model; the sheet's
  // own viewport (number 1) is no view.
  const auto paper = sheet.openObject()->getActiveView().openObject();
  EXPECT_EQ(narrow(paper->getName()), "Sheet A");
  ASSERT_EQ(paper->getModels().size(), 1u);
  const HxSkModelId paperModel = paper->getModels()[0];
  EXPECT_EQ(narrow(paperModel.openObject()->getName()), "Sheet A");
  EXPECT_EQ(entityCounts(paperModel), (std::map<std::string, int>{{"AcDbPolyline", 1}}));
  const auto viewports = paper->getViewportViews();
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(narrow(viewports[0].first.openObject()->getName()), "Sheet A_View_2");
  EXPECT_EQ(viewports[0].first.openObject()->getModels(), modelView->getModels());
  EXPECT_EQ(viewports[0].second.lowerLeft, HxGePoint2d(50, 25));
  EXPECT_EQ(viewports[0].second.upperRight, HxGePoint2d(250, 175));
  EXPECT_DOUBLE_EQ(viewports[0].first.openObject()->fieldHeight(), 40.0);
}

TEST_F(DxfImport, SeveralLayoutsAskWhichToImport)
{
  HxSkDwgImportParams params;
  params.setFeedbackForChooseCallback(&chooseLayouts);
  g_keep = {"Sheet A"};
  const HxSkDatabaseId db = importPlan(params);
  EXPECT_EQ(g_offered, (std::vector<std::string>{"Model", "Sheet A"}));
  ASSERT_EQ(db.openObject()->getGsDevices().size(), 1u);
  EXPECT_EQ(db.openObject()->getActiveGsDevice(), deviceNamed(db, "Sheet A"));

  // Choosing none imports nothing.
  g_keep.clear();
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(import(dataFile("plan.dxf"), params, result).isNull());
  EXPECT_EQ(result, eHxSkEmptyImport);
}

TEST_F(DxfImport, SettingsOfTheDrawingDialogActOnTheImport)
{
  std::vector<std::uint32_t> palette(256, 0);
  palette[3] = 0x030201; // red 1, green 2, blue 3
  const struct
  {
    bool naming, indexedToRgb;
    std::vector<std::uint32_t> palette;
    std::string lineName;
    HxSkColorDef bulgedColor;
  } cases[] = {
      {true, false, {}, "AcDbLine", HxSkColorDef::indexed(3)},
      {false, true, {}, "", HxSkColorDef(0, 255, 0)},
      {true, true, palette, "AcDbLine", HxSkColorDef(1, 2, 3)},
  };
  for (const auto& c : cases) {
    HxSkDwgImportParams params;
    params.setObjectNaming(c.naming);
    params.setConvertIndexedToRGB(c.indexedToRgb);
    params.setPalette(c.palette);
    const HxSkDatabaseId db = importPlan(params);
    const HxSkModelId model = db.openObject()->findModel(L"Model");
    const HxSkEntityId first = model.openObject()->getEntities().at(0);
    EXPECT_EQ(narrow(first.openObject()->getName()), c.lineName);
    EXPECT_EQ(first.openObject()->getLayer().openObject()->getColor().getType(),
              c.indexedToRgb ? HxSkColorDef::kColor : HxSkColorDef::kIndexed);
    bool found = false;
    for (const HxSkEntityId& e : model.openObject()->getEntities())
      if (!geometriesOf(e, HxSkGeometryData::kShell).empty() && e.openObject()->getColor() == c.bulgedColor)
        found = true;
    EXPECT_TRUE(found) << "naming " << c.naming;
  }
}

TEST_F(DxfImport, BinaryCopyImportsAsTheText)
{
  const HxSkDatabaseId text = importPlan();
  const std::string binary = writeFile(toBinary(readBytes(dataFile("plan.dxf"))));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(binary, result);
  ASSERT_EQ(result, eHxSkOk);
  EXPECT_EQ(entityCounts(db.openObject()->findModel(L"Model")), entityCounts(text.openObject()->findModel(L"Model")));
  EXPECT_EQ(db.openObject()->getGsDevices().size(), 2u);
  EXPECT_EQ(db.openObject()->getExtents().maxPoint(), text.openObject()->getExtents().maxPoint());
  std::filesystem::remove(binary);
}

TEST_F(DxfImport, CutFilesKeepWhatWasReadAndLoseNoOpenModel)
{
  const HxSkDatabaseId open = importPlan();
  const std::size_t openEntities = open.openObject()->findModel(L"Model").openObject()->getEntities().size();
  const std::string whole = readBytes(dataFile("plan.dxf"));
  const struct
  {
    std::size_t length;
    HxSkResult result;
    std::string says;
  } cases[] = {
      {whole.find("SPLINE") + 40, eHxSkImportedWithWarnings, "The file is cut short: the file ends at line"},
      {whole.find("HATCH") + 10, eHxSkImportedWithWarnings, "inside the ENTITIES section"},
      {whole.find("LAYER") + 10, eHxSkDamagedFile, "DXF: the file ends at line"},
      {whole.size() / 2, eHxSkImportedWithWarnings, "cut short"},
  };
  for (const auto& c : cases) {
    const std::string path = writeFile(whole.substr(0, c.length));
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = import(path, result);
    EXPECT_EQ(result, c.result) << c.length;
    if (c.result == eHxSkImportedWithWarnings) {
      ASSERT_FALSE(db.isNull());
      const std::string warnings = narrow(db.openObject()->getImportWarnings());
      EXPECT_NE(warnings.find(c.says), std::string::npos) << warnings;
      EXPECT_GT(db.openObject()->findModel(L"Model").openObject()->getEntities().size(), 0u);
    } else {
      EXPECT_TRUE(db.isNull());
      // The error names the place.
      HxSkDwgImportParams params;
      const HxSkDatabaseId target = hxSkGetFactory().createDatabase();
      try {
        dxfimport::DxfImporter(params).run(path, *target.openObject(HxSk::kForWrite), nullptr);
        ADD_FAILURE() << "no error";
      } catch (const HxSkError& e) {
        EXPECT_EQ(e.code(), c.result);
        EXPECT_NE(narrow(e.description()).find(c.says), std::string::npos) << narrow(e.description());
      }
    }
    std::filesystem::remove(path);
  }
  EXPECT_EQ(open.openObject()->findModel(L"Model").openObject()->getEntities().size(), openEntities);
}

TEST_F(DxfImport, TheSourceTreeShowsLayoutsAndTheirEntities)
{
  HxSkDwgImportParams params;
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  const HxSkDatabaseId db = importPlan(params);
  const std::vector<HxSkPXMTreeStorageId> trees = db.openObject()->getPXMTreeStorages();
  ASSERT_EQ(trees.size(), 1u);
  const HxRxModelTreeBaseNodePtr root = trees[0].openObject()->getModelTree()->getRootNode();
  EXPECT_EQ(narrow(root->caption()), "plan.dxf");
  const auto layouts = root->childNodes();
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(narrow(layouts[0]->caption()), "Model");
  EXPECT_EQ(narrow(layouts[1]->caption()), "Sheet A");
  const HxSkModelId model = db.openObject()->findModel(L"Model");
  EXPECT_EQ(layouts[0]->childNodes().size(), model.openObject()->getEntities().size());
  // The door's node: an insert, linked to its entity, with the file's properties.
  HxRxModelTreeBaseNodePtr door;
  for (const auto& node : layouts[0]->childNodes())
    if (narrow(node->caption()) == "INSERT Door [103]")
      door = node;
  ASSERT_TRUE(door);
  EXPECT_EQ(door->kind(), HxRxModelTreeBaseNode::kBlockReference);
  const auto linked = std::static_pointer_cast<HxSkPXMTreeNode>(door)->linkedEntities();
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].getType(), kHxSkInsert);
  std::map<std::string, std::string> properties;
  for (const PropertyInfo& p : door->properties())
    properties[narrow(p.name)] = narrow(p.value.toString());
  EXPECT_EQ(properties["Layer"], "Walls");
  EXPECT_EQ(properties["Block"], "Door");
  EXPECT_EQ(properties["Color"], "ByLayer");
}

TEST_F(DxfImport, TextsTakeTheFontsAndSizesOfTheirStyles)
{
  const std::string tables =
      "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nNotes\n70\n0\n40\n2.5\n41\n0.8\n50\n15\n3\narial.ttf\n"
      "0\nSTYLE\n2\nTitle\n70\n0\n40\n0\n41\n1\n3\ntxt.shx\n1001\nACAD\n1000\nDejaVu Sans\n0\nENDTAB\n";
  const std::string path = writeFile(drawing("0\nTEXT\n8\n0\n7\nNotes\n10\n0\n20\n0\n40\n1\n1\nnote\n"
                                             "0\nMTEXT\n8\n0\n7\nTitle\n10\n0\n20\n5\n40\n1\n1\ntitle\n"
                                             "0\nTEXT\n8\n0\n10\n0\n20\n9\n40\n1\n1\nplain\n",
                                             tables));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkOk);
  std::map<std::string, HxSkTextStyleId> styles;
  for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities())
    for (const HxSkGeometryDataId& t : geometriesOf(e, HxSkGeometryData::kText))
      styles[narrow(t.openAsText()->getString())] = t.openAsText()->getTextStyle();
  ASSERT_EQ(styles.size(), 3u);
  ASSERT_FALSE(styles["note"].isNull());
  const auto notes = styles["note"].openObject();
  EXPECT_EQ(narrow(notes->getFontName()), "arial");
  EXPECT_DOUBLE_EQ(notes->getTextSize(), 2.5);
  EXPECT_DOUBLE_EQ(notes->getWidthFactor(), 0.8);
  ASSERT_FALSE(styles["title"].isNull());
  EXPECT_EQ(narrow(styles["title"].openObject()->getFontName()), "DejaVu Sans");
  EXPECT_TRUE(styles["plain"].isNull());
}

TEST_F(DxfImport, EntitiesGiveTheirRecordsAsNativeProperties)
{
  const HxSkDatabaseId db = importPlan();
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"Dwg2Lumiste"), false);
  auto* source = dynamic_cast<HxSkNativePropertySource*>(module.get());
  ASSERT_NE(source, nullptr);
  const HxSkEntityId door = onlyEntity(db.openObject()->findModel(L"Model"), "AcDbBlockReference");
  std::map<std::string, std::string> general, groups;
  for (const PropertyInfo& p : source->getNativeProperties(door))
    (narrow(p.sectionName) == "General" ? general : groups)[narrow(p.name)] = narrow(p.value.toString());
  EXPECT_EQ(general, (std::map<std::string, std::string>{{"Type", "INSERT"}, {"Handle", "103"}, {"Layer", "Walls"}}));
  EXPECT_EQ(groups["Group 2"], "Door");
  EXPECT_EQ(groups["Group 50"], "90.0");
  // An entity made by hand, of no record, has none.
  const HxSkEntityId own = db.openObject()->findModel(L"Model").openObject(HxSk::kForWrite)->appendEntity(L"own");
  EXPECT_TRUE(source->getNativeProperties(own).empty());
  module = nullptr;
  hxrxDynamicLinker()->unloadModule(HxString(L"Dwg2Lumiste"));
}

TEST_F(DxfImport, TextCodesShowTheirSignsAndSwitchTheUnderline)
{
  const struct
  {
    std::string raw;
    std::wstring shown;
    bool underlined, overlined;
  } cases[] = {
      {"%%c20 %%p0.1", L"\u230020 \u00B10.1", false, false},
      {"45%%D and 100%%%", L"45\u00B0 and 100%", false, false},
      {"%%uTitle%%u", L"Title", true, false},
      {"plain %%oover", L"plain over", false, true},
      {"%%u %%u x", L"  x", false, false}, // only a space lies under the line
      {"%%065%%0", L"A%%0", false, false},
      // Caret notation: a tab stands as a space, "^ " is a caret, a control character shows nothing.
      {"Part^INo.", L"Part No.", false, false},
      {"x^ y^@z", L"x^yz", false, false},
  };
  // Multiline texts' codes: a stacked fraction or tolerance shows its two parts, each a text
  // of its own beside the number before it ("^ " is a caret).
  const struct
  {
    std::string raw;
    std::wstring shown;
  } multiline[] = {
      {"75\\S0^ -0.05;", L"75\n0\n-0.05"},
      {"B\\S^ 1;", L"B\n1"},
      {"{\\fArial|b0;1\\S1/2;}\\P%%c20", L"1\n1\n2\n\u230020"},
      // A bill of materials in tabbed columns, a line feed in caret notation: a run of text
      // each between tabs.
      {"Part^I^INo.^JShear Block^ICW750-154", L"Part\nNo.\nShear Block\nCW750-154"},
  };
  std::string entities;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    entities += "0\nTEXT\n8\n0\n10\n0\n20\n" + std::to_string(i * 2) + "\n40\n1\n1\n" + cases[i].raw + "\n";
  for (std::size_t i = 0; i < std::size(multiline); ++i)
    entities += "0\nMTEXT\n8\n0\n10\n20\n20\n" + std::to_string(i * 4) + "\n40\n1\n1\n" + multiline[i].raw + "\n";
  const std::string path = writeFile(drawing(entities));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkOk);
  const std::vector<HxSkEntityId> texts = entitiesNamed(db.openObject()->findModel(L"Model"), "AcDbText");
  ASSERT_EQ(texts.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto text = geometriesOf(texts[i], HxSkGeometryData::kText).at(0).openAsText();
    EXPECT_EQ(std::wstring(text->getString().c_str()), cases[i].shown) << cases[i].raw;
    EXPECT_EQ(text->getUnderlined() == HxSkTextData::kOn, cases[i].underlined) << cases[i].raw;
    EXPECT_EQ(text->getOverlined() == HxSkTextData::kOn, cases[i].overlined) << cases[i].raw;
  }
  const std::vector<HxSkEntityId> blocks = entitiesNamed(db.openObject()->findModel(L"Model"), "AcDbMText");
  ASSERT_EQ(blocks.size(), std::size(multiline));
  for (std::size_t i = 0; i < std::size(multiline); ++i) {
    std::wstring shown;
    for (const HxSkGeometryDataId& line : geometriesOf(blocks[i], HxSkGeometryData::kText))
      shown += (shown.empty() ? L"" : L"\n") + std::wstring(line.openAsText()->getString().c_str());
    EXPECT_EQ(shown, multiline[i].shown) << multiline[i].raw;
  }
}

// A multiline text's inline codes reach the scene: each run of letters in its own format is
// a text of its height and width factor in a colour of its own (an index or red, green and
// blue) and a style of its lettering (a copy of the text's style named after what differs);
// strokes and a fraction's line are lines in their letters' colour. The text is 1 high.
TEST_F(DxfImport, MultilineTextsDrawTheirInlineFormatting)
{
  struct Run
  {
    std::string text;
    double height, widthFactor;
    HxSkColorDef color;
    std::wstring style; // empty: the text's own
  };
  const HxSkColorDef none;
  const struct
  {
    const char* name;
    std::string raw;
    std::vector<Run> runs;
    std::vector<double> lines; // the height of each line drawn, above the insertion point
  } cases[] = {
      {"underline",
       "a \\Lunder\\l b",
       {{"a ", 1, 1, none, L""}, {"under ", 1, 1, none, L""}, {"b", 1, 1, none, L""}},
       {-1.2}},
      {"overline", "\\Oover", {{"over", 1, 1, none, L""}}, {0.2}},
      {"strike-through", "\\Kstruck", {{"struck", 1, 1, none, L""}}, {-0.5}},
      {"colour by index", "a{\\C1;red}", {{"a", 1, 1, none, L""}, {"red", 1, 1, HxSkColorDef::indexed(1), L""}}, {}},
      {"true colour", "\\c65280;green", {{"green", 1, 1, HxSkColorDef(0, 255, 0), L""}}, {}},
      {"by layer", "\\C256;layer", {{"layer", 1, 1, HxSkColorDef::byLayer(), L""}}, {}},
      {"height", "a\\H2.5;b", {{"a", 1, 1, none, L""}, {"b", 2.5, 1, none, L""}}, {}},
      {"relative height", "a\\H2x;b", {{"a", 1, 1, none, L""}, {"b", 2, 1, none, L""}}, {}},
      {"width", "\\W0.5;narrow", {{"narrow", 1, 0.5, none, L""}}, {}},
      {"slant", "\\Q15;leaning", {{"leaning", 1, 1, none, L"Standard (oblique 15\u00B0)"}}, {}},
      {"bold and italic", "\\fArial|b1|i1;bold", {{"bold", 1, 1, none, L"Standard (Arial, bold italic)"}}, {}},
      {"tracking", "\\T2;ab", {{"a", 1, 1, none, L""}, {"b", 1, 1, none, L""}}, {}},
      {"fraction", "\\S1/2;", {{"1", 1, 1, none, L""}, {"2", 1, 1, none, L""}}, {-1.2}},
      {"underlined in a colour", "{\\C3;\\Lu}", {{"u", 1, 1, HxSkColorDef::indexed(3), L""}}, {-1.2}},
  };
  const std::string styles =
      "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n41\n1\n50\n0\n3\ntxt\n0\nENDTAB\n";
  std::string entities;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    entities += "0\nMTEXT\n8\n0\n10\n0\n20\n" + std::to_string(-10 * int(i)) + "\n40\n1\n7\nStandard\n1\n" +
                cases[i].raw + "\n";
  const std::vector<HxSkEntityId> texts = importedMTexts(entities, styles, std::size(cases));
  ASSERT_FALSE(texts.empty());
  const HxSkDatabaseId db = texts.front().openObject()->getDatabase();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::vector<HxSkGeometryDataId> runs = geometriesOf(texts[i], HxSkGeometryData::kText);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const auto run = runs[k].openAsText();
      EXPECT_EQ(narrow(run->getString()), c.runs[k].text);
      EXPECT_EQ(run->getTextSize(), c.runs[k].height);
      EXPECT_EQ(run->getWidthFactor(), c.runs[k].widthFactor);
      EXPECT_EQ(run->getColor(), c.runs[k].color) << c.runs[k].text;
      const HxSkTextStyleId style = run->getTextStyle();
      ASSERT_FALSE(style.isNull());
      EXPECT_EQ(std::wstring(style.openObject()->getName().c_str()),
                c.runs[k].style.empty() ? std::wstring(L"Standard") : c.runs[k].style);
    }
    const std::vector<HxSkGeometryDataId> lines = geometriesOf(texts[i], HxSkGeometryData::kPolyline);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const HxGeExtents3d extents = lines[k].openObject()->getExtents();
      EXPECT_NEAR(extents.minPoint().y + 10.0 * double(i), c.lines[k], 1e-9);
      EXPECT_NEAR(extents.maxPoint().y, extents.minPoint().y, 1e-9) << "level";
      EXPECT_EQ(lines[k].openObject()->getColor(), c.runs.back().color);
    }
  }
  // The styles' lettering: the bold italic copy keeps the style's width and names its faces.
  const HxSkTextStyleId bold = db.openObject()->findTextStyle(L"Standard (Arial, bold italic)");
  ASSERT_FALSE(bold.isNull());
  HxString typeface;
  bool isBold = false, isItalic = false;
  int charset = 0, pitch = 0;
  bold.openObject()->getFont(typeface, isBold, isItalic, charset, pitch);
  EXPECT_EQ(narrow(typeface), "Arial");
  EXPECT_TRUE(isBold && isItalic);
  EXPECT_EQ(narrow(bold.openObject()->getFontName()), "Arial");
  const HxSkTextStyleId leaning = db.openObject()->findTextStyle(L"Standard (oblique 15\u00B0)");
  ASSERT_FALSE(leaning.isNull());
  EXPECT_NEAR(leaning.openObject()->getObliquingAngle(), 15 * kPi / 180, 1e-9);
}

// Tabs in a multiline text run on to its tab stops, every 4 heights from its left whatever its
// style's width factor (here 2 high: stops at 8, 16, 24, ...); letters are measured at the
// style's width. "Part" (2.77 heights wide) reaches the first stop, "Shear Block" (8.12) the
// third, or the second at a width factor of 0.85 (6.9); centred, the tabbed line as a whole.
TEST_F(DxfImport, TabsInMultilineTextsRunToStopsEveryFourHeights)
{
  const struct
  {
    std::string raw, style;
    int attachment;
    std::vector<double> starts; // of its runs, along x from the insertion point at 20, in drawing units
  } cases[] = {
      {"Part^I^INo.", "STANDARD", 1, {0, 16}},
      {"Shear Block^ICW750", "STANDARD", 1, {0, 24}},
      {"Shear Block^ICW750", "NARROW", 1, {0, 16}},
      {"^IA", "STANDARD", 1, {8}},
      // Centred: "A", a tab to 4 heights, "B" 0.94 wide, less its side bearings: 4.79 heights
      // (9.58) about the insertion point.
      {"A^IB", "STANDARD", 2, {-4.79, -4.79 + 8}},
  };
  std::string entities;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    entities += "0\nMTEXT\n8\n0\n7\n" + cases[i].style + "\n10\n20\n20\n" + std::to_string(i * 10) + "\n40\n2\n71\n" +
                std::to_string(cases[i].attachment) + "\n1\n" + cases[i].raw + "\n";
  const std::string tables = "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nNARROW\n70\n0\n40\n0\n41\n0.85\n3\nsimplex.shx\n"
                             "0\nENDTAB\n";
  const std::vector<HxSkEntityId> texts = importedMTexts(entities, tables, std::size(cases));
  ASSERT_FALSE(texts.empty());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].raw + " " + cases[i].style);
    const std::vector<HxSkGeometryDataId> runs = geometriesOf(texts[i], HxSkGeometryData::kText);
    ASSERT_EQ(runs.size(), cases[i].starts.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const auto run = runs[k].openAsText();
      EXPECT_NEAR(run->getPosition().x - 20.0, cases[i].starts[k], 0.02) << narrow(run->getString());
      EXPECT_EQ(narrow(run->getString()).find('\t'), std::string::npos);
    }
  }
}

// A dimension's groups 41, 42, 70 and 71 are its measurement, type and text attachment, not an
// insert's scales and array: its block is placed once, where the block lies; one without a
// block is drawn from its definition points, its number as the style writes numbers. A
// multiline text's groups after its embedded object (101) repeat 10, 11 and 71 with other
// meanings. $INSUNITS gives the length unit.
TEST_F(DxfImport, DimensionsAndMultilineTextsKeepTheirOwnGroups)
{
  const std::string blocks = "0\nBLOCK\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n"
                             "0\nLINE\n8\n0\n10\n2\n20\n3\n11\n12\n21\n3\n0\nENDBLK\n";
  const std::string entities =
      "0\nDIMENSION\n8\n0\n2\n*D1\n10\n12\n20\n3\n11\n7\n21\n3.5\n70\n32\n71\n5\n41\n1\n42\n10\n"
      "13\n2\n23\n0\n14\n12\n24\n0\n"
      "0\nDIMENSION\n8\n0\n10\n4\n20\n24\n11\n9\n21\n24.5\n70\n0\n13\n4\n23\n20\n14\n14\n24\n20\n"
      "0\nDIMENSION\n8\n0\n10\n50\n20\n50\n70\n4\n15\n52.5\n25\n50\n1\nR<>\n"
      "0\nMTEXT\n8\n0\n10\n30\n20\n40\n40\n2\n71\n7\n1\nNote\n"
      "101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n30\n21\n40\n40\n0\n71\n9\n";
  std::string file = drawing(entities, std::string(), blocks);
  // Trailing zeros suppressed (DIMZIN 8): 10 reads "10", not "10.0000".
  file.insert(file.find("0\nENDSEC"), "9\n$INSUNITS\n70\n4\n9\n$DIMZIN\n70\n8\n");
  const std::string path = writeFile(file);
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << result;
  EXPECT_EQ(narrow(db.openObject()->getLengthUnit()), "mm");
  const HxSkModelId model = db.openObject()->findModel(L"Model");
  const std::vector<HxSkEntityId> dimensions = entitiesNamed(model, "AcDbDimension");
  ASSERT_EQ(dimensions.size(), 3u);

  std::vector<HxSkEntityId> placed, sketched;
  for (const HxSkEntityId& d : dimensions)
    (d.getType() == kHxSkInsert ? placed : sketched).push_back(d);
  ASSERT_EQ(placed.size(), 1u);
  const auto insert = placed[0].openObjectAsInsert();
  const HxGeScale3d scale = insert->getScaleFactors();
  EXPECT_TRUE(scale == HxGeScale3d(1, 1, 1)) << scale.x << " " << scale.y << " " << scale.z;
  // The block lies where the dimension shows: no clone offset (12) moves it.
  EXPECT_TRUE(insert->getPosition().isEqualTo(HxGePoint3d(0, 0, 0)));
  EXPECT_EQ(insert->getRotation(), 0.0);
  EXPECT_EQ(narrow(insert->getBlock().openObject()->getName()), "*D1");

  ASSERT_EQ(sketched.size(), 2u);
  // A text of its own that writes the radius's prefix has it once.
  const auto radius = geometriesOf(sketched[1], HxSkGeometryData::kText);
  ASSERT_EQ(radius.size(), 1u);
  EXPECT_EQ(narrow(radius[0].openAsText()->getString()), "R2.5");
  // The extension lines run from the points measured up to the dimension line at y 24.
  const HxGeExtents3d drawn = sketched[0].openObject()->getExtents();
  EXPECT_NEAR(drawn.minPoint().x, 4.0, 1e-6);
  EXPECT_NEAR(drawn.maxPoint().x, 14.0, 1e-6);
  EXPECT_NEAR(drawn.minPoint().y, 20.0, 1e-6);
  EXPECT_GE(geometriesOf(sketched[0], HxSkGeometryData::kPolyline).size(), 3u);
  const auto label = geometriesOf(sketched[0], HxSkGeometryData::kText);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(narrow(label[0].openAsText()->getString()), "10");

  const auto note = geometriesOf(onlyEntity(model, "AcDbMText"), HxSkGeometryData::kText);
  ASSERT_EQ(note.size(), 1u);
  const auto text = note[0].openAsText();
  EXPECT_NEAR(text->getRotation(), 0.0, 1e-9);
  EXPECT_EQ(text->getAlignmentMode(), HxSkTextData::kLeft);
  // Attachment 7 (bottom left): the one line's baseline lies on the insertion point.
  EXPECT_NEAR(text->getPosition().x, 30.0, 1e-9);
  EXPECT_NEAR(text->getPosition().y, 40.0, 1e-9);
}

// Before AutoCAD 2018 a text in columns is one MTEXT per column, the first naming the others
// in its extended data: they are one text, each column where the file puts it. The sample is
// what ezdxf 0.18.1 writes for three static columns (add_mtext_static_columns, R2007), its
// header and tables left out. Columns that name each other or themselves keep every text.
TEST_F(DxfImport, TextColumnsAreOneTextEachColumnInItsPlace)
{
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(dataFile("mtext_static_columns_R2007.dxf"), result);
  ASSERT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
  const HxSkModelId model = db.openObject()->findModel(L"Model");
  EXPECT_EQ(entityCounts(model), (std::map<std::string, int>{{"AcDbLine", 1}, {"AcDbMText", 1}}));
  std::map<std::string, double> columns;
  for (const HxSkGeometryDataId& line : geometriesOf(onlyEntity(model, "AcDbMText"), HxSkGeometryData::kText))
    columns[narrow(line.openAsText()->getString())] = line.openAsText()->getPosition().x;
  EXPECT_EQ(columns, (std::map<std::string, double>{{"Column one", 0}, {"Column two", 22}, {"Column three", 44}}));

  const HxSkDatabaseId ring = import(std::string(HFN_DXF_CORPUS) + "/MTextColumnsNamingEachOther.dxf", result);
  ASSERT_EQ(result, eHxSkOk);
  std::vector<std::set<std::string>> texts;
  for (const HxSkEntityId& e : entitiesNamed(ring.openObject()->findModel(L"Model"), "AcDbMText")) {
    texts.emplace_back();
    for (const HxSkGeometryDataId& line : geometriesOf(e, HxSkGeometryData::kText))
      texts.back().insert(narrow(line.openAsText()->getString()));
  }
  EXPECT_EQ(texts, (std::vector<std::set<std::string>>{{"first", "second"}, {"alone"}}));
}

// Static columns flow at their height and wrap at their width however the file writes them:
// AutoCAD 2018 in one MTEXT whose embedded object sets three columns 23 wide, 5 apart and 7.1
// tall (four lines 2.5 tall, 4.17 apart, fill two columns, two each), AutoCAD 2007 in one
// MTEXT per column, the further ones as wide as all columns (64), wrapped at the first's
// column width (20): ten words a line at 64, three lines at 20.
TEST_F(DxfImport, StaticColumnsFlowAtTheirHeightAndWrapAtTheirWidth)
{
  const std::string embedded =
      "0\nMTEXT\n5\nA1\n8\n0\n100\nAcDbMText\n10\n0\n20\n0\n30\n0\n40\n2.5\n41\n80\n46\n7.1\n"
      "71\n1\n1\nLine 1\\PLine 2\\PLine 3\\PLine 4\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n"
      "30\n0\n11\n0\n21\n0\n31\n0\n40\n80\n41\n7.1\n42\n80\n43\n6.67\n71\n1\n72\n3\n44\n23\n"
      "45\n5\n73\n0\n74\n0\n";
  const auto column = [](const char* handle, double x, double width, const std::string& text,
                         const std::string& xdata) {
    return "0\nMTEXT\n5\n" + std::string(handle) + "\n8\n0\n100\nAcDbMText\n10\n" + std::to_string(x) +
           "\n20\n0\n30\n0\n40\n1\n41\n" + std::to_string(width) + "\n46\n100\n71\n1\n1\n" + text + "\n" + xdata;
  };
  const std::string info = "1001\nACAD\n1000\nACAD_MTEXT_COLUMN_INFO_BEGIN\n1070\n75\n1070\n1\n1070\n79\n1070\n0\n"
                           "1070\n76\n1070\n3\n1070\n48\n1040\n20\n1070\n49\n1040\n2\n"
                           "1000\nACAD_MTEXT_COLUMN_INFO_END\n1000\nACAD_MTEXT_COLUMNS_BEGIN\n1070\n47\n1070\n3\n"
                           "1005\nB2\n1005\nB3\n1000\nACAD_MTEXT_COLUMNS_END\n";
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  const std::string framed =
      column("B1", 0, 20, words, info) + column("B2", 22, 64, words, "") + column("B3", 44, 64, words, "");
  const struct
  {
    const char* name;
    std::string entities;
    double width, gutter; // of each column
    std::vector<std::size_t> linesPerColumn;
    double lowestBaseline; // of every column
  } cases[] = {
      {"AutoCAD 2018, one MTEXT", embedded, 23, 5, {2, 2}, -7.1},
      {"AutoCAD 2007, an MTEXT a column", framed, 20, 2, {3, 3, 3}, -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(writeFile(drawing(c.entities)), result);
    ASSERT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
    std::vector<std::size_t> lines(c.linesPerColumn.size(), 0);
    for (const HxSkGeometryDataId& line :
         geometriesOf(onlyEntity(db.openObject()->findModel(L"Model"), "AcDbMText"), HxSkGeometryData::kText)) {
      const HxGePoint3d at = line.openAsText()->getPosition();
      const double step = c.width + c.gutter;
      const std::size_t k = std::size_t(std::lround(at.x / step));
      ASSERT_LT(k, lines.size()) << at.x;
      ++lines[k];
      EXPECT_NEAR(at.x, double(k) * step, 1e-9);
      EXPECT_GE(at.y, c.lowestBaseline);
    }
    EXPECT_EQ(lines, c.linesPerColumn);
  }
}

// A multiline text facing down (the normal 0,0,-1 of a mirrored drawing) turns its angle from
// the world's x axis, as AutoCAD writes it, and stacks its lines along its own down (+y at 0):
// ezdxf places the texts of its example of inline codes so, in four quadrants about a cross.
TEST_F(DxfImport, MultilineTextsFacingDownRunAlongTheirWorldAngle)
{
  struct Case
  {
    const char* name;
    std::string groups; // after the insertion point
    HxGeVector3d along;
    double nextLine; // the sign of the second line's step in y
  };
  const Case cases[] = {
      {"facing up", "50\n0\n", {1, 0, 0}, -1.0},
      {"facing down", "210\n0\n220\n0\n230\n-1\n50\n0\n", {1, 0, 0}, 1.0},
      {"facing down at 45", "210\n0\n220\n0\n230\n-1\n50\n45\n", {std::sqrt(0.5), std::sqrt(0.5), 0}, 1.0},
      {"facing down, given both",
       "210\n0\n220\n0\n230\n-1\n11\n0.7071067811865476\n21\n0.7071067811865476\n31\n0\n50\n45\n",
       {std::sqrt(0.5), std::sqrt(0.5), 0},
       1.0},
      {"facing down at 180", "210\n0\n220\n0\n230\n-1\n50\n180\n", {-1, 0, 0}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        writeFile(drawing("0\nMTEXT\n8\n0\n10\n10\n20\n0\n30\n0\n40\n1\n71\n1\n" + c.groups + "1\nupper\\Plower\n"));
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    ASSERT_EQ(result, eHxSkOk);
    std::map<std::string, HxGePoint3d> at;
    for (const HxSkGeometryDataId& line :
         geometriesOf(onlyEntity(db.openObject()->findModel(L"Model"), "AcDbMText"), HxSkGeometryData::kText)) {
      const auto text = line.openAsText();
      at[narrow(text->getString())] = text->getPosition();
      // The baseline in the world: the normal's own x axis turned by the rotation about it.
      const HxGeVector3d normal = text->getNormal().normal();
      const HxGeVector3d x = normal.perpVector().normal(), y = normal.crossProduct(x);
      const HxGeVector3d along = x * std::cos(text->getRotation()) + y * std::sin(text->getRotation());
      EXPECT_NEAR(along.x, c.along.x, 1e-9);
      EXPECT_NEAR(along.y, c.along.y, 1e-9);
      EXPECT_NEAR(along.z, 0.0, 1e-9);
    }
    ASSERT_EQ(at.size(), 2u);
    const HxGeVector3d step = at["lower"] - at["upper"];
    EXPECT_GT(step.y * c.nextLine, 0.5);
  }
}

// A spline is framed on its curve, not its control polygon: the cubic of the corpus rises to
// 1.5 between control points at 2.
TEST_F(DxfImport, SplinesAreFramedOnTheirCurve)
{
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(std::string(HFN_DXF_CORPUS) + "/Spline.dxf", result);
  ASSERT_EQ(result, eHxSkOk);
  const HxGeExtents3d box = db.openObject()->findModel(L"Model").openObject()->getExtents();
  EXPECT_NEAR(box.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(box.maxPoint().x, 4.0, 1e-9);
  EXPECT_NEAR(box.minPoint().y, 0.0, 1e-9);
  EXPECT_NEAR(box.maxPoint().y, 1.5, 1e-9);
}
