// Public sample drawings (tests/data/dxf, from ezdxf's repository) against what the public
// reader ezdxf makes of them: entities by type per layout, the layouts, the model space's
// extents without its inserts and texts, and layer colours. The figures come from
// tests/data/dxf/compare_with_ezdxf.py run with Debian's python3-ezdxf 0.18.1.
#include "DxfFixture.h"

#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkTextData.h"

#include <map>
#include <set>

using namespace dxfimport_test;

namespace {

std::string sample(const std::string& name)
{
  return std::string(HFN_SAMPLES_DXF) + "/" + name;
}

// The class names the import gives the entities of ezdxf's types.
const std::map<std::string, std::string> kNames = {{"LINE", "AcDbLine"},
                                                   {"LWPOLYLINE", "AcDbPolyline"},
                                                   {"POLYLINE", "AcDb2dPolyline"},
                                                   {"ARC", "AcDbArc"},
                                                   {"HATCH", "AcDbHatch"},
                                                   {"3DFACE", "AcDbFace"},
                                                   {"TEXT", "AcDbText"},
                                                   {"MTEXT", "AcDbMText"},
                                                   {"INSERT", "AcDbBlockReference"},
                                                   {"CIRCLE", "AcDbCircle"},
                                                   {"DIMENSION", "AcDbDimension"},
                                                   {"LEADER", "AcDbLeader"},
                                                   {"MULTILEADER", "AcDbMLeader"}};

struct Sample
{
  std::string file;
  std::map<std::string, int> model; // by ezdxf's type names
  std::map<std::string, int> paper; // the first paper layout's, viewports left out
  std::set<std::string> layouts;
  double extents[4]; // x and y minimum, x and y maximum; all 0 for none
  std::string layer;
  int layerColor;
};

const Sample kSamples[] = {
    {"3dface.dxf",
     {{"3DFACE", 44}, {"LWPOLYLINE", 5}, {"MTEXT", 16}, {"TEXT", 6}},
     {},
     {"Model", "Layout1", "Layout2"},
     {606.0089, 163.4995, 5154.2508, 4199.5362},
     "0",
     7},
    {"VP4.dxf",
     {{"LWPOLYLINE", 2}, {"TEXT", 4}},
     {{"LINE", 16}},
     {"Model", "Layout1", "Layout2"},
     {191.4000, 195.0000, 406.8238, 435.8977},
     "0",
     7},
    // An R14 file has no layout objects: ezdxf makes a "Layout1" for it, the file shows none.
    {"bin_dxf_r14.dxf", {{"LINE", 3}}, {}, {"Model"}, {335.7176, 304.2704, 595.8781, 439.7706}, "0", 7},
    {"hatches_1.dxf",
     {{"ARC", 6}, {"HATCH", 10}, {"LWPOLYLINE", 16}},
     {},
     {"Model", "Layout1", "Layout2"},
     {4.1040, 19.8022, 163.4166, 36.1249},
     "0",
     7},
    // ezdxf's one INSERT places its block in 5 rows of 5 columns: an insert each here.
    {"multi_insert_with_attribs.dxf", {{"INSERT", 25}}, {}, {"Model", "Layout1"}, {0, 0, 0, 0}, "FLAGS", 7},
    {"usa.dxf", {{"LWPOLYLINE", 59}}, {}, {"Model", "Layout1"}, {-21.6466, -9.1108, -5.8003, 1.5029}, "BORDERS", 18},
    // AutoCAD 2013: two inserts of a block holding a dimension, and a dimension of its own.
    {"dimension_in_block.dxf",
     {{"DIMENSION", 1}, {"INSERT", 2}, {"LINE", 1}},
     {},
     {"Model", "Layout1", "Layout2"},
     {0, 0, 10, 0},
     "0",
     7},
    // AutoCAD 2018: multiline texts with an embedded object after their own groups.
    {"mtext_columns_R2018.dxf", {{"MTEXT", 3}}, {}, {"Model", "Layout1"}, {0, 0, 0, 0}, "0", 7},
    {"text_alignments.dxf",
     {{"CIRCLE", 32}, {"LINE", 10}, {"TEXT", 16}},
     {},
     {"Model", "Layout1"},
     {-0.1, -1.6, 35.075, 15.1},
     "0",
     7},
    // AutoCAD 2013: eight long multiline texts of inline codes (up to 2,000 characters), half
    // of them facing down, about two crosses of lines.
    {"mtext_complex_inline_codes.dxf",
     {{"LINE", 4}, {"MTEXT", 8}},
     {},
     {"Model", "Layout1", "Layout2"},
     {50.4307, 25.4337, 867.8796, 588.8883},
     "0",
     7},
    // AutoCAD 2007: 22 multiline texts, some set in columns that continue in texts of their own,
    // in 30 frames.
    {"columns_R2007.dxf",
     {{"LWPOLYLINE", 30}, {"MTEXT", 22}},
     {},
     {"Model", "Layout1", "Layout2"},
     {49.4565, 99.3103, 331.6459, 261.0395},
     "0",
     7},
    // AutoCAD 2007: a text in static columns (a text each), one in columns of the defined
    // height and one in columns of their own heights, whose first texts hold all their lines.
    {"mtext_columns_R2007.dxf", {{"MTEXT", 3}}, {}, {"Model", "Layout1"}, {0, 0, 0, 0}, "0", 7},
    // Written by dxflib (R12).
    {"cc_dxflib.dxf", {{"POLYLINE", 1}}, {}, {"Model"}, {0.1022, -1.5795, 1.2508, -0.3619}, "0", 250},
    // The same for R12; its wide polylines are mitred where their segments meet, as ezdxf's are.
    {"POLI-ALL210_12.DXF",
     {{"3DFACE", 1}, {"POLYLINE", 30}},
     {},
     {"Model"},
     {-6.0, -11.0, 20.3808, 13.0},
     "T-2DPLINE-ALL",
     2},
};

// Test names and failures show the file, not the bytes of the case.
void PrintTo(const Sample& s, std::ostream* os)
{
  *os << s.file;
}

std::map<std::string, int> byEzdxfType(const std::map<std::string, int>& counts)
{
  std::map<std::string, int> named;
  for (const auto& entry : counts)
    named[kNames.at(entry.first)] = entry.second;
  return named;
}

std::map<std::string, int> entityCounts(const HxSkModelId& model)
{
  std::map<std::string, int> counts;
  for (const HxSkEntityId& e : model.openObject()->getEntities())
    ++counts[narrow(e.openObject()->getName())];
  return counts;
}

class DxfSamples : public DxfSession, public ::testing::WithParamInterface<Sample>
{};

} // namespace

