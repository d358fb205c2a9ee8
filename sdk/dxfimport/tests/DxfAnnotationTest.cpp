// The entity kinds of later releases imported from small drawings: leaders, multileaders,
// tolerance frames and the dimension kinds drawn from their points; multilines, wipeouts,
// image frames, subdivision meshes and helices; and what stays out, told by name.
#include "DxfFixture.h"

#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkTextData.h"

#include <map>

using namespace dxfimport_test;

namespace {

using G = HxSkGeometryData;

struct KindCase
{
  const char* kind;
  std::string entities;
  std::string tables;
  std::string blocks;
  std::string objects;
  std::map<int, std::size_t> geometries; // by type, of the kind's drawn entities
  double box[4];                         // their extents but their texts': min x, min y, max x, max y
  std::vector<std::wstring> texts;       // their texts, in order
  std::size_t inserts = 0;               // block references among them
};

void PrintTo(const KindCase& c, std::ostream* os)
{
  *os << c.kind;
}

// The drawing with an OBJECTS section of its own.
std::string withObjects(const std::string& drawing, const std::string& objects)
{
  if (objects.empty())
    return drawing;
  const std::size_t end = drawing.rfind("0\nEOF");
  return drawing.substr(0, end) + "0\nSECTION\n2\nOBJECTS\n" + objects + "0\nENDSEC\n" + drawing.substr(end);
}

class DxfKinds : public DxfSession, public ::testing::WithParamInterface<KindCase>
{};

TEST_P(DxfKinds, DrawWhatTheirGroupsDescribe)
{
  const KindCase& c = GetParam();
  const std::string path = writeFile(withObjects(drawing(c.entities, c.tables, c.blocks), c.objects));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << result;
  std::map<int, std::size_t> geometries;
  std::vector<std::wstring> texts;
  std::size_t inserts = 0;
  HxGeExtents3d extents;
  for (const HxSkEntityId& entity : db.openObject()->findModel(L"Model").openObject()->getEntities()) {
    if (entity.getType() == kHxSkInsert) {
      // The cases place their blocks unturned and unscaled.
      const auto insert = entity.openObjectAsInsert();
      const HxGeVector3d offset = insert->getPosition() - HxGePoint3d(0, 0, 0);
      for (const HxSkEntityId& inside : insert->getBlock().openObject()->getEntities()) {
        const HxGeExtents3d box = inside.openObject()->getExtents();
        extents.addPoint(box.minPoint() + offset);
        extents.addPoint(box.maxPoint() + offset);
      }
      ++inserts;
      continue;
    }
    for (const HxSkGeometryDataId& g : entity.openObject()->getGeometryDataList()) {
      ++geometries[g.getType()];
      if (g.getType() == G::kText)
        texts.push_back(g.openAsText()->getString().c_str());
      else
        extents.addExt(g.openObject()->getExtents());
    }
  }
  EXPECT_EQ(geometries, c.geometries);
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(inserts, c.inserts);
  ASSERT_TRUE(extents.isValidExtents());
  EXPECT_NEAR(extents.minPoint().x, c.box[0], 1e-3);
  EXPECT_NEAR(extents.minPoint().y, c.box[1], 1e-3);
  EXPECT_NEAR(extents.maxPoint().x, c.box[2], 1e-3);
  EXPECT_NEAR(extents.maxPoint().y, c.box[3], 1e-3);
}

// A leader's arrow (a fill and its outline) is as long as its dimension style's arrows, here
// overridden to 2.
const std::string kLeader = "0\nLEADER\n8\n0\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n76\n2\n"
                            "10\n0\n20\n0\n30\n0\n10\n10\n20\n0\n30\n0\n"
                            "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n2.0\n1002\n}\n";

// A multileader from the point (0, 0) to (9, 5), its dogleg one unit on to its text.
const std::string kMultiLeaderContext =
    "100\nAcDbMLeader\n270\n2\n300\nCONTEXT_DATA{\n40\n1.0\n10\n9\n20\n5\n30\n0\n41\n1.0\n140\n0.5\n";
const std::string kMultiLeaderLines = "302\nLEADER{\n290\n1\n291\n1\n10\n9\n20\n5\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                      "90\n0\n40\n1\n304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n91\n0\n305\n}\n"
                                      "303\n}\n301\n}\n";
