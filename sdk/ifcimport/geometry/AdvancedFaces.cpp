#include "geometry/AdvancedFaces.h"

#include "geometry/GeometryError.h"
#include "geometry/GridClips.h"
#include "geometry/NestingGuard.h"
#include "geometry/RequiredRecords.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ifcimport {
namespace {

constexpr unsigned kMaxPieces = 256; // along one parameter of a face
constexpr unsigned kMaxCells = 4096; // of a face's grid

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
  const double turns = std::round((loop.back().x - loop.front().x) / (2 * kPi));
  return std::fabs(turns) < 1e6 ? static_cast<int>(turns) : 0; // also 0 for NaN
}

void swapParameters(std::vector<Vec2>& loop)
{
  for (Vec2& p : loop)
    std::swap(p.x, p.y);
}

// unwrap in v.
int unwrapV(std::vector<Vec2>& loop)
{
  swapParameters(loop);
  const int turns = unwrap(loop);
  swapParameters(loop);
  return turns;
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

// A loop about the axis, forwards in u and closed on the point where it started, one turn on.
void forwardsAndClosed(std::vector<Vec2>& loop)
{
  if (loop.back().x < loop.front().x)
    std::reverse(loop.begin(), loop.end());
  loop.push_back({loop.front().x + 2 * kPi, loop.front().y});
}

// A loop that goes once about the axis bounds, with the pole on the face's side, the cap
// beyond it: the loop forwards in u, then along the pole's line back.
std::vector<Vec2> cap(std::vector<Vec2> loop, double poleV)
{
  forwardsAndClosed(loop);
  const double first = loop.front().x, last = loop.back().x;
  loop.push_back({last, poleV});
  loop.push_back({first, poleV});
  return loop;
}

// Two loops that each go once about the axis bound the band between them: one region from
// the first loop, forwards in u, and the second, backwards, joined at their ends.
std::vector<Vec2> band(std::vector<Vec2> a, std::vector<Vec2> b)
{
  forwardsAndClosed(a);
  forwardsAndClosed(b);
  shiftU(b, 2 * kPi * std::round((a.front().x - b.front().x) / (2 * kPi)));
  std::vector<Vec2> region = a;
  region.insert(region.end(), b.rbegin(), b.rend());
  return region;
}

// A face's points on its surface: those at parameters met before are found again rather than
// evaluated again. The cells of a face's grid share the points their clips make along the
// lines between them, and the grid's measures of its sag share corners and halvings.
class SurfacePoints
{
public:
  explicit SurfacePoints(const Surface& surface) : m_surface(surface), m_slots(kFirstSlots, kFree) {}

  Vec3 at(Vec2 uv)
  {
    const std::uint64_t u = bitsOf(uv.x), v = bitsOf(uv.y);
    std::size_t slot = hashOf(u, v) & (m_slots.size() - 1);
    for (; m_slots[slot] != kFree; slot = (slot + 1) & (m_slots.size() - 1)) {
      const Entry& e = m_entries[m_slots[slot]];
      if (e.u == u && e.v == v)
        return e.point;
    }
    const Vec3 point = m_surface.at(uv);
    m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back({u, v, point});
    if (m_entries.size() * 2 > m_slots.size())
      grow();
    return point;
  }

private:
  struct Entry
  {
    std::uint64_t u, v;
    Vec3 point;
  };
  // The table holds places in the list of the points found, in the order they were found, so
  // that it stays small enough to be looked into without going out to memory.
  static constexpr std::size_t kFirstSlots = 256; // a power of two
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};

  static std::uint64_t bitsOf(double x)
  {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
  // Every bit of both parameters stirred into the low bits the table is indexed by: a grid's
  // parameters often differ only in their high bits.
  static std::uint64_t mixed(std::uint64_t x)
  {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  static std::size_t hashOf(std::uint64_t u, std::uint64_t v) { return static_cast<std::size_t>(mixed(u ^ mixed(v))); }
  void grow()
  {
    m_slots.assign(m_slots.size() * 2, kFree);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
      std::size_t slot = hashOf(m_entries[i].u, m_entries[i].v) & (m_slots.size() - 1);
      while (m_slots[slot] != kFree)
        slot = (slot + 1) & (m_slots.size() - 1);
      m_slots[slot] = i;
    }
  }

  const Surface& m_surface;
  std::vector<std::uint32_t> m_slots; // places in m_entries
  std::vector<Entry> m_entries;
};

// The number of pieces a parameter range is cut in so that the chords of the curves along it
// (at a few places across) keep within the deviation of the surface.
unsigned piecesAlong(SurfacePoints& surface, Vec2 from, Vec2 to, Vec2 across, const Tessellation& tessellation)
{
  unsigned pieces = 1;
  while (pieces < kMaxPieces) {
    double sag = 0.0;
    for (double w : {0.0, 0.5, 1.0})
      for (unsigned i = 0; i < pieces; ++i) {
        const Vec2 base = from + across * w, step = (to - from) * (1.0 / pieces);
        const Vec2 a = base + step * double(i), b = a + step;
        const Vec3 pa = surface.at(a), pb = surface.at(b), mid = surface.at((a + b) * 0.5);
        sag = std::max(sag, length(mid - (pa + pb) * 0.5));
      }
    if (sag <= tessellation.deviation)
      break;
    pieces *= 2;
  }
  return pieces;
}

// The largest distance of the surface at a cell's centre from either of its diagonals: a
// twisted surface (a saddle) has straight lines along u and v and bulges only there.
double twistSag(SurfacePoints& surface, Vec2 low, Vec2 size, unsigned columns, unsigned rows)
{
  double sag = 0.0;
  for (unsigned i = 0; i < columns; ++i)
    for (unsigned j = 0; j < rows; ++j) {
      const Vec2 a{low.x + size.x * i / columns, low.y + size.y * j / rows};
      const Vec2 c{low.x + size.x * (i + 1) / columns, low.y + size.y * (j + 1) / rows};
      const Vec3 centre = surface.at((a + c) * 0.5);
      const Vec3 pa = surface.at(a), pb = surface.at({c.x, a.y}), pc = surface.at(c), pd = surface.at({a.x, c.y});
      sag = std::max({sag, length(centre - (pa + pc) * 0.5), length(centre - (pb + pd) * 0.5)});
    }
  return sag;
}

// The region's part within one column of the grid. A part of fewer than three points is kept:
// the clips across the column can still make three of a part that touches the cell.
Region clippedToColumn(const Region& region, double low, double high)
{
  Region column;
  column.outer = clippedBetween(region.outer, 0, low, high);
  if (column.outer.empty())
    return column;
  for (const auto& hole : region.holes)
    if (std::vector<Vec2> part = clippedBetween(hole, 0, low, high); !part.empty())
      column.holes.push_back(std::move(part));
  return column;
}

// The region cut along a grid of the parameters fine enough for the deviation, each cell's
// part triangulated and laid on the surface: cells follow the surface's own lines, so the
// triangles keep their shape on it.
Mesh laidOnSurface(const Surface& surface, const Region& region, const Tessellation& tessellation)
{
  SurfacePoints points(surface);
  Vec2 low{1e300, 1e300}, high{-1e300, -1e300};
  for (const Vec2& p : region.outer)
    low = {std::min(low.x, p.x), std::min(low.y, p.y)}, high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  const Vec2 size = high - low;
  unsigned columns = piecesAlong(points, low, {high.x, low.y}, {0.0, size.y}, tessellation);
  unsigned rows = piecesAlong(points, low, {low.x, high.y}, {size.x, 0.0}, tessellation);
  if (surface.periodicInU()) {
    const double around = std::ceil(size.x * tessellation.minPerCircle / (2 * kPi) - 1e-9);
    columns = std::max(columns, around < kMaxPieces ? static_cast<unsigned>(std::max(around, 1.0)) : kMaxPieces);
  }
  columns = std::clamp(columns, 1u, kMaxPieces);
  while (columns * rows * 4 <= kMaxCells && twistSag(points, low, size, columns, rows) > tessellation.deviation) {
    columns *= 2;
    rows *= 2;
  }
  // Each cell clips its column's part of the bound: a face gets a bounded number of them.
  if (columns * rows > kMaxCells) {
    const double shrink = std::sqrt(double(kMaxCells) / (columns * rows));
    columns = std::max(1u, static_cast<unsigned>(columns * shrink));
    rows = std::max(1u, static_cast<unsigned>(rows * shrink));
  }
  Mesh mesh;
  // A cell's loops and triangles, their room kept from cell to cell.
  Region cell;
  std::vector<Vec2> part;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<MadeCorner> made;
  // Each column is clipped from the whole bound once, and its cells from the column: a cell
  // clipped from the whole bound cost a pass over all its points, a face's grid thousands.
  for (unsigned i = 0; i < columns; ++i) {
    const Region column = clippedToColumn(region, low.x + size.x * i / columns, low.x + size.x * (i + 1) / columns);
    if (column.outer.empty())
      continue;
    RowParts outer(column.outer);
    std::vector<RowParts> holes(column.holes.begin(), column.holes.end());
    for (unsigned j = 0; j < rows; ++j) {
      const double cellLow = low.y + size.y * j / rows, cellHigh = low.y + size.y * (j + 1) / rows;
      outer.between(cellLow, cellHigh, cell.outer);
      if (cell.outer.size() < 3)
        continue;
      cell.holes.clear();
      for (RowParts& hole : holes) {
        hole.between(cellLow, cellHigh, part);
        if (part.size() >= 3)
          cell.holes.push_back(part);
      }
      normalizeRegion(cell);
      const auto base = static_cast<std::uint32_t>(mesh.points.size());
      triangulate(cell, triangles, made);
      for (const Vec2& p : cell.outer)
        mesh.points.push_back(points.at(p));
      for (const auto& hole : cell.holes)
        for (const Vec2& p : hole)
          mesh.points.push_back(points.at(p));
      for (const MadeCorner& m : made)
        mesh.points.push_back(points.at(m.at));
      for (const auto& t : triangles)
        mesh.triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }
  }
  return mesh;
}

} // namespace

