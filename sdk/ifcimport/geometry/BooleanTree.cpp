#include "geometry/BooleanTree.h"

#include "geometry/NestingGuard.h"
#include "geometry/WrittenAlike.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace ifcimport {
namespace {

bool isCsgSolid(const IfcRecord& item)
{
  return item.is("IFCCSGSOLID");
}

// The records a boolean or CSG solid takes as its operands (its tree's root), held or not.
std::vector<const IfcRecord*> operandsOf(const IfcRecordTable& table, const IfcRecord& node)
{
  if (isCsgSolid(node))
    return {table.reference(node, 0).record};
  return {table.reference(node, 1).record, table.reference(node, 2).record};
}

// The operand's record; where it is not held, it is noted as missing.
const IfcRecord* operandOf(const IfcRecordTable& table, const IfcRecord& link, std::size_t index, bool body,
                           std::vector<MissingOperand>& missing)
{
  // Its kind is the operands' to name.
  if (const IfcRecord* operand = table.reference(link, index).record)
    return operand;
  const IfcValue& value = link.arg(index).untyped();
  missing.push_back({&link, value.kind == IfcValue::Kind::Reference ? value.label : 0, index == 1, body});
  return nullptr;
}

} // namespace

bool isDifference(const IfcRecord& item)
{
  return isBoolean(item) && textOf(item.arg(0)) == "DIFFERENCE";
}

bool isUnion(const IfcRecord& item)
{
  return isBoolean(item) && textOf(item.arg(0)) == "UNION";
}

bool isHalfSpace(const IfcRecord& item)
{
  return item.is("IFCHALFSPACESOLID") || item.is("IFCPOLYGONALBOUNDEDHALFSPACE") || item.is("IFCBOXEDHALFSPACE");
}

bool isBoolean(const IfcRecord& item)
{
  return item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT");
}

std::vector<std::size_t> FlatBoolean::cutsOf(const Piece& piece) const
{
  std::vector<std::size_t> out;
  std::unordered_set<std::size_t> taken;
  for (std::size_t cut = piece.innermostCut; cut != kNone; cut = cuts[cut].outer)
    if (taken.insert(cuts[cut].alike).second)
      out.push_back(cuts[cut].alike);
  return out;
}

std::vector<const IfcRecord*> FlatBoolean::cutters() const
{
  std::vector<const IfcRecord*> out;
  for (std::size_t cut = cuts.size(); cut-- > 0;)
    if (cuts[cut].alike == cut)
      out.push_back(cuts[cut].cutter);
  return out;
}

bool FlatBoolean::allCutsFollowAllPieces() const
{
  // The cuts are numbered from the outermost in: a piece followed by the last one is followed
  // by every one.
  return std::all_of(pieces.begin(), pieces.end(),
                     [&](const Piece& piece) { return cuts.empty() || piece.innermostCut == cuts.size() - 1; });
}

BooleanTree::BooleanTree(const IfcRecordTable& table, const IfcRecord& item, MadeAlready made)
    : m_table(table), m_item(item), m_made(std::move(made))
{
  // Each boolean once, however often it is named.
  std::unordered_set<std::uint64_t> walked{item.label};
  std::vector<const IfcRecord*> pending{&item};
  while (!pending.empty()) {
    const IfcRecord& node = *pending.back();
    pending.pop_back();
    for (const IfcRecord* operand : operandsOf(m_table, node))
      if (operand && (isBoolean(*operand) || isCsgSolid(*operand)) && !m_made(*operand)) {
        ++m_named[operand->label];
        if (walked.insert(operand->label).second)
          pending.push_back(operand);
      }
  }
}

bool BooleanTree::isPiece(const IfcRecord& record, const IfcRecord& group) const
{
  if (&record == &group)
    return false;
  if ((!isUnion(record) && !isDifference(record)) || m_made(record))
    return true;
  const auto named = m_named.find(record.label);
  return named != m_named.end() && named->second > 1;
}

