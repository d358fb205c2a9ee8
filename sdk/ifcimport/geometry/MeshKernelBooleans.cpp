// The mesh kernel's booleans: unions and differences made flat, intersections, and the
// operands they are made of, each made once for the product.
#include "geometry/MeshKernel.h"

#include "geometry/BooleanTree.h"
#include "geometry/FlatFaces.h"
#include "geometry/GeometryError.h"
#include "geometry/MeshBoolean.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

namespace ifcimport {

// A cutter of a flat boolean, made once for every piece it cuts: a solid, or a half-space,
// whose box is made against each solid it cuts.
struct MeshKernel::Cutter
{
  const IfcRecord* record = nullptr;
  bool halfSpace = false;
  Mesh solid;
  Box3 box;               // of the solid
  Vec3 planeOrigin, away; // of the half-space: a point of its plane, and its normal out of the material
};

namespace {

constexpr const char* kLeftOutOfItsBoolean = ": it was left out of its boolean, whose other operands were applied";

} // namespace

bool endsTheItem(const GeometryError& error)
{
  return dynamic_cast<const WorkBudgetSpent*>(&error) || dynamic_cast<const NestingTooDeep*>(&error);
}

std::string MeshKernel::reasonOf(const GeometryError& error, const IfcRecord& operand)
{
  std::string why = error.what();
  if (error.label() && error.label() != operand.label)
    why += " (#" + std::to_string(error.label()) + ")";
  return why;
}

void MeshKernel::leaveOutOperand(const IfcRecord& operand, const std::string& why)
{
  // Its profile is not swept into what is drawn: the operand's own note says why.
  if (why == kCrossesItself)
    withdrawDrawnNotes(operand.label);
  leaveOutOnce(GeometryError(operand.label, why + kLeftOutOfItsBoolean));
}

bool MeshKernel::isMade(const IfcRecord& item) const
{
  return m_operands.count(item.label) || m_failedOperands.count(item.label);
}

// An operand shared by several booleans of the product (or twice by one) is built once, and
// one that cannot be made fails once: each boolean that takes it meets the same error.
Mesh MeshKernel::operand(const IfcRecord& item)
{
  ++m_productLookups;
  if (const auto failed = m_failedOperands.find(item.label); failed != m_failedOperands.end())
    std::rethrow_exception(failed->second);
  const auto found = m_operands.find(item.label);
  if (found != m_operands.end()) {
    m_budget.chargePoints(item.label, found->second.points.size());
    return found->second;
  }
  try {
    Mesh mesh = solid(item);
    m_operands.emplace(item.label, mesh);
    return mesh;
  } catch (const GeometryError& e) {
    if (!endsTheItem(e))
      m_failedOperands.emplace(item.label, std::current_exception());
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    m_failedOperands.emplace(item.label, std::current_exception());
    throw;
  }
}

// Whatever keeps an operand from being made (a record of the wrong kind, a profile or
// placement the file does not hold, no volume, faces that cross), it is left out of its
// boolean alone, and named. What ends the whole item (its budget, references that go round)
// passes on.
std::optional<Mesh> MeshKernel::usableOperand(const IfcRecord& item)
{
  std::string why;
  try {
    Mesh mesh = operand(item);
    if (!mesh.crossesItself)
      return mesh;
    why = kCrossesItself;
  } catch (const GeometryError& e) {
    if (endsTheItem(e))
      throw;
    why = reasonOf(e, item);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    why = "it could not be made";
  }
  leaveOutOperand(item, why);
  return std::nullopt;
}

void MeshKernel::leaveOutMissing(const MissingOperand& missing)
{
  const std::string named =
      "#" + std::to_string(missing.named) + ", which it names, is not in the file or could not be read";
  const std::string which = missing.first ? "first" : "second";
  if (missing.body)
    throw GeometryError(missing.link->label,
                        missing.named ? "the boolean's first operand " + named : "the boolean lacks its first operand");
  leaveOutOnce(GeometryError(missing.named ? missing.named : missing.link->label,
                             missing.named ? "the " + which + " operand of #" + std::to_string(missing.link->label) +
                                                 " is not in the file or could not be read" + kLeftOutOfItsBoolean
                                           : "the boolean lacks its " + which + " operand" + kLeftOutOfItsBoolean));
}

void MeshKernel::leaveOutOnce(const GeometryError& error)
{
  ++m_productLookups; // named once for the product
  if (std::none_of(m_leftOut.begin(), m_leftOut.end(), [&](const GeometryError& e) {
        return e.label() == error.label() && std::string_view(e.what()) == error.what();
      }))
    m_leftOut.push_back(error);
}

// The booleans nested in the item are made first, innermost first, each once: however deep
// the file nests them (a chain of a member's parts and cuts, each link the operand of the
// next, written thousands long, or links shared level after level), none is made down the
// stack of another. What one cannot be made of is noted with it, and named where it is taken.
Mesh MeshKernel::boolean(const IfcRecord& item)
{
  const BooleanTree tree(m_table, item, [this](const IfcRecord& r) { return isMade(r); });
  for (const IfcRecord* group : tree.innermostFirst())
    if (group != &item)
      try {
        operand(*group);
      } catch (const GeometryError& e) {
        if (endsTheItem(e))
          throw;
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception&) {}
  if (isUnion(item) || isDifference(item))
    return flatBoolean(item, tree.flat(item));
  return intersection(item);
}

Mesh MeshKernel::intersection(const IfcRecord& item)
{
  // An operand's kind is the operands' to name.
  const IfcRecord* first = m_table.reference(item, 1).record;
  const IfcRecord* second = m_table.reference(item, 2).record;
  for (const std::size_t index : {1, 2})
    if (!m_table.reference(item, index).record) {
      const IfcValue& value = item.arg(index).untyped();
      leaveOutMissing({&item, value.kind == IfcValue::Kind::Reference ? value.label : 0, index == 1, index == 1});
    }
  const Mesh a = operand(*first);
  if (a.crossesItself)
    return uncut(item, a);
  if (!second)
    return a;
  std::optional<Mesh> b = isHalfSpace(*second) ? usableHalfSpace(*second, a.bounds()) : usableOperand(*second);
  if (!b)
    return a;
  Mesh result;
  try {
    result = booleanOf(a, *b, BooleanOp::Intersection, BooleanScope::NearSurface, m_curves.tessellation().precision);
  } catch (const BooleanError& e) {
    throw GeometryError(item.label, e.what());
  }
  if (result.isEmpty() && !a.isEmpty())
    throw GeometryError(item.label, "the solids of the intersection have nothing in common");
  return result;
}

// A solid whose faces cross one another is drawn as it is, uncut: no boolean of it ends in
// good time (a star's 3,001 points, each joined to the one across, took 21 s and 1.3 GB).
Mesh MeshKernel::uncut(const IfcRecord& item, Mesh solid)
{
  leaveOutOnce(GeometryError(item.label,
                             "the solid its cuts are taken from is drawn uncut: " + std::string(kCrossesItself),
                             ItemOutcome::DrawnAnotherWay));
  return solid;
}

// The half-space as the box that cuts a solid of that extent; none where it cannot be made,
// or, where asked, is not applied (its plane too far to place), which is named.
std::optional<Mesh> MeshKernel::usableHalfSpace(const IfcRecord& item, const Box3& around, bool placedFirst)
{
  try {
    if (placedFirst && !placesHalfSpace(item, around))
      return std::nullopt;
    return halfSpace(item, around);
  } catch (const GeometryError& e) {
    if (endsTheItem(e))
      throw;
    leaveOutOperand(item, reasonOf(e, item));
    return std::nullopt;
  }
}

// The cutter made once; none where it cannot be, which is named.
std::optional<MeshKernel::Cutter> MeshKernel::cutterOf(const IfcRecord& record, const Box3& around)
{
  Cutter cutter;
  cutter.record = &record;
  cutter.halfSpace = isHalfSpace(record);
  if (!cutter.halfSpace) {
    std::optional<Mesh> solid = usableOperand(record);
    if (!solid)
      return std::nullopt;
    cutter.solid = std::move(*solid);
    cutter.box = cutter.solid.bounds();
    return cutter;
  }
  // Made once against all it may cut, to find what keeps it from being made; whether it is
  // placed near enough is asked of each solid it cuts.
  if (!usableHalfSpace(record, around, false))
    return std::nullopt;
  const Transform plane = m_placements.axisPlacement(*m_placements.named(record, 0), 0);
  cutter.planeOrigin = plane.origin;
  cutter.away = normalized(plane.z) * (textOf(record.arg(1)) != "F" ? 1.0 : -1.0);
  return cutter;
}

// Whether the cutter may take anything from a solid within the box: their boxes meet, or part
// of the box lies on the half-space's material side.
bool MeshKernel::mayCut(const Cutter& cutter, const Box3& box)
{
  if (box.isEmpty())
    return false;
  const Vec3 size = box.size();
  const double tolerance = 1e-9 * (1.0 + size.x + size.y + size.z);
  if (!cutter.halfSpace)
    return cutter.box.overlaps(box, tolerance);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                 corner & 4 ? box.max.z : box.min.z};
    if (!(dot(p - cutter.planeOrigin, cutter.away) >= tolerance))
      return true;
  }
  return false;
}

