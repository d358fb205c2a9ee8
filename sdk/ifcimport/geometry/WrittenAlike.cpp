#include "geometry/WrittenAlike.h"

#include "kit/HxByteHash.h"

#include <set>
#include <utility>
#include <vector>

namespace ifcimport {
namespace {

// How many records a comparison or a digest goes through: a cutter is a few dozen (a plane,
// its placement, a polygon's points), and what lies further down is not worth comparing.
constexpr std::size_t kMaxComparedRecords = 512;

// Compares two values of records being compared; the records they refer to are compared later
// (or were already) and are queued as pairs.
bool valuesAlike(const IfcRecordTable& table, const IfcValue& a, const IfcValue& b,
                 std::vector<std::pair<const IfcRecord*, const IfcRecord*>>& queued)
{
  if (a.kind != b.kind)
    return false;
  switch (a.kind) {
  case IfcValue::Kind::Unset:
  case IfcValue::Kind::Derived: return true;
  case IfcValue::Kind::Integer: return a.integer == b.integer;
  case IfcValue::Kind::Real: return a.real == b.real;
  case IfcValue::Kind::Reference: {
    if (a.label == b.label)
      return true;
    const IfcRecord* ra = table.deref(a);
    const IfcRecord* rb = table.deref(b);
    if (!ra || !rb)
      return false;
    queued.emplace_back(ra, rb);
    return true;
  }
  default: break;
  }
  if (a.text().view() != b.text().view())
    return false;
  const IfcValueList ia = a.items(), ib = b.items();
  if (ia.size() != ib.size())
    return false;
  for (std::size_t i = 0; i < ia.size(); ++i)
    if (!valuesAlike(table, ia[i], ib[i], queued))
      return false;
  return true;
}

} // namespace

bool writtenAlike(const IfcRecordTable& table, const IfcRecord& a, const IfcRecord& b)
{
  // Pairs met again are taken as alike: a comparison that comes back to them decides nothing
  // new, and a circle of references ends.
  std::set<std::pair<std::uint64_t, std::uint64_t>> compared;
  std::vector<std::pair<const IfcRecord*, const IfcRecord*>> queued{{&a, &b}};
  while (!queued.empty()) {
    const auto [ra, rb] = queued.back();
    queued.pop_back();
    if (ra == rb || !compared.emplace(ra->label, rb->label).second)
      continue;
    if (compared.size() > kMaxComparedRecords)
      return false;
    if (!(ra->entity == rb->entity) || ra->args.size() != rb->args.size())
      return false;
    for (std::size_t i = 0; i < ra->args.size(); ++i)
      if (!valuesAlike(table, ra->args[i], rb->args[i], queued))
        return false;
  }
  return true;
}

// Depth first. Shared and repeated records are walked each time they are met, up to the
// bound, so that a record met twice digests as two records written alike do.
std::uint64_t digestOf(const IfcRecordTable& table, const IfcRecord& record)
{
  std::uint64_t digest = kHxDigestStart;
  const auto mix = [&](const void* bytes, std::size_t size) { digest = hxDigestBytes(digest, bytes, size); };
  std::vector<const IfcRecord*> pending{&record};
  std::vector<const IfcValue*> values;
  for (std::size_t walked = 0; !pending.empty() && walked < kMaxComparedRecords; ++walked) {
    const IfcRecord* r = pending.back();
    pending.pop_back();
    mix(r->entity.view().data(), r->entity.size());
    values.clear();
    for (const IfcValue& v : r->args)
      values.push_back(&v);
    while (!values.empty()) {
      const IfcValue& v = *values.back();
      values.pop_back();
      mix(&v.kind, sizeof v.kind);
      if (v.isNumber()) {
        const double number = v.number();
        mix(&number, sizeof number);
      } else if (v.kind == IfcValue::Kind::Reference) {
        if (const IfcRecord* next = table.deref(v))
          pending.push_back(next);
      } else
        mix(v.text().view().data(), v.text().size());
      for (const IfcValue& item : v.items())
        values.push_back(&item);
    }
  }
  return digest;
}

} // namespace ifcimport
