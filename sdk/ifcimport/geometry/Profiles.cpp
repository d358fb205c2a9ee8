#include "geometry/Profiles.h"

#include "geometry/GeometryError.h"

#include <algorithm>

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
    for (Vec2& p : loop)
    {
      const Vec3 q = t.point({p.x, p.y, 0});
      p = {q.x, q.y};
    }
  };
  apply(region.outer);
  for (auto& hole : region.holes)
    apply(hole);
}

} // namespace

std::vector<Vec2> Profiles::ellipse(double a, double b) const
{
  const unsigned n = std::max(3u, m_curves.tessellation().segments(std::max(a, b), 2 * kPi));
  std::vector<Vec2> out;
  for (unsigned i = 0; i < n; ++i)
  {
    const double t = 2 * kPi * i / n;
    out.push_back({a * std::cos(t), b * std::sin(t)});
  }
  return out;
}

Region Profiles::parameterized(const IfcRecord& p) const
{
  auto arg = [&](std::size_t i, double fallback = 0.0) { return realOf(p.arg(i), fallback); };
  auto positive = [&](std::size_t i) {
    const double v = arg(i);
    if (!(v > 0.0))
      throw GeometryError(p.label, "the profile has a dimension that is not positive");
    return v;
  };
  Region r;
  if (p.is("IFCRECTANGLEPROFILEDEF") || p.is("IFCROUNDEDRECTANGLEPROFILEDEF"))
    r.outer = rectangle(positive(3), positive(4));
  else if (p.is("IFCRECTANGLEHOLLOWPROFILEDEF"))
  {
    const double w = positive(3), h = positive(4), t = positive(5);
    r.outer = rectangle(w, h);
    if (2 * t < w && 2 * t < h)
      r.holes.push_back(rectangle(w - 2 * t, h - 2 * t));
  }
  else if (p.is("IFCCIRCLEPROFILEDEF"))
    r.outer = ellipse(positive(3), positive(3));
  else if (p.is("IFCCIRCLEHOLLOWPROFILEDEF"))
  {
    const double radius = positive(3), t = positive(4);
    r.outer = ellipse(radius, radius);
    if (t < radius)
      r.holes.push_back(ellipse(radius - t, radius - t));
  }
  else if (p.is("IFCELLIPSEPROFILEDEF"))
    r.outer = ellipse(positive(3), positive(4));
  else if (p.is("IFCISHAPEPROFILEDEF") || p.is("IFCASYMMETRICISHAPEPROFILEDEF"))
  {
    const bool asym = p.is("IFCASYMMETRICISHAPEPROFILEDEF");
    const double bw = positive(3), d = positive(4), tw = positive(5), bt = positive(6);
    const double topW = asym ? arg(8, bw) : bw, topT = asym ? arg(9, bt) : bt;
    r.outer = {{-bw / 2, -d / 2},      {bw / 2, -d / 2},        {bw / 2, -d / 2 + bt},  {tw / 2, -d / 2 + bt},
               {tw / 2, d / 2 - topT}, {topW / 2, d / 2 - topT}, {topW / 2, d / 2},      {-topW / 2, d / 2},
               {-topW / 2, d / 2 - topT}, {-tw / 2, d / 2 - topT}, {-tw / 2, -d / 2 + bt}, {-bw / 2, -d / 2 + bt}};
  }
  else if (p.is("IFCLSHAPEPROFILEDEF"))
  {
    const double d = positive(3), w = arg(4, d), t = positive(5);
    r.outer = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, -d / 2 + t}, {-w / 2 + t, -d / 2 + t}, {-w / 2 + t, d / 2}, {-w / 2, d / 2}};
  }
  else if (p.is("IFCTSHAPEPROFILEDEF"))
  {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    r.outer = mirroredOutline({{tw / 2, -d / 2}, {tw / 2, d / 2 - tf}, {w / 2, d / 2 - tf}, {w / 2, d / 2}});
  }
  else if (p.is("IFCUSHAPEPROFILEDEF"))
  {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    r.outer = {{-w / 2, -d / 2},         {w / 2, -d / 2},         {w / 2, -d / 2 + tf}, {-w / 2 + tw, -d / 2 + tf},
               {-w / 2 + tw, d / 2 - tf}, {w / 2, d / 2 - tf},     {w / 2, d / 2},       {-w / 2, d / 2}};
  }
  else if (p.is("IFCCSHAPEPROFILEDEF"))
  {
    const double d = positive(3), w = positive(4), t = positive(5), g = arg(6);
    r.outer = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, -d / 2 + g}, {w / 2 - t, -d / 2 + g}, {w / 2 - t, -d / 2 + t},
               {-w / 2 + t, -d / 2 + t}, {-w / 2 + t, d / 2 - t}, {w / 2 - t, d / 2 - t}, {w / 2 - t, d / 2 - g},
               {w / 2, d / 2 - g}, {w / 2, d / 2}, {-w / 2, d / 2}};
  }
  else if (p.is("IFCZSHAPEPROFILEDEF"))
  {
    const double d = positive(3), w = positive(4), tw = positive(5), tf = positive(6);
    r.outer = {{-tw / 2, -d / 2}, {w - tw / 2, -d / 2}, {w - tw / 2, -d / 2 + tf}, {tw / 2, -d / 2 + tf},
               {tw / 2, d / 2},   {-w + tw / 2, d / 2}, {-w + tw / 2, d / 2 - tf}, {-tw / 2, d / 2 - tf}};
  }
  else
    throw GeometryError(p.label, "unsupported profile " + std::string(p.entity));
  return r;
}

std::vector<Region> Profiles::regions(const IfcRecord& p) const
{
  std::vector<Region> out;
  if (p.is("IFCARBITRARYCLOSEDPROFILEDEF") || p.is("IFCARBITRARYPROFILEDEFWITHVOIDS"))
  {
    const IfcRecord* outer = m_table.ref(p, 2);
    if (!outer)
      throw GeometryError(p.label, "the profile has no outer curve");
    Region r;
    r.outer = m_curves.loop(*outer);
    for (const IfcRecord* inner : m_table.refs(p.arg(3)))
      r.holes.push_back(m_curves.loop(*inner));
    out.push_back(std::move(r));
  }
  else if (p.is("IFCCOMPOSITEPROFILEDEF"))
  {
    for (const IfcRecord* child : m_table.refs(p.arg(2)))
      for (Region& r : regions(*child))
        out.push_back(std::move(r));
  }
  else if (p.is("IFCDERIVEDPROFILEDEF") || p.is("IFCMIRROREDPROFILEDEF"))
  {
    const IfcRecord* parent = m_table.ref(p, 2);
    if (!parent)
      throw GeometryError(p.label, "the derived profile has no parent");
    Transform t = m_placements.transformationOperator(m_table.ref(p, 3));
    if (p.is("IFCMIRROREDPROFILEDEF"))
      t = Transform{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (Region& r : regions(*parent))
    {
      transformRegion(r, t);
      out.push_back(std::move(r));
    }
  }
  else
  {
    Region r = parameterized(p);
    transformRegion(r, m_placements.axisPlacement(m_table.ref(p, 2)));
    out.push_back(std::move(r));
  }
  for (Region& r : out)
  {
    normalizeRegion(r);
    if (r.outer.size() < 3)
      throw GeometryError(p.label, "the profile encloses no area");
  }
  return out;
}

} // namespace ifcimport
