#include "geometry/RequiredRecords.h"

#include "geometry/GeometryError.h"

namespace ifcimport {
namespace {

const IfcRecord* held(const IfcRecordTable& table, const IfcRecord& item, std::size_t index, const IfcReference& r)
{
  if (r.failed())
    throw GeometryError(item.label, table.failureText(item, index, r, true));
  return r.held();
}

} // namespace

const IfcRecord& requiredRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index,
                                const char* whenUnset, const HxDAI::Entity* heldAs)
{
  const IfcRecord* record = held(table, item, index, table.reference(item, index, heldAs));
  if (!record)
    throw GeometryError(item.label, whenUnset);
  return *record;
}

const IfcRecord* optionalRecord(const IfcRecordTable& table, const IfcRecord& item, std::size_t index)
{
  return held(table, item, index, table.reference(item, index));
}

std::vector<const IfcRecord*> requiredRecords(const IfcRecordTable& table, const IfcRecord& item, std::size_t index)
{
  std::vector<const IfcRecord*> out;
  const IfcValueList items = item.arg(index).items();
  out.reserve(items.size());
  for (const IfcValue& value : items)
    if (const IfcRecord* record = held(table, item, index, table.reference(item, index, value)))
      out.push_back(record);
  return out;
}

} // namespace ifcimport
