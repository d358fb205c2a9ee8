#include "lumiste/store/FaceArray.h"

#include <algorithm>
#include <limits>

namespace lumiste {
namespace {

// Each triangle's three corners of a list of (3, a, b, c) faces, one after the other.
template <class T>
void copyCorners(const std::vector<std::int32_t>& list, std::size_t triangles, T* out)
{
  for (std::size_t t = 0; t < triangles; ++t)
    for (std::size_t k = 0; k < 3; ++k)
      out[3 * t + k] = T(list[4 * t + 1 + k]);
}

} // namespace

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

void FaceArray::compact()
{
  if (m_layout != Layout::List || m_list.empty() || m_list.size() % 4 != 0)
    return;
  bool small = true;
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < m_list.size(); i += 4) {
    if (m_list[i] != 3)
      return;
    for (std::size_t k = 1; k <= 3; ++k) {
      small = small && m_list[i + k] >= 0 && m_list[i + k] <= std::numeric_limits<std::uint16_t>::max();
      highest = std::max(highest, m_list[i + k]);
    }
  }
  const std::size_t triangles = m_list.size() / 4;
  // A small shell's corners, most of a model's, fit in a byte each.
  if (small && highest <= std::numeric_limits<std::uint8_t>::max()) {
    std::vector<std::uint16_t> words((3 * triangles + 1) / 2, 0);
    copyCorners(m_list, triangles, reinterpret_cast<std::uint8_t*>(words.data()));
    keepSmall(std::move(words), Layout::Triangles8);
    return;
  }
  if (small) {
    std::vector<std::uint16_t> corners(3 * triangles);
    copyCorners(m_list, triangles, corners.data());
    keepSmall(std::move(corners), Layout::Triangles16);
    return;
  }
  std::vector<std::int32_t> corners(3 * triangles);
  copyCorners(m_list, triangles, corners.data());
  m_list = std::move(corners);
  m_layout = Layout::Triangles32;
}

} // namespace lumiste