TEST_P(DxfSamples, ReadAsThePublicReaderReadsThem)
{
  const Sample& s = GetParam();
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(sample(s.file), result);
  ASSERT_FALSE(db.isNull()) << s.file << " " << result;
  EXPECT_EQ(result, eHxSkOk) << narrow(db.openObject()->getImportWarnings());
  const HxSkModelId model = db.openObject()->findModel(L"Model");
  EXPECT_EQ(entityCounts(model), byEzdxfType(s.model));

  std::set<std::string> layouts;
  HxSkModelId paper;
  for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices()) {
    layouts.insert(narrow(device.openObject()->getName()));
    const std::vector<HxSkModelId> shown = device.openObject()->getActiveView().openObject()->getModels();
    if (paper.isNull() && !shown.empty() && shown[0] != model)
      paper = shown[0];
  }
  EXPECT_EQ(layouts, s.layouts);
  if (!s.paper.empty()) {
    ASSERT_FALSE(paper.isNull());
    EXPECT_EQ(entityCounts(paper), byEzdxfType(s.paper));
  }

  HxGeExtents3d extents;
  for (const HxSkEntityId& e : model.openObject()->getEntities()) {
    const std::string name = narrow(e.openObject()->getName());
    if (e.getType() != kHxSkInsert && name != "AcDbText" && name != "AcDbMText")
      extents.addExt(e.openObject()->getExtents());
  }
  if (s.extents[2] > s.extents[0]) {
    ASSERT_TRUE(extents.isValidExtents());
    const double tolerance = 1e-3 * std::max(s.extents[2] - s.extents[0], s.extents[3] - s.extents[1]);
    EXPECT_NEAR(extents.minPoint().x, s.extents[0], tolerance);
    EXPECT_NEAR(extents.minPoint().y, s.extents[1], tolerance);
    EXPECT_NEAR(extents.maxPoint().x, s.extents[2], tolerance);
    EXPECT_NEAR(extents.maxPoint().y, s.extents[3], tolerance);
  }
  const HxSkLayerId layer = db.openObject()->findLayer(hx(s.layer));
  ASSERT_FALSE(layer.isNull()) << s.layer;
  EXPECT_EQ(layer.openObject()->getColor(), HxSkColorDef::indexed(std::uint16_t(s.layerColor)));
}

