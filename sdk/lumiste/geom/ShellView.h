#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lumiste {

// Points or vectors read where they are kept, as x, y, z doubles one after the other: a
// shell of millions of vertices is drawn without a copy of them.
class CoordinateView
{
public:
  CoordinateView() = default;
  CoordinateView(const double* xyz, std::size_t count) : m_xyz(xyz), m_count(count) {}
  // Points kept once each in a pool, read through one pool index per point.
  CoordinateView(const double* pool, const std::uint32_t* index, std::size_t count)
      : m_xyz(pool), m_index(index), m_count(count)
  {}
  CoordinateView(const double* pool, const std::uint16_t* index, std::size_t count)
      : m_xyz(pool), m_smallIndex(index), m_count(count)
  {}
  // Points kept once each in a pool, each place in two 16-bit words, the low one first.
  static CoordinateView inWordPairs(const double* pool, const std::uint16_t* words, std::size_t count)
  {
    CoordinateView view(pool, count);
    view.m_wordPairs = words;
    return view;
  }
  // Points kept by their coordinates, each axis's distinct values once: point p's x, y and z
  // are at places[3p], places[3p + 1] and places[3p + 2] of `coordinates`.
  static CoordinateView byAxes(const double* coordinates, const std::uint8_t* places, const std::uint16_t* index,
                               std::size_t count)
  {
    CoordinateView view(coordinates, index, count);
    view.m_tinyPlaces = places;
    return view;
  }
  static CoordinateView byAxes(const double* coordinates, const std::uint16_t* places, const std::uint16_t* index,
                               std::size_t count)
  {
    CoordinateView view(coordinates, index, count);
    view.m_places = places;
    return view;
  }
  explicit CoordinateView(const std::vector<HxGePoint3d>& points)
      : m_xyz(points.empty() ? nullptr : &points.front().x), m_count(points.size())
  {
    static_assert(sizeof(HxGePoint3d) == 3 * sizeof(double), "a point is its three coordinates");
  }
  explicit CoordinateView(const std::vector<HxGeVector3d>& vectors)
      : m_xyz(vectors.empty() ? nullptr : &vectors.front().x), m_count(vectors.size())
  {
    static_assert(sizeof(HxGeVector3d) == 3 * sizeof(double), "a vector is its three coordinates");
  }

  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  HxGePoint3d point(std::size_t i) const
  {
    double xyz[3];
    read(poolPlace(i), xyz);
    return {xyz[0], xyz[1], xyz[2]};
  }
  HxGeVector3d vector(std::size_t i) const
  {
    double xyz[3];
    read(poolPlace(i), xyz);
    return {xyz[0], xyz[1], xyz[2]};
  }

  // Whether the points are read through a pool index; the place in the pool of point i, and
  // the pool's first `count` points read one by one.
  bool isPooled() const { return m_index || m_smallIndex || m_wordPairs; }
  std::size_t poolPlace(std::size_t i) const
  {
    if (m_smallIndex)
      return m_smallIndex[i];
    if (m_index)
      return m_index[i];
    return m_wordPairs ? std::size_t(m_wordPairs[2 * i]) | std::size_t(m_wordPairs[2 * i + 1]) << 16 : i;
  }
  CoordinateView pool(std::size_t count) const
  {
    CoordinateView view(m_xyz, count);
    view.m_tinyPlaces = m_tinyPlaces;
    view.m_places = m_places;
    return view;
  }

private:
  // The three coordinates of the pool's point p, the layout looked at once.
  void read(std::size_t p, double* xyz) const
  {
    if (m_tinyPlaces) {
      const std::uint8_t* places = m_tinyPlaces + 3 * p;
      xyz[0] = m_xyz[places[0]], xyz[1] = m_xyz[places[1]], xyz[2] = m_xyz[places[2]];
    } else if (m_places) {
      const std::uint16_t* places = m_places + 3 * p;
      xyz[0] = m_xyz[places[0]], xyz[1] = m_xyz[places[1]], xyz[2] = m_xyz[places[2]];
    } else {
      xyz[0] = m_xyz[3 * p], xyz[1] = m_xyz[3 * p + 1], xyz[2] = m_xyz[3 * p + 2];
    }
  }

