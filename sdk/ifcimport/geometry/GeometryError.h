#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ifcimport {

// What became of an item a kernel names: left out, or drawn another way than asked (by the
// kernel a failing one falls back on, more coarsely than the deviation asks).
enum class ItemOutcome
{
  LeftOut,
  DrawnAnotherWay
};

// An item the kernels cannot turn into geometry as asked: the instance and why.
class GeometryError : public std::runtime_error
{
public:
  GeometryError(std::uint64_t label, const std::string& reason, ItemOutcome outcome = ItemOutcome::LeftOut)
      : std::runtime_error(reason), m_label(label), m_outcome(outcome)
  {}
  std::uint64_t label() const { return m_label; }
  ItemOutcome outcome() const { return m_outcome; }

private:
  std::uint64_t m_label;
  ItemOutcome m_outcome;
};

// An item that bounds no volume (an extrusion of no depth, a profile of no area): as an
// operand of a boolean it changes nothing, and is left out of it alone.
class EmptySolid : public GeometryError
{
public:
  using GeometryError::GeometryError;
};

} // namespace ifcimport