// Unions and differences made flat: the pieces joined and then cut, as a chain of differences
// cuts its one solid and a chain of unions joins its parts, wherever no cut comes before a
// piece it would reach; otherwise each piece less the cuts that follow it, then all joined.
// Either way a chain of a member's parts and cuts is made in one pass, however long, and the
// same whichever way its links nest.
Mesh MeshKernel::flatBoolean(const IfcRecord& item, const FlatBoolean& flat)
{
  // The outermost link was charged as it was met; each further one as though it were built.
  for (std::size_t i = 1; i < flat.links.size(); ++i)
    m_budget.chargeItem(flat.links[i]->label);
  for (const MissingOperand& missing : flat.missing)
    leaveOutMissing(missing);
  // The pieces' solids; a half-space joined after them reaches beyond them all, and one first
  // has nothing to reach beyond. What the solid the others cut cannot be made of, nor can the item.
  std::vector<Mesh> solids;
  std::vector<const FlatBoolean::Piece*> solidPieces;
  std::vector<const IfcRecord*> halfSpaces;
  Box3 all;
  for (const FlatBoolean::Piece& piece : flat.pieces) {
    if (isHalfSpace(*piece.solid) && &piece != &flat.pieces.front() && !piece.body) {
      halfSpaces.push_back(piece.solid);
      continue;
    }
    std::optional<Mesh> solid;
    if (piece.body) {
      solid = operand(*piece.solid);
      if (solid->crossesItself)
        return uncut(item, std::move(*solid));
    } else
      solid = usableOperand(*piece.solid);
    if (!solid)
      continue;
    all.add(solid->bounds());
    solids.push_back(std::move(*solid));
    solidPieces.push_back(&piece);
  }
  if (solids.empty())
    throw EmptySolid(item.label, "no operand of the union bounds a volume");
  // The cutters, each made once, innermost first.
  std::vector<std::optional<Cutter>> cutters(flat.cuts.size());
  std::vector<const Cutter*> inOrder;
  for (std::size_t cut = flat.cuts.size(); cut-- > 0;)
    if (flat.cuts[cut].alike == cut && (cutters[cut] = cutterOf(*flat.cuts[cut].cutter, all)))
      inOrder.push_back(&*cutters[cut]);
  if (flat.allCutsFollowAllPieces() || cutsFollowWhatTheyReach(flat, solids, solidPieces, cutters))
    return cutDown(joinAll(std::move(solids), halfSpaces, item.label), inOrder, item.label, false);
  // Each piece less the cutters that follow it and reach it.
  for (const IfcRecord* h : halfSpaces)
    if (std::optional<Mesh> box = usableHalfSpace(*h, all)) {
      solids.push_back(std::move(*box));
      solidPieces.push_back(nullptr);
    }
  std::vector<Mesh> cut;
  for (std::size_t i = 0; i < solids.size(); ++i) {
    std::vector<const Cutter*> reaching;
    const Box3 box = solids[i].bounds();
    if (solidPieces[i])
      for (const std::size_t c : flat.cutsOf(*solidPieces[i]))
        if (cutters[c] && mayCut(*cutters[c], box))
          reaching.push_back(&*cutters[c]);
    Mesh left = cutDown(std::move(solids[i]), reaching, item.label, true);
    if (!left.isEmpty())
      cut.push_back(std::move(left));
  }
  if (cut.empty())
    throw GeometryError(item.label, "nothing is left of the solid once its cuts are taken away");
  return joinAll(std::move(cut), {}, item.label);
}

