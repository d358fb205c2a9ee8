// scene-import-dump's entity list of a small drawing: each entity a layout draws, and each
// attribute an insert draws, by its handle, with its type, layout, layer and box, and a text's
// string, height, obliquing angle and rotation as drawn.
#include "EntityList.h"

#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

class EntityList : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  // The drawing's entity list by handle, imported from a file of its own.
  static std::map<std::string, ListedEntity> listByHandle(const char* drawing,
                                                          BlockReferences references = BlockReferences::kListed)
  {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("entity_list_" + std::to_string(::getpid()) + ".dxf")).string();
    std::ofstream(path, std::ios::binary) << drawing;
    HxSkDwgImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(path.c_str()), &params, nullptr, &result);
    std::map<std::string, ListedEntity> byHandle;
    EXPECT_FALSE(db.isNull()) << result;
    if (!db.isNull()) {
      for (ListedEntity& e : listEntities(*db.openObject(), importerKinds(path), references))
        byHandle.emplace(e.handle, std::move(e));
      hxSkGetFactory().removeDatabase(db);
    }
    std::filesystem::remove(path);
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
}

} // namespace
