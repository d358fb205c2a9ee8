#pragma once

#include "io/IfcRecordTable.h"

#include "lumiste/HxSkDatabase.h"

#include <map>
#include <optional>
#include <string>

namespace ifcimport {

// The IFC instance a scene entity was drawn for: its number in the file and its GlobalId.
struct InstanceLink
{
  std::uint64_t label = 0;
  std::string globalId;
};

// The application name the links are kept under as entity user data.
extern const wchar_t* const kInstanceLinkApp;

// Marks each drawn entity with the instance it came from, so that the file's own view of
// the object can be found again while the database is open.
void recordInstanceLinks(HxSkDatabase& database, const IfcRecordTable& table,
                         const std::map<std::uint64_t, HxSkEntityId>& entities);

// The instance the entity was drawn for; none for an entity no IFC import made.
std::optional<InstanceLink> instanceLinkOf(const HxSkEntityId& entity);

} // namespace ifcimport
