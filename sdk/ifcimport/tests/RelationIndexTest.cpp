// The index of the records that relations tie to objects: each object's records in the order
// they were added, whatever the order of the objects, and nothing for an object none names.
#include "document/RelationIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using ifcimport::IfcRecord;
using ifcimport::RelationIndex;

std::vector<const IfcRecord*> recordsOf(const RelationIndex& index, std::uint64_t object)
{
  const RelationIndex::Range range = index.of(object);
  std::vector<const IfcRecord*> records;
  for (std::size_t i = 0; i < range.size(); ++i)
    records.push_back(range[i]);
  return records;
}

TEST(RelationIndex, EachObjectKeepsItsRecordsInTheOrderTheyWereAdded)
{
  // Objects named in a scrambled order, each many times, with related records that repeat
  // too: far more entries than a sort that keeps no order leaves in place.
  std::vector<IfcRecord> related(50);
  RelationIndex index;
  std::map<std::uint64_t, std::vector<const IfcRecord*>> expected;
  std::uint64_t scramble = 12345;
  for (int i = 0; i < 5000; ++i) {
    scramble = scramble * 6364136223846793005u + 1442695040888963407u;
    const std::uint64_t object = 1 + (scramble >> 33) % 97;
    const IfcRecord* record = &related[(scramble >> 20) % related.size()];
    EXPECT_TRUE(index.of(object).empty()) << "found before the index is sealed";
    index.add(object, record);
    expected[object].push_back(record);
  }
  index.seal();
  for (const auto& [object, records] : expected) {
    EXPECT_EQ(recordsOf(index, object), records) << "object " << object;
    EXPECT_EQ(index.first(object), records.front()) << "object " << object;
  }
  for (std::uint64_t unnamed : {std::uint64_t(0), std::uint64_t(98), ~std::uint64_t(0)}) {
    EXPECT_TRUE(index.of(unnamed).empty()) << unnamed;
    EXPECT_EQ(index.first(unnamed), nullptr) << unnamed;
  }
  EXPECT_EQ(RelationIndex().first(1), nullptr);
}

} // namespace