INSTANTIATE_TEST_SUITE_P(Public, DxfSamples, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           std::string name;
                           for (char c : info.param.file)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// What AutoCAD's own files hold past the entity groups the counts see: each dimension is one
// insert of its block at scale 1 (its groups 41, 42, 70 and 71 are no array), a multiline text
// of 2018 keeps its own insertion point and direction, not its embedded object's, and the
// length unit is the file's $INSUNITS (6, metres).
TEST_F(DxfSession, AutoCadDimensionsAndMultilineTextsStandWhereTheFileSays)
{
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId dimensions = import(sample("dimension_in_block.dxf"), result);
  ASSERT_EQ(result, eHxSkOk);
  EXPECT_EQ(narrow(dimensions.openObject()->getLengthUnit()), "m");
  for (const HxSkEntityId& e : dimensions.openObject()->findModel(L"Model").openObject()->getEntities()) {
    if (narrow(e.openObject()->getName()) != "AcDbDimension")
      continue;
    ASSERT_EQ(e.getType(), kHxSkInsert);
    EXPECT_TRUE(e.openObjectAsInsert()->getScaleFactors() == HxGeScale3d(1, 1, 1));
  }

  const HxSkDatabaseId texts = import(sample("mtext_columns_R2018.dxf"), result);
  ASSERT_EQ(result, eHxSkOk);
  // ezdxf: the three texts are 1 tall, attached at their top left at x 0, 67 and 134 on y 0,
  // running along x.
  std::set<double> lefts;
  for (const HxSkEntityId& e : texts.openObject()->findModel(L"Model").openObject()->getEntities()) {
    const std::vector<HxSkGeometryDataId> lines = e.openObject()->getGeometryDataList();
    ASSERT_FALSE(lines.empty());
    const auto first = lines.front().openAsText();
    ASSERT_FALSE(first.isNull());
    EXPECT_NEAR(first->getRotation(), 0.0, 1e-9);
    EXPECT_NEAR(first->getPosition().y, -1.0, 1e-9);
    lefts.insert(first->getPosition().x);
  }
  EXPECT_EQ(lefts, (std::set<double>{0, 67, 134}));
}

// The eight texts of ezdxf's example of inline codes stand where ezdxf's boxes put them (its
// bbox of each, ezdxf 0.18.1): one in each quadrant about each cross, those facing down
// mirrored to the other side of it: each box's centre has a text's own near it.
TEST_F(DxfSession, LongMultilineTextsFacingUpAndDownStandInEzdxfsBoxes)
{
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(sample("mtext_complex_inline_codes.dxf"), result);
  ASSERT_EQ(result, eHxSkOk);
  struct Box
  {
    double x0, y0, x1, y1;
  };
  const Box ezdxf[] = {{140.4, 15.3, 204.8, 294.2},  {63.0, 15.3, 127.4, 294.2},   {140.4, 303.3, 204.8, 582.2},
                       {63.0, 303.3, 127.4, 582.2},  {682.4, 102.9, 925.2, 345.7}, {627.7, 48.2, 870.4, 290.9},
                       {478.8, 306.6, 721.5, 549.3}, {424.1, 251.8, 666.8, 494.6}};
  std::vector<HxGePoint3d> centres;
  for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities())
    if (narrow(e.openObject()->getName()) == "AcDbMText") {
      const HxGeExtents3d box = e.openObject()->getExtents();
      centres.push_back(box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5);
    }
  ASSERT_EQ(centres.size(), 8u);
  std::set<std::size_t> matched;
  for (const Box& b : ezdxf) {
    const HxGePoint3d centre((b.x0 + b.x1) / 2.0, (b.y0 + b.y1) / 2.0, 0.0);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < centres.size(); ++i)
      if (centres[i].distanceTo(centre) < centres[nearest].distanceTo(centre))
        nearest = i;
    matched.insert(nearest);
    EXPECT_LT(centres[nearest].distanceTo(centre), 0.1 * std::hypot(b.x1 - b.x0, b.y1 - b.y0))
        << "ezdxf's box (" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
  }
  EXPECT_EQ(matched.size(), 8u);
}

