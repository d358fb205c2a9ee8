/*
 * Merges corners that agree bit for bit, in one pass over the list with a hash table. The table
 * holds only vertex numbers, so a probe rebuilds the stored vertex's key from its first corner.
 * Vertices are numbered in order of first appearance, and the results last until the next weld or
 * release.
 */
#include "HxSrGL2VertexWelder.h"

#include <cstring>

namespace {

// Welding pays where the vertices come to at most this share of the corners.
constexpr std::uint32_t kMostVerticesPerThreeCorners = 2;

// A corner's bits: three position values, three normal values (zero without normals), its colour.
struct CornerKey
{
  std::uint32_t words[7] = {};
};

CornerKey keyOf(std::uint32_t corner, const float* positions, const float* normals, const std::uint32_t* colors)
{
  CornerKey key;
  std::memcpy(key.words, positions + 3 * corner, 3 * sizeof(float));
  if (normals)
    std::memcpy(key.words + 3, normals + 3 * corner, 3 * sizeof(float));
  if (colors)
    key.words[6] = colors[corner];
  return key;
}

std::uint64_t hashOf(const CornerKey& key)
{
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint32_t word : key.words)
    hash = (hash ^ word) * 0x100000001b3ull;
  return hash ^ (hash >> 29);
}

bool sameKey(const CornerKey& a, const CornerKey& b)
{
  // Comparing bits keeps 0.0 and -0.0 apart.
  return std::memcmp(a.words, b.words, sizeof a.words) == 0;
}

} // namespace

bool HxSrGL2VertexWelder::weld(std::uint32_t cornerCount, const float* positions, const float* normals,
                               const std::uint32_t* colors, bool always)
{
  m_firsts.clear();
  m_indexes.clear();
  // Division comes first: 8 corners allow 8 / 3 * 2 = 4 vertices.
  const std::uint32_t most = always ? cornerCount : cornerCount / 3 * kMostVerticesPerThreeCorners;
  // An open-addressed table of vertex numbers, at most half full.
  std::size_t size = 16;
  // A power of two lets size - 1 mask the hash, and the free slots end every probe; most = 4 needs
  // 10, so 16 stays.
  while (size < 2 * std::size_t(most) + 2)
    size *= 2;
  std::vector<std::int32_t> table(size, -1);
  m_indexes.reserve(cornerCount);
  for (std::uint32_t corner = 0; corner < cornerCount; ++corner) {
    const CornerKey key = keyOf(corner, positions, normals, colors);
    std::size_t slot = hashOf(key) & (size - 1);
    while (table[slot] >= 0 && !sameKey(keyOf(m_firsts[std::size_t(table[slot])], positions, normals, colors), key))
      slot = (slot + 1) & (size - 1);
    if (table[slot] < 0) {
      // With always set this cannot trigger, as earlier corners number fewer than cornerCount.
      if (m_firsts.size() >= most) {
        m_firsts.clear();
        m_indexes.clear();
        return false;
      }
      table[slot] = std::int32_t(m_firsts.size());
      m_firsts.push_back(corner);
    }
    m_indexes.push_back(table[slot]);
  }
  return true;
}

void HxSrGL2VertexWelder::release()
{
  // Swapping with an empty vector frees the memory, where clear would keep the capacity.
  std::vector<std::uint32_t>().swap(m_firsts);
  std::vector<std::int32_t>().swap(m_indexes);
}
