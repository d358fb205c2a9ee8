#include "lineweights/HxSrRndNoGLLineweightGeometry.h"

#include <algorithm>
#include <cmath>

using Geometry = HxSrRndNoGLLineweightGeometry;
using Vec3 = Geometry::Vec3;

const std::array<Geometry::Row, Geometry::kNumRows> Geometry::g_lwVertexDataCompose = {{
    {"stipple coordinate", 11, 7, 1},
    {"colour", 1, 1, 4},
    {"normal", 5, 10, 3},
    {"secondary normal", 6, 11, 3},
    {"texture coordinate", 2, 2, 2},
    {"flatten depth", 9, 9, 1},
    {"opacity texture coordinate", 3, 3, 2},
    {"bump-map texture coordinate", 4, 4, 2},
    {"bump tangent", 7, 5, 3},
    {"bump binormal", 8, 6, 3},
    {"sprite coordinate", 10, 8, 2},
    // Not a vertex attribute of the drawing but the selection pass's numbering: carried so that
    // widened geometry is recorded as the draw it comes from.
    {"selection id", 13, 12, 1},
}};

namespace {

constexpr double kPi = 3.14159265358979323846;

Vec3 sub(const Vec3& a, const Vec3& b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

void pushPoint(std::vector<float>& out, const Vec3& p, const Vec3& s, const Vec3& d, const Vec3& v)
{
  out.push_back(p.x + s.x * v.y - d.x * v.x);
  out.push_back(p.y + s.y * v.y - d.y * v.x);
  out.push_back(p.z + s.z * v.y - d.z * v.x);
}

} // namespace

unsigned Geometry::recordSize(RowMask rows)
{
  unsigned size = 3;
  for (unsigned r = 0; r < kNumRows; ++r)
    if ((rows >> r) & 1u)
      size += g_lwVertexDataCompose[r].floats;
  return size;
}

void Geometry::packExtendedPoint(std::vector<float>& packed, const Vec3& point, RowMask rows,
                                 const std::array<const float*, kNumRows>& data)
{
  packed.insert(packed.end(), {point.x, point.y, point.z});
  for (unsigned r = 0; r < kNumRows; ++r)
    if (((rows >> r) & 1u) && data[r])
      packed.insert(packed.end(), data[r], data[r] + g_lwVertexDataCompose[r].floats);
}

void Geometry::replicateExtendedPoints(std::vector<float>& planar, const std::vector<float>& packed, RowMask rows,
                                       unsigned n)
{
  const unsigned g = recordSize(rows);
  planar.assign(std::size_t(g) * n, 0.0f);
  std::size_t out = 0;
  for (unsigned i = 0; i < n; ++i)
    for (unsigned c = 0; c < 3; ++c)
      planar[out++] = packed[std::size_t(i) * g + c];
  unsigned offset = 3;
  for (unsigned r = 0; r < kNumRows; ++r) {
    if (!((rows >> r) & 1u))
      continue;
    const unsigned floats = g_lwVertexDataCompose[r].floats;
    for (unsigned i = 0; i < n; ++i)
      for (unsigned c = 0; c < floats; ++c)
        planar[out++] = packed[std::size_t(i) * g + offset + c];
    offset += floats;
  }
}

unsigned Geometry::circlePoints(float lineweight)
{
  return unsigned(std::clamp(lineweight, 3.0f, 14.0f));
}

const std::vector<Vec3>& Geometry::CircleTables::circle(unsigned points)
{
  points = std::clamp(points, 3u, 14u);
  std::vector<Vec3>& table = m_tables[points];
  if (table.empty()) {
    table.resize(2 * points);
    for (unsigned k = 0; k < points; ++k) {
      const double angle = double(k) * kPi / double(points - 1);
      table[k] = {float(std::sin(angle)), float(std::cos(angle)), 0.0f};
      table[points + k] = {-table[k].x, -table[k].y, 0.0f};
    }
  }
  return table;
}

std::vector<float> Geometry::lineCapStrip(float lineweight, const Vec3& p0, const Vec3& p1, const Vec3& d,
                                          const Vec3& s, CircleTables& circles)
{
  const unsigned u = circlePoints(lineweight);
  const std::vector<Vec3>& v = circles.circle(u);
  std::vector<float> strip;
  strip.reserve(6 * u);
  Vec3 side = s;
  int low, high;
  if (u % 2 == 0) {
    low = int(u / 2) - 1;
    high = int(u / 2);
  } else {
    // An odd count starts at the single tip vertex; the side turns so that the strip stays ordered.
    side = {-s.x, -s.y, -s.z};
    pushPoint(strip, p0, side, d, v[(u - 1) / 2]);
    low = int((u - 1) / 2) - 1;
    high = int((u - 1) / 2) + 1;
  }
  for (; low >= 0; --low, ++high) {
    pushPoint(strip, p0, side, d, v[std::size_t(low)]);
    pushPoint(strip, p0, side, d, v[std::size_t(high)]);
  }
  for (int i = int(2 * u - 1), k = int(u); i >= k; --i, ++k) {
    pushPoint(strip, p1, side, d, v[std::size_t(i)]);
    if (i != k)
      pushPoint(strip, p1, side, d, v[std::size_t(k)]);
  }
  return strip;
}

std::vector<Geometry::Batch> Geometry::buildExpandedBatches(const std::vector<float>& packed, RowMask rows,
                                                            float lineweight)
{
  const unsigned g = recordSize(rows);
  const unsigned records = unsigned(packed.size() / g) & ~1u;
  std::vector<Batch> batches;
  const bool caps = lineweight >= 2.0f;
  const float w = lineweight;
  const float spriteAtA[4][2] = {{w, w}, {w, -w}, {0, w}, {0, -w}};
  const float spriteAtB[4][2] = {{0, -w}, {0, w}, {w, -w}, {w, w}};
  for (unsigned first = 0; first < records; first += kMaxBatchRecords) {
    const unsigned count = std::min(kMaxBatchRecords, records - first);
    Batch batch;
    batch.segments = count / 2;
    std::vector<float> rowValues; // per vertex, the present rows in record order
    for (unsigned seg = 0; seg < batch.segments; ++seg) {
      const float* a = &packed[std::size_t(first + 2 * seg) * g];
      const float* b = a + g;
      const Vec3 pa{a[0], a[1], a[2]}, pb{b[0], b[1], b[2]};
      const Vec3 ab = sub(pb, pa), ba = sub(pa, pb);
      for (unsigned vtx = 0; vtx < 8; ++vtx) {
        const bool atA = vtx < 4;
        const float* record = atA ? a : b;
        batch.positions.insert(batch.positions.end(), record, record + 3);
        rowValues.insert(rowValues.end(), record + 3, record + g);
        const Vec3& direction = atA ? ab : ba;
        batch.directions.insert(batch.directions.end(), {direction.x, direction.y, direction.z});
        const float* sprite = atA ? spriteAtA[vtx] : spriteAtB[vtx - 4];
        batch.spriteCoords.insert(batch.spriteCoords.end(), sprite, sprite + 2);
      }
      const std::uint16_t base = std::uint16_t(seg * 8);
      auto triangle = [&](unsigned i, unsigned j, unsigned k) {
        batch.indices.insert(batch.indices.end(),
                             {std::uint16_t(base + i), std::uint16_t(base + j), std::uint16_t(base + k)});
      };
      if (caps) {
        triangle(2, 1, 0);
        triangle(3, 1, 2);
      }
      triangle(2, 4, 3);
      triangle(5, 3, 4);
      if (caps) {
        triangle(4, 6, 5);
        triangle(5, 6, 7);
      }
    }
    // Rows in planar layout: each present row for all vertices of the batch.
    const unsigned vertices = batch.segments * 8;
    const unsigned rowFloats = g - 3;
    unsigned offset = 0;
    for (unsigned r = 0; r < kNumRows; ++r) {
      if (!((rows >> r) & 1u))
        continue;
      const unsigned floats = g_lwVertexDataCompose[r].floats;
      for (unsigned vtx = 0; vtx < vertices; ++vtx)
        for (unsigned c = 0; c < floats; ++c)
          batch.rows.push_back(rowValues[std::size_t(vtx) * rowFloats + offset + c]);
      offset += floats;
    }
    batches.push_back(std::move(batch));
  }
  return batches;
}
