#pragma once

#include "io/IfcRecordTable.h"

#include <cstddef>
#include <vector>

namespace ifcimport {

// The records an item cannot be made without. Each is refused with a GeometryError on the item
// where its attribute names a record the file lacks or could not read, or one of a kind the
// attribute cannot hold: read as unset, the item would be made other than the file gives it.

// The record an attribute names; refused, saying `whenUnset`, where it names none. Where the
// item's reader takes records of another kind than the schema's for the attribute, `heldAs` is
// the kind the record must be of instead.
const IfcRecord& requiredRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index,
                                const char* whenUnset, const HxDAI::Entity* heldAs = nullptr);
// The record an attribute names, null where it names none.
const IfcRecord* optionalRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index);
// The records a list attribute names, in its order.
std::vector<const IfcRecord*> requiredRecords(const IfcRecordTable& table, const IfcRecord& item, std::size_t index);
// The record of one reference of attribute `index` (an item of its list), null where it names
// none, as the list is walked.
const IfcRecord* requiredRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index,
                                const IfcReference& reference);

} // namespace ifcimport
