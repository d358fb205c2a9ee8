#pragma once

namespace HxIfc {
// The schema module that reads files of a FILE_SCHEMA identifier ("IFC4X1",
// "IFC2X3", ...), compared without regard to case; null for an identifier no
// module serves.
const char* schemaModuleFor(const char* fileSchema) noexcept;

// The module chosen for a file's schema: the one made for it, or else the one
// whose schema holds the entities of that release candidate, addendum or
// neighbouring version, read with a warning.
struct HxIfcSchemaChoice
{
  const char* module = nullptr; // null when no module reads the schema
  const char* schema = nullptr; // the schema the module reads ("IFC4X1")
  bool exact = false;           // the module was made for the file's schema
};
HxIfcSchemaChoice chooseSchemaModule(const char* fileSchema) noexcept;
} // namespace HxIfc
