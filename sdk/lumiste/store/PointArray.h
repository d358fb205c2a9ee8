#pragma once

#include "lumiste/store/IndexedIterator.h"
#include "lumiste/store/SharedRun.h"
#include "lumiste/store/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace lumiste {

// A geometry's points, read as a list. A shell of a mesher's per-face corners repeats most of
// its vertices exactly; pooled, each distinct point is kept once and each vertex is an index
// into that pool (16 bits where the pool is small enough, else 32), and reading gives back every vertex with the bits
// it was given, so that what is saved and drawn does not change. The index is a run shared
// with every shell whose vertices repeat their points in the same pattern.
class PointArray
{
public:
  using const_iterator = IndexedIterator<PointArray, const Vec3&>;

  PointArray() = default;
  PointArray(std::vector<Vec3> points) : m_values(std::move(points)) {}
  PointArray(std::initializer_list<Vec3> points) : m_values(points) {}
  PointArray& operator=(std::vector<Vec3> points)
  {
    m_values = std::move(points);
    m_index = SharedRun<std::uint32_t>();
    m_smallIndex = SharedRun<std::uint16_t>();
    return *this;
  }
  PointArray& operator=(std::initializer_list<Vec3> points) { return *this = std::vector<Vec3>(points); }

  std::size_t size() const
  {
    return !m_smallIndex.empty() ? m_smallIndex.size() : m_index.empty() ? m_values.size() : m_index.size();
  }
  bool empty() const { return size() == 0; }
  const Vec3& operator[](std::size_t i) const
  {
    if (!m_smallIndex.empty())
      return m_values[m_smallIndex[i]];
    return m_index.empty() ? m_values[i] : m_values[m_index[i]];
  }
  const Vec3& at(std::size_t i) const
  {
    if (i >= size())
      throw std::out_of_range("PointArray::at");
    return (*this)[i];
  }
  const Vec3& front() const { return (*this)[0]; }
  const Vec3& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Appending or changing a point keeps the points one by one again.
  void push_back(const Vec3& point);
  // As at(i) = point: out of range throws std::out_of_range.
  void setAt(std::size_t i, const Vec3& point);
  void clear() { *this = std::vector<Vec3>(); }
  // Moves every point by f; a pooled array moves each distinct point once, which gives each
  // vertex what moving it alone would.
  template <class F>
  void transform(F&& f)
  {
    for (Vec3& p : m_values)
      p = f(p);
  }

  std::vector<Vec3> toVector() const;
  // Keeps the points that repeat exactly once each, where that takes fewer bytes.
  void pool();
  bool isPooled() const { return !m_index.empty() || !m_smallIndex.empty(); }
  // The distinct points and, pooled, each vertex's place among them in 16 or 32 bits (the
  // other list empty; both empty when not pooled).
  const std::vector<Vec3>& values() const { return m_values; }
  const SharedRun<std::uint32_t>& index() const { return m_index; }
  const SharedRun<std::uint16_t>& smallIndex() const { return m_smallIndex; }
  // The bytes the points take, as kept, counting a shared index in each array that holds it.
  std::size_t storedBytes() const
  {
    return m_values.capacity() * sizeof(Vec3) + m_index.size() * sizeof(std::uint32_t) +
           m_smallIndex.size() * sizeof(std::uint16_t);
  }

private:
  void unpool();

  std::vector<Vec3> m_values;
  SharedRun<std::uint32_t> m_index;
  SharedRun<std::uint16_t> m_smallIndex;
};

inline bool operator==(const PointArray& a, const PointArray& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i]))
      return false;
  return true;
}

inline bool operator!=(const PointArray& a, const PointArray& b)
{
  return !(a == b);
}

} // namespace lumiste
