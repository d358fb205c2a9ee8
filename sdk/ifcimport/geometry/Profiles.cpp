#include "geometry/Profiles.h"

#include "geometry/EvenOddRegions.h"
#include "geometry/GeometryError.h"
#include "geometry/NestingGuard.h"
#include "geometry/RequiredRecords.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ifcimport {
namespace {

std::vector<Vec2> rectangle(double w, double h)
{
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

// A symmetric outline given by its right half from bottom to top, mirrored to the left.
std::vector<Vec2> mirroredOutline(const std::vector<Vec2>& rightHalf)
{
  std::vector<Vec2> out(rightHalf);
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
    out.push_back({-it->x, it->y});
  return out;
}

void transformRegion(Region& region, const Transform& t)
{
  auto apply = [&](std::vector<Vec2>& loop) {
    for (Vec2& p : loop) {
      const Vec3 q = t.point({p.x, p.y, 0});
      p = {q.x, q.y};
    }
  };
  apply(region.outer);
  for (auto& hole : region.holes)
    apply(hole);
}

// The larger side of the loop's box.
double extentOf(const std::vector<Vec2>& loop)
{
  if (loop.empty())
    return 0.0;
  Vec2 low = loop.front(), high = loop.front();
  for (const Vec2& p : loop) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return std::max(high.x - low.x, high.y - low.y);
}

} // namespace

std::vector<Vec2> Profiles::ellipse(double a, double b) const
{
  return ellipse(a, b, std::max(3u, m_curves.tessellation().segments(std::max(a, b), 2 * kPi)));
}

std::vector<Vec2> Profiles::ellipse(double a, double b, unsigned n) const
{
  std::vector<Vec2> out;
  for (unsigned i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    out.push_back({a * std::cos(t), b * std::sin(t)});
  }
  return out;
}

std::vector<Vec2> Profiles::filleted(const std::vector<Vec2>& outline, const std::vector<double>& radii) const
{
  const std::size_t n = outline.size();
  auto side = [&](std::size_t from, std::size_t to) { return outline[to] - outline[from]; };
  auto lengthOf = [](Vec2 v) { return std::sqrt(dot(v, v)); };
  // How far from each corner its arc touches the two sides.
  std::vector<double> reach(n, 0.0), angle(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = side(i, (i + n - 1) % n), b = side(i, (i + 1) % n);
    const double r = i < radii.size() ? radii[i] : 0.0;
    if (!(r > 0.0) || lengthOf(a) == 0.0 || lengthOf(b) == 0.0)
      continue;
    angle[i] = std::acos(std::clamp(dot(a, b) / (lengthOf(a) * lengthOf(b)), -1.0, 1.0));
    if (angle[i] > 1e-6 && angle[i] < kPi - 1e-6)
      reach[i] = r / std::tan(angle[i] / 2);
  }
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t before = (i + n - 1) % n, after = (i + 1) % n;
    const Vec2 corner = outline[i], a = side(i, before), b = side(i, after);
    // A radius that does not fit beside its neighbours' leaves the corner sharp.
    const double slack = 1e-9 * (lengthOf(a) + lengthOf(b));
    if (reach[i] == 0.0 || reach[i] + reach[before] > lengthOf(a) + slack ||
        reach[i] + reach[after] > lengthOf(b) + slack) {
      out.push_back(corner);
      continue;
    }
    const double r = radii[i];
    const Vec2 ua = a * (1.0 / lengthOf(a)), ub = b * (1.0 / lengthOf(b)), bisector = ua + ub;
    const Vec2 centre = corner + bisector * (r / std::sin(angle[i] / 2) / lengthOf(bisector));
    const Vec2 from = corner + ua * reach[i] - centre, to = corner + ub * reach[i] - centre;
    const double sweep = std::atan2(cross(from, to), dot(from, to)), start = std::atan2(from.y, from.x);
    const unsigned pieces = m_curves.tessellation().segments(r, std::fabs(sweep));
    for (unsigned k = 0; k <= pieces; ++k) {
      const double t = start + sweep * k / pieces;
      out.push_back(centre + Vec2{std::cos(t), std::sin(t)} * r);
    }
  }
  return out;
}

