/*
 * Turns curve records into polylines. `polyline()` picks the routine by entity name, and trimmed
 * and composite curves come back through it for the curves they are built on. Conic parameters
 * stay in the file's angle units until `conic()` multiplies them by `m_angleUnit`. Alignments are
 * made in two halves, a plan position integrated from curvature and a height read from the
 * vertical profile at the same distance; offset curves are then placed from such stations. Items
 * cut too coarsely are not thrown but gathered in `m_cut`, which `takeCut()` empties.
 */
#include "geometry/Curves.h"

#include "geometry/BSpline.h"
#include "geometry/GeometryError.h"
#include "geometry/NestingGuard.h"
#include "geometry/RequiredRecords.h"

#include <algorithm>

namespace ifcimport {

// Each point is measured against the last one kept, not against its neighbour in the piece, so a
// run of tiny steps still gives a point once it adds up to more than the tolerance. The last point
// of a piece can be dropped in this way.
void appendJoined(Polyline3& out, const Polyline3& piece, double tolerance)
{
  for (const Vec3& p : piece)
    if (out.empty() || length(p - out.back()) > tolerance)
      out.push_back(p);
}

namespace {

// `pieceAt()` asks for 64 steps per length of the piece, so the cap is reached 64 lengths away
// from its start.
constexpr int kMaxSimpsonSteps = 4096;

// The horizontal geometry of one alignment segment, sampled from its start.
struct HorizontalPiece
{
  Vec2 start;
  double direction = 0.0; // radians
  double length = 0.0;
  double startCurvature = 0.0, endCurvature = 0.0; // signed, left positive
};

// Integrates a clothoid-like piece whose curvature changes linearly with the distance.
Vec2 pieceAt(const HorizontalPiece& piece, double s, double* heading)
{
  // Change of curvature per unit of distance. A piece without length gets 0 and is followed as a
  // line or a plain arc, with no division by its length.
  const double k0 = piece.startCurvature, dk = piece.length > 0 ? (piece.endCurvature - k0) / piece.length : 0.0;
  // Straight pieces go first because the arc formula below divides by `k0`.
  if (dk == 0.0 && k0 == 0.0) {
    if (heading)
      *heading = piece.direction;
    return piece.start + Vec2{std::cos(piece.direction), std::sin(piece.direction)} * s;
  }
  // Constant curvature has an exact answer. With direction 0, `k0` 0.1 and `s` 15.708, `theta` is
  // a quarter turn and the point lies (10, 10) from the start: a left bend of radius 10.
  if (dk == 0.0) {
    const double theta = piece.direction + k0 * s;
    if (heading)
      *heading = theta;
    return piece.start +
           Vec2{(std::sin(theta) - std::sin(piece.direction)) / k0, (std::cos(piece.direction) - std::cos(theta)) / k0};
  }
  // Simpson integration of the heading along the piece (a station far past its end gets no
  // more steps than a few lengths of it).
  const double wanted = std::ceil(std::fabs(s) / std::max(piece.length, 1e-9) * 64);
  // Compared before the cast: a NaN or a huge count fails the test and takes the cap, where
  // casting it to int would be undefined. A station at the piece's end gets 64 steps, one very
  // near its start gets 8.
  const int steps = wanted < kMaxSimpsonSteps ? std::max(8, static_cast<int>(wanted)) : kMaxSimpsonSteps;
  const double h = s / steps;
  Vec2 p = piece.start;
  auto dir = [&](double t) {
    // The heading is the integral of the curvature. Over a length of 100 with curvature going from
    // 0 to 0.01, `dk` is 0.0001 and the heading turns by 0.5 radians.
    const double a = piece.direction + k0 * t + 0.5 * dk * t * t;
    return Vec2{std::cos(a), std::sin(a)};
  };
  for (int i = 0; i < steps; ++i) {
    const double t = i * h;
    // Simpson's weights 1, 4, 1 over a sixth of the step. A negative `s` makes `h` negative, and
    // the same sum walks back before the start.
    p = p + (dir(t) + dir(t + h * 0.5) * 4.0 + dir(t + h)) * (h / 6.0);
  }
  if (heading)
    *heading = piece.direction + k0 * s + 0.5 * dk * s * s;
  return p;
}

} // namespace

// The arc runs from `a` through `b` to `c`. The normal is taken from `ab` and `ac` in that order,
// so turning positively about it from `a` meets `b` before `c`; no separate test of direction is
// needed. The samples are evenly spaced in angle, so `b` itself need not be among them.
Polyline3 arcThrough(Vec3 a, Vec3 b, Vec3 c, const Tessellation& tessellation)
{
  const Vec3 ab = b - a, ac = c - a, n = cross(ab, ac);
  const double n2 = dot(n, n);
  // `n2` is the divisor in the centre's formula. It also vanishes where two of the points
  // coincide, so an arc whose end is its start gives the two points `a` and `c`, not a circle.
  if (n2 < 1e-24)
    return {a, c}; // collinear: a straight piece
  // The centre of the circle through the three points. For (0,0,0), (1,1,0), (2,0,0), `n2` is 4
  // and the bracket sums to (8,0,0), which times 1/8 gives the centre (1,0,0).
  const Vec3 centre = a + (cross(n, ab) * dot(ac, ac) + cross(ac, n) * dot(ab, ab)) * (1.0 / (2.0 * n2));
  const Vec3 u = a - centre, axis = normalized(n);
  const double radius = length(u);
  const Vec3 v = cross(axis, u);
  auto angleOf = [&](Vec3 p) {
    const Vec3 d = p - centre;
    double t = std::atan2(dot(d, v) / radius, dot(d, u) / radius);
    return t < 0 ? t + 2 * kPi : t;
  };
  // `angleOf()` measures from `a` and wraps negative angles up by a full turn, so the sweep is
  // never negative and arcs beyond a half turn keep their length.
  const double sweep = angleOf(c);
  const unsigned n2seg = tessellation.segments(radius, sweep);
  Polyline3 out;
  for (unsigned i = 0; i <= n2seg; ++i) {
    const double t = sweep * i / n2seg;
    out.push_back(centre + u * std::cos(t) + v * std::sin(t));
  }
  // The computed end differs from `c` by rounding; the exact point lets the next segment join on
  // it.
  out.back() = c;
  return out;
}

Polyline3 Curves::indexedPolyCurve(const IfcRecord& curve) const
{
  const Polyline3 points = m_placements.pointList(curve, 0);
  const IfcValue& segments = curve.arg(1);
  if (segments.kind != IfcValue::Kind::List)
    return points;
  auto at = [&](const IfcValue& index) {
    const std::optional<std::size_t> i = listIndex(index, points.size());
    if (!i)
      throw GeometryError(curve.label, "a segment index is not a whole number within the point list");
    return points[*i];
  };
  Polyline3 out;
  for (const IfcValue& segment : segments.items()) {
    const IfcValue& indexes = segment.untyped();
    // An arc needs exactly three indexes. Whatever else comes is drawn as straight pieces through
    // all its indexes.
    if (segment.text() == "IFCARCINDEX" && indexes.items().size() == 3)
      appendJoined(out,
                   arcThrough(at(indexes.items()[0]), at(indexes.items()[1]), at(indexes.items()[2]), m_tessellation));
    else {
      Polyline3 line;
      for (const IfcValue& index : indexes.items())
        line.push_back(at(index));
      // Segments usually repeat the point they share: (1, 2) followed by (2, 3) keeps point 2
      // once.
      appendJoined(out, line);
    }
  }
  return out;
}

// A circle or ellipse from parameter start to end (angle units of the file).
Polyline3 Curves::conic(const IfcRecord& curve, double start, double end, bool sense) const
{
  const Transform frame = m_placements.axisPlacement(curve, 0);
  const double a = realOf(curve.arg(1), 0.0);
  // An ellipse without a second semi-axis takes the first for both. A missing first one reads as 0
  // and is refused below.
  const double b = curve.is("IFCELLIPSE") ? realOf(curve.arg(2), a) : a;
  if (a <= 0.0 || b <= 0.0)
    throw GeometryError(curve.label, "the conic has no radius");
  const double t0 = start * m_angleUnit;
  double sweep = end * m_angleUnit - t0;
  if (!std::isfinite(t0) || !std::isfinite(sweep))
    throw GeometryError(curve.label, "the conic's parameters are not finite numbers");
  // The conic is passed once at most in the sense asked: more turns would draw the same
  // points again, and an end before the start goes round to it.
  sweep = std::fmod(sweep, 2 * kPi);
  // An end at or behind the start goes round to it: with the sense, 350 to 10 degrees gives -340,
  // then 20. A full turn leaves `fmod` as 0 and is restored here, so equal parameters mean the
  // whole conic.
  if (sense && sweep <= 1e-12)
    sweep += 2 * kPi;
  else if (!sense && sweep >= -1e-12)
    sweep -= 2 * kPi;
  // The longer semi-axis sets the count, as the larger radius needs the finer division.
  const unsigned n = m_tessellation.segments(std::max(a, b), sweep);
  Polyline3 out;
  for (unsigned i = 0; i <= n; ++i) {
    const double t = t0 + sweep * i / n;
    out.push_back(frame.point({a * std::cos(t), b * std::sin(t), 0.0}));
  }
  return out;
}

// A trimming parameter (attribute `index` of the trimmed curve): the parameter value, or the
// parameter of the trimming point. A point the file lacks is refused, not passed over for the
// fallback.
double Curves::trimParameter(const IfcRecord& curve, std::size_t index, const IfcRecord& basis, double fallback) const
{
  // Two passes, so that a parameter value wins over a point wherever it stands in the list.
  const IfcValueList trims = curve.arg(index).items();
  for (const IfcValue& trim : trims)
    if (trim.kind == IfcValue::Kind::Typed && trim.text() == "IFCPARAMETERVALUE")
      return realOf(trim, fallback);
  for (const IfcValue& trim : trims) {
    const IfcReference r = m_table.reference(curve, index, trim);
    if (r.fault == IfcReference::Fault::Dangling)
      throw GeometryError(curve.label, m_table.failureText(curve, index, r, true));
    if (r.record) {
      const Vec3 q = m_placements.point(r.record);
      if (basis.is("IFCLINE")) {
        const Line line = lineOf(basis);
        // The point is projected on the line, and the parameter counts in lengths of the
        // direction: with direction (2,0,0), a point 6 along is at 12 / 4 = 3. The lower bound
        // keeps a zero direction from dividing by zero.
        return dot(q - line.origin, line.direction) / std::max(dot(line.direction, line.direction), 1e-300);
      }
      return conicParameter(basis, q);
    }
  }
  return fallback;
}

// A line's point and its direction scaled by its magnitude.
Curves::Line Curves::lineOf(const IfcRecord& line) const
{
  // Without a vector the line runs along x with unit magnitude.
  const IfcRecord* vector = optionalRecord(m_table, line, 1);
  return {m_placements.point(line, 0),
          vector ? m_placements.direction(*vector, 0, {1, 0, 0}) * realOf(vector->arg(1), 1.0) : Vec3{1, 0, 0}};
}

// The parameter (angle units of the file) of a point on a circle or ellipse.
double Curves::conicParameter(const IfcRecord& conic, Vec3 point) const
{
  const Vec3 local = m_placements.axisPlacement(conic, 0).inverse().point(point);
  const double a = realOf(conic.arg(1), 1.0), b = conic.is("IFCELLIPSE") ? realOf(conic.arg(2), a) : a;
  // Dividing by the semi-axes gives the parameter `conic()` draws with, not the polar angle. With
  // semi-axes 2 and 1, the point (1.414, 0.707) is at 45 degrees, though seen from the centre at
  // about 27. The result can be negative; `conic()` wraps the sweep, so this does no harm.
  return std::atan2(local.y / b, local.x / a) / m_angleUnit;
}

Polyline3 Curves::arcBetween(const IfcRecord& conic, Vec3 from, Vec3 to, bool sense) const
{
  const double start = conicParameter(conic, from);
  // Ends that coincide mean the whole conic. Equal parameters make `conic()` go all the way round,
  // where two angles differing by rounding could give a sliver instead.
  const double end = length(to - from) < 1e-9 ? start : conicParameter(conic, to);
  Polyline3 out = this->conic(conic, start, end, sense);
  // The ends are set to the points given, so that neighbouring edges meet exactly, whatever
  // rounding the angles brought.
  out.front() = from;
  out.back() = to;
  return out;
}

Polyline3 Curves::trimmed(const IfcRecord& curve) const
{
  const IfcRecord& basis = requiredRecord(m_table, curve, 0, "the trimmed curve has no basis curve");
  // Only an explicit F reverses; an unset sense counts as agreeing.
  const bool sense = textOf(curve.arg(3)) != "F";
  if (basis.is("IFCCIRCLE") || basis.is("IFCELLIPSE"))
    return conic(basis, trimParameter(curve, 1, basis, 0.0), trimParameter(curve, 2, basis, 360.0), sense);
  if (basis.is("IFCLINE")) {
    const Line line = lineOf(basis);
    const double t0 = trimParameter(curve, 1, basis, 0.0), t1 = trimParameter(curve, 2, basis, 1.0);
    // The order of the trims gives the direction of a line.
    return {line.origin + line.direction * t0, line.origin + line.direction * t1};
  }
  Polyline3 points = polyline(basis);
  if (!sense)
    std::reverse(points.begin(), points.end());
  return points;
}

Polyline3 Curves::composite(const IfcRecord& curve) const
{
  Polyline3 out;
  // A segment the file does not give would leave a gap, which a profile closes across.
  for (const IfcRecord* segment : requiredRecords(m_table, curve, 0)) {
    Polyline3 piece = polyline(requiredRecord(m_table, *segment, 2, "the curve segment has no parent curve"));
    // Reversed before the ends are compared below, since the joint is at the end the segment is
    // entered by.
    if (textOf(segment->arg(1)) == "F")
      std::reverse(piece.begin(), piece.end());
    // A segment that starts a hair from where the last one ended (an arc's end computed
    // from its angles) starts there: apart, the two would leave a slit in the solid.
    if (!out.empty() && !piece.empty() && length(piece.front() - out.back()) <= m_tessellation.precision)
      piece.front() = out.back();
    // After the snap the first point equals the last one kept, so it is dropped as a repeat.
    appendJoined(out, piece);
  }
  // The same where the last segment comes back to the first.
  if (out.size() > 2 && length(out.front() - out.back()) <= m_tessellation.precision)
    out.back() = out.front();
  return out;
}

Polyline3 Curves::polyline(const IfcRecord& curve) const
{
  // Held for the whole call, as `trimmed()` and `composite()` call back into this function for
  // curves that may themselves be nested.
  const NestingGuard nesting(m_nesting, curve.label);
  charge(curve);
  if (curve.is("IFCPOLYLINE")) {
    // A point the file does not hold, passed over, would cut the corner.
    Polyline3 out;
    for (const IfcRecord* p : m_placements.namedList(curve, 0))
      out.push_back(m_placements.point(p));
    return out;
  }
  if (curve.is("IFCINDEXEDPOLYCURVE"))
    return indexedPolyCurve(curve);
  if (curve.is("IFCCIRCLE") || curve.is("IFCELLIPSE")) {
    // The end is a full turn in the file's units, 360 where they are degrees, because `conic()`
    // multiplies by the unit again.
    Polyline3 out = conic(curve, 0.0, 2 * kPi / m_angleUnit, true);
    return out;
  }
  if (curve.is("IFCBSPLINECURVEWITHKNOTS") || curve.is("IFCRATIONALBSPLINECURVEWITHKNOTS")) {
    const BSplineCurve spline = bsplineCurve(curve, m_placements);
    return spline.sampleWithin(m_tessellation.deviation, std::max(4u, 2 * static_cast<unsigned>(spline.knots.degree)),
                               Tessellation::kMaxSegments);
  }
  if (curve.is("IFCTRIMMEDCURVE"))
    return trimmed(curve);
  if (curve.is("IFCCOMPOSITECURVE") || curve.is("IFCCOMPOSITECURVEONSURFACE") || curve.is("IFC2DCOMPOSITECURVE"))
    return composite(curve);
  if (curve.is("IFCALIGNMENTCURVE"))
    return alignmentCurve(curve);
  if (curve.is("IFCOFFSETCURVEBYDISTANCES"))
    return offsetCurve(curve);
  throw GeometryError(curve.label, "unsupported curve " + std::string(curve.entity));
}

// A start or end that is not finite stands for one not given; with neither, the whole curve is
// returned.
Polyline3 Curves::polylineBetween(const IfcRecord& curve, double start, double end) const
{
  if (!std::isfinite(start) && !std::isfinite(end))
    return polyline(curve);
  if (curve.is("IFCCIRCLE") || curve.is("IFCELLIPSE")) {
    const double full = 2 * kPi / m_angleUnit;
    const double from = std::isfinite(start) ? start : 0.0, to = std::isfinite(end) ? end : from + full;
    // A span of a full turn or more is the whole curve, drawn from parameter 0 and not from
    // `start`. In degrees, a start of 90 without an end gives 90 to 450 and lands here.
    if (!(std::fabs(to - from) < full * (1 - 1e-12)))
      return polyline(curve);
    // This path goes straight to `conic()` and so makes the charge that `polyline()` makes on the
    // others.
    charge(curve);
    // Drawn from the lower parameter to the higher: 90 to 30 gives the 60 degrees between them,
    // not the 300 the other way round.
    return to >= from ? conic(curve, from, to, true) : conic(curve, to, from, true);
  }
  if (!curve.is("IFCPOLYLINE"))
    return polyline(curve);
  Polyline3 points = polyline(curve);
  // A polyline's parameter is its point number, with fractions along the segment that follows:
  // five points run from 0 to 4.
  const double last = points.size() > 1 ? double(points.size() - 1) : 0.0;
  double from = std::isfinite(start) ? std::clamp(start, 0.0, last) : 0.0;
  double to = std::isfinite(end) ? std::clamp(end, 0.0, last) : last;
  if (from > to)
    std::swap(from, to);
  // Exporters write 0 and 1 for the whole of a polyline of many points, from its start to its
  // end: read so, as it was meant, rather than as its first segment.
  if (from == 0.0 && to == 1.0 && last > 1.0)
    to = last;
  auto at = [&](double u) {
    // Capped so that the last parameter falls at the end of the last segment: of five points, 4
    // gives `k` 3 and a fraction of 1. With fewer than two points the unsigned subtraction would
    // wrap, so the size is tested before the first call.
    const std::size_t k = std::min(static_cast<std::size_t>(u), points.size() - 2);
    return points[k] + (points[k + 1] - points[k]) * (u - double(k));
  };
  // An empty stretch returns the whole polyline.
  if (!(to > from) || points.size() < 2)
    return points;
  Polyline3 out{at(from)};
  // Only points strictly inside the stretch are added, as both ends are computed: 1.5 to 3 adds
  // point 2, and `at(to)` supplies point 3 once.
  for (std::size_t k = static_cast<std::size_t>(std::floor(from)) + 1; double(k) < to; ++k)
    out.push_back(points[k]);
  out.push_back(at(to));
  return out;
}

// Gives the tessellation's own count, but notes the item when that count is held below what the
// deviation asks. It is called once per curved alignment piece, so one item can be noted several
// times.
unsigned Curves::segments(const IfcRecord& item, double radius, double angle) const
{
  if (m_tessellation.isCut(radius, angle))
    m_cut.emplace_back(item.label, "the item is cut in fewer segments than its deviation asks: it is too long",
                       ItemOutcome::DrawnAnotherWay);
  return m_tessellation.segments(radius, angle);
}

std::vector<GeometryError> Curves::takeCut() const
{
  std::vector<GeometryError> taken;
  // The swap leaves `m_cut` empty, so each note is handed out once.
  taken.swap(m_cut);
  return taken;
}

// The height is dropped, and so is a closing point that repeats the first: the loop closes
// implicitly.
std::vector<Vec2> Curves::loop(const IfcRecord& curve) const
{
  std::vector<Vec2> out;
  for (const Vec3& p : polyline(curve))
    out.push_back({p.x, p.y});
  // The tolerance lets through little but exact repeats. `composite()` copies its first point over
  // a last one within precision, so its closed curves meet this test.
  if (out.size() > 1 && std::fabs(out.front().x - out.back().x) + std::fabs(out.front().y - out.back().y) < 1e-12)
    out.pop_back();
  return out;
}

namespace {

std::vector<HorizontalPiece> horizontalPieces(const IfcRecordTable& table, const Placements& placements,
                                              const IfcRecord& horizontal, double angleUnit)
{
  std::vector<HorizontalPiece> pieces;
  for (const IfcRecord* segment : requiredRecords(table, horizontal, 1)) {
    const IfcRecord* geometry = &requiredRecord(table, *segment, 3, "the alignment segment has no geometry");
    HorizontalPiece piece;
    const Vec3 start = placements.point(*geometry, 0);
    piece.start = {start.x, start.y};
    piece.direction = realOf(geometry->arg(1), 0.0) * angleUnit;
    piece.length = realOf(geometry->arg(2), 0.0);
    // A radius of 0 or none means straight, hence curvature 0, as where a transition leaves a
    // straight. A clockwise radius of 200 gives -0.005.
    auto curvature = [](double radius, bool ccw) { return radius > 0.0 ? (ccw ? 1.0 : -1.0) / radius : 0.0; };
    // Equal curvatures send `pieceAt()` to its exact arc, without integration.
    if (geometry->is("IFCCIRCULARARCSEGMENT2D"))
      piece.startCurvature = piece.endCurvature =
          curvature(realOf(geometry->arg(3), 0.0), textOf(geometry->arg(4)) == "T");
    else if (geometry->is("IFCTRANSITIONCURVESEGMENT2D")) {
      piece.startCurvature = curvature(realOf(geometry->arg(3), 0.0), textOf(geometry->arg(5)) == "T");
      piece.endCurvature = curvature(realOf(geometry->arg(4), 0.0), textOf(geometry->arg(6)) == "T");
    } else if (!geometry->is("IFCLINESEGMENT2D"))
      throw GeometryError(geometry->label, "unsupported alignment segment " + std::string(geometry->entity));
    pieces.push_back(piece);
  }
  return pieces;
}

// Height along the vertical profile at a distance; 0 without one.
double heightAt(const IfcRecordTable& table, const IfcRecord* vertical, double distance)
{
  if (!vertical)
    return 0.0;
  const std::vector<const IfcRecord*> segments = requiredRecords(table, *vertical, 0);
  const IfcRecord* chosen = nullptr;
  // Takes the last segment that starts no later than the distance, which relies on the file
  // listing them in order. Before the first start, the first is used and `x` is negative. The
  // small slack puts a station on a joint in the later segment despite rounding.
  for (const IfcRecord* s : segments)
    if (realOf(s->arg(3), 0.0) <= distance + 1e-9 || !chosen)
      chosen = s;
  if (!chosen)
    return 0.0;
  const double x = distance - realOf(chosen->arg(3), 0.0);
  const double h0 = realOf(chosen->arg(5), 0.0), g0 = realOf(chosen->arg(6), 0.0);
  if (chosen->is("IFCALIGNMENT2DVERSEGPARABOLICARC")) {
    const double k = realOf(chosen->arg(7), 0.0);
    const double sign = textOf(chosen->arg(8)) == "T" ? 1.0 : -1.0;
    // With gradient 0.02, constant 1000 and sign 1, 100 along rises 2 + 5 = 7. Without a positive
    // constant the gradient alone is followed.
    return h0 + g0 * x + (k > 0 ? sign * x * x / (2.0 * k) : 0.0);
  }
  if (chosen->is("IFCALIGNMENT2DVERSEGCIRCULARARC")) {
    const double r = realOf(chosen->arg(7), 0.0);
    const double sign = textOf(chosen->arg(8)) == "T" ? 1.0 : -1.0;
    if (r <= 0.0)
      return h0 + g0 * x;
    // The arc's centre sits off the start point, square to its gradient.
    const double s0 = g0 / std::sqrt(1 + g0 * g0), c0 = 1 / std::sqrt(1 + g0 * g0);
    const double cx = -sign * r * s0, cy = sign * r * c0;
    const double dx = x - cx;
    // Held at 0 past the arc's horizontal reach, where the root would be NaN; the height then
    // stays level with the centre.
    const double root = std::sqrt(std::max(0.0, r * r - dx * dx));
    // The sign picks the half of the circle that holds the start. For radius 1000, gradient 0 and
    // sign 1, `cy` is 1000 and the root at 100 along is 994.987, a rise of 5.013; at 0 the two
    // cancel and leave `h0`.
    return h0 + cy - sign * root;
  }
  return h0 + g0 * x;
}

} // namespace

Curves::Station Curves::alignmentStation(const IfcRecord& curve, double distance) const
{
  const IfcRecord* horizontal = &requiredRecord(m_table, curve, 0, "the alignment curve has no horizontal part");
  const std::vector<HorizontalPiece> pieces = horizontalPieces(m_table, m_placements, *horizontal, m_angleUnit);
  if (pieces.empty())
    throw GeometryError(curve.label, "the alignment has no segments");
  // Stations count from the horizontal part's own start distance, while the pieces count from 0.
  double along = distance - realOf(horizontal->arg(0), 0.0);
  std::size_t i = 0;
  // Stops at the last piece, so a station past the end continues that piece's curve. With lengths
  // 50 and 30, 60 along is 10 into the second and 100 is 50 into it. A station before the start
  // stays in the first with a negative distance.
  while (i + 1 < pieces.size() && along > pieces[i].length)
    along -= pieces[i++].length;
  double heading = 0.0;
  const Vec2 p = pieceAt(pieces[i], along, &heading);
  // The profile is read at the full distance, not at `along`, since its segments carry their own
  // start distances. The tangent returned is that of the plan, level whatever the gradient.
  const double h = heightAt(m_table, optionalRecord(m_table, curve, 1), distance);
  return {{p.x, p.y, h}, {std::cos(heading), std::sin(heading), 0.0}};
}

// A curve through points at distances along an alignment, moved sideways and up.
Polyline3 Curves::offsetCurve(const IfcRecord& curve) const
{
  const IfcRecord* basis = optionalRecord(m_table, curve, 0);
  if (!basis || !basis->is("IFCALIGNMENTCURVE"))
    throw GeometryError(curve.label, "the offset curve's basis is not an alignment curve");
  const std::vector<const IfcRecord*> offsets = requiredRecords(m_table, curve, 1);
  if (offsets.empty())
    throw GeometryError(curve.label, "the offset curve has no offsets");
  Polyline3 out;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    // Between two given stations the curve follows the alignment, so sample the stretch.
    const double from = realOf(offsets[i]->arg(0), 0.0);
    const double to = i + 1 < offsets.size() ? realOf(offsets[i + 1]->arg(0), from) : from;
    // Eight steps cover a stretch without its end, which the next stretch gives as its first
    // point; the last offset adds one point. Three offsets give 17.
    const unsigned steps = i + 1 < offsets.size() ? 8 : 1;
    for (unsigned k = 0; k < steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const double lateral = realOf(offsets[i]->arg(1), 0.0) * (1 - t) +
                             (i + 1 < offsets.size() ? realOf(offsets[i + 1]->arg(1), 0.0) : 0.0) * t;
      const double vertical = realOf(offsets[i]->arg(2), 0.0) * (1 - t) +
                              (i + 1 < offsets.size() ? realOf(offsets[i + 1]->arg(2), 0.0) : 0.0) * t;
      const Station s = alignmentStation(*basis, from + (to - from) * t);
      // Up crossed with the level tangent points left, so a positive lateral offset lies to the
      // left and is not tilted by the gradient.
      const Vec3 left = normalized(cross({0, 0, 1}, s.tangent));
      out.push_back(s.point + left * lateral + Vec3{0, 0, vertical});
    }
  }
  return out;
}

