#pragma once

#include "lumiste/geom/ShellView.h"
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
// into that pool (16 bits where the pool is small enough, else 32). The shells of a model drawn
// along its grid also repeat their coordinates: a box's eight corners take two values on each
// axis. Where that takes fewer bytes, a pool keeps each axis's distinct values once and each
// point the places of its three coordinates among them (8 or 16 bits each). Reading gives back
// every vertex with the bits it was given, so that what is saved and drawn does not change. The
// index, with the places, is a run shared with every shell of the same pattern.
class PointArray
{
public:
  using const_iterator = IndexedIterator<PointArray, Vec3>;

  PointArray() = default;
  PointArray(const std::vector<Vec3>& points) { assign(points); }
  PointArray(std::initializer_list<Vec3> points) { assign(points); }
  PointArray& operator=(const std::vector<Vec3>& points)
  {
    *this = PointArray();
    assign(points);
    return *this;
  }
  PointArray& operator=(std::initializer_list<Vec3> points) { return *this = std::vector<Vec3>(points); }
  // The points of any list of values with x, y and z, kept one by one without a list of Vec3
  // in between.
  template <class Points>
  static PointArray of(const Points& points)
  {
    PointArray array;
    array.assign(points);
    return array;
  }

  std::size_t size() const { return m_layout == Layout::Points ? m_numbers.size() / 3 : m_count; }
  bool empty() const { return size() == 0; }
  Vec3 operator[](std::size_t i) const
  {
    switch (m_layout) {
    case Layout::Points: return pointAt(i);
    case Layout::Pool16: return pointAt(m_index[i]);
    case Layout::Pool32: return pointAt(widePlace(i));
    case Layout::Axes8:
    case Layout::Axes16: break;
    }
    return axesPointAt(m_index[i]);
  }
  Vec3 at(std::size_t i) const
  {
    if (i >= size())
      throw std::out_of_range("PointArray::at");
    return (*this)[i];
  }
  Vec3 front() const { return (*this)[0]; }
  Vec3 back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Appending or changing a point keeps the points one by one again.
  void push_back(const Vec3& point);
  // As at(i) = point: out of range throws std::out_of_range.
  void setAt(std::size_t i, const Vec3& point);
  void clear() { *this = PointArray(); }
  // Moves every point by f; a pooled array moves each distinct point once, which gives each
  // vertex what moving it alone would.
  template <class F>
  void transform(F&& f)
  {
    keepPointsWhole();
    for (std::size_t p = 0; 3 * p < m_numbers.size(); ++p) {
      const Vec3 moved = f(pointAt(p));
      m_numbers[3 * p] = moved.x;
      m_numbers[3 * p + 1] = moved.y;
      m_numbers[3 * p + 2] = moved.z;
    }
  }

  std::vector<Vec3> toVector() const;
  // Whether every coordinate of every vertex is finite.
  bool allFinite() const;
  // Keeps the points that repeat exactly once each, or their coordinates once on each axis,
  // whichever takes fewer bytes than the points one by one.
  void pool();
  bool isPooled() const { return m_layout != Layout::Points; }
  bool keepsAxes() const { return m_layout == Layout::Axes8 || m_layout == Layout::Axes16; }
  // The points, each once: a pooled array's distinct points in the order they first come,
  // else every vertex.
  std::size_t distinctCount() const;
  Vec3 distinct(std::size_t p) const { return keepsAxes() ? axesPointAt(p) : pointAt(p); }
  // The bits of each vertex's place in the pool (0 when not pooled).
  std::size_t indexBits() const;
  CoordinateView view() const;
  // The bytes the points take, as kept, counting a shared index in each array that holds it.
  std::size_t storedBytes() const
  {
    return m_numbers.capacity() * sizeof(double) + m_index.size() * sizeof(std::uint16_t);
  }
  // Whether the two arrays keep their index in one run (for tests).
  bool sharesIndexWith(const PointArray& other) const { return m_index.sharesWith(other.m_index); }

private:
  enum class Layout : std::uint8_t
  {
    Points, // m_numbers holds x, y, z of each vertex
    Pool16, // of each distinct point, m_index each vertex's place among them
    Pool32, // the same, each place in two words of m_index, the low one first
    // m_numbers holds the distinct x values, then y values, then z values. m_index holds each
    // vertex's point, then each point's three places in m_numbers, two to a word (the last
    // byte unused when their count is odd) or one.
    Axes8,
    Axes16
  };

  template <class Points>
  void assign(const Points& points);
  Vec3 pointAt(std::size_t p) const
  {
    const double* xyz = m_numbers.data() + 3 * p;
    return {xyz[0], xyz[1], xyz[2]};
  }
  std::size_t widePlace(std::size_t i) const
  {
    return std::size_t(m_index[2 * i]) | std::size_t(m_index[2 * i + 1]) << 16;
  }
  Vec3 axesPointAt(std::size_t p) const
  {
    const std::uint16_t* places = m_index.data() + m_count;
    if (m_layout == Layout::Axes8) {
      const std::uint8_t* tiny = reinterpret_cast<const std::uint8_t*>(places) + 3 * p;
      return {m_numbers[tiny[0]], m_numbers[tiny[1]], m_numbers[tiny[2]]};
    }
    places += 3 * p;
    return {m_numbers[places[0]], m_numbers[places[1]], m_numbers[places[2]]};
  }
  // Keeps the points by axes where that takes fewer bytes than given.
  bool keepAxes(const std::vector<Vec3>& distinct, const std::vector<std::uint32_t>& index, std::size_t bytesToBeat);
  void keepPointsWhole();
  void unpool();

  std::vector<double> m_numbers;
  SharedRun<std::uint16_t> m_index;
  Layout m_layout = Layout::Points;
  // The vertices, when pooled.
  std::uint32_t m_count = 0;
};

template <class Points>
void PointArray::assign(const Points& points)
{
  m_numbers.reserve(3 * points.size());
  for (const auto& p : points) {
    m_numbers.push_back(p.x);
    m_numbers.push_back(p.y);
    m_numbers.push_back(p.z);
  }
}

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
