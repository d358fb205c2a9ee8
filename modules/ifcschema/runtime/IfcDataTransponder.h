#pragma once
#include <cstdint>

#include "aggregates/HxDAIAggregates.h"
#include "kit/HxArray.h"

// The row converters between a LIST OF LIST and an array of rows: each moves one row, so the
// callers decide where the rows come from and what a refused row does to the rest.
namespace DataTransponder {
// One inner list appended to an array of rows as one row (empty for an unset list); the row
// shares the inner list's items until either side changes. Always true.
template <class Outer, class Inner, class Rows, bool nested>
struct AggrToArray
{
  static bool valuePush(const Inner* const& inner, Rows& rows, int)
  {
    using Row = typename Inner::Instance::Array;
    rows.append(inner && !inner->isNil() ? Row(inner->items()) : Row());
    return true;
  }
};

// One row stored as the inner list at an index of a list of lists (or of the instance that
// is being filled for it); false when the list cannot take the row there.
template <class Outer, class Row, bool nested>
struct ArrayToAggr
{
  static bool valuePush(Outer& list, const Row& row, int index) { return list.putRow(std::int32_t(index), row); }
};
} // namespace DataTransponder
