#include "geometry/AdvancedFaces.h"

#include "geometry/GeometryError.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

constexpr unsigned kMaxCuts = 24; // per triangle side

void appendJoined(Polyline3& out, const Polyline3& piece)
{
  for (const Vec3& p : piece)
    if (out.empty() || length(p - out.back()) > 1e-12)
      out.push_back(p);
}

std::size_t nearest(const Polyline3& points, Vec3 p)
{
  std::size_t best = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (length(points[i] - p) < length(points[best] - p))
      best = i;
  return best;
}

// A loop in the parameters of a periodic surface: u made continuous along it, and how many
// turns it makes about the axis (0 for a loop that closes on the surface).
int unwrap(std::vector<Vec2>& loop)
{
  for (std::size_t i = 1; i < loop.size(); ++i)
    loop[i].x += 2 * kPi * std::round((loop[i - 1].x - loop[i].x) / (2 * kPi));
  if (loop.size() < 2)
    return 0;
  return static_cast<int>(std::round((loop.back().x - loop.front().x) / (2 * kPi)));
}

void shiftU(std::vector<Vec2>& loop, double by)
{
  for (Vec2& p : loop)
    p.x += by;
}

double meanU(const std::vector<Vec2>& loop)
{
  double sum = 0.0;
  for (const Vec2& p : loop)
    sum += p.x;
  return loop.empty() ? 0.0 : sum / static_cast<double>(loop.size());
}

// A loop that goes once about the axis bounds, with the pole on the face's side, the cap
// beyond it: the loop forwards in u, then along the pole's line back.
std::vector<Vec2> cap(std::vector<Vec2> loop, double poleV)
{
  if (loop.back().x < loop.front().x)
    std::reverse(loop.begin(), loop.end());
  const double first = loop.front().x, last = loop.back().x;
  loop.push_back({last, poleV});
  loop.push_back({first, poleV});
  return loop;
}

// Two loops that each go once about the axis bound the band between them: one region from
// the first loop, forwards in u, and the second, backwards, joined at their ends.
std::vector<Vec2> band(std::vector<Vec2> a, std::vector<Vec2> b)
{
  auto forwards = [](std::vector<Vec2>& loop) {
    if (loop.back().x < loop.front().x)
      std::reverse(loop.begin(), loop.end());
  };
  forwards(a);
  forwards(b);
  shiftU(b, a.front().x - b.front().x);
  std::vector<Vec2> region = a;
  region.insert(region.end(), b.rbegin(), b.rend());
  return region;
}

// How many pieces each side of the triangles is cut in so that the midpoints of the pieces
// keep within the deviation of the surface.
unsigned cutsFor(const Surface& surface, const std::vector<std::array<std::uint32_t, 3>>& triangles,
                 const std::vector<Vec2>& points, const Tessellation& tessellation)
{
  double sag = 0.0, turn = 0.0;
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k)
    {
      const Vec2 a = points[t[k]], b = points[t[(k + 1) % 3]];
      const Vec3 pa = surface.at(a), pb = surface.at(b), mid = surface.at((a + b) * 0.5);
      sag = std::max(sag, length(mid - (pa + pb) * 0.5));
      turn = std::max(turn, std::fabs(b.x - a.x));
    }
  double cuts = tessellation.deviation > 0.0 ? std::ceil(std::sqrt(sag / tessellation.deviation)) : kMaxCuts;
  if (surface.periodicInU())
    cuts = std::max(cuts, std::ceil(turn * tessellation.minPerCircle / (2 * kPi) - 1e-9));
  return static_cast<unsigned>(std::clamp(cuts, 1.0, double(kMaxCuts)));
}

// Each triangle of the parameters cut in cuts x cuts smaller ones, laid on the surface.
Mesh laidOnSurface(const Surface& surface, const std::vector<Vec2>& points,
                   const std::vector<std::array<std::uint32_t, 3>>& triangles, unsigned cuts)
{
  Mesh mesh;
  const double n = cuts;
  for (const auto& t : triangles)
  {
    const Vec2 a = points[t[0]], ab = points[t[1]] - a, ac = points[t[2]] - a;
    const auto base = static_cast<std::uint32_t>(mesh.points.size());
    // Row i holds cuts + 1 - i points.
    std::vector<std::uint32_t> rowStart;
    for (unsigned i = 0; i <= cuts; ++i)
    {
      rowStart.push_back(static_cast<std::uint32_t>(mesh.points.size()) - base);
      for (unsigned j = 0; i + j <= cuts; ++j)
        mesh.points.push_back(surface.at(a + ab * (i / n) + ac * (j / n)));
    }
    auto at = [&](unsigned i, unsigned j) { return base + rowStart[i] + j; };
    for (unsigned i = 0; i < cuts; ++i)
      for (unsigned j = 0; i + j < cuts; ++j)
      {
        mesh.triangles.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
        if (i + j + 1 < cuts)
          mesh.triangles.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      }
  }
  return mesh;
}

} // namespace

Vec3 AdvancedFaces::vertex(const IfcRecord* vertex, std::uint64_t edgeLabel) const
{
  const IfcRecord* point = vertex ? m_table.ref(*vertex, 0) : nullptr;
  if (!point)
    throw GeometryError(edgeLabel, "the edge has no vertex point");
  return m_placements.point(point);
}