Polyline3 Curves::alignmentCurve(const IfcRecord& curve) const
{
  const IfcRecord* horizontal = &requiredRecord(m_table, curve, 0, "the alignment curve has no horizontal part");
  const IfcRecord* vertical = optionalRecord(m_table, curve, 1);
  double distance = realOf(horizontal->arg(0), 0.0);
  Polyline3 out;
  for (const HorizontalPiece& piece : horizontalPieces(m_table, m_placements, *horizontal, m_angleUnit)) {
    // Mean curvature times length is the angle turned: from 0 to 0.01 over 100, 0.5 radians.
    const double bend = std::fabs(piece.endCurvature + piece.startCurvature) * 0.5 * piece.length;
    // Holds the greater curvature of the two ends; its inverse, the tightest radius, decides the
    // count.
    const double radius = std::max(std::fabs(piece.startCurvature), std::fabs(piece.endCurvature));
    unsigned n = radius > 0 ? segments(curve, 1.0 / radius, std::max(bend, 1e-3)) : 1;
    // A straight piece would otherwise give only its two ends and miss every change of height
    // between them.
    if (vertical)
      n = std::max(n, 16u);
    Polyline3 samples;
    for (unsigned k = 0; k <= n; ++k) {
      const double s = piece.length * k / n;
      const Vec2 p = pieceAt(piece, s, nullptr);
      samples.push_back({p.x, p.y, heightAt(m_table, vertical, distance + s)});
    }
    appendJoined(out, samples);
    // Moved on only after sampling, because the heights above are read at the piece's start
    // distance plus `s`.
    distance += piece.length;
  }
  return out;
}

} // namespace ifcimport
