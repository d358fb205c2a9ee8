/*
 * Runs the SPF reader and writer over whole sample files and over one generated text. In the file
 * tests, text goes from readFile through load, which pairs a fresh model with the reader that
 * filled it, then to the writer, and the output goes back through load. The schema comes from
 * schemaFor and is shared, while each load makes its own model and reader. The last test builds
 * its buffer itself, because there the address of the bytes matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "DictionaryInstance.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

namespace {

using SdaiTest::DictionaryFactory;

// Reads in binary so that line breaks reach the reader unchanged. A file that cannot be opened
// gives an empty string, not an error, which is why the tests assert that a sample's text is not
// empty.
std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both schemas are parsed on the first call, whichever is asked for, and kept for the rest of the
// run, so the returned reference stays valid. A path with "ifc2x3" anywhere in it gets the IFC2X3
// schema; any other gets IFC4x1, the IFC4 samples included.
const HxSmartPtr<HxDAI::Schema>& schemaFor(const std::string& file)
{
  static const HxSmartPtr<HxDAI::Schema> ifc4x1 =
      SchemaRT::loadSchema(readFile(std::string(HFN_SCHEMA_DIR) + "/ifc4x1/IFC4x1.exp").c_str());
  static const HxSmartPtr<HxDAI::Schema> ifc2x3 =
      SchemaRT::loadSchema(readFile(std::string(HFN_SCHEMA_DIR) + "/ifc2x3/IFC2X3_TC1.exp").c_str());
  return file.find("ifc2x3") != std::string::npos ? ifc2x3 : ifc4x1;
}

struct Loaded
{
  HxSmartPtr<HxDAI::Model> model;
  HxDAI::HxSpfReader reader;
  std::size_t failed = 0;
};

// The model is opened for writing before readData fills it. The reader is returned with it because
// the callers still ask for its errors and header; the factory ends with this call.
std::unique_ptr<Loaded> load(const std::string& text, const HxSmartPtr<HxDAI::Schema>& schema)
{
  auto loaded = std::make_unique<Loaded>();
  loaded->model = HxDAI::Model::create(schema);
  loaded->model->openReadWrite();
  DictionaryFactory factory(schema);
  loaded->reader.openBuffer(text);
  loaded->failed = loaded->reader.readData(*loaded->model, factory);
  return loaded;
}

class SdaiSampleFiles : public ::testing::TestWithParam<const char*>
{};

// Every published sample reads without a failed record; written back and read
// again it gives the same records.
TEST_P(SdaiSampleFiles, ReadWriteReadKeepsEveryRecord)
{
  const std::string path = std::string(HFN_SAMPLES_DIR) + "/" + GetParam();
  const std::string text = readFile(path);
  ASSERT_FALSE(text.empty()) << path;
  const HxSmartPtr<HxDAI::Schema>& schema = schemaFor(path);
  auto first = load(text, schema);
  EXPECT_EQ(first->failed, 0u);
  for (const auto& diagnostic : first->reader.errors())
    if (!diagnostic.warning) {
      ADD_FAILURE() << diagnostic.message;
    }
  EXPECT_GT(first->model->instanceCount(), 0u);

  HxDAI::HxSpfWriter writer;
  const std::string written = writer.write(*first->model, first->reader.header());
  EXPECT_TRUE(writer.errors().empty());
  auto second = load(written, schema);
  EXPECT_EQ(second->failed, 0u);
  for (const auto& diagnostic : second->reader.errors()) {
    ADD_FAILURE() << "re-read: " << diagnostic.message;
  }
  EXPECT_EQ(second->model->instanceCount(), first->model->instanceCount());
  // The second write is compared with the first, not with the sample, whose layout the writer need
  // not keep. Equal text also covers the values, which the counts above say nothing about.
  EXPECT_EQ(writer.write(*second->model, second->reader.header()), written);
}

// Damaged published files (bytes replaced by STEP punctuation, or cut) are read to the
// end with every failure reported against a record; what still reads writes back.
TEST(SdaiSampleFilesDamaged, AreReadToTheEndWithTheirFailuresNamed)
{
  const char* const files[] = {"ifc/IFC4--Advanced_geometric_shape--Basin_tessellation.ifc",
                               "ifc/IFC4X1--Alignment--Sectioned_Solid.ifc", "ifc2x3/ios_510_curtainWall.ifc"};
  // The list holds a zero byte of its own, so its length is taken from sizeof less the closing
  // zero, 19 bytes; strlen would leave out the last two.
  const char replacements[] = "'\"#(),;$*.=E-9 \\X\0\xff";
  // A fixed seed makes each run damage the same bytes. It runs on through files and rounds, so
  // adding a file or changing the number of hits changes the damage after that point.
  std::uint32_t seed = 20261217;
  for (const char* file : files) {
    const std::string path = std::string(HFN_SAMPLES_DIR) + "/" + file;
    const std::string original = readFile(path);
    ASSERT_FALSE(original.empty()) << path;
    const std::size_t records = load(original, schemaFor(path))->model->instanceCount();
    for (int round = 0; round < 40; ++round) {
      std::string damaged = original;
      for (int hit = 0; hit < 4; ++hit) {
        // Unsigned arithmetic wraps by definition. The lowest bits, which repeat quickly in a
        // generator of this form, are shifted out before use.
        seed = seed * 1103515245u + 12345u;
        damaged[(seed >> 4) % damaged.size()] = replacements[(seed >> 20) % (sizeof replacements - 1)];
      }
      // Rounds 3, 7 and so on up to 39 are also cut, to a length below the present one and
      // possibly to zero.
      if (round % 4 == 3)
        damaged.resize((seed >> 3) % damaged.size());
      SCOPED_TRACE(std::string(file) + " round " + std::to_string(round));
      auto read = load(damaged, schemaFor(path));
      EXPECT_LE(read->model->instanceCount(), records);
      for (const auto& diagnostic : read->reader.errors())
        EXPECT_FALSE(diagnostic.message.empty());
      if (read->failed > 0) {
        EXPECT_FALSE(read->reader.errors().empty());
      }
      HxDAI::HxSpfWriter writer;
      const std::string written = writer.write(*read->model, read->reader.header());
      EXPECT_EQ(load(written, schemaFor(path))->model->instanceCount(), read->model->instanceCount());
    }
  }
}

// The reader gives the pages of text it has read back to the system as it goes. The
// record that opens the next batch is read from its '(' on, so that byte must survive
// even when it is the last byte of a page the batch before gave back.
TEST(SdaiReaderMemory, ARecordOpeningABatchOnAPageBoundaryKeepsItsValues)
{
  constexpr int kRecords = 3200;      // 16 batches of 200 records, each longer than a page
  constexpr int kBoundaryLabel = 201; // the first record of the second batch
  const std::string header =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('IFC4X1'));\nENDSEC;\nDATA;\n";
  std::string records;
  for (int label = 1; label <= kRecords; ++label)
    records += "#" + std::to_string(label) + "=IFCCARTESIANPOINT((" + std::to_string(label) + ".,2.,3.));\n";
  records += "ENDSEC;\nEND-ISO-10303-21;\n";
  const std::string boundary = "#" + std::to_string(kBoundaryLabel) + "=IFCCARTESIANPOINT(";
  // The find gives the place of the '#', and the length of the searched text less one leads on to
  // its '('. The '#' and '=' keep labels such as 1201 or 2010 from matching.
  const std::size_t open = header.size() + records.find(boundary) + boundary.size() - 1;

  // Pad after DATA so that the boundary record's '(' is the last byte of a page of the
  // very buffer the reader is handed.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::string text;
  // Room for the largest padding is reserved first, since an append that moved the buffer would
  // make the address taken below useless.
  text.reserve(header.size() + records.size() + page);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text.data()) + open;
  // With a page of 4096 and the '(' at 100 within its page, the padding is 3995 and the '(' lands
  // on 4095; if it is already there, the padding is 0.
  const std::size_t padding = static_cast<std::size_t>((page - 1 - at % page) % page);
  text.append(header).append(padding, '\n').append(records);
  ASSERT_EQ((reinterpret_cast<std::uintptr_t>(text.data()) + open + padding) % page, page - 1);

  const HxSmartPtr<HxDAI::Schema>& schema = schemaFor("ifc/");
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  DictionaryFactory factory(schema);
  HxDAI::HxSpfReader reader;
  // The text is moved because a copy would lie at another address and lose the alignment made
  // above.
  reader.openBuffer(std::move(text));
  EXPECT_EQ(reader.readData(*model, factory), 0u);
  ASSERT_EQ(model->instanceCount(), static_cast<std::size_t>(kRecords));

  HxDAI::HxSpfWriter writer;
  const std::string written = writer.write(*model, reader.header());
  for (int label : {kBoundaryLabel - 1, kBoundaryLabel, kBoundaryLabel + 1}) {
    const std::string record =
        "#" + std::to_string(label) + "=IFCCARTESIANPOINT((" + std::to_string(label) + ".,2.,3.));";
    EXPECT_NE(written.find(record), std::string::npos) << record;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Published, SdaiSampleFiles,
    ::testing::Values(
        "ifc/IFC4--Advanced_geometric_shape--Basin_tessellation.ifc", "ifc/IFC4--Basic_geometric_shape--Brep_model.ifc",
        "ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc", "ifc/IFC4--Basic_geometric_shape--Tessellated_item.ifc",
        "ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc",
        "ifc/IFC4--Building_element_standard_case--Column_extruded_solid.ifc",
        "ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc",
        "ifc/IFC4--Mapped_geometric_shape--Mapped_shape_with_transformation.ifc",
        "ifc/IFC4--Placements_and_GIS_referencing--Grid_placement.ifc",
        "ifc/IFC4X1--Alignment--Horizontal_Alignment.ifc", "ifc/IFC4X1--Alignment--Sectioned_Solid.ifc",
        "ifc/IFC4X1--Alignment--Vertical_Alignment.ifc", "ifc2x3/ios_297_door.ifc", "ifc2x3/ios_510_curtainWall.ifc",
        "ifc2x3/ios_IfcIShapeProfileDef.ifc", "ifc2x3/webifc_Sample_entities.ifc", "ifc2x3/xbim_4walls1floorSite.ifc",
        "ifc2x3/xbim_Roof-01_BCAD.ifc", "ifc2x3/edge/xbim_DoubleBackSlashName.ifc",
        "ifc2x3/edge/xbim_EmptyMultibyteString.ifc", "ifc2x3/edge/xbim_InvalidMultiByte.ifc",
        "ifc2x3/edge/xbim_Large_entity_label.ifc", "ifc2x3/edge/xbim_NewlinesInStrings.ifc",
        "ifc2x3/edge/xbim_RealWithExponent.ifc", "ifc2x3/edge/xbim_SpecicalSolidusEscape.ifc",
        "ifc2x3/edge/xbim_ifc2x3_final_wall.ifc"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      // GoogleTest takes letters, digits and underscores in a test name, so
      // "ifc2x3/xbim_Roof-01_BCAD.ifc" becomes xbim_Roof_01_BCAD. The folder is dropped, so base
      // names must differ across folders.
      std::string name = info.param;
      name = name.substr(name.rfind('/') + 1);
      name = name.substr(0, name.find('.'));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
          c = '_';
      return name;
    });

} // namespace
