// The record table's values: every kind a STEP record writes reads back as the file wrote it,
// and a value answers no text and no items where its kind holds none.
#include "ImportFixture.h"

#include "io/IfcRecordTable.h"
#include "io/ValueArena.h"

#include "ifchub/HxIfcModelFile.h"
#include "sdai/HxDAIText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace {

using ifcimport::IfcValue;
using Kind = IfcValue::Kind;

TEST(IfcRecordTable, EveryKindOfValueReadsBackAsTheFileWroteIt)
{
  const std::string path =
      ifcimport_test::proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.5);\n"
                                "#51=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#13,1,2.);\n"
                                "#60=IFCCARTESIANPOINTLIST3D(((0.,1.5,-2.),(3,4,5)),$);\n"
                                "#61=IFCINDEXEDPOLYCURVE(#60,(IFCLINEINDEX((1,2)),IFCARCINDEX((1,2,1))),.F.);\n"
                                "#62=IFCPROPERTYSINGLEVALUE('Colour','it''s red',IFCLABEL('red'),$);\n");
  ifcimport::IfcRecordTable table;
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
  ASSERT_TRUE(opened.schema);
  table.finish(opened.schema, nullptr);
  std::filesystem::remove(path);

  const ifcimport::IfcRecord* unit = table.find(4);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->arg(0).kind, Kind::Derived);
  EXPECT_EQ(unit->arg(1).kind, Kind::Enumeration);
  EXPECT_EQ(unit->arg(1).text(), "LENGTHUNIT");
  EXPECT_EQ(unit->arg(2).kind, Kind::Unset);

  // A value's number is copied before it is compared: a packed value's word may sit off its
  // alignment, and a reference to it would be misaligned.
  const ifcimport::IfcRecord* profile = table.find(51);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->arg(1).kind, Kind::String);
  EXPECT_EQ(profile->arg(1).text(), "r");
  EXPECT_EQ(profile->arg(2).kind, Kind::Reference);
  EXPECT_EQ(std::uint64_t{profile->arg(2).label}, 13u);
  EXPECT_EQ(profile->arg(3).kind, Kind::Integer);
  EXPECT_EQ(std::int64_t{profile->arg(3).integer}, 1);
  EXPECT_EQ(profile->arg(4).kind, Kind::Real);
  EXPECT_EQ(double{profile->arg(4).real}, 2.0);

  const ifcimport::IfcRecord* points = table.find(60);
  ASSERT_NE(points, nullptr);
  const ifcimport::IfcValueList rows = points->arg(0).items();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(ifcimport::realsOf(rows[0]), (std::vector<double>{0.0, 1.5, -2.0}));
  EXPECT_EQ(ifcimport::realsOf(rows[1]), (std::vector<double>{3.0, 4.0, 5.0}));

  const ifcimport::IfcRecord* curve = table.find(61);
  ASSERT_NE(curve, nullptr);
  const ifcimport::IfcValueList segments = curve->arg(1).items();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].kind, Kind::Typed);
  EXPECT_EQ(segments[0].text(), "IFCLINEINDEX");
  EXPECT_EQ(segments[0].items().size(), 1u);
  EXPECT_EQ(ifcimport::realsOf(segments[0].untyped()), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(segments[1].text(), "IFCARCINDEX");
  EXPECT_EQ(ifcimport::realsOf(segments[1].untyped()), (std::vector<double>{1.0, 2.0, 1.0}));
  EXPECT_EQ(curve->arg(2).text(), "F");

  const ifcimport::IfcRecord* property = table.find(62);
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(ifcimport::textOf(property->arg(1)), "it's red");
  EXPECT_EQ(property->arg(2).text(), "IFCLABEL");
  EXPECT_EQ(ifcimport::textOf(property->arg(2)), "red");

  // Numbers, references and unset values hold no text and no items; lists and texts hold
  // no items or no text of the other kind.
  for (const IfcValue* value : {&profile->arg(2), &profile->arg(3), &profile->arg(4), &unit->arg(0), &unit->arg(2),
                                &profile->arg(9), &points->arg(0), &profile->arg(1)}) {
    if (value->kind != Kind::List) {
      EXPECT_TRUE(value->items().empty()) << int(value->kind);
    }
    if (value->kind != Kind::String) {
      EXPECT_TRUE(value->text().empty()) << int(value->kind);
    }
  }
}

