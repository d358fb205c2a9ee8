// scene-import-dump's entity list of a small drawing: each entity a layout draws, and each
// attribute an insert draws, by its handle, with its type, layout, layer and box, and a text's
// string, height, obliquing angle and rotation as drawn.
#include "EntityList.h"
#include "LayoutList.h"

#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// A style whose fixed height is 100; a text of its own height and angle in it, a model-space
// attribute template, an insert with an attribute, a multiline text and a line on the sheet.
const char* const kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nFixed\n70\n0\n40\n100\n41\n1\n3\ntxt\n0\nENDTAB\n"
    "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nTagged\n70\n2\n10\n0\n20\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nv\n2\nTAG\n3\nTag?\n70\n0\n0\nENDBLK\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nTEXT\n5\nA1\n8\nNotes\n7\nFixed\n10\n0\n20\n0\n40\n12.5\n50\n30\n51\n15\n1\nNote\n"
    "0\nATTDEF\n5\nA2\n8\nTags\n10\n0\n20\n50\n40\n2\n1\nvalue\n2\nTAG\n3\nTag?\n70\n0\n"
    "0\nINSERT\n5\nA3\n8\n0\n66\n1\n2\nTagged\n10\n100\n20\n0\n"
    "0\nATTRIB\n5\nA4\n8\n0\n10\n100\n20\n0\n40\n2\n1\nValue\n2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n"
    "0\nMTEXT\n5\nA5\n8\n0\n10\n0\n20\n-50\n40\n1\n1\none\\Ptwo\n"
    "0\nLINE\n5\nA6\n67\n1\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// A block placing another block and a circle, its attribute; the outer block placed twice as
// large with its attribute, and a dimension whose block shows its value.
const char* const kNestedDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n2\nInner\n70\n0\n10\n0\n20\n0\n0\nLINE\n5\nB1\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
    "0\nBLOCK\n2\nOuter\n70\n2\n10\n0\n20\n0\n0\nINSERT\n5\nB2\n8\n0\n2\nInner\n10\n10\n20\n0\n"
    "0\nCIRCLE\n5\nB3\n8\n0\n10\n0\n20\n0\n40\n1\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nv\n2\nTAG\n3\nTag?\n70\n0\n0\nENDBLK\n"
    "0\nBLOCK\n2\n*D1\n70\n1\n10\n0\n20\n0\n0\nMTEXT\n5\nB7\n8\n0\n10\n5\n20\n1\n40\n1\n1\n12.5\n0\nENDBLK\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n5\nB4\n8\n0\n66\n1\n2\nOuter\n10\n100\n20\n0\n41\n2\n42\n2\n43\n2\n"
    "0\nATTRIB\n5\nB6\n8\n0\n10\n100\n20\n5\n40\n1\n1\nValue\n2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n"
    "0\nDIMENSION\n5\nB5\n8\n0\n2\n*D1\n10\n10\n20\n0\n11\n5\n21\n1\n70\n0\n13\n0\n23\n0\n14\n10\n24\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// A model line on the layer "Held", and a sheet whose viewport, six units square about (5, 5),
// shows the model about (103.5, 202) at scale two (a view height of 3), freezes "Held" and
// clips to a triangle on the sheet; another viewport there clips to its rectangle.
const char* const kSheetDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\nA1\n2\nHeld\n70\n0\n62\n1\n0\nENDTAB\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\nC1\n8\nHeld\n10\n100\n20\n200\n11\n105\n21\n204\n"
    "0\nVIEWPORT\n5\nC2\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n"
    "0\nVIEWPORT\n5\nC3\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n6\n41\n6\n68\n2\n69\n2\n12\n0\n22\n0\n"
    "17\n103.5\n27\n202\n37\n0\n45\n3\n90\n65536\n340\nC4\n331\nA1\n"
    "0\nLWPOLYLINE\n5\nC4\n67\n1\n8\n0\n90\n3\n70\n1\n10\n2\n20\n2\n10\n8\n20\n2\n10\n5\n20\n8\n"
    "0\nVIEWPORT\n5\nC5\n67\n1\n8\n0\n10\n20\n20\n5\n30\n0\n40\n4\n41\n2\n68\n2\n69\n3\n12\n0\n22\n0\n"
    "17\n100\n27\n200\n37\n0\n45\n4\n"
    "0\nENDSEC\n0\nEOF\n";

class EntityList : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  static HxSkDatabaseId importText(const char* drawing)
  {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("entity_list_" + std::to_string(::getpid()) + ".dxf")).string();
    std::ofstream(path, std::ios::binary) << drawing;
    HxSkDwgImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(path.c_str()), &params, nullptr, &result);
    std::filesystem::remove(path);
    EXPECT_FALSE(db.isNull()) << result;
    return db;
  }

  // The drawing's entity list by handle, imported from a file of its own.
  static std::map<std::string, ListedEntity> listByHandle(const char* drawing,
                                                          BlockReferences references = BlockReferences::kListed)
  {
    HxSkDatabaseId db = importText(drawing);
    std::map<std::string, ListedEntity> byHandle;
    if (!db.isNull()) {
      for (ListedEntity& e : listEntities(*db.openObject(), importerKinds("drawing.dxf"), references))
        byHandle.emplace(e.handle, std::move(e));
      hxSkGetFactory().removeDatabase(db);
    }
    return byHandle;
  }
};

