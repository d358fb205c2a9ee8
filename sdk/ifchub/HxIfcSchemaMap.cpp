#include "ifchub/HxIfcSchemaMap.h"

#include <cstring>

#include <strings.h>

namespace HxIfc {
namespace {
struct SchemaModule
{
  const char* fileSchema;
  const char* module;
  const char* schema;
};

// IFC4 files are read by the IFC4X1 module, whose entities are a superset;
// some writers name IFC2X3 files "IFC2X3_FINAL", others by its corrigendum.
constexpr SchemaModule kSchemaModules[] = {
    {"IFC4X1", "IfcSchema4x1", "IFC4X1"},     {"IFC4", "IfcSchema4x1", "IFC4X1"},
    {"IFC2X3", "IfcSchema2x3", "IFC2X3"},     {"IFC2X3_FINAL", "IfcSchema2x3", "IFC2X3"},
    {"IFC2X3_TC1", "IfcSchema2x3", "IFC2X3"}, {"IFC2X_FINAL", "IfcSchema2xFinal", "IFC2X_FINAL"},
};

// Families of names a module reads though it was not made for them, by the
// name's beginning: IFC4's release candidates and addenda and the IFC4X2 and
// IFC4X3 versions (IFC4X1 holds most of their entities), IFC2x2 (IFC2x3 is
// its revision) and IFC2x before its final addendum.
constexpr SchemaModule kNeighbourFamilies[] = {
    {"IFC4RC", "IfcSchema4x1", "IFC4X1"},  {"IFC4_", "IfcSchema4x1", "IFC4X1"},
    {"IFC4X1_", "IfcSchema4x1", "IFC4X1"}, {"IFC4X2", "IfcSchema4x1", "IFC4X1"},
    {"IFC4X3", "IfcSchema4x1", "IFC4X1"},  {"IFC2X3_", "IfcSchema2x3", "IFC2X3"},
    {"IFC2X2", "IfcSchema2x3", "IFC2X3"},  {"IFC2X_", "IfcSchema2xFinal", "IFC2X_FINAL"},
};

// IFC2x itself, whose name is the beginning of every later IFC2x name.
constexpr SchemaModule kIfc2x = {"IFC2X", "IfcSchema2xFinal", "IFC2X_FINAL"};

const SchemaModule* exactEntry(const char* fileSchema)
{
  for (const SchemaModule& entry : kSchemaModules) {
    if (strcasecmp(entry.fileSchema, fileSchema) == 0)
      return &entry;
  }
  return nullptr;
}
} // namespace

const char* schemaModuleFor(const char* fileSchema) noexcept
{
  if (!fileSchema)
    return nullptr;
  const SchemaModule* entry = exactEntry(fileSchema);
  return entry ? entry->module : nullptr;
}

HxIfcSchemaChoice chooseSchemaModule(const char* fileSchema) noexcept
{
  if (!fileSchema)
    return {};
  if (const SchemaModule* entry = exactEntry(fileSchema))
    return {entry->module, entry->schema, true};
  if (strcasecmp(fileSchema, kIfc2x.fileSchema) == 0)
    return {kIfc2x.module, kIfc2x.schema, false};
  for (const SchemaModule& family : kNeighbourFamilies) {
    const std::size_t length = std::strlen(family.fileSchema);
    if (strncasecmp(family.fileSchema, fileSchema, length) == 0)
      return {family.module, family.schema, false};
  }
  return {};
}
} // namespace HxIfc
