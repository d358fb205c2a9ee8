// Triangulation of loops by CGAL's constrained triangulations: every edge of every loop is a
// constraint, and how often the loops wind round each triangle decides whether it is filled.
// Each call has a triangulation of its own, so that threads share nothing.
#include "ge/HxGeTessellator.h"

#include "ge/detail/HxGeTessellatorCut.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

using namespace hxge_tessellator;

// The calls of the predicates a triangulation decides by that it may take before it gives
// up: ordinary loops take fewer than ten for each of their points, loops that cross some
// thirty for each crossing, and edges along many points of others a few for each such point.
// Exact points cost more each, and the triangulation that makes them more for each call (a
// comb of 50,000 points one of whose teeth crosses the rest took a second to give up at the
// plain triangulation's budget).
std::size_t plainCallBudget(std::size_t points)
{
  return 256 * points + (1 << 20);
}
std::size_t exactCallBudget(std::size_t points)
{
  return 32 * points + (1 << 18);
}

// A loop edge between two points, whichever way it runs, for edges given more than once.
template <class Handle>
std::uint64_t edgeKey(Handle a, Handle b)
{
  const std::uint32_t p = a->info().point, q = b->info().point;
  return p < q ? std::uint64_t(p) << 32 | q : std::uint64_t(q) << 32 | p;
}

// Loop edges, each once, with how much more often the loops run along it from its lower point
// to its higher than back, in the order first met.
class LoopEdges
{
public:
  struct Edge
  {
    std::uint64_t key;
    Winding net;
    std::uint32_t low() const { return std::uint32_t(key >> 32); }
    std::uint32_t high() const { return std::uint32_t(key); }
  };

  // Adds the edge, run from a to b as `run` counts; false where it was there already.
  template <class Handle>
  bool add(Handle a, Handle b, const Winding& run)
  {
    const std::uint64_t key = edgeKey(a, b);
    const std::size_t at = find(key);
    const bool added = at == m_edges.size();
    if (added) {
      m_edges.push_back({key, {}});
      if (!m_index.empty() || m_edges.size() > kLookedThrough)
        index();
    }
    m_edges[at].net += a->info().point < b->info().point ? run : -run;
    return added;
  }
  const std::vector<Edge>& edges() const { return m_edges; }

private:
  // So few edges are looked through rather than hashed: most faces have none, or a few.
  static constexpr std::size_t kLookedThrough = 32;

  std::size_t find(std::uint64_t key) const
  {
    if (m_index.empty()) {
      for (std::size_t i = 0; i < m_edges.size(); ++i)
        if (m_edges[i].key == key)
          return i;
      return m_edges.size();
    }
    const auto found = m_index.find(key);
    return found == m_index.end() ? m_edges.size() : found->second;
  }
  void index()
  {
    for (std::size_t i = m_index.size(); i < m_edges.size(); ++i)
      m_index.emplace(m_edges[i].key, i);
  }

  std::unordered_map<std::uint64_t, std::size_t> m_index;
  std::vector<Edge> m_edges;
};

enum class Cut
{
  kDone,      // the triangles are taken
  kCrossings, // edges cross: the triangulation that makes points there is needed
  kGaveUp     // past the budget
};

// Inserts each loop edge into the plain triangulation: an edge it has already is constrained
// as it is, an edge along points it runs through is followed through them once however often
// it is given (past the first few, which are not worth looking up).
Cut constrainLoops(Cdt& plain, const std::vector<Vertex>& vertices, const std::vector<std::size_t>& loopEnds,
                   const std::vector<signed char>& holeRuns)
{
  constexpr std::size_t kInsertedUnlooked = 32;
  std::size_t inserted = 0;
  LoopEdges seen;
  try {
    forEachLoopEdge(vertices, loopEnds, holeRuns, [&](Vertex a, Vertex b, const Winding& run) {
      Face f;
      int i = 0;
      if (plain.is_edge(a, b, f, i))
        plain.constrain(f, i);
      else if (++inserted <= kInsertedUnlooked || seen.add(a, b, run))
        plain.insert_constraint(a, b);
    });
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    return Cut::kCrossings;
  }
  return Cut::kDone;
}

// Follows the edges of the triangulation from a straight to b, noting `count` runs of loops
// along each; false where the way bends (through a point no loop gives).
bool followAlong(Cdt& cdt, Vertex a, Vertex b, const Winding& count)
{
  Vertex v = a, w;
  Face f;
  int i = 0;
  while (v != b) {
    if (!cdt.includes_edge(v, b, w, f, i))
      return false;
    addAlong(cdt, v, w, count);
    v = w;
  }
  return true;
}