TEST_F(EntityList, ListsEachDrawnEntityAndAttributeWithItsHandleAndText)
{
  std::map<std::string, ListedEntity> byHandle = listByHandle(kDrawing);

  const struct
  {
    const char* handle;
    const char* kind;
    const char* layout;
    const char* layer;
    const char* text; // null for no text
    double height, oblique, rotation;
  } cases[] = {
      {"A1", "TEXT", "Model", "Notes", "Note", 12.5, 15.0, 30.0},
      {"A2", "ATTDEF", "Model", "Tags", "TAG", 2.0, 0.0, 0.0},
      {"A3", "INSERT", "Model", "0", nullptr, 0, 0, 0},
      {"A4", "ATTRIB", "Model", "0", "Value", 2.0, 0.0, 0.0},
      {"A5", "MTEXT", "Model", "0", "one\ntwo", 1.0, 0.0, 0.0},
      {"A6", "LINE", "Layout1", "0", nullptr, 0, 0, 0},
  };
  EXPECT_EQ(byHandle.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const auto found = byHandle.find(c.handle);
    ASSERT_NE(found, byHandle.end());
    const ListedEntity& e = found->second;
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.layout, c.layout);
    EXPECT_EQ(e.layer, c.layer);
    EXPECT_EQ(e.isText, c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(e.text, c.text);
      EXPECT_NEAR(e.height, c.height, 1e-9);
      EXPECT_NEAR(e.oblique, c.oblique, 1e-9);
      EXPECT_NEAR(e.rotation, c.rotation, 1e-9);
    }
  }
  // Boxes in drawing units: the line's on its sheet, the attribute's about its own position.
  const ListedEntity& line = byHandle["A6"];
  EXPECT_NEAR(line.box[0], 0.0, 1e-9);
  EXPECT_NEAR(line.box[3], 5.0, 1e-9);
  const ListedEntity& attribute = byHandle["A4"];
  EXPECT_NEAR(attribute.box[0], 100.0, 1e-6);
  EXPECT_GT(attribute.box[4], attribute.box[1] + 1.5);
}

// Exploded, a reference lists its attribute and what its block places, nested references in
// turn, each at the references' placing; listed, it is one entity. Either way a dimension is
// one entity that shows the value its block draws.
TEST_F(EntityList, ExplodesBlockReferencesIntoWhatTheyPlace)
{
  const struct
  {
    const char* handle;
    const char* kind;
    bool exploded, listed; // present in each listing
    double x0, x1;         // its box along x
    const char* text;      // null for no text
  } cases[] = {
      {"B1", "LINE", true, false, 120.0, 122.0, nullptr},  {"B2", "INSERT", false, false, 0, 0, nullptr},
      {"B3", "CIRCLE", true, false, 98.0, 102.0, nullptr}, {"B4", "INSERT", false, true, 98.0, 122.0, nullptr},
      {"B5", "DIMENSION", true, true, 5.0, 5.0, "12.5"},   {"B6", "ATTRIB", true, true, 100.0, 100.0, "Value"},
  };
  const std::map<std::string, ListedEntity> exploded = listByHandle(kNestedDrawing, BlockReferences::kExploded);
  const std::map<std::string, ListedEntity> listed = listByHandle(kNestedDrawing);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    for (const auto* list : {&exploded, &listed}) {
      const auto found = list->find(c.handle);
      ASSERT_EQ(found != list->end(), list == &exploded ? c.exploded : c.listed);
      if (found == list->end())
        continue;
      const ListedEntity& e = found->second;
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.layout, "Model");
      EXPECT_TRUE(e.hasBox);
      EXPECT_NEAR(e.box[0], c.x0, 1e-6);
      if (c.x1 > c.x0) {
        EXPECT_NEAR(e.box[3], c.x1, 1e-6);
      }
      EXPECT_EQ(e.isText, c.text != nullptr);
      if (c.text) {
        EXPECT_EQ(e.text, c.text);
      }
    }
  }
  EXPECT_EQ(exploded.size(), 4u);
  EXPECT_EQ(listed.size(), 3u);

  // Dimensions exploded too: the dimension gives way to the value text its block draws.
  const std::map<std::string, ListedEntity> all =
      listByHandle(kNestedDrawing, BlockReferences::kExplodedWithDimensions);
  EXPECT_EQ(all.count("B5"), 0u);
  ASSERT_EQ(all.count("B7"), 1u);
  EXPECT_EQ(all.at("B7").kind, "MTEXT");
  EXPECT_EQ(all.at("B7").text, "12.5");
  EXPECT_EQ(all.size(), 4u);
}

