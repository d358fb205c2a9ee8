/*
 * Keeps one block for each distinct list of properties, so that equal lists share it. A list is
 * hashed over its texts, weights, values and children, which picks a bucket, and is then compared
 * in full with the blocks there. The hash only narrows the search; the comparison decides. Order
 * counts in both, so the same properties in another order make another block.
 */
#include "document/PropertyBlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace ifcimport {
namespace {

std::uint64_t bitsOf(double value)
{
  // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match a NaN of the same bits, which ==
  // would not.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool sameText(const HxString& a, const HxString& b)
{
  return a.c_str() == b.c_str() || a.compare(b) == 0;
}

bool sameValue(const HxRxPropertyVariant& a, const HxRxPropertyVariant& b)
{
  // The type must match before the value counts: integer 1 equals neither true nor 1.0.
  if (a.isEmpty() || b.isEmpty())
    return a.isEmpty() && b.isEmpty();
  if (a.isBool() || b.isBool())
    return a.isBool() && b.isBool() && a.getBool() == b.getBool();
  if (a.isInt() || b.isInt())
    return a.isInt() && b.isInt() && a.getInt() == b.getInt();
  if (a.isDouble() || b.isDouble())
    return a.isDouble() && b.isDouble() && bitsOf(a.getDouble()) == bitsOf(b.getDouble());
  return sameText(a.toString(), b.toString());
}

void mix(std::size_t& hash, std::size_t value)
{
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
}

void mixText(std::size_t& hash, const HxString& text)
{
  mix(hash, std::hash<std::wstring_view>()(std::wstring_view(text.c_str(), std::size_t(text.getLength()))));
}

void mixProperty(std::size_t& hash, const PropertyInfo& p)
{
  mixText(hash, p.name);
  mixText(hash, p.localizedName);
  mixText(hash, p.sectionName);
  mixText(hash, p.unit);
  std::uint32_t weight = 0;
  std::memcpy(&weight, &p.weight, sizeof weight);
  mix(hash, weight);
  const HxRxPropertyVariant& v = p.value;
  // Different values may mix alike, as false and integer 2 both mix 2; sameValue tells them apart.
  // An empty value mixes nothing.
  if (v.isBool())
    mix(hash, v.getBool() ? 1 : 2);
  else if (v.isInt())
    mix(hash, std::size_t(v.getInt()));
  else if (v.isDouble())
    mix(hash, std::size_t(bitsOf(v.getDouble())));
  else if (v.isString())
    mixText(hash, v.toString());
  for (const PropertyInfo& child : p.children)
    mixProperty(hash, child);
}

} // namespace

bool sameProperty(const PropertyInfo& a, const PropertyInfo& b)
{
  std::uint32_t aWeight = 0, bWeight = 0;
  std::memcpy(&aWeight, &a.weight, sizeof aWeight);
  std::memcpy(&bWeight, &b.weight, sizeof bWeight);
  return aWeight == bWeight && sameText(a.name, b.name) && sameText(a.localizedName, b.localizedName) &&
         sameText(a.sectionName, b.sectionName) && sameText(a.unit, b.unit) && sameValue(a.value, b.value) &&
         a.children.size() == b.children.size() &&
         std::equal(a.children.begin(), a.children.end(), b.children.begin(), sameProperty);
}

PropertyBlock PropertyBlockPool::shared(std::vector<PropertyInfo> properties)
{
  std::size_t hash = properties.size();
  for (const PropertyInfo& p : properties)
    mixProperty(hash, p);
  std::vector<PropertyBlock>& alike = m_blocks[hash];
  // The four-iterator std::equal also compares lengths, so a list that merely begins like a block
  // does not match it.
  for (const PropertyBlock& block : alike)
    if (std::equal(block->begin(), block->end(), properties.begin(), properties.end(), sameProperty))
      return block;
  // The block stays in the pool, so spare capacity is dropped first.
  properties.shrink_to_fit();
  alike.push_back(makePropertyBlock(std::move(properties)));
  ++m_size;
  return alike.back();
}

} // namespace ifcimport