// The lowest baseline in each column of ezdxf's three texts in columns lies within the column.
void expectTextColumns(const HxSkDatabaseId& db)
{
  struct Case
  {
    double left;
    std::vector<double> heights; // of each column; 0: the last, or one the text ends, which takes the rest
  };
  const Case cases[] = {{0.0, {0.0, 0.0, 0.0}}, {67.0, {50.0, 50.0, 0.0}}, {134.0, {20.0, 30.0, 0.0}}};
  std::map<double, std::map<double, double>> lowest; // by the text's left: per column, the lowest baseline
  for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities())
    for (const HxSkGeometryDataId& line : e.openObject()->getGeometryDataList()) {
      const auto text = line.openAsText();
      if (text.isNull())
        continue;
      const HxGePoint3d at = text->getPosition();
      for (const Case& c : cases)
        for (std::size_t k = 0; k < c.heights.size(); ++k)
          if (std::fabs(at.x - (c.left + 21.0 * double(k))) < 1e-6) {
            double& low = lowest[c.left][double(k)];
            low = std::min(low, at.y);
          }
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    ASSERT_EQ(lowest[c.left].size(), c.heights.size());
    for (std::size_t k = 0; k < c.heights.size(); ++k) {
      const double low = lowest[c.left][double(k)];
      EXPECT_LT(low, -0.5);
      if (c.heights[k] > 0.0) {
        // Full: the next line would pass the column's height.
        EXPECT_GE(low, -c.heights[k]);
        EXPECT_LT(low, -c.heights[k] + 3.0);
      }
    }
  }
}

