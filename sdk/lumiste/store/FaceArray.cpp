/*
 * Moves a face list into its smallest layout and reads it back out. compact() and ofTriangles()
 * both end in keepCorners(), which picks the width from the highest index and takes corners
 * through a callback, so it need not know whether counts stand between them.
 */
#include "lumiste/store/FaceArray.h"

#include <algorithm>
#include <limits>

namespace lumiste {

std::vector<std::int32_t> FaceArray::toVector() const
{
  if (m_layout == Layout::List)
    return m_list;
  std::vector<std::int32_t> out;
  out.reserve(size());
  for (const std::int32_t v : *this)
    out.push_back(v);
  return out;
}

FaceListView FaceArray::view() const
{
  switch (m_layout) {
  case Layout::Triangles32: return FaceListView::triangles(m_list.data(), m_list.size() / 3);
  case Layout::Triangles16: return FaceListView::triangles(m_small.data(), m_small.size() / 3);
  case Layout::Triangles8: return FaceListView::triangles(tiny(), tinyTriangles());
  case Layout::List: break;
  }
  return FaceListView(m_list);
}

void FaceArray::keepSmall(std::vector<std::uint16_t> words, Layout layout)
{
  m_small = SharedRun<std::uint16_t>(std::move(words));
  m_list = std::vector<std::int32_t>(); // gives up its capacity too
  m_layout = layout;
}

// `corner` may read from m_list, so every corner is copied into new storage before m_list is
// replaced.
template <class Corner>
void FaceArray::keepCorners(std::size_t triangles, std::uint32_t highest, Corner corner)
{
  const std::size_t corners = 3 * triangles;
  // A small shell's corners, most of a model's, fit in a byte each.
  if (highest <= std::numeric_limits<std::uint8_t>::max()) {
    // Rounded up to whole words: one triangle's 3 corners take 2 words, and tinyTriangles() gets 2
    // * 2 / 3 = 1 back, the spare byte dropping out of the division.
    std::vector<std::uint16_t> words((corners + 1) / 2, 0);
    auto* bytes = reinterpret_cast<std::uint8_t*>(words.data());
    for (std::size_t i = 0; i < corners; ++i)
      bytes[i] = std::uint8_t(corner(i));
    keepSmall(std::move(words), Layout::Triangles8);
    return;
  }
  if (highest <= std::numeric_limits<std::uint16_t>::max()) {
    std::vector<std::uint16_t> words(corners);
    for (std::size_t i = 0; i < corners; ++i)
      words[i] = std::uint16_t(corner(i));
    keepSmall(std::move(words), Layout::Triangles16);
    return;
  }
  std::vector<std::int32_t> list(corners);
  for (std::size_t i = 0; i < corners; ++i)
    list[i] = std::int32_t(corner(i));
  m_list = std::move(list);
  m_layout = Layout::Triangles32;
}

void FaceArray::compact()
{
  // Triangles take 4 values each, so any other length rules them out; an array already compact is
  // left alone.
  if (m_layout != Layout::List || m_list.empty() || m_list.size() % 4 != 0)
    return;
  bool small = true;
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < m_list.size(); i += 4) {
    // Nothing has been changed yet, so a face that is not a triangle leaves the list as it was.
    if (m_list[i] != 3)
      return;
    for (std::size_t k = 1; k <= 3; ++k) {
      small = small && m_list[i + k] >= 0 && m_list[i + k] <= std::numeric_limits<std::uint16_t>::max();
      highest = std::max(highest, m_list[i + k]);
    }
  }
  // A negative corner keeps 32 bits, as a highest past 16 bits does.
  const std::uint32_t kept = small ? std::uint32_t(highest) : std::numeric_limits<std::uint32_t>::max();
  const std::vector<std::int32_t>& list = m_list;
  // Skips the counts: corner 4, the second of the second triangle, is at 4 * 1 + 1 + 1 = 6.
  keepCorners(m_list.size() / 4, kept, [&list](std::size_t i) { return list[4 * (i / 3) + 1 + i % 3]; });
}

// `highest` must be no less than any corner, as it alone sets the width: given 255, a corner of
// 256 would be stored as 0. With no triangles the result is an empty list.
FaceArray FaceArray::ofTriangles(const std::uint32_t* corners, std::size_t triangles, std::uint32_t highest)
{
  FaceArray faces;
  if (triangles > 0)
    faces.keepCorners(triangles, highest, [corners](std::size_t i) { return corners[i]; });
  return faces;
}

} // namespace lumiste