// Notes the loops' runs along the edges of the plain triangulation: an edge through points on
// it is followed through them, once however often it is given.
Cut runAlongLoops(Cdt& plain, const std::vector<Vertex>& vertices, const std::vector<std::size_t>& loopEnds,
                  const std::vector<signed char>& holeRuns)
{
  LoopEdges split;
  forEachLoopEdge(vertices, loopEnds, holeRuns, [&](Vertex a, Vertex b, const Winding& run) {
    if (!addAlong(plain, a, b, run))
      split.add(a, b, run);
  });
  for (const LoopEdges::Edge& e : split.edges())
    if (!e.net.isZero() && !followAlong(plain, vertices[e.low()], vertices[e.high()], e.net))
      return Cut::kCrossings;
  return Cut::kDone;
}

} // namespace

std::vector<HxGeTessellator::Triangle> HxGeTessellator::triangles()
{
  std::vector<Triangle> out;
  triangulate(out);
  return out;
}

void HxGeTessellator::triangulate(std::vector<Triangle>& out, std::vector<Piece>* pieces)
{
  out.clear();
  m_made.clear();
  if (pieces)
    pieces->clear();
  m_crossings = 0;
  m_tooManyCrossings = false;
  if (!std::all_of(m_coordinates.begin(), m_coordinates.end(), [](double c) { return std::isfinite(c); }))
    return;
  // Most loops meet only at their given points: each loop edge is then an edge of the plain
  // constrained triangulation, or runs along edges of it through other given points, and the
  // loops' windings are read off those edges. Loops that cross need the triangulation that
  // makes points where they do.
  std::size_t calls = plainCallBudget(givenPoints());
  Cut cut = Cut::kGaveUp;
  try {
    Cdt plain{Kernel(&calls)};
    const std::vector<Vertex> vertices = insertPoints(plain, m_coordinates, false);
    if (plain.dimension() < 2)
      return; // points on one line bound nothing
    cut = constrainLoops(plain, vertices, m_loopEnds, m_holeRuns);
    if (cut == Cut::kDone)
      cut = runAlongLoops(plain, vertices, m_loopEnds, m_holeRuns);
    if (cut == Cut::kDone)
      takeTriangles(static_cast<Plane&>(plain), m_rule, out, pieces);
  } catch (const WorkSpent&) {
    cut = Cut::kGaveUp;
  }
  if (cut == Cut::kCrossings) {
    try {
      calls = exactCallBudget(givenPoints());
      cutCrossingLoops(calls, out, pieces);
      return;
    } catch (const WorkSpent&) {
      cut = Cut::kGaveUp;
    }
  }
  if (cut == Cut::kGaveUp) {
    out.clear();
    if (pieces)
      pieces->clear();
    m_made.clear();
    m_tooManyCrossings = true;
  }
}

void HxGeTessellator::cutCrossingLoops(std::size_t& calls, std::vector<Triangle>& out, std::vector<Piece>* pieces)
{
  using Handle = Triangulation::Vertex_handle;
  Triangulation triangulation{ExactKernel(&calls)};
  const std::vector<Handle> vertices = insertPoints(triangulation, m_coordinates, true);
  const std::size_t given = triangulation.number_of_vertices();
  // Each loop edge once, with how often the loops run along it: an edge given and given back
  // (a bridge) bounds nothing and is left out.
  LoopEdges edges;
  forEachLoopEdge(vertices, m_loopEnds, m_holeRuns,
                  [&](Handle a, Handle b, const Winding& run) { edges.add(a, b, run); });
  std::vector<Triangulation::Constraint_id> constraints;
  for (const LoopEdges::Edge& e : edges.edges()) {
    if (e.net.isZero())
      continue;
    constraints.push_back(triangulation.insert_constraint(vertices[e.low()], vertices[e.high()]));
    m_crossings = triangulation.number_of_vertices() - given;
    if (m_crossings > kMostCrossings)
      throw WorkSpent();
  }
  // The points made take the next indices, in the order the edges meet them.
  std::size_t k = 0;
  for (const LoopEdges::Edge& e : edges.edges()) {
    if (e.net.isZero())
      continue;
    const Triangulation::Constraint_id& id = constraints[k++];
    const auto from = vertices[e.low()]->point(), to = vertices[e.high()]->point();
    Handle previous;
    for (auto v = triangulation.vertices_in_constraint_begin(id); v != triangulation.vertices_in_constraint_end(id);
         ++v) {
      if ((*v)->info().point == kNoPoint) {
        (*v)->info().point = static_cast<std::uint32_t>(givenPoints() + m_made.size());
        // Where along its edge the point lies, by the coordinate that changes more.
        const auto dx = to.x() - from.x(), dy = to.y() - from.y();
        const auto along =
            CGAL::abs(dx) >= CGAL::abs(dy) ? ((*v)->point().x() - from.x()) / dx : ((*v)->point().y() - from.y()) / dy;
        m_made.push_back({CGAL::to_double((*v)->point().x()), CGAL::to_double((*v)->point().y()), e.low(), e.high(),
                          CGAL::to_double(along)});
      }
      if (previous != Handle())
        addAlong(triangulation, previous, *v, e.net);
      previous = *v;
    }
  }
  takeTriangles(static_cast<ExactPlane&>(triangulation), m_rule, out, pieces);
}