const std::string kMultiLeaderText = "0\nMULTILEADER\n8\n0\n" + kMultiLeaderContext +
                                     "290\n1\n304\nNOTE\n11\n0\n21\n0\n31\n1\n12\n10\n22\n5.5\n32\n0\n"
                                     "13\n1\n23\n0\n33\n0\n42\n0\n171\n4\n296\n0\n" +
                                     kMultiLeaderLines + "170\n1\n291\n1\n172\n2\n10\n1\n20\n1\n30\n1\n";
const std::string kMultiLeaderBlock = "0\nMULTILEADER\n8\n0\n" + kMultiLeaderContext +
                                      "290\n0\n296\n1\n341\n7A\n14\n0\n24\n0\n34\n1\n15\n11\n25\n5\n35\n0\n"
                                      "16\n1\n26\n1\n36\n1\n46\n0\n" +
                                      kMultiLeaderLines + "170\n1\n172\n1\n";
const std::string kTagRecord = "0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n7A\n2\nTag\n0\nENDTAB\n";
const std::string kTagBlock = "0\nBLOCK\n2\nTag\n70\n0\n10\n0\n20\n0\n30\n0\n"
                              "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n";

// A frame of three cells, its rows two text heights (1, overridden) high.
const std::string kTolerance = "0\nTOLERANCE\n8\n0\n100\nAcDbFcf\n3\nStandard\n10\n0\n20\n0\n30\n0\n"
                               "1\n{\\Fgdt;j}%%v0.1%%vA\n11\n1\n21\n0\n31\n0\n"
                               "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n140\n1040\n1.0\n1002\n}\n";

// An arc of radius 6 about the origin between the x and y axes, its measure given.
const std::string kArcDimension =
    "0\nARC_DIMENSION\n8\n0\n100\nAcDbDimension\n2\n*D7\n10\n4.242640687\n20\n4.242640687\n"
    "30\n0\n11\n5\n21\n5\n31\n0\n70\n37\n71\n5\n42\n9.42477796\n3\nStandard\n"
    "100\nAcDbArcDimension\n13\n5\n23\n0\n33\n0\n14\n0\n24\n5\n34\n0\n"
    "15\n0\n25\n0\n35\n0\n70\n0\n40\n0\n41\n1.5708\n71\n0\n"
    "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n0.5\n1070\n140\n1040\n0.5\n1002\n}\n";
const std::string kDimensionBlock = "0\nBLOCK\n2\n*D7\n70\n1\n10\n0\n20\n0\n30\n0\n"
                                    "0\nLINE\n8\n0\n10\n20\n20\n20\n30\n0\n11\n21\n21\n22\n31\n0\n0\nENDBLK\n";
const std::string kJoggedRadius = "0\nLARGE_RADIAL_DIMENSION\n8\n0\n100\nAcDbDimension\n2\n*D9\n10\n0\n20\n0\n30\n0\n"
                                  "11\n4\n21\n2\n31\n0\n70\n169\n71\n5\n42\n6\n3\nStandard\n"
                                  "100\nAcDbRadialDimensionLarge\n13\n0\n23\n0\n33\n0\n14\n3\n24\n1\n34\n0\n"
                                  "15\n6\n25\n0\n35\n0\n"
                                  "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n0.6\n1002\n}\n";

// Two elements half a unit either side of the style's line, scaled by 2; the vertices give
// the elements' distances along their miters, or leave them to the style.
const std::string kMultilineStyle = "0\nMLINESTYLE\n5\n4F\n100\nAcDbMlineStyle\n2\nPAIR\n70\n0\n71\n2\n"
                                    "49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0.5\n62\n256\n6\nBYLAYER\n";
std::string multiline(bool parameters)
{
  std::string vertices;
  for (const char* x : {"0", "10"}) {
    vertices += "11\n" + std::string(x) + "\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n";
    vertices += parameters ? "74\n1\n41\n1.0\n75\n0\n74\n1\n41\n-1.0\n75\n0\n" : "74\n0\n75\n0\n74\n0\n75\n0\n";
  }
  return "0\nMLINE\n8\n0\n100\nAcDbMline\n2\nPAIR\n340\n4F\n40\n2\n70\n1\n71\n1\n72\n2\n73\n2\n"
         "10\n0\n20\n0\n30\n0\n" +
         vertices;
}

