#pragma once

#include "io/IfcRecordTable.h"

#include <vector>

namespace ifcimport {

bool isDifference(const IfcRecord& item);
bool isHalfSpace(const IfcRecord& item);

// A chain of differences, each the first operand of the next: how Tekla and Revit write a cut
// member (its ends clipped, then notched and drilled) and ArchiCAD a wall under a roof (one
// half-space for each face of the roof), a link for each cut however many.
struct DifferenceChain
{
  const IfcRecord* base = nullptr;       // what the chain cuts: the innermost first operand
  std::vector<const IfcRecord*> links;   // the differences, the outermost first
  std::vector<const IfcRecord*> cutters; // what they take away, the innermost first
};

// The chain of differences that ends in `item`, walked down without recursion however long
// it is. A cutter written again further out, by its number or record for record, is listed
// once: A - B - B is A - B. GeometryError when a link lacks an operand, or when the chain
// comes back to one of its own links (it would never end).
DifferenceChain differenceChainOf(const IfcRecordTable& table, const IfcRecord& item);

// Whether two records say the same thing: the same entity and values, and references to
// records that say the same thing in turn. Records beyond a few hundred down are not compared
// and make the answer no.
bool writtenAlike(const IfcRecordTable& table, const IfcRecord& a, const IfcRecord& b);

} // namespace ifcimport