Vec3 AdvancedFaces::vertex(const IfcRecord* vertex, std::uint64_t edgeLabel) const
{
  const IfcRecord* point = vertex ? optionalRecord(m_table, *vertex, 0) : nullptr;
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
  if (length(to - from) < 1e-9) {
    // An edge that starts and ends at one vertex is one whole turn of its curve.
    if (points.size() > 2 && length(points.front() - points.back()) < 1e-9)
      points.pop_back();
    for (std::size_t k = 1; k < points.size(); ++k)
      out.push_back(points[(first + k) % points.size()]);
  } else if (first < last)
    out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(first) + 1,
               points.begin() + static_cast<std::ptrdiff_t>(last));
  else if (first > last) {
    // A closed curve passes its start on the way.
    out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(first) + 1, points.end());
    if (last > 1)
      out.insert(out.end(), points.begin() + 1, points.begin() + static_cast<std::ptrdiff_t>(last));
  }
  out.push_back(to);
  return out;
}

Polyline3 AdvancedFaces::edge(const IfcRecord& edge) const
{
  const NestingGuard nesting(m_nesting, edge.label);
  if (edge.is("IFCORIENTEDEDGE")) {
    Polyline3 points = this->edge(requiredRecord(m_table, edge, 2, "the oriented edge has no edge"));
    if (textOf(edge.arg(3)) == "F")
      std::reverse(points.begin(), points.end());
    return points;
  }
  const Vec3 from = vertex(optionalRecord(m_table, edge, 0), edge.label);
  const Vec3 to = vertex(optionalRecord(m_table, edge, 1), edge.label);
  const IfcRecord* curve = edge.is("IFCEDGECURVE") ? optionalRecord(m_table, edge, 2) : nullptr;
  if (!curve)
    return {from, to};
  return alongCurve(*curve, from, to, textOf(edge.arg(3)) != "F");
}