// Whether no cutter reaches a piece it does not follow, so that the pieces may be joined
// before any is cut: ((A ∪ B) − C) ∪ D is (A ∪ B ∪ D) − C where C does not reach D.
bool MeshKernel::cutsFollowWhatTheyReach(const FlatBoolean& flat, const std::vector<Mesh>& solids,
                                         const std::vector<const FlatBoolean::Piece*>& pieces,
                                         const std::vector<std::optional<Cutter>>& cutters)
{
  std::vector<std::size_t> followedBy(flat.cuts.size(), FlatBoolean::kNone); // the piece each cut last followed
  for (std::size_t i = 0; i < solids.size(); ++i) {
    for (std::size_t cut = pieces[i]->innermostCut; cut != FlatBoolean::kNone; cut = flat.cuts[cut].outer)
      followedBy[flat.cuts[cut].alike] = i;
    const Box3 box = solids[i].bounds();
    for (std::size_t cut = 0; cut < cutters.size(); ++cut)
      if (cutters[cut] && followedBy[cut] != i && mayCut(*cutters[cut], box))
        return false;
  }
  return true;
}

// The solids joined by neighbours in the file's order, then those pairs by pairs: joined one
// after another, each union went over all the solids joined before it (2,000 boxes: 26 s).
// Each half-space then reaches beyond all the solids.
Mesh MeshKernel::joinAll(std::vector<Mesh> solids, const std::vector<const IfcRecord*>& halfSpaces, std::uint64_t label)
{
  while (solids.size() > 1) {
    std::vector<Mesh> pairs;
    for (std::size_t i = 0; i + 1 < solids.size(); i += 2)
      pairs.push_back(joined(solids[i], solids[i + 1], label));
    if (solids.size() % 2)
      pairs.push_back(std::move(solids.back()));
    solids.swap(pairs);
  }
  Mesh all = std::move(solids.front());
  for (const IfcRecord* h : halfSpaces)
    if (std::optional<Mesh> box = usableHalfSpace(*h, all.bounds()))
      all = joined(all, *box, label);
  return all;
}

