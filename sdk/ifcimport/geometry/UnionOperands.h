#pragma once

#include "io/IfcRecordTable.h"

#include <vector>

namespace ifcimport {

bool isUnion(const IfcRecord& item);

// A tree of unions: exporters join a member's parts one at a time, each union an operand of
// the next, a link for each part however many.
struct UnionOperands
{
  std::vector<const IfcRecord*> links;    // the unions, the outermost first
  std::vector<const IfcRecord*> operands; // what they join, each once, first operands first
};

// The operands the unions that meet in `item` join, walked without recursion however deep
// they nest. An operand or a union met again (a link shared by two, as a chain that joins
// its last link twice) is joined once. GeometryError when a union lacks an operand, or when
// one is its own operand, directly or through others (it would never end).
UnionOperands unionOperandsOf(const IfcRecordTable& table, const IfcRecord& item);

} // namespace ifcimport