  const double* m_xyz = nullptr;
  const std::uint8_t* m_tinyPlaces = nullptr;
  const std::uint16_t* m_places = nullptr;
  const std::uint32_t* m_index = nullptr;
  const std::uint16_t* m_smallIndex = nullptr;
  const std::uint16_t* m_wordPairs = nullptr;
  std::size_t m_count = 0;
};

// A face list as shells keep it: per face its corner count, then that many vertex indexes.
// A negative count counts as its size; a last face that runs past the end is not read. A
// list of triangles only may be kept as their corners alone (32 or 16 bits each), read as
// the same list.
class FaceListView
{
public:
  FaceListView() = default;
  FaceListView(const std::int32_t* list, std::size_t size) : m_list(list), m_size(size) {}
  explicit FaceListView(const std::vector<std::int32_t>& list) : m_list(list.data()), m_size(list.size()) {}
  static FaceListView triangles(const std::int32_t* corners, std::size_t triangles)
  {
    return countless(corners, nullptr, nullptr, triangles);
  }
  static FaceListView triangles(const std::uint16_t* corners, std::size_t triangles)
  {
    return countless(nullptr, corners, nullptr, triangles);
  }
  static FaceListView triangles(const std::uint8_t* corners, std::size_t triangles)
  {
    return countless(nullptr, nullptr, corners, triangles);
  }

  // Calls visit(corners, count) for each face in order, corners pointing at its indexes
  // (valid during the call).
  template <class Visit>
  void forEachFace(Visit&& visit) const
  {
    if (m_countless) {
      const std::size_t triangles = m_size / 4;
      for (std::size_t t = 0; t < triangles; ++t) {
        if (m_small) {
          const std::int32_t corners[3] = {m_small[3 * t], m_small[3 * t + 1], m_small[3 * t + 2]};
          visit(corners, std::size_t(3));
        } else if (m_tiny) {
          const std::int32_t corners[3] = {m_tiny[3 * t], m_tiny[3 * t + 1], m_tiny[3 * t + 2]};
          visit(corners, std::size_t(3));
        } else {
          visit(m_list + 3 * t, std::size_t(3));
        }
      }
      return;
    }
    for (std::size_t i = 0; i < m_size;) {
      const std::size_t count = std::size_t(std::abs(m_list[i]));
      if (count > m_size - i - 1)
        return;
      visit(m_list + i + 1, count);
      i += count + 1;
    }
  }
  // The value at place i of the list, counts and corners alike.
  std::int32_t at(std::size_t i) const
  {
    if (!m_countless)
      return m_list[i];
    const std::size_t corner = i & 3;
    if (corner == 0)
      return 3;
    const std::size_t place = 3 * (i >> 2) + corner - 1;
    return m_small ? std::int32_t(m_small[place]) : m_tiny ? std::int32_t(m_tiny[place]) : m_list[place];
  }
  std::size_t faceCount() const
  {
    std::size_t faces = 0;
    forEachFace([&](const std::int32_t*, std::size_t) { ++faces; });
    return faces;
  }
  std::size_t size() const { return m_size; }

private:
  // Triangles kept as their corners alone, in whichever of the widths is given.
  static FaceListView countless(const std::int32_t* list, const std::uint16_t* small, const std::uint8_t* tiny,
                                std::size_t triangles)
  {
    FaceListView view(list, 4 * triangles);
    view.m_small = small;
    view.m_tiny = tiny;
    view.m_countless = true;
    return view;
  }

  const std::int32_t* m_list = nullptr;
  const std::uint16_t* m_small = nullptr;
  const std::uint8_t* m_tiny = nullptr;
  std::size_t m_size = 0;
  bool m_countless = false;
};

} // namespace lumiste
