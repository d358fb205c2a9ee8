// Ear clipping of polygon outlines into pack entries.
#include "geometry/HxSrVisTriangulator.h"

#include "kit/HxError.h"

namespace {

// Cuts a polygon into triangles by repeatedly clipping corners off its outline. Both triangulate
// calls fill m_index with outline positions and let clip walk it; they differ in the callback that
// writes an ear. triangleArea leaves the edge vectors and normal in members that isAnyPointInside
// then reads, so the two must run in that order for the same corner. Because of this shared state,
// one object can work on just one polygon at a time.
constexpr double kDegenerateArea = 1.192092896e-7;
constexpr std::uint32_t kGiven = 0x20;

} // namespace

std::uint32_t HxSrVisTriangulator::at(std::uint32_t position) const
{
  if (position >= m_index.size())
    throw HxError_InvalidIndex();
  return m_index[position];
}

void HxSrVisTriangulator::allocIndex(std::uint32_t n)
{
  if (m_reservedSize < n) {
    m_reservedSize = n + 2;
    if (m_index.size() < n + 2)
      m_index.resize(n + 2, 0);
    m_index.resize(n + 2);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i >= m_index.size())
      throw HxError_InvalidIndex();
    m_index[i] = i;
  }
}

int HxSrVisTriangulator::triangleArea(const HxGePoint3d* p, std::uint32_t ia, std::uint32_t ib, std::uint32_t ic,
                                      const HxGeVector3d& normal)
{
  m_u = p[ia] - p[ic];
  m_v = p[ib] - p[ic];
  m_n = m_u.crossProduct(m_v);
  // This is the square of twice the area: a right corner with legs of 0.1 gives 1e-4 and counts,
  // while legs of 0.01 give 1e-8 and are degenerate.
  m_n2 = m_n.dotProduct(m_n);
  if (m_n2 > -kDegenerateArea && m_n2 < kDegenerateArea)
    return 0;
  return m_n.dotProduct(normal) < 0 ? -1 : 1;
}

bool HxSrVisTriangulator::isAnyPointInside(const HxGePoint3d* p, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                           std::uint32_t count) const
{
  const HxGePoint3d& corner = p[at(c)];
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i >= a && i <= c)
      continue;
    const HxGeVector3d w = p[at(i)] - corner;
    // s, t and m_n2 - s - t are the point's barycentric weights times m_n2. With a = (1, 0), b =
    // (0, 1) and c = (0, 0), the point (0.25, 0.25) gives 0.25, 0.25 and 0.5 and is inside. The
    // strict tests leave points on an edge outside.
    const double s = w.crossProduct(m_v).dotProduct(m_n);
    const double t = m_u.crossProduct(w).dotProduct(m_n);
    if (s > 0 && t > 0 && m_n2 - s - t > 0)
      return true;
  }
  return false;
}

std::uint32_t HxSrVisTriangulator::removeVertex(std::uint32_t position, std::uint32_t count)
{
  if (position >= m_index.size())
    throw HxError_InvalidIndex();
  for (std::uint32_t i = position + 1; i < count; ++i)
    m_index[i - 1] = m_index[i];
  return count - 1;
}

template <class WriteEar>
std::uint32_t HxSrVisTriangulator::clip(const HxGePoint3d* p, const HxGeVector3d& normal, std::uint32_t n,
                                        WriteEar writeEar)
{
  std::uint32_t count = n + 1;
  std::uint32_t triangles = 0;
  bool changed = true;
  while (count >= 4 && changed) {
    // A full pass without a removal ends the loop, so an outline with no ear left cannot spin
    // forever.
    changed = false;
    std::uint32_t a = 0, b = 1, c = 2;
    while (c < count) {
      const int r = triangleArea(p, at(a), at(b), at(c), normal);
      // A degenerate corner loses its middle vertex without a triangle, and a convex one is cut
      // only if no other vertex lies in it.
      if (r == 0 || (r > 0 && !isAnyPointInside(p, a, b, c, count))) {
        if (r > 0) {
          writeEar(at(a), at(b), at(c));
          ++triangles;
        }
        // a, b and c stay put: closing the gap moves the old c to b and brings the next vertex to
        // c.
        count = removeVertex(b, count);
        changed = true;
      } else {
        a = b, b = c, ++c;
      }
    }
  }
  return triangles;
}

std::uint32_t HxSrVisTriangulator::triangulate(Entry* entry, HxSrVisMetafileWriter* writer, const HxGePoint3d* p,
                                               const HxGeVector3d& normal, std::uint32_t n,
                                               const HxSrVisVertexData& data, bool order)
{
  allocIndex(n);
  return clip(p, normal, n, [&](std::uint32_t ia, std::uint32_t ib, std::uint32_t ic) {
    if (order)
      writeTriangle(entry, writer, p, ia, ib, ic, data);
    else
      writeTriangle(entry, writer, p, ic, ib, ia, data);
  });
}

std::uint32_t HxSrVisTriangulator::triangulateIndexed(Entry* entry, HxSrVisMetafileWriter* writer,
                                                      const HxGePoint3d* p, const std::int32_t* indexes,
                                                      const HxGeVector3d& normal, std::uint32_t n, bool order)
{
  allocIndex(n);
  if (n == 0)
    return 0;
  std::vector<HxGePoint3d> outline(n);
  for (std::uint32_t k = 0; k < n; ++k)
    outline[k] = p[indexes[k]];
  return clip(outline.data(), normal, n, [&](std::uint32_t ia, std::uint32_t ib, std::uint32_t ic) {
    // Ears come as outline positions and are mapped back: with indexes 7, 3, 9 the ear 0, 1, 2 is
    // written as 7, 3, 9, or as 9, 3, 7 when order is false.
    const std::int32_t ear[3] = {indexes[order ? ia : ic], indexes[ib], indexes[order ? ic : ia]};
    writer->addIndexes(entry, 3, ear, nullptr, false, 0, kGiven);
  });
}

void HxSrVisTriangulator::writeTriangle(Entry* entry, HxSrVisMetafileWriter* writer, const HxGePoint3d* p,
                                        std::uint32_t ia, std::uint32_t ib, std::uint32_t ic,
                                        const HxSrVisVertexData& data)
{
  const HxGePoint3d corners[3] = {p[ia], p[ib], p[ic]};
  writer->addVertexes(entry, 3, corners, nullptr, kGiven);
  const std::uint32_t picks[3] = {ia, ib, ic};
  hxSrVisAppendVertexData(writer, entry, 3, data, picks);
}
