#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sdai/HxDAISchema.h"
#include "sdai/express/ExpressLexer.h"

namespace {

std::string readSchemaText(const char* file) {
  std::ifstream in(std::string(HFN_SCHEMA_DIR) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SchemaCounts {
  const char* file;
  const char* name;
  size_t entities;
  size_t abstractEntities;
};

class SdaiPublishedSchemas : public ::testing::TestWithParam<SchemaCounts> {};

TEST_P(SdaiPublishedSchemas, GivesTheStatedEntityCounts) {
  const SchemaCounts& expected = GetParam();
  const std::string text = readSchemaText(expected.file);
  ASSERT_FALSE(text.empty());
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(text.c_str());
  ASSERT_FALSE(schema.isNull());
  EXPECT_STREQ(schema->name().c_str(), expected.name);
  size_t abstractCount = 0;
  for (const HxDAI::Entity* entity : schema->entities())
    abstractCount += entity->isAbstract() ? 1 : 0;
  EXPECT_EQ(schema->entities().size(), expected.entities);
  EXPECT_EQ(abstractCount, expected.abstractEntities);
}

INSTANTIATE_TEST_SUITE_P(Schemas, SdaiPublishedSchemas,
                         ::testing::Values(SchemaCounts{"IFC4x1.exp", "IFC4X1", 801, 130},
                                           SchemaCounts{"IFC2X3_TC1.exp", "IFC2X3", 653, 97},
                                           SchemaCounts{"IFC2X_FINAL.exp", "IFC2X_FINAL", 370, 45}),
                         [](const ::testing::TestParamInfo<SchemaCounts>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('_'));
                         });

}  // namespace
