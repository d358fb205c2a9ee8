#pragma once

#include <StepData_StepModel.hxx>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dtkimport {

// The references among the records of a STEP model, as Open CASCADE's own graph of the model
// lists them (every attribute that names a record, lists and selects included), each record
// by its entity number less one, in one array.
struct StepReferences
{
  using Index = std::uint32_t;
  static constexpr Index kNone = UINT32_MAX;

  std::vector<std::size_t> first; // per record, and one past the last
  std::vector<Index> to;

  std::size_t count() const { return first.empty() ? 0 : first.size() - 1; }
  std::size_t begin(Index v) const { return first[v]; }
  std::size_t end(Index v) const { return first[v + 1]; }

  // What each record names, in the order Open CASCADE lists them.
  static StepReferences of(const Handle(StepData_StepModel) & model);
  // The records that name each record, in the order of their numbers.
  StepReferences reversed() const;
};

} // namespace dtkimport
