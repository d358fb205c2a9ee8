#pragma once

#include "geometry/GeometryError.h"

#include <algorithm>
#include <cstddef>

namespace ifcimport {

// The product has used up its budget: the product is given up whole, once, whatever item
// or part of it was being made, so that no later item of it is built only to be refused.
class WorkBudgetSpent : public GeometryError
{
public:
  using GeometryError::GeometryError;
};

// Bounds the work of one product: how many items it opens and how many points it makes.
// An item may be shared many times over (a mapped item whose representation maps two more,
// twenty deep, in a file of a few kilobytes), and the work then grows exponentially with
// the file; past the budget the product is given up with a reason instead.
class WorkBudget
{
public:
  static constexpr std::size_t kMaxItems = 500000;
  static constexpr std::size_t kMaxPoints = 10000000;

  void reset()
  {
    m_items = 0;
    m_points = 0;
  }
  void chargeItem(std::uint64_t label)
  {
    if (++m_items > kMaxItems)
      throw WorkBudgetSpent(
          label, "the product opens more items than one product may: its items repeat one another too often");
  }
  // The items charged so far, and as many again as a copy of what they made charges.
  std::size_t items() const { return m_items; }
  void chargeItems(std::uint64_t label, std::size_t count)
  {
    for (std::size_t i = 0; i < count; ++i)
      chargeItem(label);
  }
  void chargePoints(std::uint64_t label, std::size_t points)
  {
    checkPoints(label, points);
    m_points += points;
  }
  // Whether the budget could still take that many points, for a choice between a finer and
  // a coarser way of making an item.
  bool hasRoomFor(std::size_t points) const { return points <= kMaxPoints - std::min(m_points, kMaxPoints); }
  // Before an item is built: refuses points the budget could not take once they are made.
  void checkPoints(std::uint64_t label, std::size_t points) const
  {
    if (points > kMaxPoints - std::min(m_points, kMaxPoints))
      throw WorkBudgetSpent(label, "the product makes more points than one product may");
  }

private:
  std::size_t m_items = 0;
  std::size_t m_points = 0;
};

} // namespace ifcimport
