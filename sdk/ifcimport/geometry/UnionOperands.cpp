#include "geometry/UnionOperands.h"

#include "geometry/GeometryError.h"

#include <unordered_map>

namespace ifcimport {

bool isUnion(const IfcRecord& item)
{
  return (item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT")) && textOf(item.arg(0)) == "UNION";
}

UnionOperands unionOperandsOf(const IfcRecordTable& table, const IfcRecord& item)
{
  // Depth first, first operands first, with each record's state: a union still being walked
  // that is met again is its own operand.
  enum class State
  {
    Walking,
    Done
  };
  std::unordered_map<std::uint64_t, State> states;
  UnionOperands out;
  struct Step
  {
    const IfcRecord* record;
    bool leaving; // its operands are all walked
  };
  std::vector<Step> pending{{&item, false}};
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const IfcRecord& r = *step.record;
    if (step.leaving) {
      states[r.label] = State::Done;
      continue;
    }
    const auto [state, first] = states.emplace(r.label, State::Walking);
    if (!first) {
      if (state->second == State::Walking)
        throw GeometryError(r.label, "the unions go round in a circle: one is an operand of itself");
      continue; // joined already
    }
    if (!isUnion(r)) {
      state->second = State::Done;
      out.operands.push_back(&r);
      continue;
    }
    const IfcRecord* a = table.ref(r, 1);
    const IfcRecord* b = table.ref(r, 2);
    if (!a || !b)
      throw GeometryError(r.label, "the boolean lacks an operand");
    out.links.push_back(&r);
    pending.push_back({&r, true});
    pending.push_back({b, false});
    pending.push_back({a, false});
  }
  return out;
}

} // namespace ifcimport
