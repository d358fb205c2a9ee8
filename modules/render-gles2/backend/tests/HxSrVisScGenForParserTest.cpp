#include "shaders/HxSrGL2ScShadersCollection.h"
#include "shaders/HxSrVisScGenForParser.h"

#include "kit/HxError.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HxSrVisScOps;

namespace {

std::uint32_t bitsOf(float f)
{
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Seventy options (more than a word holds), an integer, a float and a text value, and every
// stage of the collection with an op array that has no end op.
HxSrVisScShadersParser definitions()
{
  HxSrVisScShadersParser parser;
  for (int i = 0; i < 70; ++i)
    parser.options.push_back({"option" + std::to_string(i), i == 3});
  parser.values = {{0, "count", "", 2, 0}, {1, "weight", "", 0, 0.25f}, {2, "name", "abc", 0, 0}};
  parser.attribs = {"a_Position"};
  parser.uniforms = {"u_Matrix", "u_Color"};
  parser.texts = {"[high]", "[low]", "x", "<", ">"};
  for (unsigned stage = 0; stage < HxSrGL2ScGeneratedShaders::kNumShaders; ++stage) {
    HxSrVisScShadersParser::ShaderDef shader;
    shader.name = HxSrGL2ScGeneratedShaders::getShaderName(stage);
    if (stage == 0) {
      shader.ops = {{kOpIfOption, 66, 1},
                    {kOpEmit, 0, 0}, // an option past the first word
                    {kOpIfNotOption, 66, 1},
                    {kOpEmit, 1, 0},
                    {kOpForValue, 0, 1},
                    {kOpEmit, 2, 0},
                    {kOpLoopEnd, 0, -1}, // the integer counts
                    {kOpEmit, 3, 0},
                    {kOpEmitValue, 1, 0},
                    {kOpEmit, 4, 0}, // the float written out
                    {kOpRegSet, kFirstTextReg, valueTextRef(1)},
                    {kOpEmitReg, kFirstTextReg, 0}, // read as a text
                    {kOpEmitValue, 2, 0},
                    {kOpUseAttrib, 0, 0},
                    {kOpUseUniform, 1, 0}};
      shader.options = {66};
      shader.values = {0, 1, 2};
      shader.attribs = {0};
      shader.uniforms = {1};
    }
    parser.shaders.push_back(shader);
  }
  return parser;
}

HxSrGL2ScGeneratedShaders::MoveableValues valuesOf(const HxSrVisScShadersParser& parser)
{
  HxSrGL2ScGeneratedShaders::MoveableValues values;
  values.numbers[0] = 2;
  values.numbers[1] = bitsOf(0.25f);
  values.texts[2] = "abc";
  return values;
}

} // namespace

TEST(HxSrVisScGenForParser, BuildsFromParserDefinitionsWithAnyNumberOfOptions)
{
  const HxSrVisScShadersParser parser = definitions();
  const HxSrGL2ScGeneratedShaders::MoveableValues record = valuesOf(parser);
  const HxSrVisScGenForParser::Values values(parser, {record.numbers.begin(), record.numbers.begin() + 3},
                                             {record.texts.begin(), record.texts.begin() + 3});
  EXPECT_EQ(values.decipherStringValue(0), "2");
  EXPECT_EQ(values.decipherStringValue(1), "0.25000000");
  EXPECT_EQ(values.decipherStringValue(2), "abc");

  HxSrVisScVariableOptions options;
  options.set(66);
  HxSrVisScGenForParser::UsagesCollector usages;
  EXPECT_EQ(HxSrVisScGenForParser::buildShaderSource(parser, "vertex", options, values, nullptr, &usages),
            "[high]xx<0.25000000>0.25000000abc");
  EXPECT_TRUE(usages.options.test(66));
  EXPECT_FALSE(usages.options.test(3));
  EXPECT_TRUE(usages.values.test(0) && usages.values.test(1) && usages.values.test(2));
  EXPECT_EQ(usages.masks().attribs, 1u);
  EXPECT_EQ(usages.masks().uniforms, 2u);

  EXPECT_EQ(
      HxSrVisScGenForParser::buildShaderSource(parser, "vertex", HxSrVisScVariableOptions(), values, nullptr, nullptr),
      "[low]xx<0.25000000>0.25000000abc");
  // An empty op array is a stage that builds nothing.
  EXPECT_EQ(HxSrVisScGenForParser::buildShaderSource(parser, "fragment", options, values, nullptr, nullptr), "");

  // A stage the parser lacks, or a fragment past its text table.
  EXPECT_THROW(HxSrVisScGenForParser::buildShaderSource(parser, "tessellation", options, values, nullptr, nullptr),
               HxError_InvalidIndex);
  HxSrVisScShadersParser broken = parser;
  broken.shaders[0].ops.push_back({kOpEmit, 5, 0});
  EXPECT_THROW(HxSrVisScGenForParser::buildShaderSource(broken, "vertex", options, values, nullptr, nullptr),
               HxError_InvalidIndex);
}

TEST(HxSrVisScIntBitsDynamicArrayBase, BitsPastTheEndReadZeroAndSettingOneGrowsTheArray)
{
  HxSrVisScIntBitsDynamicArrayBase bits(0x5, 3);
  EXPECT_EQ(bits.size(), 3u);
  EXPECT_TRUE(bits.test(0) && bits.test(2));
  EXPECT_FALSE(bits.test(1) || bits.test(1000));
  bits.set(200);
  EXPECT_EQ(bits.size(), 201u);
  EXPECT_TRUE(bits.test(200));
  EXPECT_FALSE(bits.test(199) || bits.test(201));
  const HxSrVisScIntBitsDynamicArrayBase copy = bits;
  bits.set(200, false);
  EXPECT_TRUE(copy.test(200) && copy.test(2));
  EXPECT_FALSE(bits.test(200));
  EXPECT_EQ(copy.lowWord(), 0x5u);
}

TEST(HxSrGL2ScShadersCollection, AnAttachedParserSuppliesTheDefinitions)
{
  const HxSrVisScShadersParser parser = definitions();
  HxSrGL2ScShadersCollection collection;
  collection.attachParser(&parser);
  collection.setValuesDefault();
  EXPECT_EQ(collection.getOptionsDefault(), 1u << 3);
  EXPECT_STREQ(collection.getOptionName(66), "option66");
  EXPECT_STREQ(collection.getUniformName(1), "u_Color");
  EXPECT_EQ(collection.getValueType(1), 1);
  EXPECT_THROW(collection.getValueName(3), HxError_InvalidIndex);
  EXPECT_EQ(collection.getShaderUsages(0).values, 7u);

  // The sources come from the parser's stages, keyed by the options they test.
  auto* vertex = collection.getShader(0, 0);
  EXPECT_EQ(vertex->source, "[low]xx<0.25000000>0.25000000abc");
  EXPECT_EQ(collection.getShader(0, 1u << 5), vertex) << "an option the stage does not test";
  HxSrGL2ScGeneratedShaders::Usages usages;
  EXPECT_TRUE(collection.computeShaderUsages(0, usages, nullptr, false, true));
  EXPECT_EQ(usages.uniforms, 2u);

  // A changed value drops what uses it and builds it again with the new one.
  collection.setValueFloat(HxSrGL2ScGeneratedShaders::Value(1), 0.5f);
  EXPECT_EQ(collection.getShader(0, 0)->source, "[low]xx<0.50000000>0.50000000abc");

  collection.attachParser(nullptr);
  EXPECT_EQ(collection.getOptionsDefault(), HxSrGL2ScGeneratedShaders::getOptionsDefault());
  EXPECT_STREQ(collection.getOptionName(0),
               HxSrGL2ScGeneratedShaders::getOptionName(HxSrGL2ScGeneratedShaders::Option(0)));
}
