#pragma once

#include "io/IfcRecordTable.h"

#include "lumiste/HxSkEntity.h"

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

// Marks the entity drawn for the product, open for writing, with the instance it came from,
// so that the file's own view of the object can be found again while the database is open.
// app: the id kInstanceLinkApp is registered under in the entity's database.
void recordInstanceLink(HxSkEntity& entity, HxSkRegAppId app, const IfcRecord& product);

// The instance the entity was drawn for; none for an entity no IFC import made.
std::optional<InstanceLink> instanceLinkOf(const HxSkEntityId& entity);

} // namespace ifcimport
