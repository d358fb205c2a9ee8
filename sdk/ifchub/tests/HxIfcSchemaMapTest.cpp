// Which schema module reads a file of a FILE_SCHEMA identifier.
#include <gtest/gtest.h>

#include <string>

#include "ifchub/HxIfcSchemaMap.h"

namespace {
// Each row pairs an identifier with the module that must come back, or null where the map must
// know nothing of it. Letter case makes no difference ("ifc4" maps as "IFC4" does), but the rest
// must match in full: "IFC4 " with its trailing space and the neighbour "IFC4X3" both miss.
TEST(HxIfcSchemaMap, MapsEveryKnownIdentifierToItsModule)
{
  const struct
  {
    const char* fileSchema;
    const char* module;
  } cases[] = {
      {"IFC4X1", "IfcSchema4x1"},
      {"IFC4", "IfcSchema4x1"},
      {"ifc4", "IfcSchema4x1"},
      {"IFC2X3", "IfcSchema2x3"},
      {"IFC2X3_FINAL", "IfcSchema2x3"},
      {"Ifc2x3", "IfcSchema2x3"},
      {"IFC2X_FINAL", "IfcSchema2xFinal"},
      {"IFC2X", nullptr},
      {"IFC4X3", nullptr},
      {"", nullptr},
      {"IFC4 ", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const char* module = HxIfc::schemaModuleFor(c.fileSchema);
    // The null row needs a label of its own, as a std::string cannot be built from a null pointer.
    const std::string label = c.fileSchema ? c.fileSchema : "null";
    if (c.module)
      EXPECT_STREQ(module, c.module) << label;
    else
      EXPECT_EQ(module, nullptr) << label;
  }
}
} // namespace

namespace {
// A shared beginning is not enough to be a neighbour: "IFC4X3" falls back to IfcSchema4x1 with
// exact false, yet "IFC4X4", "IFC2X4" and "IFC20" must get no module.
TEST(HxIfcSchemaMap, ChoosesTheModuleWhoseSchemaHoldsANeighbourSchema)
{
  const struct
  {
    const char* fileSchema;
    const char* module;
    const char* schema;
    bool exact;
  } cases[] = {
      {"IFC4X1", "IfcSchema4x1", "IFC4X1", true},
      {"IFC4", "IfcSchema4x1", "IFC4X1", true},
      {"IFC2X3_TC1", "IfcSchema2x3", "IFC2X3", true},
      {"ifc2x3_final", "IfcSchema2x3", "IFC2X3", true},
      {"IFC2X_FINAL", "IfcSchema2xFinal", "IFC2X_FINAL", true},
      {"IFC4RC4", "IfcSchema4x1", "IFC4X1", false},
      {"ifc4rc1", "IfcSchema4x1", "IFC4X1", false},
      {"IFC4_ADD2", "IfcSchema4x1", "IFC4X1", false},
      {"IFC4X2", "IfcSchema4x1", "IFC4X1", false},
      {"IFC4X3", "IfcSchema4x1", "IFC4X1", false},
      {"IFC4X3_ADD2", "IfcSchema4x1", "IFC4X1", false},
      {"IFC2X2_FINAL", "IfcSchema2x3", "IFC2X3", false},
      {"IFC2X", "IfcSchema2xFinal", "IFC2X_FINAL", false},
      {"IFC5", nullptr, nullptr, false},
      {"IFC20", nullptr, nullptr, false},
      {"IFC4X4", nullptr, nullptr, false},
      {"IFC2X4", nullptr, nullptr, false},
      {"IFC", nullptr, nullptr, false},
      {"", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    const HxIfc::HxIfcSchemaChoice choice = HxIfc::chooseSchemaModule(c.fileSchema);
    const std::string label = c.fileSchema ? c.fileSchema : "null";
    // Where no module is expected only the null module is checked; the row's schema and exact
    // values are not compared.
    if (!c.module) {
      EXPECT_EQ(choice.module, nullptr) << label;
      continue;
    }
    EXPECT_STREQ(choice.module, c.module) << label;
    EXPECT_STREQ(choice.schema, c.schema) << label;
    EXPECT_EQ(choice.exact, c.exact) << label;
    // The exact names are those the plain map serves.
    EXPECT_EQ(HxIfc::schemaModuleFor(c.fileSchema) != nullptr, c.exact) << label;
  }
}
} // namespace
