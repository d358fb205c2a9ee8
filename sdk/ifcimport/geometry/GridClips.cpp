/*
 * Clips loops against lines of constant u or v, one limit at a time; a band is two such clips in
 * turn. RowParts does the same for a rising series of rows: it sorts the loop's sides once by
 * lowest end, carries the sides that still reach the current row from call to call, and clips just
 * their end points.
 */
#include "geometry/GridClips.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {

namespace {

// Walks the sides in turn, keeping each start point inside and adding a point where a side crosses
// the limit. A point on the limit counts as inside. `out` is cleared first, so it must not be the
// loop itself.
void clipInto(const std::vector<Vec2>& loop, int axis, double limit, bool above, std::vector<Vec2>& out)
{
  auto coordinate = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  auto inside = [&](Vec2 p) { return above ? coordinate(p) >= limit : coordinate(p) <= limit; };
  out.clear();
  out.reserve(loop.size() + 2); // a convex loop gains a point at most
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
    if (inside(a))
      out.push_back(a);
    if (inside(a) != inside(b)) {
      // One end is inside and the other not, so the coordinates differ and the divisor is not
      // zero. From 1 to 5 with limit 2, t is 0.25.
      const double t = (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
      out.push_back(a + (b - a) * t);
    }
  }
}

} // namespace

std::vector<Vec2> clipped(const std::vector<Vec2>& loop, int axis, double limit, bool above)
{
  std::vector<Vec2> out;
  clipInto(loop, axis, limit, above, out);
  return out;
}

std::vector<Vec2> clippedBetween(const std::vector<Vec2>& loop, int axis, double low, double high)
{
  return clipped(clipped(loop, axis, low, true), axis, high, false);
}

void clippedBetween(const std::vector<Vec2>& loop, int axis, double low, double high, std::vector<Vec2>& scratch,
                    std::vector<Vec2>& part)
{
  clipInto(loop, axis, low, true, scratch);
  clipInto(scratch, axis, high, false, part);
}

RowParts::RowParts(const std::vector<Vec2>& loop) : m_loop(&loop)
{
  // A y that is not a number would give the sort below no consistent order.
  m_plain = loop.size() < kFewPoints ||
            !std::all_of(loop.begin(), loop.end(), [](const Vec2& p) { return std::isfinite(p.y); });
  if (m_plain)
    return;
  m_sides.resize(loop.size());
  for (std::uint32_t i = 0; i < m_sides.size(); ++i)
    m_sides[i] = i;
  std::sort(m_sides.begin(), m_sides.end(), [&](std::uint32_t a, std::uint32_t b) { return lowest(a) < lowest(b); });
}

void RowParts::between(double low, double high, std::vector<Vec2>& part)
{
  const std::vector<Vec2>& loop = *m_loop;
  if (m_plain) {
    clippedBetween(loop, 1, low, high, m_scratch, part);
    return;
  }
  // m_next never goes back, so each side enters once, and a row lower than an earlier one would
  // miss sides already dropped.
  for (; m_next < m_sides.size() && lowest(m_sides[m_next]) <= high; ++m_next)
    m_reaching.push_back(m_sides[m_next]);
  // A side wholly below this row is below every row above it.
  m_reaching.erase(
      std::remove_if(m_reaching.begin(), m_reaching.end(), [&](std::uint32_t side) { return highest(side) < low; }),
      m_reaching.end());
  // Where the loop starts matters not: the points passed over add nothing wherever it starts.
  const auto n = static_cast<std::uint32_t>(loop.size());
  m_kept.clear();
  for (std::uint32_t side : m_reaching)
    m_kept.insert(m_kept.end(), {side, (side + 1) % n});
  // Sorting restores the loop's order, and neighbouring sides list their shared point twice. In a
  // loop of 20, sides 19 and 0 give {19, 0, 0, 1}, which becomes {0, 1, 19}.
  std::sort(m_kept.begin(), m_kept.end());
  m_kept.erase(std::unique(m_kept.begin(), m_kept.end()), m_kept.end());
  if (m_kept.size() == loop.size()) {
    clippedBetween(loop, 1, low, high, m_scratch, part);
    return;
  }
  m_keptPoints.clear();
  for (std::uint32_t i : m_kept)
    m_keptPoints.push_back(loop[i]);
  // A side that bridges passed-over points has both ends beyond the same limit, so the clip drops
  // it.
  clippedBetween(m_keptPoints, 1, low, high, m_scratch, part);
}

double RowParts::lowest(std::uint32_t side) const
{
  const std::vector<Vec2>& loop = *m_loop;
  return std::min(loop[side].y, loop[(side + 1) % loop.size()].y);
}

double RowParts::highest(std::uint32_t side) const
{
  const std::vector<Vec2>& loop = *m_loop;
  return std::max(loop[side].y, loop[(side + 1) % loop.size()].y);
}

} // namespace ifcimport
