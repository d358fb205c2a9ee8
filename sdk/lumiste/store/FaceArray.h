#pragma once

#include "lumiste/geom/ShellView.h"
#include "lumiste/store/IndexedIterator.h"
#include "lumiste/store/SharedRun.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumiste {

// A shell's face list: per face its corner count, then that many vertex indexes, read as a
// list of 32-bit values. A list of triangles only is kept as their corners alone, 8 or 16 bits
// each where the vertices allow, which reads back as the same values: a count of 3 before
// each triangle's three corners. Corners of 8 or 16 bits are a run shared with every shell of
// the same triangles.
class FaceArray
{
public:
  using const_iterator = IndexedIterator<FaceArray, std::int32_t>;

  FaceArray() = default;
  FaceArray(std::vector<std::int32_t> list) : m_list(std::move(list)) {}
  FaceArray(std::initializer_list<std::int32_t> list) : m_list(list) {}
  FaceArray& operator=(std::vector<std::int32_t> list)
  {
    m_list = std::move(list);
    m_small = SharedRun<std::uint16_t>();
    m_layout = Layout::List;
    return *this;
  }
  FaceArray& operator=(std::initializer_list<std::int32_t> list) { return *this = std::vector<std::int32_t>(list); }

  std::size_t size() const
  {
    return m_layout == Layout::List          ? m_list.size()
           : m_layout == Layout::Triangles32 ? m_list.size() / 3 * 4
           : m_layout == Layout::Triangles16 ? m_small.size() / 3 * 4
                                             : tinyTriangles() * 4;
  }
  bool empty() const { return size() == 0; }
  std::int32_t operator[](std::size_t i) const
  {
    if (m_layout == Layout::List)
      return m_list[i];
    const std::size_t corner = i & 3;
    return corner == 0 ? 3 : cornerAt(3 * (i >> 2) + corner - 1);
  }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  std::vector<std::int32_t> toVector() const;
  // The values as given, where the array keeps them so (else null).
  const std::int32_t* listData() const { return m_layout == Layout::List ? m_list.data() : nullptr; }
  FaceListView view() const;
  // Keeps a list of triangles only as their corners, in 8 or 16 bits each when every vertex
  // index fits; any other list stays as it is.
  void compact();
  bool isCompact() const { return m_layout != Layout::List; }
  // The bytes the faces take, as kept, counting a shared run in each array that holds it.
  std::size_t storedBytes() const
  {
    return m_list.capacity() * sizeof(std::int32_t) + m_small.size() * sizeof(std::uint16_t);
  }
  // Whether the two arrays keep their corners in one run (for tests).
  bool sharesCornersWith(const FaceArray& other) const { return !m_small.empty() && m_small.sharesWith(other.m_small); }

private:
  enum class Layout : std::uint8_t
  {
    List,        // the list as given
    Triangles32, // m_list holds three corners per triangle
    Triangles16, // m_small holds three corners per triangle
    // m_small's bytes hold three corners per triangle, the last byte unused when their count
    // is odd: a shell record carries no list of its own for them.
    Triangles8
  };

  void keepSmall(std::vector<std::uint16_t> words, Layout layout);
  std::size_t tinyTriangles() const { return 2 * m_small.size() / 3; }
  const std::uint8_t* tiny() const { return reinterpret_cast<const std::uint8_t*>(m_small.data()); }

  std::int32_t cornerAt(std::size_t i) const
  {
    return m_layout == Layout::Triangles16  ? std::int32_t(m_small[i])
           : m_layout == Layout::Triangles8 ? std::int32_t(tiny()[i])
                                            : m_list[i];
  }

  std::vector<std::int32_t> m_list;
  SharedRun<std::uint16_t> m_small;
  Layout m_layout = Layout::List;
};

inline bool operator==(const FaceArray& a, const FaceArray& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

inline bool operator!=(const FaceArray& a, const FaceArray& b)
{
  return !(a == b);
}

} // namespace lumiste
