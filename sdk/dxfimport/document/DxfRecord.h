#pragma once

#include "io/DxfGroup.h"

#include <string>
#include <vector>

namespace dxfimport {

// One object of a drawing as the file gives it: its type ("LINE", "LAYER", ...), its groups
// in file order and, for a polyline or an insert with attributes, the records that follow
// it up to their SEQEND.
struct DxfRecord
{
  std::string type;
  std::vector<DxfGroup> groups;
  std::vector<DxfRecord> children;
  std::string place; // where it starts in the file

  // Where it starts in the file and, where it has one, its handle: "line 12 (handle 2F)".
  std::string named() const;

  // The first group of the code; null when there is none.
  const DxfGroup* find(int code) const;
  bool has(int code) const { return find(code) != nullptr; }
  // The first value of the code; the fallback when there is none or it is no number.
  double real(int code, double fallback = 0.0) const;
  long long integer(int code, long long fallback = 0) const;
  // A coordinate: the fallback when there is none, NaN when it is no finite number (so that
  // a point the file gives as "nan" or "inf" is not taken for the origin).
  double coordinate(int code, double fallback = 0.0) const;
  // The first group of a number type whose value is no finite number; null when none is.
  const DxfGroup* unreadableNumber() const;
  std::string text(int code, const std::string& fallback = std::string()) const;
  // Every value of the code, in file order.
  std::vector<double> reals(int code) const;
};

// A group's value as a number; false when it is no finite number.
bool parseReal(const std::string& text, double& value);
bool parseInteger(const std::string& text, long long& value);
// A number read as a real that stands for a count or an index: its whole part, or false
// (leaving `whole` as it was) when that lies outside [low, high] or the number is none. A file may give 1e20 where a
// count belongs, and turning that into an integer type is undefined.
bool wholeNumberIn(double value, long long low, long long high, long long& whole);

} // namespace dxfimport
