// Which schema module reads a file of a FILE_SCHEMA identifier.
#include <gtest/gtest.h>

#include <string>

#include "ifchub/HxIfcSchemaMap.h"

namespace
{
TEST(HxIfcSchemaMap, MapsEveryKnownIdentifierToItsModule)
{
  const struct
  {
    const char* fileSchema;
    const char* module;
  } cases[] = {
    {"IFC4X1", "IfcSchema4x1"},       {"IFC4", "IfcSchema4x1"},           {"ifc4", "IfcSchema4x1"},
    {"IFC2X3", "IfcSchema2x3"},       {"IFC2X3_FINAL", "IfcSchema2x3"},   {"Ifc2x3", "IfcSchema2x3"},
    {"IFC2X_FINAL", "IfcSchema2xFinal"}, {"IFC2X", nullptr},              {"IFC4X3", nullptr},
    {"", nullptr},                    {"IFC4 ", nullptr},                 {nullptr, nullptr},
  };
  for (const auto& c : cases)
  {
    const char* module = HxIfc::schemaModuleFor(c.fileSchema);
    const std::string label = c.fileSchema ? c.fileSchema : "null";
    if (c.module)
      EXPECT_STREQ(module, c.module) << label;
    else
      EXPECT_EQ(module, nullptr) << label;
  }
}
}  // namespace