Mesh MeshKernel::joined(const Mesh& a, const Mesh& b, std::uint64_t label)
{
  try {
    return booleanOf(a, b, BooleanOp::Union, BooleanScope::NearSurface, m_curves.tessellation().precision);
  } catch (const BooleanError& e) {
    throw GeometryError(label, e.what());
  }
}

// Exporters that compute their geometry in single precision write directions good to about
// one part in 10^7 (an Advance Steel export writes 1.06E-7 for a zero). A plane whose origin
// is given far from the solid it clips is placed at the solid by its normal's last digits: at
// 6.35e8 mm, by 64 mm. Past a hundredth of the solid's size, where it cuts is not known from
// the file, and the cut would leave an arbitrary sliver: the solid is drawn unclipped and the
// half-space named.
bool MeshKernel::placesHalfSpace(const IfcRecord& halfSpace, const Box3& solid)
{
  constexpr double kDirectionPrecision = 1e-7;
  constexpr double kPlacedWithin = 1e-2; // of the solid's size
  const IfcRecord* surface = m_placements.named(halfSpace, 0);
  if (solid.isEmpty() || !surface)
    return true;
  const Vec3 centre = (solid.min + solid.max) * 0.5;
  const double size = length(solid.size());
  double away = length(m_placements.axisPlacement(*surface, 0).origin - centre);
  if (halfSpace.is("IFCPOLYGONALBOUNDEDHALFSPACE"))
    away = std::max(away, length(m_placements.axisPlacement(halfSpace, 2).origin - centre));
  if (!(away * kDirectionPrecision > kPlacedWithin * size))
    return true; // placed well enough, or not a number, which the half-space itself refuses
  const GeometryError error(halfSpace.label, "the half-space was not applied: its plane's origin lies " +
                                                 std::to_string(static_cast<long long>(away / size)) +
                                                 " times the solid's size away from the solid, too far for the "
                                                 "digits of its normal to place the plane there");
  leaveOutOnce(error);
  return false;
}