// A 4 by 3 wipeout whose boundary is its whole rectangle, given by two corners.
const std::string kWipeout = "0\nWIPEOUT\n8\n0\n100\nAcDbWipeout\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n"
                             "12\n0\n22\n3\n32\n0\n13\n1\n23\n1\n71\n1\n91\n2\n14\n-0.5\n24\n-0.5\n14\n0.5\n24\n0.5\n";
// A 400 by 300 pixel image a hundredth of a unit per pixel, clipped to a triangle.
const std::string kImage = "0\nIMAGE\n8\n0\n100\nAcDbRasterImage\n10\n1\n20\n1\n30\n0\n11\n0.01\n21\n0\n31\n0\n"
                           "12\n0\n22\n0.01\n32\n0\n13\n400\n23\n300\n340\n5A\n71\n2\n91\n3\n"
                           "14\n-0.5\n24\n299.5\n14\n399.5\n24\n299.5\n14\n-0.5\n24\n-0.5\n";
const std::string kImageDefinition = "0\nIMAGEDEF\n5\n5A\n100\nAcDbRasterImageDef\n1\nphoto.png\n10\n400\n20\n300\n";

// A square of two triangles, and the edges and creases that follow its faces.
const std::string kMesh = "0\nMESH\n8\n0\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n0\n92\n4\n"
                          "10\n0\n20\n0\n30\n0\n10\n2\n20\n0\n30\n0\n10\n2\n20\n2\n30\n0\n10\n0\n20\n2\n30\n0\n"
                          "93\n8\n90\n3\n90\n0\n90\n1\n90\n2\n90\n3\n90\n0\n90\n2\n90\n3\n"
                          "94\n1\n90\n0\n90\n2\n95\n1\n140\n0\n90\n0\n";