Region Profiles::parameterized(const IfcRecord& p) const
{
  auto arg = [&](std::size_t i, double fallback = 0.0) { return realOf(p.arg(i), fallback); };
  auto positive = [&](std::size_t i) {
    const double v = arg(i);
    if (v == 0.0)
      throw EmptySolid(p.label, "the profile has a dimension of zero");
    if (!(v > 0.0))
      throw GeometryError(p.label, "the profile has a dimension that is not positive");
    return v;
  };
  Region r;
  // A sloped flange (web, leg) keeps its thickness at the middle of its outstand: the slope
  // (argument i) makes a face stand out by this much at its root and in by as much at its tip.
  auto slope = [&](std::size_t i) { return std::tan(arg(i) * m_curves.angleUnit()); };
  auto taper = [&](std::size_t i, double outstand, double thickness) {
    const double k = outstand / 2 * slope(i);
    if (!(std::fabs(k) < thickness))
      throw GeometryError(p.label, "the flange slope of the profile leaves no flange");
    return k;
  };
  // Radii of the corners of an outline, zero where it is sharp.
  auto corners = [&](std::size_t count, std::initializer_list<std::pair<std::size_t, double>> radii) {
    std::vector<double> out(count, 0.0);
    for (const auto& [corner, radius] : radii)
      out[corner] = radius;
    return out;
  };
  if (p.is("IFCRECTANGLEPROFILEDEF"))
    r.outer = rectangle(positive(3), positive(4));
  else if (p.is("IFCROUNDEDRECTANGLEPROFILEDEF"))
    r.outer = filleted(rectangle(positive(3), positive(4)), std::vector<double>(4, arg(5)));
  else if (p.is("IFCRECTANGLEHOLLOWPROFILEDEF")) {
    const double w = positive(3), h = positive(4), t = positive(5);
    // IFC asks for a wall thinner than half of each side: a thicker one leaves no hollow, and
    // a solid bar would show a tube as a bar.
    if (!(2 * t < w && 2 * t < h))
      throw GeometryError(p.label, "the hollow rectangle's wall is not thinner than half its width and depth");
    r.outer = filleted(rectangle(w, h), std::vector<double>(4, arg(7)));
    r.holes.push_back(filleted(rectangle(w - 2 * t, h - 2 * t), std::vector<double>(4, arg(6))));
  } else if (p.is("IFCCIRCLEPROFILEDEF"))
    r.outer = ellipse(positive(3), positive(3));
  else if (p.is("IFCCIRCLEHOLLOWPROFILEDEF")) {
    const double radius = positive(3), t = positive(4);
    // IFC asks for a wall thinner than the radius: the inner circle of a thicker one has no
    // radius, and a solid disc would show a tube as a bar.
    if (!(t < radius))
      throw GeometryError(p.label, "the hollow circle's wall is not thinner than its radius");
    r.outer = ellipse(radius, radius);
    // The inner circle takes the outer one's count, corner for corner, so that the wall
    // keeps its thickness all round and the polygon stays inside the exact tube.
    r.holes.push_back(ellipse(radius - t, radius - t, static_cast<unsigned>(r.outer.size())));
  } else if (p.is("IFCELLIPSEPROFILEDEF"))
    r.outer = ellipse(positive(3), positive(4));
  else if (p.is("IFCISHAPEPROFILEDEF") || p.is("IFCASYMMETRICISHAPEPROFILEDEF")) {
    const bool asym = p.is("IFCASYMMETRICISHAPEPROFILEDEF");
    // IFC2X3's asymmetric I ends with its centre of gravity (argument 11): it has no edge
    // radii or slopes, which IFC4 adds as arguments 11 to 14.
    const bool edges = !asym || p.args.size() > 12;
    const double bw = positive(3), d = positive(4), tw = positive(5), bt = positive(6);
    const double topW = asym ? arg(8, bw) : bw, topT = asym ? arg(9, bt) : bt;
    const double fillet = arg(7), topFillet = asym ? arg(10) : fillet;
    const double edge = !edges ? 0.0 : asym ? arg(11) : arg(8), topEdge = !edges ? 0.0 : asym ? arg(13) : edge;
    const double kb = edges ? taper(asym ? 12 : 9, (bw - tw) / 2, bt) : 0.0;
    const double kt = edges ? taper(asym ? 14 : 9, (topW - tw) / 2, topT) : 0.0;
    r.outer = {{-bw / 2, -d / 2},
               {bw / 2, -d / 2},
               {bw / 2, -d / 2 + bt - kb},
               {tw / 2, -d / 2 + bt + kb},
               {tw / 2, d / 2 - topT - kt},
               {topW / 2, d / 2 - topT + kt},
               {topW / 2, d / 2},
               {-topW / 2, d / 2},
               {-topW / 2, d / 2 - topT + kt},
               {-tw / 2, d / 2 - topT - kt},
               {-tw / 2, -d / 2 + bt + kb},
               {-bw / 2, -d / 2 + bt - kb}};
    r.outer = filleted(r.outer, corners(12, {{2, edge},
                                             {3, fillet},
                                             {4, topFillet},
                                             {5, topEdge},
                                             {8, topEdge},
                                             {9, topFillet},
                                             {10, fillet},
                                             {11, edge}}));
  } else if (p.is("IFCLSHAPEPROFILEDEF")) {
    const double d = positive(3), w = arg(4, d), t = positive(5);
    // Each leg keeps its thickness at the middle of its outstand; the inner corner is where
    // the two sloped inner faces meet.
    const double s = slope(8);
    const double kw = taper(8, w - t, t), kd = taper(8, d - t, t);
    const Vec2 inner = Vec2{-w / 2 + t, -d / 2 + t} + Vec2{kd - s * kw, kw - s * kd} * (1 / (1 - s * s));
    if (!(std::fabs(s) < 1 && std::fabs(inner.x) < w / 2 && std::fabs(inner.y) < d / 2))
      throw GeometryError(p.label, "the leg slope of the profile leaves no leg");
    r.outer = filleted(
        {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, -d / 2 + t - kw}, inner, {-w / 2 + t - kd, d / 2}, {-w / 2, d / 2}},
        corners(6, {{2, arg(7)}, {3, arg(6)}, {4, arg(7)}}));
  } else if (p.is("IFCTSHAPEPROFILEDEF")) {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    // The web keeps its thickness at the middle of its height, both its faces leaning; the
    // root is where a web face meets the flange's inner face.
    const double k = taper(11, (w - tw) / 2, tf), kw = taper(10, d - tf, tw / 2);
    const double sf = slope(11), sw = slope(10);
    const Vec2 root = Vec2{tw / 2, d / 2 - tf} + Vec2{kw - sw * k, -k + sf * kw} * (1 / (1 - sf * sw));
    if (!(sf * sw < 1 && root.x > 0 && root.x < w / 2 && root.y > -d / 2 && root.y < d / 2))
      throw GeometryError(p.label, "the web slope of the profile leaves no web");
    r.outer = filleted(mirroredOutline({{tw / 2 - kw, -d / 2}, root, {w / 2, d / 2 - tf + k}, {w / 2, d / 2}}),
                       corners(8, {{0, arg(9)}, {1, arg(7)}, {2, arg(8)}, {5, arg(8)}, {6, arg(7)}, {7, arg(9)}}));
  } else if (p.is("IFCUSHAPEPROFILEDEF")) {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    const double k = taper(9, w - tw, tf);
    r.outer = {{-w / 2, -d / 2},
               {w / 2, -d / 2},
               {w / 2, -d / 2 + tf - k},
               {-w / 2 + tw, -d / 2 + tf + k},
               {-w / 2 + tw, d / 2 - tf - k},
               {w / 2, d / 2 - tf + k},
               {w / 2, d / 2},
               {-w / 2, d / 2}};
    r.outer = filleted(r.outer, corners(8, {{2, arg(8)}, {3, arg(7)}, {4, arg(7)}, {5, arg(8)}}));
  } else if (p.is("IFCCSHAPEPROFILEDEF")) {
    const double d = positive(3), w = positive(4), t = positive(5), g = arg(6);
    r.outer = {{-w / 2, -d / 2},        {w / 2, -d / 2},          {w / 2, -d / 2 + g},     {w / 2 - t, -d / 2 + g},
               {w / 2 - t, -d / 2 + t}, {-w / 2 + t, -d / 2 + t}, {-w / 2 + t, d / 2 - t}, {w / 2 - t, d / 2 - t},
               {w / 2 - t, d / 2 - g},  {w / 2, d / 2 - g},       {w / 2, d / 2},          {-w / 2, d / 2}};
    // Cold-formed: the outer corners bend about the inner ones.
    const double inner = arg(7), outer = inner > 0.0 ? inner + t : 0.0;
    r.outer = filleted(
        r.outer,
        corners(12,
                {{0, outer}, {1, outer}, {4, inner}, {5, inner}, {6, inner}, {7, inner}, {10, outer}, {11, outer}}));
  } else if (p.is("IFCZSHAPEPROFILEDEF")) {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    r.outer = {{-tw / 2, -d / 2}, {w - tw / 2, -d / 2}, {w - tw / 2, -d / 2 + tf}, {tw / 2, -d / 2 + tf},
               {tw / 2, d / 2},   {-w + tw / 2, d / 2}, {-w + tw / 2, d / 2 - tf}, {-tw / 2, d / 2 - tf}};
    r.outer = filleted(r.outer, corners(8, {{2, arg(8)}, {3, arg(7)}, {6, arg(8)}, {7, arg(7)}}));
  } else
    throw GeometryError(p.label, "unsupported profile " + std::string(p.entity));
  return r;
}

