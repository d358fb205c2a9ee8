// The road of an IFC file through the IFC core: header, schema module by
// FILE_SCHEMA, one instance per record through the module's factory, fields,
// and back to a file; with a clear error for every file it cannot read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcModelFile.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

namespace {
using HxIfc::HxIfcModelFile;

std::string dataPath(const char* name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

// Binary mode keeps line ends as they are on disk, which the exact text comparisons need. A file
// that cannot be opened gives an empty string, not an error.
std::string textOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The DATA section's records, one per line.
std::string dataRecords(const std::string& text)
{
  // The search for ENDSEC starts at DATA because the header section closes with an ENDSEC of its
  // own. The 6 skips "DATA;" and the line break after it: in "DATA;\n#1=X;\nENDSEC;" begin is 0
  // and end is 12, which leaves the six characters "#1=X;\n".
  const auto begin = text.find("DATA;");
  const auto end = text.find("ENDSEC;", begin);
  return begin == std::string::npos ? std::string() : text.substr(begin + 6, end - begin - 6);
}

// Joins the messages one per line, both to explain a failed check and to be searched for a label
// or a sentence.
std::string describe(const HxIfc::HxIfcOpenResult& result)
{
  std::string all;
  for (const auto& error : result.errors)
    all += error.message + "\n";
  return all;
}

TEST(HxIfcModelFile, TinyModelReadsWritesAndReadsBackTheSameRecords)
{
  const std::string source = dataPath("tiny.ifc");
  HxIfc::HxIfcOpenResult first = HxIfcModelFile::open(source, "IfcSchemaTiny");
  ASSERT_TRUE(first.model) << describe(first);
  EXPECT_TRUE(first.errors.empty()) << describe(first);
  EXPECT_EQ(first.model->instanceCount(), 8u);
  EXPECT_EQ(first.header.schemaIdentifiers, std::vector<std::string>{"IFCTINY"});

  HxDAI::HxSpfWriter writer;
  const std::string written = writer.write(*first.model, first.header);
  // Against the source only the DATA records are compared, character by character, so the sample
  // must already be laid out the way the writer writes.
  EXPECT_EQ(dataRecords(written), dataRecords(textOf(source)));

  const std::string copy = testing::TempDir() + "tiny-copy.ifc";
  std::vector<HxDAI::HxSpfDiagnostic> errors;
  ASSERT_TRUE(HxIfcModelFile::save(*first.model, first.header, copy, errors));
  HxIfc::HxIfcOpenResult second = HxIfcModelFile::open(copy, "IfcSchemaTiny");
  ASSERT_TRUE(second.model) << describe(second);
  EXPECT_TRUE(second.errors.empty()) << describe(second);
  // Here the whole text is compared, header included: what was saved and read again must be
  // written exactly as the first time.
  EXPECT_EQ(HxDAI::HxSpfWriter().write(*second.model, second.header), written);
  std::remove(copy.c_str());
}

TEST(HxIfcModelFile, RecordsAreInstancesOfTheirEntities)
{
  HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(dataPath("tiny.ifc"), "IfcSchemaTiny");
  ASSERT_TRUE(result.model);
  const struct
  {
    std::uint64_t label;
    HxIfc::HxIfcEntityType type;
  } cases[] = {{1, HxIfc::kIfcCartesianPoint},
               {2, HxIfc::kIfcWall},
               {4, HxIfc::kIfcRelAggregates},
               {6, HxIfc::kIfcPropertySingleValue}};
  for (const auto& c : cases) {
    // A label without an instance and an instance that is not an HxIfcEntity both end as null
    // here, so the next check covers the two cases.
    auto* entity = dynamic_cast<HxIfc::HxIfcEntity*>(result.model->findInstance(c.label).instance());
    ASSERT_NE(entity, nullptr) << c.label;
    EXPECT_EQ(entity->type(), c.type) << c.label;
    EXPECT_EQ(entity->owningModel(), result.model.get());
  }
}

TEST(HxIfcModelFile, InverseAttributesAreResolvedAfterReading)
{
  HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(dataPath("tiny.ifc"), "IfcSchemaTiny");
  ASSERT_TRUE(result.model);
  // Record #4 is the IfcRelAggregates. Wall #2 must list it as the relation that decomposes it,
  // though the link is written in #4's record and not in the wall's; wall #3 must list nothing.
  const struct
  {
    std::uint64_t label;
    std::vector<std::uint64_t> decomposedBy;
  } cases[] = {{2, {4}}, {3, {}}};
  for (const auto& c : cases) {
    HxDAI::ApplicationInstance* wall = result.model->findInstance(c.label).instance();
    ASSERT_NE(wall, nullptr);
    const HxDAI::AttributeKeyCollection* keys = wall->getDynamicAttributesKeyData();
    ASSERT_NE(keys, nullptr);
    // The slot holds the schema module's SET; the IFC core walks it as any aggregate.
    auto* set = wall->dynamicAttributes().getTypedAttr<HxDAI::Aggr>("isdecomposedby", *keys);
    ASSERT_NE(set, nullptr);
    std::vector<std::uint64_t> labels;
    // A set that was never filled may be nil and is not iterated; labels then stays empty, which
    // is what #3 expects.
    if (!set->isNil()) {
      HxSharedPtr<HxDAI::ConstIterator> it = set->createConstIterator();
      ASSERT_FALSE(it.isNull());
      // The iterator starts before the first member, so next() has to succeed before a member is
      // read, and an empty set ends the loop at once.
      it->beginning();
      for (HxDAIObjectId id; it->next();) {
        // The members are object ids, and an id's handle is the label the record has in the file.
        ASSERT_TRUE(it->getCurrentMember() >> id);
        labels.push_back(id.handle());
      }
    }
    EXPECT_EQ(labels, c.decomposedBy) << "#" << c.label;
  }
}

TEST(HxIfcModelFile, EntityBaseAnswersAttributeCodesItDoesNotKnow)
{
  HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(dataPath("tiny.ifc"), "IfcSchemaTiny");
  ASSERT_TRUE(result.model);
  auto* wall = dynamic_cast<HxIfc::HxIfcEntity*>(result.model->findInstance(2).instance());
  ASSERT_NE(wall, nullptr);
  // The codes are two the enumeration holds and one below its range. For all three the base has to
  // report an empty value, refuse the put and come back from unsetAttr, which gives no result to
  // check.
  for (HxIfc::HxIfcAttribute code :
       {HxIfc::kAttrName, HxIfc::kAttrAccessState, static_cast<HxIfc::HxIfcAttribute>(-5)}) {
    EXPECT_TRUE(wall->getAttr(code).isEmpty());
    EXPECT_FALSE(wall->testAttr(code));
    EXPECT_FALSE(wall->putAttr(code, HxRxValue(1.0)));
    wall->unsetAttr(code);
  }
  // isKindOf follows the supertypes upwards: a wall descends from IfcRoot, while IfcRelationship
  // is another branch under the same root.
  EXPECT_TRUE(wall->isKindOf(HxIfc::kIfcRoot));
  EXPECT_FALSE(wall->isKindOf(HxIfc::kIfcRelationship));
}

TEST(HxIfcModelFile, BadRecordsAreNamedAndTheRestIsRead)
{
  const std::string path = testing::TempDir() + "tiny-bad.ifc";
  std::string text = textOf(dataPath("tiny.ifc"));
  // Replacing zero characters inserts the two records ahead of #3, so good records follow the bad
  // ones and reading has to go on past them.
  text.replace(text.find("#3=IFCWALL"), 0, "#97=IFCWALL('x',$,$,$,#99,$,$,$);\n#98=IFCDOOR('y');\n");
  std::ofstream(path, std::ios::binary) << text;
  HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(path, "IfcSchemaTiny");
  ASSERT_TRUE(result.model) << describe(result);
  // The sample gives 8 instances and two records are added, so 9 means that one of the two makes
  // an instance, although both are reported.
  EXPECT_EQ(result.model->instanceCount(), 9u) << "every good record is read";
  const std::string all = describe(result);
  EXPECT_NE(all.find("#98"), std::string::npos) << all;
  EXPECT_NE(all.find("#97"), std::string::npos) << all;
  std::remove(path.c_str());
}

TEST(HxIfcModelFile, MalformedAggregatesAreReportedWithTheirRecord)
{
  // The wrong values are a string among coordinates, a number in place of a list, a flat list in
  // place of nested ones, a string among points, an integer among references and a string in the
  // wall's last field.
  const char* records[] = {
      "#90=IFCCARTESIANPOINT((0.,'x'));",
      "#90=IFCCARTESIANPOINT(0.);",
      "#90=IFCCARTESIANPOINTLIST3D((0.,1.),$);",
      "#90=IFCCARTESIANPOINTLIST3D(((0.,1.),'a'),$);",
      "#90=IFCRELAGGREGATES('3cUkl32yn9qRSPvBJVyWYp',$,#2,(#2,5));",
      "#90=IFCWALL('x',$,$,.PARAPET.,#1,.T.,.U.,'three');",
  };
  for (const char* record : records) {
    std::string text = textOf(dataPath("tiny.ifc"));
    text.replace(text.find("#1="), 0, std::string(record) + "\n");
    const std::string path = testing::TempDir() + "tiny-aggregate.ifc";
    std::ofstream(path, std::ios::binary) << text;
    HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(path, "IfcSchemaTiny");
    ASSERT_TRUE(result.model) << record;
    EXPECT_NE(describe(result).find("#90"), std::string::npos) << record << "\n" << describe(result);
    // The 8 instances of the sample and #90 itself: a wrong value is reported, but its record
    // still makes an instance.
    EXPECT_EQ(result.model->instanceCount(), 9u) << record;
    std::remove(path.c_str());
  }
}

TEST(HxIfcModelFile, FilesNoModuleServesGiveAClearError)
{
  std::string text = textOf(dataPath("tiny.ifc"));
  // IFC5 equals no exact entry of the schema map and begins with none of its neighbour families,
  // so there is no module to try.
  text.replace(text.find("IFCTINY"), 7, "IFC5");
  HxIfc::HxIfcOpenResult unknown = HxIfcModelFile::openBuffer(text);
  EXPECT_FALSE(unknown.model);
  EXPECT_NE(describe(unknown).find("No schema module reads files of the schema IFC5."), std::string::npos)
      << describe(unknown);
  // A module that is missing, and one that loads but is no schema module.
  for (const char* module : {"IfcSchemaNoSuchModule", "IfcHub"}) {
    HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(dataPath("tiny.ifc"), module);
    EXPECT_FALSE(result.model) << module;
    EXPECT_NE(describe(result).find(std::string("The schema module ") + module + " could not be loaded."),
              std::string::npos)
        << describe(result);
  }
  // This module does load as a schema module, so it gets past the check above and is refused for
  // the null schema and factory it returns.
  HxIfc::HxIfcOpenResult empty = HxIfcModelFile::open(dataPath("tiny.ifc"), "IfcSchemaEmpty");
  EXPECT_FALSE(empty.model);
  EXPECT_NE(describe(empty).find("The schema module IfcSchemaEmpty has no schema or no instance factory."),
            std::string::npos)
      << describe(empty);
  HxIfc::HxIfcOpenResult missing = HxIfcModelFile::open(dataPath("no-such-file.ifc"));
  EXPECT_FALSE(missing.model);
  EXPECT_FALSE(missing.errors.empty());
  // The text goes from its first line straight to DATA, so there is no FILE_SCHEMA to choose a
  // module by.
  HxIfc::HxIfcOpenResult noHeader = HxIfcModelFile::openBuffer("ISO-10303-21;\nDATA;\nENDSEC;\n");
  EXPECT_FALSE(noHeader.model);
  EXPECT_FALSE(noHeader.errors.empty());
}

TEST(HxIfcModelFile, AnIfc4FileIsReadByTheIfc4x1Module)
{
  const std::string path = std::string(HFN_SAMPLES_DIR) + "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc";
  // No module is named, so the choice rests on the file's FILE_SCHEMA; the schema map sends IFC4
  // to IfcSchema4x1.
  HxIfc::HxIfcOpenResult result = HxIfcModelFile::open(path);
  ASSERT_TRUE(result.model) << describe(result);
  EXPECT_EQ(result.schemaModule, "IfcSchema4x1");
  const std::string text = textOf(path);
  std::size_t records = 0;
  // Counts the lines that begin with '#', which equals the number of records as long as the sample
  // starts each record on a line of its own.
  for (std::size_t at = text.find("\n#"); at != std::string::npos; at = text.find("\n#", at + 1))
    ++records;
  EXPECT_EQ(result.model->instanceCount(), records);
}

// Counts the records handed over and whether any came with an instance.
class RecordCount : public HxDAI::HxSpfRecordObserver
{
public:
  void beginRecords(std::size_t) override {}
  void recordRead(std::size_t, const HxDAI::ApplicationInstance* instance, const HxDAI::HxSpfRecord&) override
  {
    ++records;
    withInstance = withInstance || instance;
  }
  // Records can be handed over on several reading threads at once, where a plain counter could
  // lose increments.
  std::atomic<std::size_t> records{0};
  std::atomic<bool> withInstance{false};
};

TEST(HxIfcModelFile, ScanningHandsEveryRecordOverWithTheSchemaAndNoModel)
{
  const std::string path = std::string(HFN_SAMPLES_DIR) + "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc";
  RecordCount scanned, read;
  const HxIfc::HxIfcOpenResult scan = HxIfcModelFile::scan(path, scanned);
  const HxIfc::HxIfcOpenResult open = HxIfcModelFile::open(path, read);
  ASSERT_TRUE(scan.schema) << describe(scan);
  ASSERT_TRUE(open.model) << describe(open);
  EXPECT_FALSE(scan.model);
  // The same address, not just an equal schema: scanning and opening must share the schema object
  // rather than build one each.
  EXPECT_EQ(scan.schema.get(), open.schema.get());
  EXPECT_EQ(scanned.records, open.model->instanceCount());
  EXPECT_EQ(read.records, open.model->instanceCount());
  // A scan passes a null instance with its records, so an observer must not rely on having one.
  EXPECT_FALSE(scanned.withInstance);
  EXPECT_TRUE(read.withInstance);
}

// Notes the threads the records were handed over on.
class RecordThreads : public HxDAI::HxSpfRecordObserver
{
public:
  void beginRecords(std::size_t) override {}
  void recordRead(std::size_t, const HxDAI::ApplicationInstance*, const HxDAI::HxSpfRecord&) override
  {
    // Inserting into the set is not atomic, so the lock guards both fields. The test reads them
    // without it, after scan or open has returned.
    const std::lock_guard<std::mutex> lock(m_mutex);
    ++records;
    threads.insert(std::this_thread::get_id());
  }
  std::size_t records = 0;
  std::set<std::thread::id> threads;

private:
  std::mutex m_mutex;
};

TEST(HxIfcModelFile, ReadsOnTheThreadCountItIsGiven)
{
  // Enough records that the reader would take several threads of its own accord.
  const std::string path = testing::TempDir() + "many-points.ifc";
  std::string text = textOf(std::string(HFN_SAMPLES_DIR) + "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc");
  std::string points;
  // Labels from 1000000 up keep the added points apart from the sample's own records.
  for (int i = 0; i < 60000; ++i)
    points += "#" + std::to_string(1000000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.,0.));\n";
  // The last ENDSEC closes the DATA section; the first one would put the points into the header.
  text.insert(text.rfind("ENDSEC;"), points);
  std::ofstream(path, std::ios::binary) << text;
  for (const bool scanning : {true, false})
    for (const unsigned count : {1u, 3u}) {
      SCOPED_TRACE(std::string(scanning ? "scan, " : "open, ") + std::to_string(count) + " threads");
      RecordThreads seen;
      const HxIfc::HxIfcOpenResult result =
          scanning ? HxIfcModelFile::scan(path, seen, count) : HxIfcModelFile::open(path, seen, count);
      ASSERT_TRUE(result.schema) << describe(result);
      // More than 60000, because the sample's own records are handed over as well as the added
      // points.
      EXPECT_GT(seen.records, 60000u);
      // An upper limit and not an exact count, since a thread that gets no record to hand over
      // leaves no id in the set.
      EXPECT_LE(seen.threads.size(), count);
      // One thread means the caller's own: no reading thread is started.
      if (count == 1) {
        EXPECT_EQ(seen.threads, std::set<std::thread::id>{std::this_thread::get_id()});
      }
    }
  std::remove(path.c_str());
}

// The written DATA records of a read's model.
std::string writtenRecords(const HxIfc::HxIfcOpenResult& result, const std::string& path)
{
  std::vector<HxDAI::HxSpfDiagnostic> errors;
  if (!result.model || !HxIfcModelFile::save(*result.model, result.header, path, errors))
    return "(no model)";
  const std::string records = dataRecords(textOf(path));
  std::remove(path.c_str());
  return records;
}

// A read around one label takes from the file only the records it can keep, a block of the
// text at a time: strings and comments that hold ';', quotes, "/*" or the label's "#"
// cut nothing and name nothing, a record past the first block is found, a later record of a
// label makes no instance. The model is the one the whole file's text gives, which a file
// the cut does not vouch for (here a DATA after the end) is still read as.
TEST(HxIfcModelFile, ReadingAroundALabelKeepsWhatTheWholeTextGives)
{
  std::string text = textOf(std::string(HFN_SAMPLES_DIR) + "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc");
  std::string added = "/* a comment; with a quote ' and #500 */\n"
                      "#9001=IFCPROPERTYSINGLEVALUE('Note;''#500'' /* no comment',$,IFCLABEL('a;b'),$);\n";
  // A line has at least 40 characters, so 110000 of them pass 4400000 bytes, more than the 4194304
  // that eachStatement reads at a time. With far fewer lines #9002 would fall into the first
  // block, and no statement would be carried over from one block to the next.
  for (int i = 0; i < 110000; ++i) // past the first block of the text
    added += "#" + std::to_string(2000000 + i) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.,0.));\n";
  // #9002 writes #500, so a read around 500 also needs #9003, which #9002 names but which does not
  // write #500 itself. The second #9001 repeats a label: the cut keeps both records, leaving the
  // reader to settle it as in the whole file. The lone '#' in #9004 is a broken value.
  added += "#9002=IFCRELAGGREGATES('1YBqaV_8L15eWJ9DA1sGmT',$,'later; /*',$,#500,(#9003));\n"
           "#9003=IFCBUILDINGSTOREY('3FCZDorxHDT8NI01kdXi8P',$,'Storey',$,$,$,$,$,.ELEMENT.,$);\n"
           "#9001=IFCPROPERTYSINGLEVALUE('Again',$,$,$);\n"
           "#9004=IFCCARTESIANPOINT((1.,#,2.));\n";
  text.insert(text.rfind("ENDSEC;"), added);
  const std::string path = testing::TempDir() + "around.ifc";
  const std::string whole = testing::TempDir() + "around-whole.ifc";
  std::ofstream(path, std::ios::binary) << text;
  // The extra DATA takes walkRecords from kAfter to kUnsure, so textAroundLabel returns false and
  // this copy is read whole. It is the yardstick for the cut, its DATA section being the same.
  std::ofstream(whole, std::ios::binary) << text << "DATA;\n";
  const std::string written = testing::TempDir() + "around-written.ifc";
  // Among these, 9001 is the repeated label, 9003 is named by a record past the first block, and
  // 2000005 is one of the filler points, which no added record names.
  for (const std::uint64_t label : {500u, 100u, 9001u, 9003u, 2000005u, 77u}) {
    SCOPED_TRACE("#" + std::to_string(label));
    const HxIfc::HxIfcOpenResult cut = HxIfcModelFile::openAround(path, label);
    const HxIfc::HxIfcOpenResult all = HxIfcModelFile::openAround(whole, label);
    ASSERT_TRUE(cut.model && all.model) << describe(cut) << describe(all);
    EXPECT_EQ(cut.model->instanceCount(), all.model->instanceCount());
    EXPECT_EQ(writtenRecords(cut, written), writtenRecords(all, written));
    // The whole text names the broken point; the cut never reads it.
    EXPECT_NE(describe(all).find("#9004"), std::string::npos) << describe(all);
    // None of the labels tried leads to #9004: the added records do not name it, and its own '#'
    // has no digit after it, so it names nothing either.
    EXPECT_EQ(describe(cut).find("#9004"), std::string::npos) << describe(cut);
  }
  const HxIfc::HxIfcOpenResult building = HxIfcModelFile::openAround(path, 500);
  ASSERT_TRUE(building.model);
  EXPECT_TRUE(building.model->findInstance(9002).instance()) << "the record past the first block names it";
  // mayName searches plain text and does match the #500 inside the string, so the cut keeps #9001.
  // It is the read that must see a string there and make no instance; the cut may hold too much,
  // but not too little.
  EXPECT_FALSE(building.model->findInstance(9001).instance()) << "a string's #500 names nothing";
  std::remove(path.c_str());
  std::remove(whole.c_str());
}

// A path that is no readable file gives an error and no model, and a FIFO no wait.
TEST(HxIfcModelFile, ReadingAroundALabelOfNoFileIsAnError)
{
  const std::string fifo = testing::TempDir() + "around-fifo.ifc";
  // A FIFO left by an earlier run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The first path does not exist, the second is a directory and the third a FIFO. Nothing ever
  // writes to the FIFO, so a plain open for reading would hang the test instead of failing it.
  for (const std::string& path : {testing::TempDir() + "no-such-file.ifc", testing::TempDir(), fifo}) {
    SCOPED_TRACE(path);
    const HxIfc::HxIfcOpenResult result = HxIfcModelFile::openAround(path, 1);
    EXPECT_FALSE(result.model);
    EXPECT_NE(describe(result).find("cannot be read"), std::string::npos) << describe(result);
  }
  std::remove(fifo.c_str());
}
} // namespace