FlatBoolean BooleanTree::flat(const IfcRecord& group) const
{
  FlatBoolean flat;
  struct Step
  {
    const IfcRecord* record;
    std::size_t cut;  // the innermost of the cuts that follow it
    bool body;        // no union on the way to it
    bool differences; // a difference on the way to it
  };
  std::vector<Step> pending{{&group, FlatBoolean::kNone, true, false}};
  std::unordered_set<std::uint64_t> expanded;
  // A piece met again where the same cuts follow it is taken once (a union of a solid with itself).
  std::set<std::pair<std::uint64_t, std::size_t>> pieces;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const IfcRecord& r = *step.record;
    if (isPiece(r, group)) {
      if (pieces.emplace(r.label, step.cut).second)
        flat.pieces.push_back({&r, step.cut, step.body});
      continue;
    }
    if (!expanded.insert(r.label).second) {
      const bool unions = !step.body || isUnion(r), differences = step.differences || isDifference(r);
      throw NestingTooDeep(r.label, !unions        ? "the chain of differences comes back to one of its own links"
                                    : !differences ? "the unions go round in a circle: one is an operand of itself"
                                                   : "the unions and differences go round in a circle: #" +
                                                         std::to_string(r.label) + " is an operand of itself");
    }
    flat.links.push_back(&r);
    if (isDifference(r)) {
      std::size_t cut = step.cut;
      if (const IfcRecord* cutter = operandOf(m_table, r, 2, false, flat.missing)) {
        flat.cuts.push_back({cutter, step.cut, flat.cuts.size()});
        cut = flat.cuts.size() - 1;
      }
      if (const IfcRecord* first = operandOf(m_table, r, 1, step.body, flat.missing))
        pending.push_back({first, cut, step.body, true});
      continue;
    }
    // The second operand waits under the first, which is walked first.
    const IfcRecord* second = operandOf(m_table, r, 2, false, flat.missing);
    const IfcRecord* first = operandOf(m_table, r, 1, false, flat.missing);
    for (const IfcRecord* operand : {second, first})
      if (operand)
        pending.push_back({operand, step.cut, false, step.differences});
  }
  // The cutters written alike are one, the innermost kept; each is compared only with those of
  // its digest.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byDigest;
  for (std::size_t cut = flat.cuts.size(); cut-- > 0;) {
    const IfcRecord& cutter = *flat.cuts[cut].cutter;
    std::vector<std::size_t>& alike = byDigest[digestOf(m_table, cutter)];
    for (const std::size_t earlier : alike)
      if (flat.cuts[earlier].cutter == &cutter || writtenAlike(m_table, *flat.cuts[earlier].cutter, cutter)) {
        flat.cuts[cut].alike = earlier;
        break;
      }
    if (flat.cuts[cut].alike == cut)
      alike.push_back(cut);
  }
  return flat;
}

std::vector<const IfcRecord*> BooleanTree::operandGroups(const IfcRecord& group) const
{
  std::vector<const IfcRecord*> out;
  const auto take = [&](const IfcRecord* record) {
    if (record && (isBoolean(*record) || isCsgSolid(*record)) && !m_made(*record))
      out.push_back(record);
  };
  if (!isUnion(group) && !isDifference(group)) {
    for (const IfcRecord* operand : operandsOf(m_table, group))
      take(operand);
    return out;
  }
  const FlatBoolean flat = this->flat(group);
  for (const FlatBoolean::Piece& piece : flat.pieces)
    take(piece.solid);
  for (const FlatBoolean::Cut& cut : flat.cuts)
    take(cut.cutter);
  return out;
}

std::vector<const IfcRecord*> BooleanTree::innermostFirst() const
{
  // Depth first, each group left once all it takes are; one met again while still open is
  // one of its own operands.
  enum class State
  {
    Open,
    Done
  };
  std::unordered_map<std::uint64_t, State> states{{m_item.label, State::Open}};
  struct Frame
  {
    const IfcRecord* group;
    std::vector<const IfcRecord*> operands;
    std::size_t next = 0;
  };
  std::vector<Frame> open;
  open.push_back({&m_item, operandGroups(m_item)});
  std::vector<const IfcRecord*> order;
  while (!open.empty()) {
    Frame& frame = open.back();
    if (frame.next == frame.operands.size()) {
      states[frame.group->label] = State::Done;
      order.push_back(frame.group);
      open.pop_back();
      continue;
    }
    const IfcRecord& operand = *frame.operands[frame.next++];
    const auto [state, first] = states.emplace(operand.label, State::Open);
    if (!first) {
      if (state->second == State::Open)
        throw NestingTooDeep(operand.label, "the booleans go round in a circle: #" + std::to_string(operand.label) +
                                                " is an operand of itself");
      continue;
    }
    std::vector<const IfcRecord*> operands = operandGroups(operand);
    open.push_back({&operand, std::move(operands)});
  }
  return order;
}

} // namespace ifcimport