Polyline3 AdvancedFaces::alongCurve(const IfcRecord& curve, Vec3 from, Vec3 to, bool sense) const
{
  if (curve.is("IFCLINE"))
    return {from, to};
  if (curve.is("IFCCIRCLE") || curve.is("IFCELLIPSE"))
    return m_curves.arcBetween(curve, from, to, sense);
  Polyline3 points = m_curves.polyline(curve);
  if (!sense)
    std::reverse(points.begin(), points.end());
  if (points.size() < 2)
    return {from, to};
  const std::size_t first = nearest(points, from), last = nearest(points, to);
  Polyline3 out{from};
  if (first < last)
    out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(first) + 1,
               points.begin() + static_cast<std::ptrdiff_t>(last));
  else if (first > last || length(to - from) < 1e-9)
  {
    // A closed curve passes its start on the way.
    out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(first) + 1, points.end());
    out.insert(out.end(), points.begin() + 1, points.begin() + static_cast<std::ptrdiff_t>(last));
  }
  out.push_back(to);
  return out;
}

Polyline3 AdvancedFaces::edge(const IfcRecord& edge) const
{
  if (edge.is("IFCORIENTEDEDGE"))
  {
    const IfcRecord* element = m_table.ref(edge, 2);
    if (!element)
      throw GeometryError(edge.label, "the oriented edge has no edge");
    Polyline3 points = this->edge(*element);
    if (textOf(edge.arg(3)) == "F")
      std::reverse(points.begin(), points.end());
    return points;
  }
  const Vec3 from = vertex(m_table.ref(edge, 0), edge.label), to = vertex(m_table.ref(edge, 1), edge.label);
  const IfcRecord* curve = edge.is("IFCEDGECURVE") ? m_table.ref(edge, 2) : nullptr;
  if (!curve)
    return {from, to};
  return alongCurve(*curve, from, to, textOf(edge.arg(3)) != "F");
}

Polyline3 AdvancedFaces::loop(const IfcRecord& loop) const
{
  Polyline3 out;
  if (loop.is("IFCPOLYLOOP"))
    for (const IfcRecord* p : m_table.refs(loop.arg(0)))
      out.push_back(m_placements.point(p));
  else if (loop.is("IFCEDGELOOP"))
    for (const IfcRecord* e : m_table.refs(loop.arg(0)))
      appendJoined(out, edge(*e));
  else
    throw GeometryError(loop.label, "unsupported face bound " + std::string(loop.entity));
  if (out.size() > 1 && length(out.front() - out.back()) < 1e-9)
    out.pop_back();
  return out;
}

Mesh AdvancedFaces::face(const IfcRecord& face) const
{
  const IfcRecord* surfaceRecord = m_table.ref(face, 1);
  if (!surfaceRecord)
    throw GeometryError(face.label, "the face has no surface");
  const std::unique_ptr<Surface> surface = makeSurface(*surfaceRecord, m_placements, m_angleUnit);

  // The bounds in the surface's parameters, the outer one first.
  const bool sameSense = textOf(face.arg(2)) != "F";
  std::vector<std::vector<Vec2>> loops, wrapping;
  bool outerMarked = false;
  int wrappingSide = 0;
  for (const IfcRecord* bound : m_table.refs(face.arg(0)))
  {
    const IfcRecord* loopRecord = m_table.ref(*bound, 0);
    if (!loopRecord)
      continue;
    Polyline3 points = loop(*loopRecord);
    if (textOf(bound->arg(1)) == "F")
      std::reverse(points.begin(), points.end());
    std::vector<Vec2> uv;
    for (const Vec3& p : points)
      uv.push_back(surface->parameters(p));
    if (uv.size() < 2)
      continue;
    if (const int turns = surface->periodicInU() ? unwrap(uv) : 0; turns != 0)
    {
      // Running forwards in u with the face's sense, a loop has the face on its left: above.
      wrappingSide = (turns > 0) == sameSense ? 1 : -1;
      wrapping.push_back(std::move(uv));
    }
    else if (bound->is("IFCFACEOUTERBOUND") && !outerMarked)
    {
      loops.insert(loops.begin(), std::move(uv));
      outerMarked = true;
    }
    else
      loops.push_back(std::move(uv));
  }
  if (wrapping.size() == 2)
  {
    loops.insert(loops.begin(), band(wrapping[0], wrapping[1]));
    outerMarked = true;
  }
  else if (double poleV = 0.0; wrapping.size() == 1 && surface->pole(wrappingSide, poleV))
  {
    loops.insert(loops.begin(), cap(wrapping[0], poleV));
    outerMarked = true;
  }
  else if (!wrapping.empty())
    throw GeometryError(face.label, "the face's bounds go about its surface in a way not supported");
  if (loops.empty())
    throw GeometryError(face.label, "the face has no bounds");
  if (!outerMarked)
  {
    // Without an outer bound marked, the largest loop is taken as the outer one.
    auto largest = std::max_element(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
      return std::fabs(signedArea(a)) < std::fabs(signedArea(b));
    });
    std::iter_swap(loops.begin(), largest);
  }
  // The holes lie in the same turn about the axis as the outer bound.
  if (surface->periodicInU())
    for (std::size_t i = 1; i < loops.size(); ++i)
      shiftU(loops[i], 2 * kPi * std::round((meanU(loops[0]) - meanU(loops[i])) / (2 * kPi)));

  Region region;
  region.outer = std::move(loops[0]);
  region.holes.assign(std::make_move_iterator(loops.begin() + 1), std::make_move_iterator(loops.end()));
  normalizeRegion(region);
  std::vector<Vec2> points = region.outer;
  for (const auto& hole : region.holes)
    points.insert(points.end(), hole.begin(), hole.end());
  const auto triangles = triangulate(region);
  Mesh mesh = laidOnSurface(*surface, points, triangles,
                            cutsFor(*surface, triangles, points, m_curves.tessellation()));
  // Counter-clockwise in the parameters faces along the surface's normal.
  if (!sameSense)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

} // namespace ifcimport
