#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Merges the corners of a triangle list that carry the same position, normal and colour into
// one vertex, so a mesh drawn as unshared corners reaches the GL as shared vertices and
// indexes: each vertex is transformed and lit once instead of once per corner.
class HxSrGL2VertexWelder
{
public:
  // normals and colors may be null. Answers false, keeping nothing, where too few corners
  // share a vertex for the indexes to pay for themselves, unless `always` (the indexes then
  // let the triangles share a draw with indexed ones).
  bool weld(std::uint32_t cornerCount, const float* positions, const float* normals, const std::uint32_t* colors,
            bool always = false);

  // The corners kept as vertices: firsts[v] is the corner vertex v was taken from.
  const std::vector<std::uint32_t>& firsts() const { return m_firsts; }
  // One index a corner, into firsts().
  const std::vector<std::int32_t>& indexes() const { return m_indexes; }
  // The bytes its lists hold room for, and letting that room go.
  std::size_t capacityBytes() const
  {
    return m_firsts.capacity() * sizeof(std::uint32_t) + m_indexes.capacity() * sizeof(std::int32_t);
  }
  void release();

private:
  std::vector<std::uint32_t> m_firsts;
  std::vector<std::int32_t> m_indexes;
};