// ezdxf's text columns, saved as AutoCAD 2007 and as AutoCAD 2018 writes them, lie alike.
// Dynamic ones: the first MTEXT holds the whole text (of 2007, the further columns' MTEXTs are
// empty; of 2018, the columns are set in its embedded object, some without their count), and
// its lines flow 21 units apart (20 wide, a gutter of 1) into columns 50 tall (the defined
// height) or 20, 30 and the rest, as ezdxf's add-on draws them. Static ones stand in three
// columns from x 0: of 2007 a text each, of 2018 one text broken into them by its codes.
TEST_F(DxfSession, DynamicTextColumnsFlowIntoColumnsOfTheirHeights)
{
  for (const char* file : {"mtext_columns_R2007.dxf", "mtext_columns_R2018.dxf"}) {
    SCOPED_TRACE(file);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(sample(file), result);
    ASSERT_EQ(result, eHxSkOk);
    expectTextColumns(db);
  }
}
// An AutoCAD 2013 detail drawing of a curtain wall (three-dxf's sample, MIT): four sheets, each
// with its "11x17" title block, whose attributes name the customer and the sheet, over the
// details in the model space. Counts per layout as ezdxf 0.18.1 reads them, viewports left out;
// its three ACIS bodies are named as left out.
TEST_F(DxfSession, SheetsWithTitleBlocksReadAsEzdxfReadsThem)
{
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(sample("api-cw750-details.dxf"), result);
  ASSERT_FALSE(db.isNull()) << result;
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  EXPECT_NE(warnings.find("3DSOLID"), std::string::npos) << warnings;

  const std::map<std::string, std::map<std::string, int>> ezdxf = {
      {"Model",
       {{"ARC", 61},
        {"CIRCLE", 39},
        {"DIMENSION", 293},
        {"HATCH", 65},
        {"INSERT", 130},
        {"LEADER", 11},
        {"LINE", 537},
        {"LWPOLYLINE", 146},
        {"MTEXT", 29},
        {"MULTILEADER", 58}}},
      {"Sheet 1", {{"INSERT", 2}, {"LINE", 3}, {"LWPOLYLINE", 1}, {"MTEXT", 1}, {"TEXT", 2}}},
      {"Sheet 2", {{"INSERT", 4}}},
      {"Sheet 3", {{"INSERT", 4}}},
      {"Sheet 4", {{"INSERT", 2}, {"MULTILEADER", 3}, {"TEXT", 3}}}};
  std::map<std::string, HxSkModelId> shown;
  for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices()) {
    const std::vector<HxSkModelId> models = device.openObject()->getActiveView().openObject()->getModels();
    ASSERT_FALSE(models.empty());
    shown[narrow(device.openObject()->getName())] = models[0];
  }
  ASSERT_EQ(shown.size(), ezdxf.size());
  for (const auto& layout : ezdxf) {
    SCOPED_TRACE(layout.first);
    ASSERT_EQ(shown.count(layout.first), 1u);
    EXPECT_EQ(entityCounts(shown[layout.first]), byEzdxfType(layout.second));
  }

  // Each sheet's title block carries its attributes' values.
  for (int sheet = 1; sheet <= 4; ++sheet) {
    SCOPED_TRACE(sheet);
    std::set<std::string> values;
    for (const HxSkEntityId& e : shown["Sheet " + std::to_string(sheet)].openObject()->getEntities()) {
      if (e.getType() != kHxSkInsert || narrow(e.openObjectAsInsert()->getBlock().openObject()->getName()) != "11x17")
        continue;
      for (const HxSkGeometryDataId& g : e.openObject()->getGeometryDataList())
        if (!g.openAsText().isNull())
          values.insert(narrow(g.openAsText()->getString()));
    }
    for (const std::string& value :
         {std::string("API In House"), std::string("SW"), std::string("12-13-10"), std::to_string(sheet) + " of 4"})
      EXPECT_EQ(values.count(value), 1u) << value;
  }

  // Sheet 1's bill of materials: 19 lines whose part numbers follow tabs ("^I") to a column at
  // the ninth tab stop (4 heights apart), right of the table's line at x 14.163, its heading
  // there. AutoCAD's simplex sets every part number there; measured in our typeface at the
  // style's width (0.85) some land one stop short, none further. No caret is left. The
  // stacked fractions of its sizes ("2 1/2\"", at 0.7 of the text's height) stand apart.
  std::map<double, std::vector<std::pair<double, std::string>>> bill; // by baseline: x and text of each run
  for (const HxSkEntityId& e : shown["Sheet 1"].openObject()->getEntities())
    if (narrow(e.openObject()->getName()) == "AcDbMText")
      for (const HxSkGeometryDataId& g : e.openObject()->getGeometryDataList())
        if (const auto text = g.openAsText(); !text.isNull() && text->getTextSize() == 0.09375)
          bill[-text->getPosition().y].push_back({text->getPosition().x, narrow(text->getString())});
  ASSERT_EQ(bill.size(), 19u);
  const double left = 10.98328146018666, stop = 4 * 0.09375;
  for (const auto& line : bill) {
    ASSERT_GE(line.second.size(), 2u);
    const double stops = (line.second.back().first - left) / stop;
    EXPECT_NEAR(stops, std::round(stops), 1e-9) << line.second.back().second;
    EXPECT_GE(std::round(stops), 8.0) << line.second.back().second;
    EXPECT_LE(std::round(stops), 9.0) << line.second.back().second;
    for (const auto& run : line.second)
      EXPECT_EQ(run.second.find('^'), std::string::npos) << run.second;
  }
  EXPECT_EQ(bill.begin()->second.front().second, "Part");
  EXPECT_EQ(bill.begin()->second.back().second, "Part No.");
  EXPECT_NEAR(bill.begin()->second.back().first, left + 9 * stop, 1e-9);

  // ezdxf's box of the model space's own entities (inserts and texts left out), within 0.1 % of its diagonal.
  HxGeExtents3d extents;
  for (const HxSkEntityId& e : shown["Model"].openObject()->getEntities()) {
    const std::string name = narrow(e.openObject()->getName());
    if (e.getType() != kHxSkInsert && name != "AcDbText" && name != "AcDbMText")
      extents.addExt(e.openObject()->getExtents());
  }
  ASSERT_TRUE(extents.isValidExtents());
  const double tolerance = 1e-3 * std::hypot(723.3548 - 167.0958, 539.8220 - 159.7839);
  EXPECT_NEAR(extents.minPoint().x, 167.0958, tolerance);
  EXPECT_NEAR(extents.minPoint().y, 159.7839, tolerance);
  EXPECT_NEAR(extents.maxPoint().x, 723.3548, tolerance);
  EXPECT_NEAR(extents.maxPoint().y, 539.8220, tolerance);

  // 22 layers; those the file turns off stay off.
  for (const char* name : {"FG-Title", "FG-Dim", "FG-Frame", "FG-Border", "Fg-Dtl-Substrate"}) {
    const HxSkLayerId layer = db.openObject()->findLayer(hx(name));
    ASSERT_FALSE(layer.isNull()) << name;
    EXPECT_FALSE(layer.openObject()->isVisible()) << name;
  }
  EXPECT_EQ(db.openObject()->getLayers().size(), 22u);
  const HxSkLayerId detail = db.openObject()->findLayer(hx("04-detail"));
  ASSERT_FALSE(detail.isNull());
  EXPECT_TRUE(detail.openObject()->isVisible());
  EXPECT_EQ(detail.openObject()->getColor(), HxSkColorDef::indexed(1));
}
