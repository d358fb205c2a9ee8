/*
 * Looks up the references an item's attributes hold and passes each to the overload taking an
 * IfcReference, the one place where a failed reference becomes a GeometryError.
 */
#include "geometry/RequiredRecords.h"

#include "geometry/GeometryError.h"

namespace ifcimport {

const IfcRecord& requiredRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index,
                                const char* whenUnset, const HxDAI::Entity* heldAs)
{
  const IfcRecord* record = requiredRecord(table, item, index, table.reference(item, index, heldAs));
  // Null can only mean unset here, as a failed reference has already thrown.
  if (!record)
    throw GeometryError(item.label, whenUnset);
  return *record;
}

const IfcRecord* optionalRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index)
{
  return requiredRecord(table, item, index, table.reference(item, index));
}

std::vector<const IfcRecord*> requiredRecords(const IfcRecordTable& table, const IfcRecord& item, std::size_t index)
{
  std::vector<const IfcRecord*> out;
  // An entry that names none is skipped, so positions in the result may not match the list's; one
  // failed entry throws and loses those gathered.
  for (const IfcReference r : table.references(item, index, item.arg(index)))
    if (const IfcRecord* record = requiredRecord(table, item, index, r))
      out.push_back(record);
  return out;
}

const IfcRecord* requiredRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index,
                                const IfcReference& reference)
{
  if (reference.failed())
    throw GeometryError(item.label, table.failureText(item, index, reference, true));
  return reference.held();
}

} // namespace ifcimport
