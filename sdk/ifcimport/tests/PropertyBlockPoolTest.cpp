/*
 * Checks that the pool hands out one block for equal sets of property rows and separate blocks for
 * sets that differ. The test builds a base set, derives variants from fresh copies of it, and asks
 * one pool for all of them. Since that pool is kept throughout, its final size also shows whether
 * a repeated request added a block.
 */
#include "document/PropertyBlockPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ifcimport::PropertyBlockPool;
using ifcimport::sameProperty;

PropertyInfo row(const wchar_t* section, const wchar_t* name, HxRxPropertyVariant value, float weight,
                 const wchar_t* unit = L"")
{
  PropertyInfo p;
  p.sectionName = HxString(section);
  p.name = HxString(name);
  // Both names start equal, so a case can alter one alone: "name" gives Width still shown as
  // Length, "shown name" the reverse.
  p.localizedName = p.name;
  p.value = std::move(value);
  p.weight = weight;
  p.unit = HxString(unit);
  return p;
}

std::vector<PropertyInfo> baseRows()
{
  // The cases rely on this order: r[0] is the real with a unit, r[1] the text with a weight.
  return {row(L"Pset", L"Length", HxRxPropertyVariant(2.5), 0.0f, L"m"),
          row(L"Pset", L"Label", HxRxPropertyVariant(HxString(L"A1")), 1.0f)};
}

// Rows alike in every field share one block, made from texts of their own (equal texts in
// other buffers); a difference in any field a property page shows keeps a block apart.
TEST(PropertyBlockPool, RowsAlikeShareOneBlockAndAnyShownDifferenceKeepsTheirOwn)
{
  PropertyBlockPool pool;
  const PropertyBlock base = pool.shared(baseRows());
  EXPECT_EQ(pool.shared(baseRows()), base);

  // Each call edits a new base set, so no case carries over the change of another.
  const auto changed = [](auto change) {
    std::vector<PropertyInfo> rows = baseRows();
    change(rows);
    return rows;
  };
  const struct
  {
    const char* what;
    std::vector<PropertyInfo> rows;
  } cases[] = {
      {"name", changed([](auto& r) { r[0].name = HxString(L"Width"); })},
      {"shown name", changed([](auto& r) { r[0].localizedName = HxString(L"Länge"); })},
      {"section", changed([](auto& r) { r[1].sectionName = HxString(L"Type: Pset"); })},
      {"unit", changed([](auto& r) { r[0].unit = HxString(L"mm"); })},
      {"weight", changed([](auto& r) { r[1].weight = 2.0f; })},
      {"value", changed([](auto& r) { r[0].value = HxRxPropertyVariant(2.5000000001); })},
      {"negative zero", changed([](auto& r) { r[0].value = HxRxPropertyVariant(-0.0); })},
      {"integer for real", changed([](auto& r) { r[0].value = HxRxPropertyVariant(std::int64_t(2)); })},
      {"text", changed([](auto& r) { r[1].value = HxRxPropertyVariant(HxString(L"A2")); })},
      {"flag for text", changed([](auto& r) { r[1].value = HxRxPropertyVariant(true); })},
      {"no value", changed([](auto& r) { r[1].value = HxRxPropertyVariant(); })},
      {"child row",
       changed([](auto& r) { r[1].children.push_back(row(L"Pset", L"Part", HxRxPropertyVariant(1.0), 0)); })},
      {"one row fewer", changed([](auto& r) { r.pop_back(); })},
      {"rows swapped", changed([](auto& r) { std::swap(r[0], r[1]); })},
  };
  // Blocks of the earlier cases, so that variants are compared with one another and not only with
  // the base.
  std::vector<PropertyBlock> made;
  for (const auto& c : cases) {
    const PropertyBlock block = pool.shared(c.rows);
    EXPECT_NE(block, base) << c.what;
    for (const PropertyBlock& other : made)
      EXPECT_NE(block, other) << c.what;
    made.push_back(block);
    EXPECT_EQ(pool.shared(c.rows), block) << c.what << ", asked again";
    // Stops the test on a size mismatch, before the loop below indexes the block by the rows'
    // count.
    ASSERT_EQ(block->size(), c.rows.size()) << c.what;
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_TRUE(sameProperty((*block)[i], c.rows[i])) << c.what << " row " << i;
  }
  // One base and 14 cases make 15. Counted before the empty set is requested, which is not among
  // them.
  EXPECT_EQ(pool.size(), 1 + std::size(cases));
  // An empty set is a block like any other.
  EXPECT_EQ(pool.shared({}), pool.shared({}));
}

} // namespace
