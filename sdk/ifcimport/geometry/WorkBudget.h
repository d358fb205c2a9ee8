#pragma once

#include "geometry/GeometryError.h"

#include <cstddef>

namespace ifcimport {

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
      throw GeometryError(label,
                          "the product opens more items than one product may: its items repeat one another too often");
  }
  void chargePoints(std::uint64_t label, std::size_t points)
  {
    m_points += points;
    if (m_points > kMaxPoints)
      throw GeometryError(label, "the product makes more points than one product may");
  }

private:
  std::size_t m_items = 0;
  std::size_t m_points = 0;
};

} // namespace ifcimport
