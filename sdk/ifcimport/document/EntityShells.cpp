// Measuring a drawn entity's shells: counts, boxes, volume, area and unmatched sides.
#include "document/EntityShells.h"

#include "lumiste/HxSkShellData.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

namespace ifcimport {
namespace {

// Welds corners to a grid of `weld` and balances each side against its reverse: the sum of the
// imbalances counts the sides that bound a hole or join faces turned against each other.
class EdgeBalance
{
public:
  explicit EdgeBalance(double weld) : m_weld(weld) {}

  void add(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c)
  {
    const int p = corner(a), q = corner(b), r = corner(c);
    if (p == q || q == r || p == r)
      return;
    for (const auto& [from, to] : {std::pair{p, q}, std::pair{q, r}, std::pair{r, p}})
      m_balance[{std::min(from, to), std::max(from, to)}] += from < to ? 1 : -1;
  }

  std::size_t unmatched() const
  {
    std::size_t n = 0;
    for (const auto& entry : m_balance)
      n += static_cast<std::size_t>(std::abs(entry.second));
    return n;
  }

private:
  int corner(const HxGePoint3d& p)
  {
    const auto key =
        std::make_tuple(std::llround(p.x / m_weld), std::llround(p.y / m_weld), std::llround(p.z / m_weld));
    return m_corners.emplace(key, static_cast<int>(m_corners.size())).first->second;
  }

  double m_weld;
  std::map<std::tuple<long long, long long, long long>, int> m_corners;
  std::map<std::pair<int, int>, int> m_balance;
};

template <typename Visit>
void forEachTriangle(const HxSkEntity& entity, Visit&& visit)
{
  for (const HxSkGeometryDataId& geometry : entity.getGeometryDataList())
    if (const auto shell = geometry.openAsShell(); !shell.isNull()) {
      const auto v = shell->getVertices();
      const auto f = shell->getFaces();
      for (std::size_t i = 0; i + 3 < f.size(); i += f[i] + 1)
        if (f[i] == 3)
          visit(v[f[i + 1]], v[f[i + 2]], v[f[i + 3]]);
    }
}

double det(const HxGeVector3d& a, const HxGeVector3d& b, const HxGeVector3d& c)
{
  return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

double norm(const HxGeVector3d& a, const HxGeVector3d& b)
{
  return std::sqrt(std::pow(a.y * b.z - a.z * b.y, 2) + std::pow(a.z * b.x - a.x * b.z, 2) +
                   std::pow(a.x * b.y - a.y * b.x, 2));
}

} // namespace

EntityShells measureShells(const HxSkEntity& entity, double weld)
{
  EntityShells s;
  s.box = entity.getExtents();
  forEachTriangle(entity, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    s.shellBox.addPoint(a).addPoint(b).addPoint(c);
    ++s.triangles;
  });
  // The volume is taken about the shells' corner, not the origin: far from it the terms would
  // be large and cancel each other's digits away.
  const HxGePoint3d o = s.shellBox.minPoint();
  EdgeBalance edges(weld);
  forEachTriangle(entity, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    edges.add(a, b, c);
    s.volume += det(a - o, b - o, c - o) / 6.0;
    s.area += norm(b - a, c - a) / 2.0;
  });
  s.unmatchedEdges = edges.unmatched();
  return s;
}

std::string jsonNumber(double value, int digits)
{
  if (!std::isfinite(value))
    return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

} // namespace ifcimport
