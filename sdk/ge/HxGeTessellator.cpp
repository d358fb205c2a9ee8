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

// The work a triangulation may take before it gives up: steps along edges through points on
// them, and calls of the predicates it decides by. Ordinary loops take fewer than ten calls
// for each of their points, and loops that cross some thirty for each crossing.
struct Budget
{
  explicit Budget(std::size_t points) : calls(kCallsPerPoint * points + (1 << 20)) {}

  static constexpr std::size_t kCallsPerPoint = 256;
  std::size_t steps = HxGeTessellator::kMostEdgePieces;
  std::size_t calls;
};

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
    int net;
    std::uint32_t low() const { return std::uint32_t(key >> 32); }
    std::uint32_t high() const { return std::uint32_t(key); }
  };

  // Adds the edge, run from a to b; false where it was there already.
  template <class Handle>
  bool add(Handle a, Handle b)
  {
    const auto [at, added] = m_index.emplace(edgeKey(a, b), m_edges.size());
    if (added)
      m_edges.push_back({at->first, 0});
    m_edges[at->second].net += a->info().point < b->info().point ? 1 : -1;
    return added;
  }
  const std::vector<Edge>& edges() const { return m_edges; }

private:
  std::unordered_map<std::uint64_t, std::size_t> m_index;
  std::vector<Edge> m_edges;
};

// Whether the points are given in an order that jumps about (a loop across its own area again
// and again): inserting each beside the last would then walk through the triangles between.
bool scattered(const std::vector<double>& coordinates)
{
  const std::size_t count = coordinates.size() / 3;
  if (count < 1024)
    return false;
  double low[2] = {coordinates[0], coordinates[1]}, high[2] = {low[0], low[1]}, path = 0.0;
  for (std::size_t i = 1; i < count; ++i) {
    const double x = coordinates[3 * i], y = coordinates[3 * i + 1];
    path += std::hypot(x - coordinates[3 * i - 3], y - coordinates[3 * i - 2]);
    low[0] = std::min(low[0], x), low[1] = std::min(low[1], y);
    high[0] = std::max(high[0], x), high[1] = std::max(high[1], y);
  }
  return path > 8.0 * std::sqrt(double(count)) * std::hypot(high[0] - low[0], high[1] - low[1]);
}

// Constrains the edges of the triangulation that run from a straight towards b, through the
// points that lie on the way; answers the last point reached. Each edge taken spends a step.
Vertex constrainAlongEdges(Cdt& cdt, Vertex a, Vertex b, std::size_t& steps)
{
  Vertex v = a, w;
  Face f;
  int i = 0;
  while (v != b && steps > 0 && cdt.includes_edge(v, b, w, f, i)) {
    cdt.constrain(f, i);
    --steps;
    v = w;
  }
  return v;
}

enum class Cut
{
  kDone,      // the triangles are taken
  kCrossings, // edges cross: the triangulation that makes points there is needed
  kGaveUp     // past the budget
};

// Inserts each loop edge into the plain triangulation: an edge it has already is constrained
// as it is, an edge given again along points it runs through is followed once.
Cut constrainLoops(Cdt& plain, const std::vector<Vertex>& vertices, const std::vector<std::size_t>& loopEnds,
                   Budget& budget)
{
  LoopEdges inserted;
  try {
    forEachLoopEdge(vertices, loopEnds, [&](Vertex a, Vertex b) {
      Face f;
      int i = 0;
      if (budget.steps == 0)
        return;
      if (plain.is_edge(a, b, f, i)) {
        plain.constrain(f, i);
        return;
      }
      if (!inserted.add(a, b))
        return;
      const Vertex from = constrainAlongEdges(plain, a, b, budget.steps);
      const Vertex to = from == b ? b : constrainAlongEdges(plain, b, from, budget.steps);
      if (from != to)
        plain.insert_constraint(from, to);
    });
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    return Cut::kCrossings;
  }
  return budget.steps == 0 ? Cut::kGaveUp : Cut::kDone;
}

// Follows the edges of the triangulation from a straight to b, noting `count` runs of loops
// along each; false where the steps run out.
bool followAlong(Cdt& cdt, Vertex a, Vertex b, int count, std::size_t& steps)
{
  Vertex v = a, w;
  Face f;
  int i = 0;
  while (v != b) {
    if (steps == 0 || !cdt.includes_edge(v, b, w, f, i))
      return false;
    --steps;
    addAlong(cdt, v, w, count);
    v = w;
  }
  return true;
}

// Notes the loops' runs along the edges of the plain triangulation: an edge through points on
// it is followed through them, once however often it is given.
Cut runAlongLoops(Cdt& plain, const std::vector<Vertex>& vertices, const std::vector<std::size_t>& loopEnds,
                  Budget& budget)
{
  LoopEdges split;
  forEachLoopEdge(vertices, loopEnds, [&](Vertex a, Vertex b) {
    if (!addAlong(plain, a, b, 1))
      split.add(a, b);
  });
  for (const LoopEdges::Edge& e : split.edges())
    if (e.net != 0 && !followAlong(plain, vertices[e.low()], vertices[e.high()], e.net, budget.steps))
      return Cut::kGaveUp;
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
  Budget budget(givenPoints());
  Cut cut = Cut::kGaveUp;
  try {
    Cdt plain{Kernel(&budget.calls)};
    const std::vector<Vertex> vertices = insertPoints(plain, m_coordinates, scattered(m_coordinates));
    if (plain.dimension() < 2)
      return; // points on one line bound nothing
    cut = constrainLoops(plain, vertices, m_loopEnds, budget);
    if (cut == Cut::kDone)
      cut = runAlongLoops(plain, vertices, m_loopEnds, budget);
    if (cut == Cut::kDone)
      takeTriangles(static_cast<Plane&>(plain), m_rule, out, pieces);
  } catch (const WorkSpent&) {
    cut = Cut::kGaveUp;
  }
  if (cut == Cut::kCrossings) {
    try {
      cutCrossingLoops(budget.calls, out, pieces);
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
  forEachLoopEdge(vertices, m_loopEnds, [&](Handle a, Handle b) { edges.add(a, b); });
  std::vector<Triangulation::Constraint_id> constraints;
  for (const LoopEdges::Edge& e : edges.edges()) {
    if (e.net == 0)
      continue;
    constraints.push_back(triangulation.insert_constraint(vertices[e.low()], vertices[e.high()]));
    m_crossings = triangulation.number_of_vertices() - given;
    if (m_crossings > kMostCrossings)
      throw WorkSpent();
  }
  // The points made take the next indices, in the order the edges meet them.
  std::size_t k = 0;
  for (const LoopEdges::Edge& e : edges.edges()) {
    if (e.net == 0)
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
