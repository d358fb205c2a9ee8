#include "geometry/RepeatedFaces.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace ifcimport {
namespace {

// The loop turned to start at its least rotation, so that one loop gives one key from
// whichever corner it is written.
std::vector<std::uint32_t> canonicalLoop(const std::vector<std::uint32_t>& loop)
{
  const std::size_t n = loop.size();
  std::size_t best = 0;
  for (std::size_t start = 1; start < n; ++start) {
    if (loop[start] > loop[best])
      continue;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t a = loop[(start + k) % n], b = loop[(best + k) % n];
      if (a != b) {
        if (a < b)
          best = start;
        break;
      }
    }
  }
  std::vector<std::uint32_t> out(n);
  for (std::size_t k = 0; k < n; ++k)
    out[k] = loop[(best + k) % n];
  return out;
}

// Flags every key equal to an earlier one, the first of each kept.
template <typename Key>
std::vector<bool> repeatsOf(const std::vector<Key>& keys)
{
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<bool> repeated(keys.size(), false);
  for (std::size_t i = 1; i < order.size(); ++i)
    if (keys[order[i]] == keys[order[i - 1]])
      repeated[order[i]] = true;
  return repeated;
}

} // namespace

std::vector<bool> repeatedTriangles(const std::vector<std::array<std::uint32_t, 3>>& triangles)
{
  // Each triangle, turned to start at its least corner, looked up among those before it in a
  // table of twice as many slots as triangles: sorting them cost a face set more than making it.
  std::vector<bool> repeated(triangles.size(), false);
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * triangles.size())
    ++bits;
  const std::size_t slots = std::size_t{1} << bits;
  constexpr std::size_t kFree = SIZE_MAX;
  std::vector<std::size_t> table(slots, kFree); // the first triangle of each key
  std::vector<std::array<std::uint32_t, 3>> keys(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const auto& t = triangles[i];
    const std::size_t first = t[0] <= t[1] && t[0] <= t[2] ? 0 : t[1] <= t[2] ? 1 : 2;
    const std::array<std::uint32_t, 3> key{t[first], t[(first + 1) % 3], t[(first + 2) % 3]};
    keys[i] = key;
    // Fibonacci hashing: the product's high bits, which every corner stirs, index the table.
    const std::uint64_t h = ((std::uint64_t{key[0]} << 32 | key[1]) ^ (std::uint64_t{key[2]} * 0xBF58476D1CE4E5B9ull)) *
                            0x9E3779B97F4A7C15ull;
    for (std::size_t slot = h >> (64 - bits);; slot = (slot + 1) & (slots - 1)) {
      if (table[slot] == kFree) {
        table[slot] = i;
        break;
      }
      if (keys[table[slot]] == key) {
        repeated[i] = true;
        break;
      }
    }
  }
  return repeated;
}

std::vector<bool> repeatedFaces(const std::vector<std::vector<std::vector<std::uint32_t>>>& faces)
{
  std::vector<std::vector<std::uint32_t>> keys;
  keys.reserve(faces.size());
  for (const auto& loops : faces) {
    // The holes are one set whatever their order: sorted after the outer loop, each
    // closed by a mark no index takes.
    std::vector<std::vector<std::uint32_t>> canonical;
    for (const auto& loop : loops)
      canonical.push_back(canonicalLoop(loop));
    if (canonical.size() > 2)
      std::sort(canonical.begin() + 1, canonical.end());
    std::vector<std::uint32_t> key;
    for (const auto& loop : canonical) {
      key.insert(key.end(), loop.begin(), loop.end());
      key.push_back(UINT32_MAX);
    }
    keys.push_back(std::move(key));
  }
  return repeatsOf(keys);
}

std::vector<bool> facesCoveredAgain(const std::vector<std::vector<std::vector<std::uint32_t>>>& faces)
{
  const auto side = [](std::uint32_t from, std::uint32_t to) { return std::uint64_t{from} << 32 | to; };
  const auto forEachSide = [](const std::vector<std::vector<std::uint32_t>>& loops, auto&& visit) {
    for (const auto& loop : loops)
      for (std::size_t i = 0; i < loop.size(); ++i)
        visit(loop[i], loop[(i + 1) % loop.size()]);
  };
  std::vector<std::uint64_t> sides; // every side each time a face runs along it, sorted
  for (const auto& loops : faces)
    forEachSide(loops, [&](std::uint32_t a, std::uint32_t b) { sides.push_back(side(a, b)); });
  std::sort(sides.begin(), sides.end());
  std::vector<bool> covered(faces.size(), false);
  // A face covered again runs along sides other faces run along its way too: where no side is
  // run twice one way, none is.
  if (std::adjacent_find(sides.begin(), sides.end()) == sides.end())
    return covered;
  std::vector<int> removed(sides.size(), 0); // of each distinct side, the runs of faces taken out
  const auto runs = [&](std::uint64_t key) -> std::pair<int, int*> {
    const auto first = std::lower_bound(sides.begin(), sides.end(), key);
    const auto last = std::upper_bound(first, sides.end(), key);
    if (first == last)
      return {0, nullptr};
    int* taken = &removed[static_cast<std::size_t>(first - sides.begin())];
    return {static_cast<int>(last - first) - *taken, taken};
  };
  for (std::size_t f = 0; f < faces.size(); ++f) {
    bool again = !faces[f].empty();
    forEachSide(faces[f], [&](std::uint32_t a, std::uint32_t b) {
      const int along = runs(side(a, b)).first;
      again = again && a != b && along >= 2 && along - 1 == runs(side(b, a)).first;
    });
    if (!again)
      continue;
    covered[f] = true;
    forEachSide(faces[f], [&](std::uint32_t a, std::uint32_t b) { ++*runs(side(a, b)).second; });
  }
  return covered;
}

} // namespace ifcimport
