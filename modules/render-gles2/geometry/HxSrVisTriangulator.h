#pragma once
// Ear clipping of one planar polygon outline (five or more points, no holes), written
// triangle by triangle into a pack entry: as vertices with their attributes, or as the
// caller's indexes into vertex arrays the entry already holds.

#include <cstdint>
#include <vector>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "geometry/HxSrVisVertexData.h"
#include "writer/HxSrVisMetafileWriter.h"

class HxSrVisTriangulator {
public:
  using Entry = HxSrVisMetafileWriter::Entry;

  // Outline P[0 .. n-1] running around the normal; returns the triangles written. order
  // false writes each ear's corners in reverse (c, b, a).
  std::uint32_t triangulate(Entry* entry, HxSrVisMetafileWriter* writer, const HxGePoint3d* points,
                            const HxGeVector3d& normal, std::uint32_t n, const HxSrVisVertexData& data, bool order);
  // Outline P[I[0]] .. P[I[n-1]]; each ear is written as three of the caller's indexes.
  std::uint32_t triangulateIndexed(Entry* entry, HxSrVisMetafileWriter* writer, const HxGePoint3d* points,
                                   const std::int32_t* indexes, const HxGeVector3d& normal, std::uint32_t n,
                                   bool order);

  void allocIndex(std::uint32_t n);
  // +1 convex, -1 reflex, 0 degenerate (doubled area squared below the float epsilon);
  // fills the cache that isAnyPointInside reads.
  int triangleArea(const HxGePoint3d* points, std::uint32_t ia, std::uint32_t ib, std::uint32_t ic,
                   const HxGeVector3d& normal);
  bool isAnyPointInside(const HxGePoint3d* points, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                        std::uint32_t count) const;
  static void writeTriangle(Entry* entry, HxSrVisMetafileWriter* writer, const HxGePoint3d* points, std::uint32_t ia,
                            std::uint32_t ib, std::uint32_t ic, const HxSrVisVertexData& data);
  std::uint32_t removeVertex(std::uint32_t position, std::uint32_t count);

private:
  // Clips ears from the prepared list until no pass changes it; ear(a, b, c) writes one.
  template <class WriteEar>
  std::uint32_t clip(const HxGePoint3d* points, const HxGeVector3d& normal, std::uint32_t n, WriteEar writeEar);
  std::uint32_t at(std::uint32_t position) const;

  std::vector<std::uint32_t> m_index;
  HxGeVector3d m_u, m_v, m_n;
  double m_n2 = 0.0;
  std::uint32_t m_reservedSize = 0;
};
