#include "lumiste/store/GeometryCheck.h"

#include <cmath>

namespace lumiste {
namespace {

bool shellFacesValid(const std::vector<std::int32_t>& faces, std::size_t pointCount)
{
  std::size_t i = 0;
  while (i < faces.size())
  {
    std::int32_t n = faces[i];
    if (n < 3 || static_cast<std::size_t>(n) > faces.size() - i - 1)
      return false;
    for (std::int32_t k = 1; k <= n; ++k)
    {
      std::int32_t index = faces[i + k];
      if (index < 0 || static_cast<std::size_t>(index) >= pointCount)
        return false;
    }
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

bool finite(const std::vector<Vec3>& points)
{
  for (const Vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return false;
  return true;
}

bool perPointArray(std::size_t size, std::size_t points)
{
  return size == 0 || size == points;
}

bool packedColors(const std::vector<std::uint32_t>& colors)
{
  for (std::uint32_t c : colors)
    if (c > 0xFFFFFF)
      return false;
  return true;
}

bool gridValid(const GeometryRecord& g)
{
  const GridParams& p = g.grid;
  return g.points.size() == 3 && g.faces.empty() && g.normals.empty() && g.colors.empty()
         && (p.type == 0 || p.type == 1) && (p.style == 0 || p.style == 1) && p.crossSize >= 0
         && std::isfinite(p.minCellArea) && p.minCellArea >= 0.0 && p.minorXDiv >= 0 && p.minorYDiv >= 0;
}

} // namespace

bool isGeometryConsistent(const GeometryRecord& g)
{
  if (!finite(g.points) || !finite(g.normals))
    return false;
  switch (g.type)
  {
    case GeometryType::Shell:
      return shellFacesValid(g.faces, g.points.size()) && perPointArray(g.normals.size(), g.points.size())
             && g.colors.empty();
    case GeometryType::Mesh:
      return std::uint64_t(g.rows) * g.columns == g.points.size() && g.faces.empty()
             && perPointArray(g.normals.size(), g.points.size()) && g.colors.empty();
    case GeometryType::Polyline:
      return g.faces.empty() && g.normals.empty() && g.colors.empty();
    case GeometryType::Circle:
      return g.points.size() == 1 && g.normals.size() == 1 && g.faces.empty() && g.colors.empty()
             && std::isfinite(g.radius) && g.radius >= 0.0;
    case GeometryType::Polygon:
      return g.faces.empty() && g.normals.empty() && g.colors.empty() && g.transparency >= 0.0
             && g.transparency <= 1.0;
    case GeometryType::PointCloud:
      return g.faces.empty() && perPointArray(g.colors.size(), g.points.size()) && packedColors(g.colors)
             && perPointArray(g.normals.size(), g.points.size());
    case GeometryType::Grid:
      return gridValid(g);
    default:
      return false;
  }
}

} // namespace lumiste
