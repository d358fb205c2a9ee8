#pragma once

#include "io/IfcRecordTable.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ifcimport {

// The values of a record and of every record it refers to, down to the last, with the instance
// numbers left out: the key of what an item makes. Exporters write a member's copies each with
// a profile, a position and points of its own, and models joined from one file repeat its items
// under new numbers; such items have one content. Two records have the same content exactly
// where their values and those of the records they refer to, in turn, are the same. None where
// the content would take more than `maxBytes`, or the references go deeper than any item does
// (a record that refers back to itself).
std::optional<std::string> recordContent(const IfcRecordTable& table, const IfcRecord& record, std::size_t maxBytes);

} // namespace ifcimport