Polyline3 AdvancedFaces::loop(const IfcRecord& loop) const
{
  Polyline3 out;
  // A corner or an edge the file does not give, passed over, would cut the face's outline.
  if (loop.is("IFCPOLYLOOP")) {
    const IfcReferences points = m_table.references(loop, 0, loop.arg(0));
    out.reserve(points.size());
    for (const IfcReference point : points)
      if (const IfcRecord* p = m_placements.named(loop, 0, point))
        out.push_back(m_placements.point(p));
  } else if (loop.is("IFCEDGELOOP"))
    for (const IfcRecord* e : requiredRecords(m_table, loop, 0))
      appendJoined(out, edge(*e));
  else
    throw GeometryError(loop.label, "unsupported face bound " + std::string(loop.entity));
  if (out.size() > 1 && length(out.front() - out.back()) < 1e-9)
    out.pop_back();
  return out;
}

// Faces share their surfaces: a B-spline surface is read and sampled once for them all.
const Surface* AdvancedFaces::surfaceOf(const IfcRecord& surface) const
{
  ++m_surfacesLooked;
  auto found = m_surfaces.find(surface.label);
  if (found == m_surfaces.end())
    found = m_surfaces.emplace(surface.label, makeSurface(surface, m_curves)).first;
  return found->second.get();
}

