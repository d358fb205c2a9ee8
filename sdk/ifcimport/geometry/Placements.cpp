/*
 * Turns placement records into transforms, starting from points and directions and building up to
 * axis placements, transformation operators and whole placement chains. The reading methods fetch
 * the records an attribute names through `named`, which throws a GeometryError on a dangling
 * reference, and then check the record's kind. `objectPlacement` enters `resolve`, which recurses
 * to the parent or to the grid's own placement and multiplies or builds on what comes back. That
 * path isn't const: it fills a cache of transforms by label and, on the first grid lookup, an
 * index from grid axis to grid. The angle unit has to be set before the first placement is
 * resolved, since cached transforms aren't recomputed.
 */
#include "geometry/Placements.h"

#include "geometry/Curves.h"
#include "geometry/GeometryError.h"

namespace ifcimport {
namespace {

// Placement chains deeper than this are taken as cyclic.
constexpr int kMaxDepth = 64;

// A unit vector orthogonal to z, as close to the wanted direction as may be.
Vec3 orthogonalAxis(Vec3 z, Vec3 wanted)
{
  // Takes away the part of wanted that runs along z, which is right only while z has unit length.
  // With z = (0, 0, 1) and wanted = (1, 0, 1) the dot product is 1 and (1, 0, 0) remains.
  Vec3 x = wanted - z * dot(wanted, z);
  // Nothing usable remains when wanted is zero or parallel to z, so a world axis stands in: X,
  // unless z itself lies within about 26 degrees of X, where Y is the better conditioned choice.
  if (length(x) < 1e-12) {
    const Vec3 other = std::fabs(z.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    x = other - z * dot(other, z);
  }
  return normalized(x);
}

// Up to three numbers of a list as a point; missing ones are 0.
Vec3 vectorOf(const IfcValue& list)
{
  // A value that isn't a list leaves all three at 0, and a two-number point gets z = 0, so 2D and
  // 3D records share one path.
  double c[3] = {0.0, 0.0, 0.0};
  if (list.kind == IfcValue::Kind::List) {
    const IfcValueList items = list.items();
    for (std::size_t k = 0; k < 3 && k < items.size(); ++k)
      c[k] = realOf(items[k], 0.0);
  }
  return {c[0], c[1], c[2]};
}

// Refuses a record of another kind where one of `kind` belongs.
void requireKind(const IfcRecord& record, bool isOfKind, const char* kind)
{
  if (!isOfKind)
    throw GeometryError(record.label, "an " + std::string(record.entity) + " stands where " + kind + " belongs");
}

bool isAxisPlacement(const IfcRecord& a)
{
  return a.is("IFCAXIS2PLACEMENT3D") || a.is("IFCAXIS2PLACEMENT2D") || a.is("IFCAXIS1PLACEMENT");
}

} // namespace

void Placements::requireHeld(const IfcRecord& record, bool inLists) const
{
  if (const std::optional<std::uint64_t> missing = m_table.danglingReference(record, inLists))
    throw GeometryError(record.label,
                        "#" + std::to_string(*missing) + ", which it names, is not in the file or could not be read");
}

const IfcRecord* Placements::named(const IfcRecord& owner, std::size_t index) const
{
  return named(owner, index, m_table.reference(owner, index));
}

const IfcRecord* Placements::named(const IfcRecord& owner, std::size_t index, const IfcReference& reference) const
{
  // Only a dangling reference throws. Any other outcome hands on the record pointer as it is, so
  // callers must expect null.
  if (reference.fault == IfcReference::Fault::Dangling)
    throw GeometryError(owner.label, m_table.failureText(owner, index, reference, true));
  return reference.record;
}

std::vector<const IfcRecord*> Placements::namedList(const IfcRecord& owner, std::size_t index,
                                                    const IfcValue& list) const
{
  // Null records are left out, so the result can be shorter than the list and its indices needn't
  // match the list's.
  std::vector<const IfcRecord*> out;
  for (const IfcReference r : m_table.references(owner, index, list))
    if (const IfcRecord* record = named(owner, index, r))
      out.push_back(record);
  return out;
}

Vec3 Placements::point(const IfcRecord* p) const
{
  if (!p)
    return Vec3{};
  requireKind(*p, p->is("IFCCARTESIANPOINT"), "a cartesian point");
  return vectorOf(p->arg(0));
}

Polyline3 Placements::pointList(const IfcRecord* list) const
{
  Polyline3 out;
  if (!list)
    return out;
  requireKind(*list, list->is("IFCCARTESIANPOINTLIST3D") || list->is("IFCCARTESIANPOINTLIST2D"),
              "a cartesian point list");
  const IfcValueList rows = list->arg(0).items();
  out.reserve(rows.size());
  for (const IfcValue& row : rows)
    out.push_back(vectorOf(row));
  return out;
}

Vec3 Placements::direction(const IfcRecord* d, Vec3 fallback) const
{
  if (!d)
    return fallback;
  requireKind(*d, d->is("IFCDIRECTION"), "a direction");
  const Vec3 v = vectorOf(d->arg(0));
  // A direction of zero length counts as unset. The fallback is returned without being normalised,
  // so a caller that needs a unit vector must pass one.
  return length(v) > 0.0 ? normalized(v) : fallback;
}

Transform Placements::axisPlacement(const IfcRecord* a) const
{
  Transform t;
  if (!a)
    return t;
  requireKind(*a, isAxisPlacement(*a), "an axis placement");
  requireHeld(*a);
  t.origin = point(named(*a, 0));
  if (a->is("IFCAXIS2PLACEMENT2D")) {
    const Vec3 x = direction(named(*a, 1), {1, 0, 0});
    // The x axis is flattened into the plane before it is normalised, and y is x turned a quarter
    // counter-clockwise: x = (0, 1) gives y = (-1, 0). The z axis stays (0, 0, 1).
    t.x = normalized({x.x, x.y, 0});
    t.y = {-t.x.y, t.x.x, 0};
    return t;
  }
  if (a->is("IFCAXIS1PLACEMENT")) {
    // One axis leaves the rotation about it open, so x is just the direction nearest world X that
    // is square to z.
    t.z = direction(named(*a, 1), {0, 0, 1});
    t.x = orthogonalAxis(t.z, {1, 0, 0});
    t.y = cross(t.z, t.x);
    return t;
  }
  // z is taken as given and x is bent to be square to it, so where the two disagree z wins.
  // Crossing z with x, in that order, keeps the frame right-handed.
  t.z = direction(named(*a, 1), {0, 0, 1});
  t.x = orthogonalAxis(t.z, direction(named(*a, 2), {1, 0, 0}));
  t.y = cross(t.z, t.x);
  return t;
}

std::pair<Vec3, Vec3> Placements::axisOfRevolution(const IfcRecord& axis, Vec3 fallback) const
{
  requireKind(axis, axis.is("IFCAXIS1PLACEMENT"), "an axis placement of one axis");
  requireHeld(axis);
  return {point(named(axis, 0)), direction(named(axis, 1), fallback)};
}

Transform Placements::transformationOperator(const IfcRecord* op) const
{
  Transform t;
  if (!op)
    return t;
  // The prefix admits the 2D, 3D and non-uniform variants together; the full name is looked at
  // later to choose between them.
  requireKind(*op, op->entity.view().rfind("IFCCARTESIANTRANSFORMATIONOPERATOR", 0) == 0,
              "a cartesian transformation operator");
  requireHeld(*op);
  const bool is2d = op->entity.view().find("2D") != std::string::npos;
  const double scale = realOf(op->arg(3), 1.0);
  t.origin = point(named(*op, 2));
  if (is2d) {
    const Vec3 x = direction(named(*op, 0), {1, 0, 0});
    t.x = normalized({x.x, x.y, 0});
    const Vec3 y = direction(named(*op, 1), {-t.x.y, t.x.x, 0});
    // Only the part of y along x is removed, so the side it points to survives: x = (1, 0) with y
    // = (0, -1) stays a mirroring, with a negative determinant.
    t.y = normalized(y - t.x * dot(y, t.x));
    // A missing second scale falls back to the first, not to 1. Attribute 4 is this scale in the
    // 2D form but the z direction in the 3D one, so it can't be read before the branch.
    const double scale2 = op->is("IFCCARTESIANTRANSFORMATIONOPERATOR2DNONUNIFORM") ? realOf(op->arg(4), scale) : scale;
    t.x = t.x * scale;
    t.y = t.y * scale2;
    return t;
  }
  t.z = direction(named(*op, 4), {0, 0, 1});
  t.x = orthogonalAxis(t.z, direction(named(*op, 0), {1, 0, 0}));
  const Vec3 wantedY = direction(named(*op, 1), cross(t.z, t.x));
  // The wanted y loses its parts along z and x but keeps its sign, so a mirrored operator stays
  // mirrored. If nothing is left, the right-handed y is used.
  Vec3 y = wantedY - t.z * dot(wantedY, t.z) - t.x * dot(wantedY, t.x);
  t.y = length(y) > 1e-12 ? normalized(y) : cross(t.z, t.x);
  const bool nonUniform = op->is("IFCCARTESIANTRANSFORMATIONOPERATOR3DNONUNIFORM");
  // Scaling comes last because the projections above rely on unit axes.
  t.x = t.x * scale;
  t.y = t.y * (nonUniform ? realOf(op->arg(5), scale) : scale);
  t.z = t.z * (nonUniform ? realOf(op->arg(6), scale) : scale);
  return t;
}

Transform Placements::objectPlacement(const IfcRecord* placement)
{
  return resolve(placement, 0);
}

Transform Placements::resolve(const IfcRecord* placement, int depth)
{
  if (!placement)
    return Transform{};
  // A loop can't be caught by the cache, as an entry is stored only once its whole chain has
  // returned; the depth count is what ends the recursion.
  if (depth > kMaxDepth)
    throw GeometryError(placement->label, "the placement chain loops");
  const auto cached = m_cache.find(placement->label);
  if (cached != m_cache.end())
    return cached->second;
  requireHeld(*placement);
  Transform t;
  if (placement->is("IFCLOCALPLACEMENT"))
    t = resolve(named(*placement, 0), depth + 1) * axisPlacement(*placement, 1);
  else if (placement->is("IFCGRIDPLACEMENT"))
    t = gridPlacement(placement, depth);
  else if (placement->is("IFCLINEARPLACEMENT"))
    t = linearPlacement(*placement);
  else
    throw GeometryError(placement->label, "unsupported placement " + std::string(placement->entity));
  // Only the placements that others are placed in are kept: a product's own is asked for once,
  // and each building thread would keep one for every product of the file.
  if (depth > 0)
    m_cache.emplace(placement->label, t);
  return t;
}

// A placement at a distance along an alignment, moved sideways, up and along, its x axis
// along the alignment and z up; the position the file worked out itself when it gives one.
Transform Placements::linearPlacement(const IfcRecord& placement)
{
  if (const IfcRecord* position = named(placement, 3))
    return axisPlacement(position);
  const IfcRecord* curve = named(placement, 0);
  const IfcRecord* distance = named(placement, 1);
  if (!curve || !distance || !curve->is("IFCALIGNMENTCURVE"))
    throw GeometryError(placement.label, "the linear placement is not along an alignment curve");
  // Uses the angle unit held at this moment.
  const Curves curves(*this, Tessellation{}, m_angleUnit);
  const Curves::Station station = curves.alignmentStation(*curve, realOf(distance->arg(0), 0.0));
  Transform t;
  t.x = normalized(station.tangent);
  t.z = {0, 0, 1};
  t.y = cross(t.z, t.x);
  // The offsets run along the axes just built: attribute 1 sideways along y, 2 up along z and 3
  // along the tangent. For a tangent of (1, 0, 0), y is (0, 1, 0), so a positive sideways offset
  // goes to the left.
  t.origin = station.point + t.y * realOf(distance->arg(1), 0.0) + t.z * realOf(distance->arg(2), 0.0) +
             t.x * realOf(distance->arg(3), 0.0);
  if (const IfcRecord* orientation = named(placement, 2)) {
    // The lateral and vertical axes, given in the alignment's frame there.
    const Vec3 lateral = normalized(t.vector(direction(named(*orientation, 0), {0, 1, 0})));
    const Vec3 vertical = normalized(t.vector(direction(named(*orientation, 1), {0, 0, 1})));
    // Both directions were turned through the old frame before any axis is overwritten here.
    // Lateral (0, 1, 0) crossed with vertical (0, 0, 1) gives x = (1, 0, 0). The origin keeps the
    // offsets measured in the unturned frame.
    t.x = normalized(cross(lateral, vertical));
    t.y = lateral;
    t.z = vertical;
  }
  return t;
}

const IfcRecord* Placements::gridOf(const IfcRecord* axis)
{
  // One pass over the table, made on first use, serves all later lookups. An axis listed by
  // several grids keeps the first one met, since emplace doesn't overwrite. The index stores
  // pointers into the table's records, so these must stay in place.
  if (!m_gridsIndexed) {
    for (const IfcRecord& r : m_table.records())
      if (r.is("IFCGRID"))
        for (std::size_t list = 7; list <= 9; ++list)
          for (const IfcRecord* a : m_table.refs(r, list))
            m_gridOfAxis.emplace(a->label, &r);
    m_gridsIndexed = true;
  }
  const auto it = axis ? m_gridOfAxis.find(axis->label) : m_gridOfAxis.end();
  return it == m_gridOfAxis.end() ? nullptr : it->second;
}

// The point where the two axes, moved by their offsets, cross, in the grid's coordinates.
Vec3 Placements::gridIntersection(const IfcRecord* intersection, const Transform& gridFrame)
{
  const std::vector<const IfcRecord*> axes = namedList(*intersection, 0);
  const std::vector<double> offsets = realsOf(intersection->arg(1));
  if (axes.size() < 2)
    throw GeometryError(intersection->label, "a grid intersection needs two axes");
  Vec2 base[2], dir[2];
  for (int i = 0; i < 2; ++i) {
    const IfcRecord* curve = named(*axes[i], 1);
    const std::vector<const IfcRecord*> pts =
        curve && curve->is("IFCPOLYLINE") ? namedList(*curve, 0) : std::vector<const IfcRecord*>{};
    if (pts.size() < 2)
      throw GeometryError(axes[i]->label, "a grid axis needs a polyline of two points");
    const Vec3 a = point(pts.front()), b = point(pts.back());
    const bool sameSense = textOf(axes[i]->arg(2)) != "F";
    // Reversing the direction also switches the side the offset goes to, because the offset is
    // measured to the left of the direction.
    dir[i] = sameSense ? Vec2{b.x - a.x, b.y - a.y} : Vec2{a.x - b.x, a.y - b.y};
    const double len = std::sqrt(dot(dir[i], dir[i]));
    if (len == 0.0)
      throw GeometryError(axes[i]->label, "a grid axis has no length");
    // Unit length makes the offset a true distance and the cross product below the sine of the
    // angle between the axes, so the parallel test doesn't depend on how long the axes are.
    dir[i] = dir[i] * (1.0 / len);
    const double offset = offsets.size() > static_cast<std::size_t>(i) ? offsets[i] : 0.0;
    base[i] = Vec2{a.x, a.y} + Vec2{-dir[i].y, dir[i].x} * offset;
  }
  const double denom = cross(dir[0], dir[1]);
  if (std::fabs(denom) < 1e-12)
    throw GeometryError(intersection->label, "the grid axes are parallel");
  // An axis from (0, 0) to (10, 0) with offset 2 has base (0, 2); one from (5, 0) to (5, 8)
  // without offset has base (5, 0). Then denom is 1, t is 5 and the crossing is (5, 2).
  const double t = cross(base[1] - base[0], dir[1]) / denom;
  const Vec2 p = base[0] + dir[0] * t;
  // A third offset is the height above the grid's plane, applied before the grid's frame carries
  // the point out.
  return gridFrame.point({p.x, p.y, offsets.size() > 2 ? offsets[2] : 0.0});
}

Transform Placements::gridPlacement(const IfcRecord* placement, int depth)
{
  const IfcRecord* location = named(*placement, 0);
  if (!location)
    throw GeometryError(placement->label, "the grid placement has no location");
  const std::vector<const IfcRecord*> axes = namedList(*location, 0);
  // The first axis alone decides the grid. If no grid lists it, the frame is the identity and the
  // crossing is taken in world coordinates.
  const IfcRecord* grid = axes.empty() ? nullptr : gridOf(axes.front());
  // Going through `resolve` one level deeper caches the grid's placement for its other users and
  // counts it towards the depth limit.
  const Transform gridFrame = grid ? resolve(named(*grid, 5), depth + 1) : Transform{};
  Transform t = gridFrame;
  t.origin = gridIntersection(location, gridFrame);
  if (const IfcRecord* ref = named(*placement, 1)) {
    // The reference is either a direction in the grid's frame or a second intersection, towards
    // which x then points from this origin. Without one, the grid's own axes are kept.
    const Vec3 wanted = ref->is("IFCDIRECTION") ? gridFrame.vector(direction(ref, {1, 0, 0}))
                                                : gridIntersection(ref, gridFrame) - t.origin;
    t.x = orthogonalAxis(normalized(gridFrame.z), wanted);
    t.z = normalized(gridFrame.z);
    t.y = cross(t.z, t.x);
  }
  return t;
}

} // namespace ifcimport