// Values are packed to a kind and one word each, so that most of them sit off an 8-byte
// boundary: every number and instance number still reads back to the bit, in lists of every
// length and next to texts.
TEST(IfcRecordTable, PackedValuesKeepEveryBitOfTheirNumbers)
{
  const std::vector<std::string> reals = {"-0.",       "1.7976931348623157E308", "4.9E-324", "0.1",
                                          "-2.5E-310", "123456789.12345678",     "1.E-5"};
  std::string list;
  for (const std::string& r : reals)
    list += (list.empty() ? "" : ",") + r;
  const std::string path = ifcimport_test::proxyFile(
      "#60=IFCCARTESIANPOINTLIST3D(((" + reals[0] + "),(" + reals[1] + "," + reals[2] + "," + reals[3] + "),(" + list +
      ")),$);\n"
      "#62=IFCPROPERTYSINGLEVALUE('t',$,IFCINTEGER(9223372036854775807),#4503599627370497);\n"
      "#63=IFCPROPERTYSINGLEVALUE('u','v',IFCINTEGER(-9223372036854775807),$);\n");
  ifcimport::IfcRecordTable table;
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
  ASSERT_TRUE(opened.schema);
  table.finish(opened.schema, nullptr);
  std::filesystem::remove(path);

  const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const ifcimport::IfcRecord* points = table.find(60);
  ASSERT_NE(points, nullptr);
  const ifcimport::IfcValueList rows = points->arg(0).items();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::vector<std::size_t>> expected = {{0}, {1, 2, 3}, {0, 1, 2, 3, 4, 5, 6}};
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const ifcimport::IfcValueList items = rows[row].items();
    ASSERT_EQ(items.size(), expected[row].size()) << "row " << row;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].kind, Kind::Real) << "row " << row << " item " << i;
      EXPECT_TRUE(sameBits(items[i].real, std::strtod(reals[expected[row][i]].c_str(), nullptr)))
          << "row " << row << " item " << i << ": " << items[i].real;
    }
  }
  const ifcimport::IfcRecord* largest = table.find(62);
  const ifcimport::IfcRecord* smallest = table.find(63);
  ASSERT_TRUE(largest && smallest);
  EXPECT_EQ(std::int64_t{largest->arg(2).untyped().integer}, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(largest->arg(3).kind, Kind::Reference);
  EXPECT_EQ(std::uint64_t{largest->arg(3).label}, 4503599627370497u);
  EXPECT_EQ(smallest->arg(1).text(), "v");
  EXPECT_EQ(std::int64_t{smallest->arg(2).untyped().integer}, -std::numeric_limits<std::int64_t>::max());
}

