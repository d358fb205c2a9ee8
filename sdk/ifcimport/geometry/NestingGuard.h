#pragma once

#include "geometry/GeometryError.h"

namespace ifcimport {

// References that nest too deep or go round in a circle: the item that holds them cannot be
// made, whichever of its parts met them, and no part of it is left out alone for it.
class NestingTooDeep : public GeometryError
{
public:
  using GeometryError::GeometryError;
};

// Counts how deep one walk through the records has gone: a file whose references go round
// in a circle (an operand that is its own result, a mapped item that maps itself) meets the
// limit with an error instead of running off the end of the stack.
class NestingGuard
{
public:
  static constexpr int kMaxNesting = 64;

  NestingGuard(int& depth, std::uint64_t label) : m_depth(depth)
  {
    if (m_depth >= kMaxNesting)
      throw NestingTooDeep(label, "the item's references nest too deep or go round in a circle");
    ++m_depth;
  }
  ~NestingGuard() { --m_depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

private:
  int& m_depth;
};

} // namespace ifcimport