Mesh AdvancedFaces::face(const IfcRecord& face) const
{
  const Surface* placed = surfaceOf(requiredRecord(m_table, face, 1, "the face has no surface"));

  // The bounds in the surface's parameters, v made continuous along each on a surface that
  // closes in v.
  struct Bound
  {
    std::vector<Vec2> uv;
    bool outer;
  };
  std::vector<Bound> bounds;
  bool aboutV = false;
  for (const IfcRecord* bound : requiredRecords(m_table, face, 0)) {
    Polyline3 points = loop(requiredRecord(m_table, *bound, 0, "the face bound has no loop"));
    if (textOf(bound->arg(1)) == "F")
      std::reverse(points.begin(), points.end());
    std::vector<Vec2> uv;
    for (const Vec3& p : points)
      uv.push_back(placed->parameters(p));
    if (uv.size() < 2)
      continue;
    if (placed->periodicInV())
      aboutV = unwrapV(uv) != 0 || aboutV;
    bounds.push_back({std::move(uv), bound->is("IFCFACEOUTERBOUND")});
  }
  // A face that goes about its surface in v is made on the surface with u and v swapped,
  // which turns the face's sense over too.
  const TransposedSurface transposed(*placed);
  const Surface* surface = placed;
  bool sameSense = textOf(face.arg(2)) != "F";
  if (aboutV) {
    surface = &transposed;
    sameSense = !sameSense;
    for (Bound& bound : bounds) {
      swapParameters(bound.uv);
      if (surface->periodicInV() && unwrapV(bound.uv) != 0)
        throw GeometryError(face.label, "the face's bounds go about its surface both ways");
    }
  }

  // The outer bound first.
  std::vector<std::vector<Vec2>> loops, wrapping;
  bool outerMarked = false;
  int wrappingSide = 0;
  for (Bound& bound : bounds) {
    std::vector<Vec2>& uv = bound.uv;
    if (const int turns = surface->periodicInU() ? unwrap(uv) : 0; turns != 0) {
      // Running forwards in u with the face's sense, a loop has the face on its left: above.
      wrappingSide = (turns > 0) == sameSense ? 1 : -1;
      wrapping.push_back(std::move(uv));
    } else if (bound.outer && !outerMarked) {
      loops.insert(loops.begin(), std::move(uv));
      outerMarked = true;
    } else
      loops.push_back(std::move(uv));
  }
  if (wrapping.size() == 2) {
    loops.insert(loops.begin(), band(wrapping[0], wrapping[1]));
    outerMarked = true;
  } else if (double poleV = 0.0; wrapping.size() == 1 && surface->pole(wrappingSide, poleV)) {
    loops.insert(loops.begin(), cap(wrapping[0], poleV));
    outerMarked = true;
  } else if (!wrapping.empty())
    throw GeometryError(face.label, "the face's bounds go about its surface in a way not supported");
  if (loops.empty())
    throw GeometryError(face.label, "the face has no bounds");
  if (!outerMarked) {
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
  if (region.outer.size() < 3)
    return Mesh(); // a sliver: nothing to draw
  Mesh mesh = laidOnSurface(*surface, region, m_curves.tessellation());
  // Counter-clockwise in the parameters faces along the surface's normal.
  if (!sameSense)
    for (auto& t : mesh.triangles)
      std::swap(t[1], t[2]);
  return mesh;
}

} // namespace ifcimport