// Lists nested deeper than any schema's are refused with the record named, however deep: the
// values are parsed by recursion, which such a file would otherwise take past the stack.
TEST(IfcRecordTable, ListsNestedTooDeepAreRefusedWithTheirRecord)
{
  struct Case
  {
    std::size_t depth;
    bool kept;
  };
  for (const Case c : {Case{64, true}, Case{65, false}, Case{200000, false}}) {
    SCOPED_TRACE(c.depth);
    const std::string path = ifcimport_test::proxyFile("#70=IFCPROPERTYSINGLEVALUE('x',$," + std::string(c.depth, '(') +
                                                       "1,2" + std::string(c.depth, ')') + ",$);\n");
    ifcimport::IfcRecordTable table;
    const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
    std::filesystem::remove(path);
    ASSERT_TRUE(opened.schema);
    std::vector<std::pair<std::uint64_t, std::string>> dropped;
    table.finish(opened.schema,
                 [&](std::uint64_t label, const std::string& reason) { dropped.emplace_back(label, reason); });
    const ifcimport::IfcRecord* property = table.find(70);
    if (c.kept) {
      ASSERT_NE(property, nullptr);
      EXPECT_TRUE(dropped.empty());
      const IfcValue* inner = &property->arg(2);
      for (std::size_t level = 1; level < c.depth; ++level) {
        ASSERT_EQ(inner->items().size(), 1u) << level;
        inner = &inner->items()[0];
      }
      EXPECT_EQ(ifcimport::realsOf(*inner), (std::vector<double>{1.0, 2.0}));
    } else {
      ASSERT_EQ(dropped.size(), 1u);
      EXPECT_EQ(dropped[0].first, 70u);
      EXPECT_EQ(dropped[0].second, "the instance's fields are nested more than 64 lists deep");
      EXPECT_EQ(property, nullptr);
    }
  }
}

// Composing on several threads keeps, types, drops and reports what one thread does, in the same
// order: records in runs of one entity and mixed, unknown entities and doubled numbers spread
// over every part of the table.
TEST(IfcRecordTable, ThreadsChangeNothingOfWhatIsKeptOrDropped)
{
  std::string data;
  const std::uint64_t first = 100, count = 150000;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t label = i % 7919 == 7918 ? first + i - 5000 : first + i; // doubled
    const char* entity = i % 9973 == 17      ? "IFCNOSUCHTHING((0.,0.))"
                         : (i / 50) % 3 == 2 ? (i % 2 ? "IFCDIRECTION((1.,0.,0.))" : "IFCCARTESIANPOINT((1.,2.,3.))")
                                             : "IFCCARTESIANPOINT((0.,0.,1.))";
    data += "#" + std::to_string(label) + "=" + entity + ";\n";
  }
  const std::string path = ifcimport_test::proxyFile(data);
  struct Composed
  {
    std::vector<std::pair<std::uint64_t, std::string>> kept, dropped;
  };
  const auto compose = [&](unsigned threads) {
    ifcimport::IfcRecordTable table;
    const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
    EXPECT_TRUE(opened.schema);
    Composed composed;
    table.finish(
        opened.schema,
        [&](std::uint64_t label, const std::string& reason) { composed.dropped.emplace_back(label, reason); }, threads);
    for (const ifcimport::IfcRecord& record : table.records()) {
      EXPECT_EQ(table.find(record.label), &record);
      composed.kept.emplace_back(record.label, record.type() ? HxDAI::lowerCopy(record.type()->name().c_str())
                                                             : std::string("no type"));
    }
    return composed;
  };
  const Composed one = compose(1);
  const auto dropped = [&](std::uint64_t label, const std::string& reason) {
    return std::count(one.dropped.begin(), one.dropped.end(), std::make_pair(label, reason)) == 1;
  };
  EXPECT_TRUE(dropped(first + 17, "unknown entity IFCNOSUCHTHING"));
  EXPECT_TRUE(dropped(first + 7918 - 5000,
                      "#" + std::to_string(first + 7918 - 5000) + " is defined twice; the second is dropped"));
  EXPECT_GT(one.kept.size(), count * 9 / 10);
  EXPECT_EQ(std::count(one.kept.begin(), one.kept.end(), std::make_pair(first + 101, std::string("ifcdirection"))), 1);
  for (unsigned threads : {2u, 3u, 8u}) {
    const Composed many = compose(threads);
    EXPECT_EQ(many.kept, one.kept) << threads;
    EXPECT_EQ(many.dropped, one.dropped) << threads;
  }
  std::filesystem::remove(path);
}

