#pragma once
#include "aggregates/HxDAIAggregates.h"
#include "kit/HxArray.h"
#include "IfcDataTransponder.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIErrors.h"
#include "sdai/HxDAIModel.h"

// What the generated typed accessors share: copying aggregate items out,
// wrapping the selects of an aggregate, and reading inverse attributes from
// an instance's dynamic attribute holder.
namespace HxIfcSchema {
// The items of a flat aggregate; the caller's array is left as it was when
// the aggregate is unset. The array shares the items' buffer until either
// side changes.
template <class H, class T>
void copyItems(const H& aggr, HxArray<T>& items)
{
  if (aggr.isNil())
    return;
  const typename H::Instance::Array* held = aggr;
  items = *held;
}

// The rows of a LIST OF LIST, appended to the caller's array.
template <class Inner, class T>
void copyItems(const HxDAI::List2d<Inner>& list, HxArray<HxArray<T>>& rows)
{
  if (list.isNil())
    return;
  for (std::uint32_t i = 0; i < list.rowCount(); ++i) {
    const Inner* row = &list.row(static_cast<std::int32_t>(i));
    DataTransponder::AggrToArray<HxDAI::List2d<Inner>, Inner, HxArray<HxArray<T>>, true>::valuePush(row, rows, 0);
  }
}

// Wrappers over the selects of an aggregate, appended in the aggregate's
// order. They change the items in place, with the owner's write check; the
// aggregate's handle stays const, its instance is what they change.
template <class H, class W>
void appendWrappers(const H& aggr, const HxDAI::ApplicationInstance* owner, HxArray<W>& wrappers)
{
  if (aggr.isNil())
    return;
  auto& instance = HxDAI::instanceOf<HxDAI::Aggr::AggrInstanceCommon<HxDAI::Select>>(aggr);
  const std::uint32_t count = instance.getMemberCount();
  if (!count)
    return;
  HxDAI::Select* items = instance.ownItems();
  for (std::uint32_t i = 0; i < count; ++i)
    wrappers.append(W(items[i], owner, &aggr));
}

// Stores an enumeration setter's item. A member made before the schema was
// bound is bound first; a value that is no item of the type is refused with
// 440, naming the setter, and the member keeps its value.
template <class Provider>
void setEnumValue(HxDAI::Enum& member, int value, const char* operation)
{
  if (!member.getSchemaType())
    member = HxDAI::Enum(Provider::SchemaType());
  if (!member.setIntValue(value))
    throw HxDAI::DaiException(HxDAI::Errors::kValueTypeInvalid, HxDAI::Errors::kTextValueTypeInvalid, operation);
}

// A SET-valued inverse attribute; the caller's array is left as it was when
// the attribute has no value.
void inverseSet(const HxDAI::ApplicationInstance& instance, const char* key, HxArray<HxDAIObjectId>& ids);
// A single-valued inverse attribute; the null id when it has none.
HxDAIObjectId inverseSingle(const HxDAI::ApplicationInstance& instance, const char* key);
} // namespace HxIfcSchema
