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
    m_small.assign((3 * triangles + 1) / 2, 0);
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(m_small.data());
    for (std::size_t t = 0; t < triangles; ++t)
      for (std::size_t k = 0; k < 3; ++k)
        bytes[3 * t + k] = std::uint8_t(m_list[4 * t + 1 + k]);
    m_list = std::vector<std::int32_t>(); // gives up its capacity too
    m_layout = Layout::Triangles8;
    return;
  }
  if (small) {
    m_small.resize(3 * triangles);
    for (std::size_t t = 0; t < triangles; ++t)
      for (std::size_t k = 0; k < 3; ++k)
        m_small[3 * t + k] = std::uint16_t(m_list[4 * t + 1 + k]);
    m_list = std::vector<std::int32_t>(); // gives up its capacity too
    m_layout = Layout::Triangles16;
    return;
  }
  std::vector<std::int32_t> corners(3 * triangles);
  for (std::size_t t = 0; t < triangles; ++t)
    for (std::size_t k = 0; k < 3; ++k)
      corners[3 * t + k] = m_list[4 * t + 1 + k];
  m_list = std::move(corners);
  m_layout = Layout::Triangles32;
}

} // namespace lumiste