// Records of one entity share their name and its entity, read with and without the schema's
// checks; a type name that a value writes and a record uses as its entity stays the value's
// text and gives that record no entity.
TEST(IfcRecordTable, RecordsOfOneNameShareItsEntityAndATypeNameBindsNone)
{
  const std::string path = ifcimport_test::proxyFile("#62=IFCPROPERTYSINGLEVALUE('Colour',$,IFCLABEL('red'),$);\n"
                                                     "#63=IFCLABEL('not an entity');\n"
                                                     "#64=IFCPROPERTYSINGLEVALUE('Shade',$,IFCLABEL('dark'),$);\n");
  for (const bool validated : {false, true}) {
    SCOPED_TRACE(validated ? "validated" : "scanned");
    ifcimport::IfcRecordTable table;
    const HxIfc::HxIfcOpenResult opened =
        validated ? HxIfc::HxIfcModelFile::open(path, table, 2) : HxIfc::HxIfcModelFile::scan(path, table, 2);
    ASSERT_TRUE(opened.schema);
    std::vector<std::pair<std::uint64_t, std::string>> dropped;
    table.finish(opened.schema,
                 [&](std::uint64_t label, const std::string& reason) { dropped.emplace_back(label, reason); });
    if (!validated) {
      EXPECT_EQ(dropped, (std::vector<std::pair<std::uint64_t, std::string>>{{63, "unknown entity IFCLABEL"}}));
    }
    EXPECT_EQ(table.find(63), nullptr);
    const HxDAI::Entity* singleValue = table.entity("ifcpropertysinglevalue");
    ASSERT_NE(singleValue, nullptr);
    for (const std::uint64_t label : {62u, 64u}) {
      const ifcimport::IfcRecord* property = table.find(label);
      ASSERT_NE(property, nullptr) << label;
      EXPECT_EQ(property->type(), singleValue) << label;
      EXPECT_TRUE(property->is("IFCPROPERTYSINGLEVALUE")) << label;
      EXPECT_TRUE(property->isKindOf(table.entity("ifcproperty"))) << label;
      EXPECT_FALSE(property->isKindOf(table.entity("ifcproduct"))) << label;
      EXPECT_EQ(property->arg(2).text(), "IFCLABEL") << label;
    }
    EXPECT_EQ(ifcimport::textOf(table.find(64)->arg(2)), "dark");
    const ifcimport::IfcRecord* project = table.find(1);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->type(), table.entity("ifcproject"));
  }
  std::filesystem::remove(path);
}

// The property records are found from every thread but those hidden from them, where a
// reference to one is dangling; once given back, they read as records without values and the
// others keep theirs. A property record whose number the dense index does not hold cannot be
// hidden: the values then stay.
TEST(IfcRecordTable, PropertyValuesAreHiddenFromNamedThreadsAndGivenBack)
{
  const std::string records = "#60=IFCRELDEFINESBYPROPERTIES('2kTvXnbbzCWw8lcMd1dR4o',$,$,$,(#40),#61);\n"
                              "#61=IFCPROPERTYSET('3kTvXnbbzCWw8lcMd1dR4o',$,'Pset',$,(#62));\n"
                              "#62=IFCPROPERTYSINGLEVALUE('Width',$,IFCPOSITIVELENGTHMEASURE(0.2),$);\n";
  const struct
  {
    const char* name;
    std::string data;
    std::uint64_t farLabel; // a property record far beyond the others, or 0
  } cases[] = {
      {"dense", records, 0},
      {"far", records + "#4000000000=IFCQUANTITYLENGTH('Length',$,$,2.5,$);\n", 4000000000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ifcimport_test::proxyFile(c.data);
    ifcimport::IfcRecordTable table;
    const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 2);
    std::filesystem::remove(path);
    ASSERT_TRUE(opened.schema);
    table.finish(opened.schema, nullptr);
    ASSERT_NE(table.find(62), nullptr);
    const auto foundThere = [&](std::uint64_t label) {
      const ifcimport::IfcRecord* found = nullptr;
      std::mutex named;
      std::unique_lock<std::mutex> naming(named);
      std::thread reader([&] {
        const std::lock_guard<std::mutex> wait(named);
        found = table.find(label);
      });
      {
        const ifcimport::IfcRecordTable::PropertiesHidden hidden(table, {reader.native_handle()});
        naming.unlock();
        reader.join();
      }
      return found;
    };
    for (const std::uint64_t label : {60u, 61u, 62u})
      EXPECT_EQ(foundThere(label), nullptr) << label;
    EXPECT_EQ(foundThere(40), table.find(40));
    ASSERT_NE(table.find(40), nullptr);
    EXPECT_EQ(table.find(61)->arg(2).text(), "Pset");

    EXPECT_EQ(table.releasePropertyValues(), c.farLabel == 0);
    for (const std::uint64_t label : {60u, 61u, 62u}) {
      ASSERT_NE(table.find(label), nullptr) << label;
      EXPECT_EQ(table.find(label)->args.empty(), c.farLabel == 0) << label;
    }
    EXPECT_EQ(ifcimport::textOf(table.find(40)->arg(2)), "proxy");
    EXPECT_EQ(ifcimport::realsOf(table.find(11)->arg(0)), (std::vector<double>{0.0, 0.0, 0.0}));
    if (c.farLabel) {
      EXPECT_EQ(table.find(c.farLabel)->arg(3).number(), 2.5);
    }
  }
}

} // namespace

