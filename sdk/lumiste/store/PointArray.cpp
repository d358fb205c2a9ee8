#include "lumiste/store/PointArray.h"

#include <cstring>
#include <limits>

namespace lumiste {
namespace {

// Points are the same when their bits are: -0 and 0 stay apart, so each vertex reads back as
// it was given.
bool sameBits(const Vec3& a, const Vec3& b)
{
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

std::uint64_t hashOf(const Vec3& p)
{
  std::uint64_t words[3];
  std::memcpy(words, &p, sizeof words);
  std::uint64_t h = words[0] * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ words[2]) * 0x94D049BB133111EBull;
  return h ^ (h >> 32);
}

constexpr std::uint32_t kEmptySlot = std::numeric_limits<std::uint32_t>::max();

} // namespace

void PointArray::push_back(const Vec3& point)
{
  unpool();
  m_values.push_back(point);
}

void PointArray::setAt(std::size_t i, const Vec3& point)
{
  at(i);
  unpool();
  m_values[i] = point;
}

std::vector<Vec3> PointArray::toVector() const
{
  if (!isPooled())
    return m_values;
  std::vector<Vec3> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i)
    out.push_back((*this)[i]);
  return out;
}

void PointArray::unpool()
{
  if (isPooled())
    *this = toVector();
}

void PointArray::pool()
{
  const std::size_t n = m_values.size();
  if (isPooled() || n < 4 || n >= kEmptySlot)
    return;
  std::size_t slots = 8;
  while (slots < 2 * n)
    slots *= 2;
  std::vector<std::uint32_t> table(slots, kEmptySlot);
  std::vector<Vec3> distinct;
  std::vector<std::uint32_t> index(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = m_values[i];
    std::size_t slot = std::size_t(hashOf(p)) & (slots - 1);
    while (table[slot] != kEmptySlot && !sameBits(distinct[table[slot]], p))
      slot = (slot + 1) & (slots - 1);
    if (table[slot] == kEmptySlot) {
      table[slot] = std::uint32_t(distinct.size());
      distinct.push_back(p);
    }
    index[i] = table[slot];
  }
  // A pool pays for its index only when enough points repeat.
  const bool small = distinct.size() <= std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1;
  const std::size_t indexBytes = small ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
  if (distinct.size() * sizeof(Vec3) + n * indexBytes >= n * sizeof(Vec3))
    return;
  distinct.shrink_to_fit();
  m_values = std::move(distinct);
  if (small)
    m_smallIndex = SharedRun<std::uint16_t>(std::vector<std::uint16_t>(index.begin(), index.end()));
  else
    m_index = SharedRun<std::uint32_t>(std::move(index));
}

} // namespace lumiste