// A solid cut from its innermost cutter out, in the file's order: each half-space on its
// own, and each run of solids one after another in one pass, as a host's openings are (cut by
// cut, a face that one cut had split into long slivers met the next cutter's faces flush with
// it within a hair, and a sliver was left open). Each cut but the last leaves its points where
// the splits put them, so that the next finds the faces they share on their planes (a roof's
// half-spaces meet along the gable wall they clip), and its flat faces triangulated again from
// their outlines: the splits' long fans would be split again by every cut further down a long
// chain. A solid its cuts take away whole is an error, unless it may vanish (one piece of many).
Mesh MeshKernel::cutDown(Mesh cut, std::vector<const Cutter*> cutters, std::uint64_t label, bool mayVanish)
{
  const Box3 base = cut.bounds();
  cutters.erase(std::remove_if(cutters.begin(), cutters.end(),
                               [&](const Cutter* c) { return c->halfSpace && !placesHalfSpace(*c->record, base); }),
                cutters.end());
  bool exactSeams = false; // the last cut made left its seams for the next to take up
  for (std::size_t next = 0; next < cutters.size() && !cut.isEmpty();) {
    std::size_t end = next + 1;
    if (!cutters[next]->halfSpace)
      while (end < cutters.size() && !cutters[end]->halfSpace)
        ++end;
    const BooleanFinish finish = end == cutters.size() ? BooleanFinish::Closed : BooleanFinish::Exact;
    const std::size_t triangles = cut.triangles.size();
    bool made = true;
    if (cutters[next]->halfSpace)
      made = cutByHalfSpace(cut, *cutters[next]->record, finish, label);
    else {
      std::vector<Mesh> solids;
      for (std::size_t k = next; k < end; ++k)
        solids.push_back(cutters[k]->solid);
      cutBySolids(cut, solids, finish, label);
    }
    if (made)
      exactSeams = finish == BooleanFinish::Exact;
    if (finish == BooleanFinish::Exact && cut.triangles.size() != triangles) {
      const Vec3 size = cut.bounds().size();
      mergeFlatFaces(cut, 1e-8 * std::max({size.x, size.y, size.z, 1e-9}));
    }
    next = end;
  }
  // A last half-space that takes nothing away leaves the seams as the cut before it left them.
  if (exactSeams)
    finishClosed(cut, m_curves.tessellation().precision);
  if (cut.isEmpty() && !base.isEmpty() && !mayVanish)
    throw GeometryError(label, "nothing is left of the solid once its cuts are taken away");
  return cut;
}

bool MeshKernel::cutByHalfSpace(Mesh& solid, const IfcRecord& halfSpace, BooleanFinish finish, std::uint64_t label)
{
  const Mesh box = this->halfSpace(halfSpace, solid.bounds());
  if (!snapToClippingPlane(solid, halfSpace))
    return false; // the half-space takes nothing away
  try {
    solid = booleanOf(solid, box, BooleanOp::Difference, BooleanScope::NearSurface, m_curves.tessellation().precision,
                      finish);
  } catch (const BooleanError& e) {
    throw GeometryError(label, e.what());
  }
  return true;
}

void MeshKernel::cutBySolids(Mesh& solid, const std::vector<Mesh>& cutters, BooleanFinish finish, std::uint64_t label)
{
  std::vector<CutFailure> failures;
  solid = subtractAll(solid, cutters, failures, m_curves.tessellation().precision, finish);
  if (!failures.empty())
    throw GeometryError(label, failures.front().reason);
}

} // namespace ifcimport