// A line placed by an insert turned 45 degrees, and a circle by one scaled 3 by 1 and turned
// 30 degrees: each listed with the box of what it draws placed, not the placed box of its box.
const char* const kTurnedDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n2\nDiagonal\n70\n0\n10\n0\n20\n0\n0\nLINE\n5\nE1\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
    "0\nBLOCK\n2\nRound\n70\n0\n10\n0\n20\n0\n0\nCIRCLE\n5\nE2\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n5\nE3\n8\n0\n2\nDiagonal\n10\n0\n20\n0\n50\n45\n"
    "0\nINSERT\n5\nE4\n8\n0\n2\nRound\n10\n10\n20\n0\n41\n3\n42\n1\n50\n30\n"
    "0\nENDSEC\n0\nEOF\n";

TEST_F(EntityList, BoxesWhatTurnedAndUnevenlyScaledInsertsDraw)
{
  const struct
  {
    const char* handle;
    bool exploded; // listed where block references are exploded, else where they are listed
    double x0, y0, x1, y1;
  } cases[] = {
      {"E1", true, 0, 0, 0, std::sqrt(2.0)},
      {"E3", false, 0, 0, 0, std::sqrt(2.0)},
      {"E2", true, 10 - std::sqrt(7.0), -std::sqrt(3.0), 10 + std::sqrt(7.0), std::sqrt(3.0)},
      {"E4", false, 10 - std::sqrt(7.0), -std::sqrt(3.0), 10 + std::sqrt(7.0), std::sqrt(3.0)},
  };
  const std::map<std::string, ListedEntity> exploded = listByHandle(kTurnedDrawing, BlockReferences::kExploded);
  const std::map<std::string, ListedEntity> listed = listByHandle(kTurnedDrawing);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const std::map<std::string, ListedEntity>& list = c.exploded ? exploded : listed;
    const auto found = list.find(c.handle);
    ASSERT_NE(found, list.end());
    ASSERT_TRUE(found->second.hasBox);
    const double* box = found->second.box;
    EXPECT_NEAR(box[0], c.x0, 1e-6);
    EXPECT_NEAR(box[1], c.y0, 1e-6);
    EXPECT_NEAR(box[3], c.x1, 1e-6);
    EXPECT_NEAR(box[4], c.y1, 1e-6);
  }
}

// Each layout with the viewports its sheet places: where each sits, the model point and scale
// it shows, the layers it freezes and its clip outline (none for a rectangle); the model
// layout places none.
TEST_F(EntityList, ListsEachLayoutsViewportsWithTheirViewsAndClips)
{
  HxSkDatabaseId db = importText(kSheetDrawing);
  ASSERT_FALSE(db.isNull());
  const std::vector<ListedLayout> layouts = listLayouts(*db.openObject());
  hxSkGetFactory().removeDatabase(db);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].name, "Model");
  EXPECT_TRUE(layouts[0].viewports.empty());
  EXPECT_EQ(layouts[1].name, "Layout1");
  ASSERT_EQ(layouts[1].viewports.size(), 2u);
  const struct
  {
    double center[2], size[2], viewCenter[2], scale;
    std::vector<std::string> frozen;
    std::vector<std::vector<double>> clip;
  } cases[] = {
      {{5, 5}, {6, 6}, {103.5, 202}, 2.0, {"Held"}, {{2, 2, 8, 2, 5, 8}}},
      {{20, 5}, {4, 2}, {100, 200}, 0.5, {}, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const ListedViewport& v = layouts[1].viewports[i];
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(v.center[k], cases[i].center[k], 1e-9);
      EXPECT_NEAR(v.size[k], cases[i].size[k], 1e-9);
      EXPECT_NEAR(v.viewCenter[k], cases[i].viewCenter[k], 1e-9);
    }
    EXPECT_NEAR(v.scale, cases[i].scale, 1e-9);
    EXPECT_EQ(v.frozenLayers, cases[i].frozen);
    EXPECT_EQ(v.clip, cases[i].clip);
  }
  EXPECT_NE(layoutListJson(layouts).find("\"clip\": [[2, 2, 8, 2, 5, 8]]"), std::string::npos);
}

// A STEP assembly's parts, exploded, each with the name, colour and layer the file gives it.
TEST_F(EntityList, ListsEachStepPartWithItsNameColourAndLayer)
{
  const std::string path = std::string(HFN_SOURCE_DIR) + "/sdk/dtkimport/tests/data/assembly.step";
  HxSkResult result = eHxSkImportFailed;
  HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(path.c_str()), nullptr, nullptr, &result);
  ASSERT_FALSE(db.isNull()) << result;
  std::map<std::string, std::pair<std::string, std::string>> parts; // by name: colour, layer
  for (const ListedEntity& e : listEntities(*db.openObject(), importerKinds(path), BlockReferences::kExploded))
    parts[e.name] = {e.color, e.layer};
  hxSkGetFactory().removeDatabase(db);
  const std::map<std::string, std::pair<std::string, std::string>> expected = {{"Red block", {"#FF0000", "Blocks"}},
                                                                               {"Blue pin", {"#0000FF", "Pins"}}};
  EXPECT_EQ(parts, expected);
}

} // namespace