// A helix's spline from (0, 0) to (5, 5); its axis groups that follow reuse the codes of
// points.
const std::string kHelix = "0\nHELIX\n8\n0\n100\nAcDbSpline\n70\n8\n71\n1\n72\n4\n73\n2\n74\n0\n"
                           "40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n0\n"
                           "100\nAcDbHelix\n90\n29\n91\n63\n10\n100\n20\n100\n30\n0\n11\n101\n21\n100\n31\n0\n"
                           "12\n0\n22\n0\n32\n1\n40\n1\n41\n3\n42\n1\n290\n1\n280\n1\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, DxfKinds,
    ::testing::Values(
        KindCase{"leader with its arrow",
                 kLeader,
                 "",
                 "",
                 "",
                 {{G::kPolyline, 2}, {G::kShell, 1}},
                 {0, -1.0 / 3, 10, 1.0 / 3},
                 {}},
        KindCase{"multileader with text",
                 kMultiLeaderText,
                 "",
                 "",
                 "",
                 {{G::kPolyline, 3}, {G::kShell, 1}, {G::kText, 1}},
                 {0, 0, 10, 5},
                 {L"NOTE"}},
        KindCase{"multileader with a block",
                 kMultiLeaderBlock,
                 kTagRecord,
                 kTagBlock,
                 "",
                 {{G::kPolyline, 3}, {G::kShell, 1}},
                 {0, 0, 12, 6},
                 {},
                 1},
        KindCase{"tolerance frame",
                 kTolerance,
                 "",
                 "",
                 "",
                 {{G::kPolygon, 3}, {G::kText, 3}},
                 {0, -1, 7.4, 1},
                 {L"\u2316", L"0.1", L"A"}},
        KindCase{"arc dimension without its block",
                 kArcDimension,
                 "",
                 "",
                 "",
                 {{G::kCircularArc, 1}, {G::kPolyline, 4}, {G::kShell, 2}, {G::kText, 1}},
                 {0, 0, 6.0833, 6.0833},
                 {L"\u23229.425"}},
        KindCase{
            "arc dimension drawn by its block", kArcDimension, "", kDimensionBlock, "", {}, {20, 20, 21, 22}, {}, 1},
        KindCase{"jogged radius without its block",
                 kJoggedRadius,
                 "",
                 "",
                 "",
                 {{G::kPolyline, 2}, {G::kShell, 1}, {G::kText, 1}},
                 {0, 0, 6, 1},
                 {L"R6"}},
        KindCase{"multiline by its vertices",
                 multiline(true),
                 "",
                 "",
                 kMultilineStyle,
                 {{G::kPolyline, 2}},
                 {0, -1, 10, 1},
                 {}},
        KindCase{"multiline by its style",
                 multiline(false),
                 "",
                 "",
                 kMultilineStyle,
                 {{G::kPolyline, 2}},
                 {0, -1, 10, 1},
                 {}},
        KindCase{"wipeout", kWipeout, "", "", "", {{G::kShell, 1}}, {0, 0, 4, 3}, {}},
        KindCase{"subdivision mesh", kMesh, "", "", "", {{G::kShell, 1}}, {0, 0, 2, 2}, {}},
        KindCase{"helix", kHelix, "", "", "", {{G::kNurbs, 1}}, {0, 0, 5, 5}, {}},
        KindCase{"image frame", kImage, "", "", kImageDefinition, {{G::kPolyline, 1}}, {1, 1, 5, 4}, {}}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
      std::string name;
      for (const char* p = info.param.kind; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

class DxfLeftOut : public DxfSession
{};

// What is not drawn is told: ACIS bodies once for each kind however many there are, a shape
// with its name and its shape file, an image's frame with its file.
TEST_F(DxfLeftOut, KindsAreToldByName)
{
  const std::string shapes = "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\n\n70\n1\n40\n0\n41\n1\n3\nltypeshp.shx\n0\nENDTAB\n";
  const std::string entities = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                               "0\n3DSOLID\n8\n0\n0\n3DSOLID\n8\n0\n0\nREGION\n8\n0\n0\nBODY\n8\n0\n"
                               "0\nSHAPE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n2\nTRACK1\n" +
                               kImage;
  const std::string path = writeFile(withObjects(drawing(entities, shapes), kImageDefinition));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkImportedWithWarnings);
  const std::string warnings = narrow(db.openObject()->getImportWarnings());
  for (const char* kind : {"3DSOLID", "REGION", "BODY"}) {
    const std::size_t first = warnings.find(std::string(kind) + " entities are left out");
    EXPECT_NE(first, std::string::npos) << kind << " in " << warnings;
    EXPECT_EQ(warnings.find(std::string(kind) + " entities", first + 1), std::string::npos) << warnings;
  }
  EXPECT_NE(warnings.find("SHAPE \"TRACK1\""), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("ltypeshp.shx"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("IMAGE \"photo.png\" is drawn as its frame"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("5 entities left out"), std::string::npos) << warnings;
}

// An image file beside the drawing is found however the drawing wrote its folder, Windows
// backslashes included; one that is not there is told as missing.
TEST_F(DxfLeftOut, AnImageBesideTheDrawingIsFoundWhateverItsFolder)
{
  struct Case
  {
    const char* folder;
    bool beside;
    const char* told;
  };
  const Case cases[] = {
      {"", true, "this build reads no raster files"},
      {".\\", true, "this build reads no raster files"},
      {"C:\\drawings\\", true, "this build reads no raster files"},
      {"./", true, "this build reads no raster files"},
      {".\\", false, "the file is not found beside the drawing"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path image = tempPath(".png");
    const std::string written = c.folder + image.filename().string();
    std::string definition = kImageDefinition;
    definition.replace(definition.find("photo.png"), 9, written);
    const std::string path = writeFile(withObjects(drawing(kImage), definition));
    if (c.beside)
      std::ofstream(image, std::ios::binary) << "not read";
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    std::filesystem::remove(image);
    ASSERT_EQ(result, eHxSkImportedWithWarnings) << written;
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    EXPECT_NE(warnings.find(std::string("is drawn as its frame: ") + c.told), std::string::npos)
        << written << ": " << warnings;
  }
}

} // namespace
