// The group reader on ASCII and binary bytes, and the drawing reader on whole, cut and
// damaged files.
#include "DxfFixture.h"

#include "document/DxfDocumentReader.h"
#include "io/DxfReadError.h"

using namespace dxfimport;
using namespace dxfimport_test;

namespace {

std::vector<std::pair<int, std::string>> groupsOf(const std::string& bytes)
{
  DxfGroupReader reader(bytes);
  std::vector<std::pair<int, std::string>> groups;
  DxfGroup g;
  while (reader.next(g))
    groups.emplace_back(g.code, g.value);
  return groups;
}

} // namespace

TEST(DxfGroupReader, AsciiAndBinaryGiveTheSameGroups)
{
  // CR LF line ends and padded codes, as files written on other systems have them.
  const std::string ascii = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n1.5\r\n 70\r\n7\r\n"
                            "420\r\n16711680\r\n290\r\n1\r\n  1\r\n text \r\n  0\r\nEOF\r\n";
  const auto text = groupsOf(ascii);
  ASSERT_EQ(text.size(), 9u);
  EXPECT_EQ(text[2], std::make_pair(0, std::string("LINE")));
  EXPECT_EQ(text[7], std::make_pair(1, std::string(" text "))); // text keeps its spaces
  const auto binary = groupsOf(toBinary(ascii));
  ASSERT_EQ(binary.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(binary[i].first, text[i].first);
    double a = 0, b = 0;
    if (parseReal(text[i].second, a) && parseReal(binary[i].second, b))
      EXPECT_EQ(a, b) << "group " << i;
    else
      EXPECT_EQ(binary[i].second, text[i].second) << "group " << i;
  }
  EXPECT_TRUE(DxfGroupReader(toBinary(ascii)).isBinary());
  EXPECT_FALSE(DxfGroupReader(ascii).isBinary());
}

TEST(DxfGroupReader, Release12BinaryCodesTakeOneByteOrAnEscape)
{
  // Codes below 255 in one byte; 255 and then two bytes for the others.
  std::string bytes("AutoCAD Binary DXF\r\n\x1a", 21);
  bytes.push_back('\0');
  bytes += std::string("\0SECTION\0", 9) +
           std::string("\x02"
                       "ENTITIES\0",
                       10) +
           std::string("\0LINE\0", 6);
  const double x = 2.5;
  bytes.push_back('\x0a');
  bytes.append(reinterpret_cast<const char*>(&x), 8);
  const std::int16_t flags = 7;
  bytes.push_back('\x46');
  bytes.append(reinterpret_cast<const char*>(&flags), 2);
  bytes += std::string("\xff\xe8\x03"
                       "note\0",
                       8); // 1000, extended data
  bytes += std::string("\0EOF\0", 5);
  const auto groups = groupsOf(bytes);
  ASSERT_EQ(groups.size(), 7u);
  EXPECT_EQ(groups[2], std::make_pair(0, std::string("LINE")));
  EXPECT_EQ(groups[3], std::make_pair(10, std::string("2.5")));
  EXPECT_EQ(groups[4], std::make_pair(70, std::string("7")));
  EXPECT_EQ(groups[5], std::make_pair(1000, std::string("note")));
  EXPECT_EQ(groups[6], std::make_pair(0, std::string("EOF")));
}

TEST(DxfGroupReader, MalformedGroupsNameTheirPlace)
{
  const struct
  {
    std::string bytes;
    std::string place;
  } cases[] = {
      {"0\nSECTION\nxyz\nENTITIES\n", "line 3"},
      {"0\nSECTION\n-4\nENTITIES\n", "line 3"},
      {toBinary("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.0\n").substr(0, 53), "byte"},
      {toBinary("0\nSECTION\n2\nENTITIES\n").substr(0, 30), "byte"},
  };
  for (const auto& c : cases) {
    try {
      groupsOf(c.bytes);
      ADD_FAILURE() << "no error for " << c.place;
    } catch (const DxfReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
    }
  }
}

TEST(DxfDocumentReader, ReadsTablesBlocksEntitiesAndLayouts)
{
  const DxfDrawing d = DxfDocumentReader::readFile(dataFile("plan.dxf"));
  EXPECT_TRUE(d.cutAt.empty()) << d.cutAt;
  EXPECT_EQ(d.version, "AC1015");
  ASSERT_EQ(d.layers.count("HIDDEN"), 1u);
  EXPECT_FALSE(d.layers.at("HIDDEN").on);
  EXPECT_EQ(d.layers.at("HIDDEN").colorIndex, 3);
  EXPECT_TRUE(d.layers.at("FROZEN").frozen);
  EXPECT_EQ(d.layers.at("WALLS").lineweight, 50);
  EXPECT_EQ(d.linetypes.at("DASHED").dashes, (std::vector<double>{0.5, -0.25}));
  ASSERT_EQ(d.blocks.count("DOOR"), 1u);
  EXPECT_EQ(d.blocks.at("DOOR").base[0], 10.0);
  EXPECT_EQ(d.blocks.at("DOOR").entities.size(), 3u);
  // The insert's attribute and the mesh's vertices are theirs, not entities of their own.
  std::size_t polyfaceVertices = 0, attributes = 0;
  for (const DxfRecord& r : d.entities) {
    if (r.type == "POLYLINE")
      polyfaceVertices = r.children.size();
    if (r.type == "INSERT")
      attributes = r.children.size();
  }
  EXPECT_EQ(polyfaceVertices, 5u);
  EXPECT_EQ(attributes, 1u);
  EXPECT_EQ(d.entities.size(), 16u); // the paper space's are its layout's
  ASSERT_EQ(d.layouts.size(), 2u);
  EXPECT_EQ(d.layouts[0].name, "Model");
  EXPECT_EQ(d.layouts[1].name, "Sheet A");
  EXPECT_EQ(d.blocks.at("*PAPER_SPACE").entities.size(), 3u);
}

TEST(DxfDocumentReader, CutAndDamagedFilesKeepWhatCameBefore)
{
  const std::string whole = readBytes(dataFile("plan.dxf"));
  const std::size_t spline = whole.find("SPLINE");
  ASSERT_NE(spline, std::string::npos);
  // Cut inside the spline: the entities before it stay, the spline is not half read.
  const DxfDrawing cut = DxfDocumentReader::readBytes(whole.substr(0, spline + 40));
  EXPECT_NE(cut.cutAt.find("the file ends at line"), std::string::npos) << cut.cutAt;
  EXPECT_NE(cut.cutAt.find("ENTITIES"), std::string::npos) << cut.cutAt;
  ASSERT_FALSE(cut.entities.empty());
  EXPECT_EQ(cut.entities.back().type, "LWPOLYLINE");
  EXPECT_EQ(cut.layers.size(), 5u);

  // A group code that is not a number stops the reading where it stands.
  std::string damaged = whole;
  damaged.replace(whole.find(" 10", spline), 3, " 1x");
  const DxfDrawing broken = DxfDocumentReader::readBytes(damaged);
  EXPECT_NE(broken.cutAt.find("is not a number"), std::string::npos) << broken.cutAt;
  EXPECT_EQ(broken.entities.back().type, "LWPOLYLINE");

  // Bytes that hold no section at all are no drawing.
  EXPECT_THROW(DxfDocumentReader::readBytes(whole.substr(0, 5)), DxfReadError);
  EXPECT_THROW(DxfDocumentReader::readBytes("\x89PNG\r\n\x1a\n"), DxfReadError);
}
