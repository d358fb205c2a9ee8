#include "fonts/HxSrVisGlyphOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ge/HxGeTessellator.h"

namespace {

// A curve's run is cut into at most this many pieces: a letter's curves span a few pixels.
constexpr int kMostPieces = 64;

struct Flattener
{
  double tolerance;
  std::vector<std::vector<HxGePoint2d>> loops;
  HxGePoint2d pen;

  static HxGePoint2d point(const FT_Vector* v) { return HxGePoint2d(double(v->x) / 64.0, double(v->y) / 64.0); }

  // Pieces for a curve whose control points lie `bulge` from its chord at most: a Bézier
  // curve cut into n pieces lies within bulge / n^2 of their chords, about.
  int piecesFor(double bulge) const { return std::clamp(int(std::ceil(std::sqrt(bulge / tolerance))), 1, kMostPieces); }

  void add(const HxGePoint2d& p)
  {
    if (!loops.empty() && (loops.back().empty() || loops.back().back() != p))
      loops.back().push_back(p);
    pen = p;
  }
};

// How far the middle of three control points lies off the line of the outer two, twice.
double secondDifference(const HxGePoint2d& a, const HxGePoint2d& b, const HxGePoint2d& c)
{
  return std::hypot(a.x - 2.0 * b.x + c.x, a.y - 2.0 * b.y + c.y);
}

Flattener& of(void* user)
{
  return *static_cast<Flattener*>(user);
}

int moveTo(const FT_Vector* to, void* user)
{
  Flattener& f = of(user);
  f.loops.emplace_back();
  f.add(Flattener::point(to));
  return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
  of(user).add(Flattener::point(to));
  return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
  Flattener& f = of(user);
  const HxGePoint2d p0 = f.pen, p1 = Flattener::point(control), p2 = Flattener::point(to);
  const double bulge = secondDifference(p0, p1, p2) / 4.0;
  const int n = f.piecesFor(bulge);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / double(n), s = 1.0 - t;
    f.add(HxGePoint2d(s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x, s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y));
  }
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
  Flattener& f = of(user);
  const HxGePoint2d p0 = f.pen, p1 = Flattener::point(c1), p2 = Flattener::point(c2), p3 = Flattener::point(to);
  const double bulge = std::max(secondDifference(p0, p1, p2), secondDifference(p1, p2, p3)) * 0.75;
  const int n = f.piecesFor(bulge);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / double(n), s = 1.0 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    f.add(HxGePoint2d(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y));
  }
  return 0;
}

} // namespace

HxSrVisFont::GlyphShape glyphShapeOf(const FT_Outline& outline, double tolerance,
                                     const std::function<HxGePoint2d(double x, double y)>& place)
{
  HxSrVisFont::GlyphShape shape;
  Flattener flattener{tolerance, {}, HxGePoint2d()};
  FT_Outline_Funcs funcs = {};
  funcs.move_to = moveTo;
  funcs.line_to = lineTo;
  funcs.conic_to = conicTo;
  funcs.cubic_to = cubicTo;
  FT_Outline copy = outline; // FreeType takes it as its own to walk, and changes nothing of it
  if (FT_Outline_Decompose(&copy, &funcs, &flattener))
    return shape;
  HxGeTessellator tessellator(outline.flags & FT_OUTLINE_EVEN_ODD_FILL ? HxGeTessellator::kEvenOdd
                                                                       : HxGeTessellator::kNonZero);
  for (std::vector<HxGePoint2d>& loop : flattener.loops) {
    if (loop.size() > 1 && loop.front() == loop.back())
      loop.pop_back();
    if (loop.size() >= 3)
      tessellator.addLoop(loop);
  }
  const std::vector<HxGeTessellator::Triangle> triangles = tessellator.triangles();
  if (triangles.empty())
    return shape;
  for (const std::vector<HxGePoint2d>& loop : flattener.loops) {
    if (loop.size() < 3)
      continue;
    for (const HxGePoint2d& p : loop)
      shape.points.push_back(place(p.x, p.y));
    shape.loopEnds.push_back(std::uint32_t(shape.points.size()));
  }
  for (const HxGeTessellator::MadePoint& p : tessellator.madePoints())
    shape.points.push_back(place(p.x, p.y));
  // Counter-clockwise in the outline's y up is clockwise in the cell's y down, as the cell's
  // own triangles turn.
  for (const HxGeTessellator::Triangle& t : triangles)
    shape.triangles.push_back({t[0], t[1], t[2]});
  return shape;
}

// Outlines are cut within this share of an atlas pixel of their curves: drawn 20 times the
// atlas's size, two thirds of a screen pixel. Every piece is filled and drawn around as a
// line: finer cuts cost a drawing of many texts more than they show.
constexpr double kOutlineTolerance = 1.0 / 32.0;

HxSrVisFont::GlyphShape glyphShapeInCell(const FT_Outline& outline, long start, long inkLeft, long baselineRow,
                                         unsigned cellWidth, unsigned cellHeight)
{
  const double width = double(cellWidth), height = double(cellHeight) - 1.0;
  if (!(height > 0.0))
    return HxSrVisFont::GlyphShape();
  return glyphShapeOf(outline, kOutlineTolerance, [&](double x, double y) {
    const double texelX = double(start) + x - double(inkLeft);
    const double texelY = double(baselineRow) - y;
    return HxGePoint2d((texelX - 1.0) / width, (texelY - 1.0) / height);
  });
}