std::vector<Region> Profiles::regions(const IfcRecord& p) const
{
  const NestingGuard nesting(m_nesting, p.label);
  m_curves.charge(p);
  // A position, curve or void the file does not hold would read as unset.
  m_placements.requireHeld(p, true);
  std::vector<Region> out;
  const bool fromCurves = p.is("IFCARBITRARYCLOSEDPROFILEDEF") || p.is("IFCARBITRARYPROFILEDEFWITHVOIDS");
  if (fromCurves) {
    Region r;
    r.outer = m_curves.loop(requiredRecord(m_table, p, 2, "the profile has no outer curve"));
    for (const IfcRecord* inner : requiredRecords(m_table, p, 3))
      r.holes.push_back(m_curves.loop(*inner));
    out.push_back(std::move(r));
  } else if (p.is("IFCCOMPOSITEPROFILEDEF")) {
    for (const IfcRecord* child : requiredRecords(m_table, p, 2))
      for (Region& r : regions(*child))
        out.push_back(std::move(r));
  } else if (p.is("IFCDERIVEDPROFILEDEF") || p.is("IFCMIRROREDPROFILEDEF")) {
    const IfcRecord& parent = requiredRecord(m_table, p, 2, "the derived profile has no parent");
    Transform t = m_placements.transformationOperator(p, 3);
    if (p.is("IFCMIRROREDPROFILEDEF"))
      t = Transform{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (Region& r : regions(parent)) {
      transformRegion(r, t);
      out.push_back(std::move(r));
    }
  } else {
    Region r = parameterized(p);
    transformRegion(r, m_placements.axisPlacement(p, 2));
    out.push_back(std::move(r));
  }
  // A profile that runs over its own corners (a point repeated, a side run out and back, as
  // some exporters write them) is swept as the outline it bounds. A coarse precision is not
  // let to close a small profile's own sides.
  for (Region& r : out) {
    normalizeRegion(r, std::min(m_curves.tessellation().precision, 1e-4 * extentOf(r.outer)));
    if (r.outer.size() < 3)
      throw EmptySolid(p.label, "the profile encloses no area");
  }
  if (fromCurves)
    sweptAsBound(p, out);
  return out;
}

void Profiles::sweptAsBound(const IfcRecord& p, std::vector<Region>& regions) const
{
  // Items by the thousand sweep one profile, each product's items apart: it is looked at
  // once, and where its curves cross, cut once.
  if (m_unsorted.count(p.label)) {
    m_crossing.push_back(p.label);
    tellAsTheyRun(p.label);
  }
  if (m_sweptAsGiven.count(p.label))
    return;
  if (const auto cut = m_boundRegions.find(p.label); cut != m_boundRegions.end()) {
    regions = cut->second;
    return;
  }
  std::vector<Region> pieces, bound;
  bool changed = false, unsorted = false;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const LoopsBound found = evenOddRegions(regions[r], pieces);
    const bool odd = found == LoopsBound::OddTimes;
    unsorted = unsorted || found == LoopsBound::Unsorted;
    if (odd && !changed)
      bound.assign(std::make_move_iterator(regions.begin()),
                   std::make_move_iterator(regions.begin() + std::ptrdiff_t(r)));
    changed = changed || odd;
    if (odd)
      bound.insert(bound.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    else if (changed)
      bound.push_back(std::move(regions[r]));
  }
  if (changed) {
    regions.swap(bound);
    m_boundRegions.emplace(p.label, regions);
  } else {
    m_sweptAsGiven.insert(p.label);
  }
  if (unsorted) {
    m_unsorted.insert(p.label);
    m_crossing.push_back(p.label);
    tellAsTheyRun(p.label);
  }
  // Said once for each profile, however many items sweep it.
  if (changed && m_toldCrossing.insert(p.label).second)
    m_told.emplace_back(p.label,
                        "the profile's curves cross or overlap one another: it is swept as the area they "
                        "enclose an odd number of times",
                        ItemOutcome::DrawnAnotherWay);
}

void Profiles::tellAsTheyRun(std::uint64_t profile) const
{
  if (m_saidAsTheyRun.insert(profile).second)
    m_toldAsTheyRun.emplace_back(profile,
                                 "the profile's curves cross too often to be sorted out in good time: it is swept "
                                 "as they run, not as the area they enclose",
                                 ItemOutcome::DrawnAnotherWay);
}

std::vector<std::uint64_t> Profiles::crossingSince(std::size_t count) const
{
  return std::vector<std::uint64_t>(m_crossing.begin() + std::ptrdiff_t(std::min(count, m_crossing.size())),
                                    m_crossing.end());
}

std::vector<GeometryError> Profiles::takeTold() const
{
  std::vector<GeometryError> taken;
  taken.swap(m_told);
  return taken;
}

std::vector<GeometryError> Profiles::takeToldAsTheyRun(const std::function<bool(std::uint64_t profile)>& drawn) const
{
  std::vector<GeometryError> taken;
  for (GeometryError& told : m_toldAsTheyRun)
    if (drawn(told.label()))
      taken.push_back(std::move(told));
    else
      m_saidAsTheyRun.erase(told.label());
  m_toldAsTheyRun.clear();
  return taken;
}

} // namespace ifcimport
