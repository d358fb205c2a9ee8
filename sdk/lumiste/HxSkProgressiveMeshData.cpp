/*
 * Keeps the level-of-detail settings of a shell and counts what its current level shows. The
 * settings share the progressive part of the record's shape, and each setter asserts write access,
 * edits that part and notes the change. The counts are not stored: asking for vertices or for
 * faces runs the whole pass over the mesh again.
 */
#include "lumiste/HxSkProgressiveMeshData.h"

#include "lumiste/detail/ObjectTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

using namespace lumiste;

std::uint32_t HxSkProgressiveMeshData::levelsFor(std::size_t vertexCount)
{
  std::uint32_t levels = 1;
  // Adds a level while the cube of `along` is below the vertex count: 1000 vertices pass 4 (64)
  // and 8 (512) and stop at 16 (4096), which gives 3 levels. Up to 64 vertices give 1, and 16 is
  // the cap.
  for (std::size_t along = 4; along * along * along < vertexCount && levels < 16; along *= 2)
    ++levels;
  return levels;
}

std::uint32_t HxSkProgressiveMeshData::getLODsCount() const
{
  return record().shape->progressive.levels;
}
std::uint32_t HxSkProgressiveMeshData::getLOD() const
{
  return record().shape->progressive.level;
}
bool HxSkProgressiveMeshData::getIgnoreFaceNormals() const
{
  return record().shape->progressive.ignoreFaceNormals;
}
std::uint8_t HxSkProgressiveMeshData::getAutoLODMode() const
{
  return record().shape->progressive.autoMode;
}

void HxSkProgressiveMeshData::setLOD(std::uint32_t level)
{
  assertWriteEnabled();
  // A level equal to the count is allowed, as it stands for the whole shell.
  if (level > record().shape->progressive.levels)
    fail(eHxSkInvalidInput);
  record().shape.edit().progressive.level = level;
  noteChange();
}

void HxSkProgressiveMeshData::setIgnoreFaceNormals(bool ignore)
{
  assertWriteEnabled();
  record().shape.edit().progressive.ignoreFaceNormals = ignore;
  noteChange();
}

void HxSkProgressiveMeshData::setAutoLODMode(std::uint8_t mode)
{
  assertWriteEnabled();
  if (mode > 3)
    fail(eHxSkInvalidInput);
  record().shape.edit().progressive.autoMode = mode;
  noteChange();
}

void HxSkProgressiveMeshData::getPixelThresholds(std::uint32_t& minPixels, std::uint32_t& maxPixels) const
{
  minPixels = record().shape->progressive.minPixels;
  maxPixels = record().shape->progressive.maxPixels;
}

void HxSkProgressiveMeshData::setPixelThresholds(std::uint32_t minPixels, std::uint32_t maxPixels)
{
  assertWriteEnabled();
  record().shape.edit().progressive.minPixels = minPixels;
  record().shape.edit().progressive.maxPixels = maxPixels;
  noteChange();
}

std::uint32_t HxSkProgressiveMeshData::getVerticesCount() const
{
  std::uint32_t vertices = 0, faces = 0;
  countAtLevel(vertices, faces);
  return vertices;
}

std::uint32_t HxSkProgressiveMeshData::getFacesCount() const
{
  std::uint32_t vertices = 0, faces = 0;
  countAtLevel(vertices, faces);
  return faces;
}

void HxSkProgressiveMeshData::countAtLevel(std::uint32_t& vertices, std::uint32_t& faces) const
{
  const GeometryRecord& g = record();
  const ProgressiveParams& p = g.shape->progressive;
  // Vertices given the same number here count as one.
  std::vector<std::uint64_t> cellOf(g.points.size());
  if (p.level >= p.levels) {
    for (std::size_t i = 0; i < cellOf.size(); ++i)
      cellOf[i] = i;
  } else {
    Vec3 low = g.points.empty() ? Vec3{} : g.points.front(), high = low;
    for (const Vec3& v : g.points) {
      low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
      high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    // Level 0 has 2 cells along each axis, level 3 has 16.
    const std::uint64_t cells = std::uint64_t(2) << p.level;
    const auto cell = [&](double value, double from, double to) {
      // A box that is flat along an axis would divide by zero; its vertices all go to cell 0
      // there.
      const double t = to > from ? (value - from) / (to - from) : 0.0;
      // The upper edge of the box gives t = 1, one past the last cell, so it is pulled back: with
      // 4 cells, 0.6 gives cell 2 and 1 gives 3.
      return std::min<std::uint64_t>(cells - 1, std::uint64_t(t * double(cells)));
    };
    for (std::size_t i = 0; i < cellOf.size(); ++i) {
      const Vec3& v = g.points[i];
      // Packs the three indexes as digits in base `cells`, so different cells get different
      // numbers: with 4 cells, (1, 2, 3) gives (1 * 4 + 2) * 4 + 3 = 27.
      cellOf[i] = (cell(v.x, low.x, high.x) * cells + cell(v.y, low.y, high.y)) * cells + cell(v.z, low.z, high.z);
    }
  }
  std::set<std::uint64_t> usedCells;
  faces = 0;
  // A face is its corner count followed by its vertex numbers: 3, 0, 1, 2 is a triangle, and the
  // next face starts 4 entries on.
  for (std::size_t i = 0; i < g.faces.size(); i += std::size_t(g.faces[i]) + 1) {
    std::set<std::uint64_t> corners;
    for (std::int32_t k = 1; k <= g.faces[i]; ++k)
      corners.insert(cellOf[std::size_t(g.faces[i + std::size_t(k)])]);
    // With fewer than three distinct cells the face has shrunk to a line or a point. Its corners
    // are skipped too, so only vertices of remaining faces are counted.
    if (corners.size() < 3)
      continue;
    ++faces;
    usedCells.insert(corners.begin(), corners.end());
  }
  vertices = std::uint32_t(usedCells.size());
}