// Property records are told by their names alone: the property and quantity families by their
// prefixes, the sets, relations and complex ones by their whole names.
TEST(IfcRecordTable, PropertyRecordsAreToldByTheirNames)
{
  const std::pair<const char*, bool> cases[] = {
      {"IFCPROPERTYSET", true},
      {"IFCPROPERTYSINGLEVALUE", true},
      {"IFCPROPERTY", true},
      {"IFCQUANTITYLENGTH", true},
      {"IFCELEMENTQUANTITY", true},
      {"IFCRELDEFINESBYPROPERTIES", true},
      {"IFCCOMPLEXPROPERTY", true},
      {"IFCPHYSICALCOMPLEXQUANTITY", true},
      {"IFCPROPERT", false},
      {"IFCPOLYLOOP", false},
      {"IFCPHYSICALSIMPLEQUANTITY", false},
      {"IFCELEMENTQUANTITYS", false},
      {"IFCRELDEFINESBYTYPE", false},
      {"IFCCOMPLEXPROPERTYTEMPLATE", false},
      {"IFCCARTESIANPOINT", false},
      {"XFCPROPERTYSET", false},
      {"", false},
  };
  for (const auto& [name, property] : cases)
    EXPECT_EQ(ifcimport::IfcRecordTable::isPropertyRecord(name), property) << name;
}

// An arena keeps each name once however its lookups meet: two names that share a place among
// those met lately, looked up in turn, each stay their own.
TEST(ValueArena, NamesMetInTurnInOnePlaceEachStayTheirOwn)
{
  ifcimport::ValueArena arena;
  // The same length, middle letter and last letter.
  const std::string_view slab = "IFCSLAB", stub = "IFCSTUB";
  const ifcimport::IfcEntityName firstSlab = arena.name(slab), firstStub = arena.name(stub);
  for (int round = 0; round < 2; ++round) {
    const ifcimport::IfcEntityName againSlab = arena.name(slab), againStub = arena.name(stub);
    EXPECT_EQ(againSlab.view(), slab);
    EXPECT_EQ(againStub.view(), stub);
    EXPECT_EQ(againSlab.key(), firstSlab.key());
    EXPECT_EQ(againStub.key(), firstStub.key());
  }
  EXPECT_NE(firstSlab.key(), firstStub.key());
  std::vector<std::string> names;
  arena.forEachName([&](const ifcimport::IfcEntityName& name) { names.emplace_back(name.view()); });
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"IFCSLAB", "IFCSTUB"}));
}
