#pragma once

#include "geometry/GeometryError.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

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

  // What a stretch of work charged, and how near the budget's end it came, so that the same
  // work can be charged again to another product whose budget would answer it alike.
  struct Charge
  {
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t items = 0;
    std::size_t points = 0;
    std::size_t reach = 0;         // the most points any check asked room for, from the start
    std::size_t refusedAt = kNone; // the fewest that a choice was refused room for
  };

  void reset()
  {
    m_items = 0;
    m_points = 0;
    m_recording.clear();
  }
  // Starts noting what is charged, until the matching endRecording; recordings nest.
  void beginRecording() { m_recording.push_back({m_items, m_points, {}}); }
  Charge endRecording()
  {
    Recording r = m_recording.back();
    m_recording.pop_back();
    r.charge.items = m_items - r.items;
    r.charge.points = m_points - r.points;
    return r.charge;
  }
  // Whether the work charged would be charged now without being refused anywhere, and each
  // choice made as it was.
  bool answersAlike(const Charge& c) const
  {
    return m_items + c.items <= kMaxItems && m_points + c.reach <= kMaxPoints &&
           (c.refusedAt == Charge::kNone || m_points + c.refusedAt > kMaxPoints);
  }
  // Charges the work again, as answersAlike allows.
  void chargeAgain(const Charge& c)
  {
    for (Recording& r : m_recording) {
      r.charge.reach = std::max(r.charge.reach, m_points - r.points + c.reach);
      if (c.refusedAt != Charge::kNone)
        r.charge.refusedAt = std::min(r.charge.refusedAt, m_points - r.points + c.refusedAt);
    }
    m_items += c.items;
    m_points += c.points;
  }
  void chargeItem(std::uint64_t label)
  {
    if (++m_items > kMaxItems)
      throw WorkBudgetSpent(
          label, "the product opens more items than one product may: its items repeat one another too often");
  }
  // The items charged so far, and as many again as a copy of what they made charges.
  std::size_t items() const { return m_items; }
  std::size_t points() const { return m_points; }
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
  bool hasRoomFor(std::size_t points) const
  {
    const bool room = points <= kMaxPoints - std::min(m_points, kMaxPoints);
    note(points, room);
    return room;
  }
  // Before an item is built: refuses points the budget could not take once they are made.
  void checkPoints(std::uint64_t label, std::size_t points) const
  {
    if (points > kMaxPoints - std::min(m_points, kMaxPoints))
      throw WorkBudgetSpent(label, "the product makes more points than one product may");
    note(points, true);
  }

private:
  struct Recording
  {
    std::size_t items;
    std::size_t points;
    Charge charge;
  };
  void note(std::size_t points, bool room) const
  {
    for (Recording& r : m_recording) {
      const std::size_t reach = m_points - r.points + points;
      if (room)
        r.charge.reach = std::max(r.charge.reach, reach);
      else
        r.charge.refusedAt = std::min(r.charge.refusedAt, reach);
    }
  }

  std::size_t m_items = 0;
  std::size_t m_points = 0;
  mutable std::vector<Recording> m_recording;
};

} // namespace ifcimport
