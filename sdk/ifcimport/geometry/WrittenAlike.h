#pragma once

#include "io/IfcRecordTable.h"

#include <cstdint>

namespace ifcimport {

// Whether two records say the same thing: the same entity and values, and references to
// records that say the same thing in turn. Records beyond a few hundred down are not compared
// and make the answer no.
bool writtenAlike(const IfcRecordTable& table, const IfcRecord& a, const IfcRecord& b);

// A digest of what the record says, its references followed: records written alike have the
// same digest, so that each need only be compared with those of its digest.
std::uint64_t digestOf(const IfcRecordTable& table, const IfcRecord& record);

} // namespace ifcimport
