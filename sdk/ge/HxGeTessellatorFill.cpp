// What the loops fill once they are cut: the winding of each triangle, spread from the
// outside across the loops' edges, the triangles the rule fills, and the outlines of the area
// they cover, traced round the triangles.
#include "ge/detail/HxGeTessellatorCut.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace hxge_tessellator {
namespace {

// The winding of every triangle, spread from the outside (0) across edges: going from the
// left of an edge a to b to its right takes away how often the loops run from a to b.
template <class Surface>
void spreadWindings(Surface& triangulation)
{
  using Face = typename Surface::Face_handle;
  std::deque<Face> queue;
  for (auto f = triangulation.all_faces_begin(); f != triangulation.all_faces_end(); ++f)
    if (triangulation.is_infinite(f)) {
      f->info().reached = true;
      queue.push_back(f);
    }
  while (!queue.empty()) {
    const Face f = queue.front();
    queue.pop_front();
    for (int i = 0; i < 3; ++i) {
      const Face next = f->neighbor(i);
      if (next->info().reached)
        continue;
      next->info().reached = true;
      next->info().winding = f->info().winding - f->info().along[i];
      queue.push_back(next);
    }
  }
}

bool fills(HxGeTessellator::FillRule rule, const Winding& w)
{
  const int winding = w.loops + w.holes;
  switch (rule) {
  case HxGeTessellator::kNonZero: return winding != 0;
  case HxGeTessellator::kPositive: return winding > 0;
  case HxGeTessellator::kOuterLessHoles: return w.loops % 2 != 0 && w.holes == 0;
  case HxGeTessellator::kEvenOdd: break;
  }
  return winding % 2 != 0;
}

// Numbers the pieces of the filled area: triangles that share a side are in one piece.
template <class Surface>
int numberPieces(Surface& triangulation)
{
  using Face = typename Surface::Face_handle;
  int pieces = 0;
  std::vector<Face> stack;
  for (auto f = triangulation.finite_faces_begin(); f != triangulation.finite_faces_end(); ++f) {
    if (!f->info().filled || f->info().piece >= 0)
      continue;
    f->info().piece = pieces;
    stack.push_back(f);
    while (!stack.empty()) {
      const Face g = stack.back();
      stack.pop_back();
      for (int i = 0; i < 3; ++i) {
        const Face n = g->neighbor(i);
        if (n->info().filled && n->info().piece < 0) {
          n->info().piece = pieces;
          stack.push_back(n);
        }
      }
    }
    ++pieces;
  }
  return pieces;
}

// The side of the outline after side k of triangle f (filled, with no filled triangle across
// it): round its end clockwise, through filled triangles, to the first side with none across.
template <class Face>
std::pair<Face, int> nextSide(Face f, int k)
{
  const auto end = f->vertex(Plane::cw(k));
  for (;;) {
    const int side = Plane::cw(f->index(end));
    const Face across = f->neighbor(side);
    if (!across->info().filled)
      return {f, side};
    f = across;
  }
}

template <class Handle>
double signedArea(const std::vector<Handle>& loop)
{
  double twice = 0.0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const double ax = CGAL::to_double(loop[i]->point().x()), ay = CGAL::to_double(loop[i]->point().y());
    const double bx = CGAL::to_double(loop[(i + 1) % n]->point().x());
    const double by = CGAL::to_double(loop[(i + 1) % n]->point().y());
    twice += ax * by - bx * ay;
  }
  return twice / 2;
}

// Calls emit(loop) for each loop the traced one is made of, cut where it comes back to a
// corner it passed (round a hole that touches the outline there, say).
template <class Handle, class Emit>
void splitAtRepeatedCorners(const std::vector<Handle>& traced, Emit&& emit)
{
  std::vector<Handle> stack;
  std::unordered_map<std::uint32_t, std::size_t> at;
  for (const Handle& v : traced) {
    const auto [seen, added] = at.emplace(v->info().point, stack.size());
    if (added) {
      stack.push_back(v);
      continue;
    }
    const std::size_t start = seen->second;
    if (stack.size() - start >= 3)
      emit(std::vector<Handle>(stack.begin() + std::ptrdiff_t(start), stack.end()));
    for (std::size_t k = start + 1; k < stack.size(); ++k)
      at.erase(stack[k]->info().point);
    stack.resize(start + 1);
  }
  if (stack.size() >= 3)
    emit(std::move(stack));
}

// The outlines round the filled triangles, each piece's turning counter-clockwise and its
// holes' clockwise. Each outline is traced tightly round its own triangles, so that pieces
// that meet at a corner are given apart, then cut where it passes a corner again.
template <class Surface>
void tracePieces(Surface& triangulation, std::vector<HxGeTessellator::Piece>& pieces)
{
  using Face = typename Surface::Face_handle;
  using Handle = typename Surface::Vertex_handle;
  pieces.assign(std::size_t(numberPieces(triangulation)), {});
  std::vector<double> outlineArea(pieces.size(), 0.0);
  std::vector<Handle> traced;
  for (auto f = triangulation.finite_faces_begin(); f != triangulation.finite_faces_end(); ++f)
    for (int i = 0; i < 3; ++i) {
      if (!f->info().filled || f->neighbor(i)->info().filled || (f->info().traced & (1 << i)))
        continue;
      traced.clear();
      for (std::pair<Face, int> side{f, i}; !(side.first->info().traced & (1 << side.second));
           side = nextSide(side.first, side.second)) {
        side.first->info().traced |= 1 << side.second;
        traced.push_back(side.first->vertex(Plane::ccw(side.second)));
      }
      const std::size_t p = std::size_t(f->info().piece);
      HxGeTessellator::Piece& piece = pieces[p];
      splitAtRepeatedCorners(traced, [&](const std::vector<Handle>& loop) {
        std::vector<std::uint32_t> points;
        points.reserve(loop.size());
        for (const Handle& v : loop)
          points.push_back(v->info().point);
        const double area = signedArea(loop);
        if (area <= outlineArea[p]) {
          piece.holes.push_back(std::move(points));
          return;
        }
        // A piece has one outline; another would be a hole of rounding's making.
        if (!piece.outline.empty())
          piece.holes.push_back(std::move(piece.outline));
        piece.outline = std::move(points);
        outlineArea[p] = area;
      });
    }
  pieces.erase(
      std::remove_if(pieces.begin(), pieces.end(), [](const HxGeTessellator::Piece& p) { return p.outline.empty(); }),
      pieces.end());
}

} // namespace

template <class Surface>
void takeTriangles(Surface& triangulation, HxGeTessellator::FillRule rule, std::vector<HxGeTessellator::Triangle>& out,
                   std::vector<HxGeTessellator::Piece>* pieces)
{
  if (triangulation.dimension() < 2)
    return;
  spreadWindings(triangulation);
  for (auto f = triangulation.finite_faces_begin(); f != triangulation.finite_faces_end(); ++f) {
    f->info().filled = fills(rule, f->info().winding);
    if (f->info().filled)
      out.push_back({f->vertex(0)->info().point, f->vertex(1)->info().point, f->vertex(2)->info().point});
  }
  if (pieces)
    tracePieces(triangulation, *pieces);
}

template void takeTriangles(Plane&, HxGeTessellator::FillRule, std::vector<HxGeTessellator::Triangle>&,
                            std::vector<HxGeTessellator::Piece>*);
template void takeTriangles(ExactPlane&, HxGeTessellator::FillRule, std::vector<HxGeTessellator::Triangle>&,
                            std::vector<HxGeTessellator::Piece>*);

} // namespace hxge_tessellator
