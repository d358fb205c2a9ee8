#include "IfcEntitySelectWrapper.h"

#include <functional>

#include "aggregates/HxDAIAggregates.h"
#include "sdai/HxDAIModel.h"

namespace HxIfcSchema {
namespace {
using Items = HxDAI::Aggr::AggrInstanceCommon<HxDAI::Select>;

[[noreturn]] void throwItemGone(const char* operation)
{
  throw HxDAI::DaiException(HxDAI::Errors::kCurrentMemberNotDefined, HxDAI::Errors::kTextCurrentMemberNotDefined,
                            operation);
}

// The position of the select among the items; the count when it is none of
// them (the aggregate was replaced or reordered past it).
std::uint32_t positionOf(const HxDAI::Select* select, const Items::Array& items)
{
  const HxDAI::Select* first = items.asArrayPtr();
  const std::less<const HxDAI::Select*> before;
  if (!first || before(select, first) || !before(select, first + items.size()))
    return static_cast<std::uint32_t>(items.size());
  return static_cast<std::uint32_t>(select - first);
}

bool sameSetItem(const HxDAI::Select& a, const HxDAI::Select& b)
{
  using Order = HxDAI::AggrItem<HxDAI::Select>;
  return !Order::less(a, b) && !Order::less(b, a);
}
} // namespace

void EntitySelectWrapper::checkWrite(const char* operation) const
{
  HxDAI::checkWriteAccess(m_owner, operation);
}

HxDAI::Select EntitySelectWrapper::heldItem(const char* operation) const
{
  if (m_aggregate->isNil())
    throwItemGone(operation);
  const Items& instance = HxDAI::instanceOf<Items>(*m_aggregate);
  const std::uint32_t at = positionOf(m_select, instance.getArray());
  if (at == instance.getMemberCount())
    throwItemGone(operation);
  return instance.getArray()[at];
}

void EntitySelectWrapper::replaceItem(const HxDAI::Select& item, const char* operation)
{
  Items& instance = HxDAI::instanceOf<Items>(*m_aggregate);
  const std::uint32_t at = positionOf(m_select, instance.getArray());
  if (instance.aggrType() != HxDAI::kSet) {
    // A LIST item changes in place, in a buffer the list no longer shares.
    HxDAI::Select* items = instance.ownItems();
    items[at] = item;
    m_select = items + at;
    return;
  }
  Items::Array changed = instance.getArray();
  for (std::uint32_t i = 0; i < changed.size(); ++i) {
    if (i != at && sameSetItem(changed[i], item))
      throw HxDAI::DaiException(HxDAI::Errors::kAggregateInstanceInvalid, HxDAI::Errors::kTextAggregateInstanceInvalid,
                                operation);
  }
  changed.setAt(at, item);
  instance.setArray(changed); // the set sorts its items again
  const Items::Array& sorted = instance.getArray();
  for (std::uint32_t i = 0; i < sorted.size(); ++i) {
    if (sameSetItem(sorted[i], item)) {
      m_select = instance.ownItems() + i;
      return;
    }
  }
}
} // namespace HxIfcSchema
