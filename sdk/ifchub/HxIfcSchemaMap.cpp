#include "ifchub/HxIfcSchemaMap.h"

#include <strings.h>

namespace HxIfc
{
namespace
{
struct SchemaModule
{
  const char* fileSchema;
  const char* module;
};

// IFC4 files are read by the IFC4X1 module, whose entities are a superset;
// some writers name IFC2X3 files "IFC2X3_FINAL".
constexpr SchemaModule kSchemaModules[] = {
  {"IFC4X1", "IfcSchema4x1"},
  {"IFC4", "IfcSchema4x1"},
  {"IFC2X3", "IfcSchema2x3"},
  {"IFC2X3_FINAL", "IfcSchema2x3"},
  {"IFC2X_FINAL", "IfcSchema2xFinal"},
};
}

const char* schemaModuleFor(const char* fileSchema) noexcept
{
  if (!fileSchema)
    return nullptr;
  for (const SchemaModule& entry : kSchemaModules)
  {
    if (strcasecmp(entry.fileSchema, fileSchema) == 0)
      return entry.module;
  }
  return nullptr;
}
}
