// Subdivision meshes and helices: kinds of later releases whose geometry the file gives as
// points.
#include "scene/EntityWriter.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace dxfimport {
namespace {

// More vertices or face list entries than this in one mesh are refused: counts are read
// from the file before the values they announce.
constexpr long long kMaxMeshValues = 10000000;

bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

bool EntityWriter::subdivisionMesh(const DxfRecord& r, HxSkEntity& e)
{
  // The control mesh, as the groups come: 92 and that many vertices (10), then 93 and that
  // many face list entries (90: a face's corner count, then its vertex indexes).
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> list;
  long long verticesLeft = 0, entriesLeft = 0;
  for (const DxfGroup& g : r.groups) {
    double value = 0.0;
    if (!parseReal(g.value, value))
      continue;
    if (g.code == 92 || g.code == 93) {
      long long count = 0;
      if (!wholeNumberIn(value, 0, kMaxMeshValues, count))
        throw std::runtime_error("a mesh announces " + g.value + " values");
      (g.code == 92 ? verticesLeft : entriesLeft) = count;
    } else if (g.code == 10 && verticesLeft > 0) {
      points.emplace_back(value, 0.0, 0.0);
      --verticesLeft;
    } else if ((g.code == 20 || g.code == 30) && !points.empty()) {
      (g.code == 20 ? points.back().y : points.back().z) = value;
    } else if (g.code == 90 && entriesLeft > 0) {
      // An entry no index can be names no vertex: -1 leaves its face out.
      long long entry = -1;
      wholeNumberIn(value, -1, std::numeric_limits<std::int32_t>::max(), entry);
      list.push_back(std::int32_t(entry));
      --entriesLeft;
    }
  }
  for (const HxGePoint3d& p : points)
    if (!finite(p))
      return false;
  std::vector<std::int32_t> faces;
  for (std::size_t i = 0; i < list.size();) {
    const std::int32_t corners = list[i];
    if (corners < 3 || i + 1 + std::size_t(corners) > list.size())
      break;
    bool inside = true;
    for (std::int32_t k = 1; k <= corners; ++k)
      inside = inside && list[i + std::size_t(k)] >= 0 && std::size_t(list[i + std::size_t(k)]) < points.size();
    if (inside)
      faces.insert(faces.end(), list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(i + 1 + corners));
    i += 1 + std::size_t(corners);
  }
  if (faces.empty())
    return false;
  e.appendShell(points, faces);
  return true;
}

bool EntityWriter::helix(const DxfRecord& r, HxSkEntity& e)
{
  // A helix is the spline its spline groups give; its own groups that follow (its axis and
  // turns) reuse the spline's codes.
  DxfRecord curve;
  curve.type = "SPLINE";
  curve.place = r.place;
  for (const DxfGroup& g : r.groups) {
    if (g.code == 100 && g.value == "AcDbHelix")
      break;
    curve.groups.push_back(g);
  }
  return spline(curve, e);
}

} // namespace dxfimport
