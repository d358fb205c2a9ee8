#include "geometry/HatchPattern.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

// The parts of the stretch [from, to] along the line that the dashes draw, the pattern
// starting at parameter 0; false, drawing nothing, when they would take the segments past
// `limit`. Each dash's place is reckoned from its period's number, so that a dash too short
// to move a far-off parameter still ends the walk.
bool addDashed(const Point2& origin, const Point2& u, double from, double to, const std::vector<double>& dashes,
               std::size_t limit, std::vector<Segment2>& out)
{
  const auto at = [&](double s) { return Point2{origin.x + u.x * s, origin.y + u.y * s}; };
  double period = 0.0;
  std::size_t drawn = 0;
  for (double d : dashes) {
    period += std::fabs(d);
    drawn += d >= 0 ? 1 : 0;
  }
  if (dashes.empty() || !(period > 1e-12)) {
    out.push_back({at(from), at(to)});
    return out.size() <= limit;
  }
  // Gaps alone draw nothing, however many periods the stretch holds.
  if (drawn == 0)
    return true;
  const double first = std::floor(from / period);
  const double periods = std::max(0.0, std::ceil(to / period) - first + 1.0);
  if (!(periods * double(drawn) <= double(limit - std::min(limit, out.size()))))
    return false;
  for (std::size_t k = 0; k < std::size_t(periods); ++k) {
    double s = (first + double(k)) * period;
    for (double d : dashes) {
      const double length = std::fabs(d);
      const double a = std::max(s, from), b = std::min(s + length, to);
      if (d >= 0 && b > a)
        out.push_back({at(a), at(d == 0 ? a : b)});
      s += length;
    }
  }
  return true;
}

} // namespace

bool patternSegments(const std::vector<PatternLine>& pattern, const std::vector<Loop>& loops, std::size_t limit,
                     std::vector<Segment2>& out)
{
  for (const PatternLine& line : pattern) {
    const Point2 u{std::cos(line.angle), std::sin(line.angle)};
    const Point2 n{-u.y, u.x};
    const double spacing = line.offset.x * n.x + line.offset.y * n.y;
    if (!(std::fabs(spacing) > 1e-9))
      continue;
    double low = INFINITY, high = -INFINITY;
    for (const Loop& loop : loops)
      for (const Point2& p : loop) {
        const double d = p.x * n.x + p.y * n.y;
        low = std::min(low, d);
        high = std::max(high, d);
      }
    const double baseN = line.base.x * n.x + line.base.y * n.y;
    double k0 = std::ceil((low - baseN) / spacing), k1 = std::floor((high - baseN) / spacing);
    if (k0 > k1)
      std::swap(k0, k1);
    if (!(k1 - k0 <= double(limit)))
      return false;
    // Counted from the first line: a far-off line number no longer grows by one.
    const auto lineCount = std::size_t(k1 - k0) + 1;
    for (std::size_t step = 0; step < lineCount; ++step) {
      const double k = k0 + double(step);
      const Point2 origin{line.base.x + line.offset.x * k, line.base.y + line.offset.y * k};
      const double d = origin.x * n.x + origin.y * n.y;
      std::vector<double> hits;
      for (const Loop& loop : loops)
        for (std::size_t i = 0; loop.size() > 1 && i < loop.size(); ++i) {
          const Point2& a = loop[i];
          const Point2& b = loop[(i + 1) % loop.size()];
          const double da = a.x * n.x + a.y * n.y - d, db = b.x * n.x + b.y * n.y - d;
          if ((da > 0) == (db > 0))
            continue;
          const double t = da / (da - db);
          const Point2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
          hits.push_back((p.x - origin.x) * u.x + (p.y - origin.y) * u.y);
        }
      std::sort(hits.begin(), hits.end());
      for (std::size_t h = 0; h + 1 < hits.size(); h += 2)
        if (!addDashed(origin, u, hits[h], hits[h + 1], line.dashes, limit, out))
          return false;
    }
  }
  return true;
}

} // namespace dxfimport
