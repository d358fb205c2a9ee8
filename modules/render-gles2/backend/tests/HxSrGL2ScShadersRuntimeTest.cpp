/*
 * Builds shader programs from option sets on a desktop GL context and checks both outcomes: sets
 * that must compile and link, and sets that must report an error. The runtime sends its errors to
 * a recording sink, so a build is judged by its program and by what the sink gained meanwhile. The
 * broad sweep skips the refused sets, which have their own test that compares the reported message
 * with the fragment table. The last test provokes a compile failure and then builds the same
 * options again with default values.
 */
#include "GlTestContext.h"
#include "ShaderOptionBits.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"

#include <cstdio>
#include <set>
#include <string>

using S = HxSrGL2ScGeneratedShaders;

namespace {

// Option sets the renderer draws with; every option is added to each of them in turn. The
// contexts here are desktop ones, so every set carries `desktop`.
const std::uint64_t kBaseSets[] = {
    bits({S::desktop}),
    bits({S::desktop, S::colors}),
    bits({S::desktop, S::lighting, S::fragmentLighting, S::twoSidedMtl}),
    bits({S::desktop, S::lighting, S::texture}),
    bits({S::desktop, S::texture}),
    bits({S::desktop, S::geometryShader}),
    bits({S::desktop, S::geometryShader, S::lineweight}),
    bits({S::desktop, S::geometryShader, S::lineweight, S::gsAdjacencyInput}),
    bits({S::desktop, S::geometryShader, S::lineweight, S::gsTrianglesInput}),
    bits({S::desktop, S::lighting, S::fragmentLighting, S::shadowMaps}),
    bits({S::desktop, S::lineweight, S::vshadLineweight}),
    bits({S::desktop, S::sprites, S::antiAlias}),
};

// The three option sets an op stream refuses, with the message it gives and the row of the
// fragment table that holds it.
struct Refusal
{
  // The bits that bring about the refusal together; a set that holds more options besides these is
  // refused as well.
  std::uint64_t options;
  const char* message;
  // Index into g_ShaderStrings, so it has to follow when rows are added or removed before it.
  unsigned row;
};
const Refusal kRefusals[] = {
    {bits({S::desktop, S::geometryShader, S::lineweight, S::gsPointsInput}),
     "Lineweights generation geometry shader can't process point primitive input.", 137},
    {bits({S::desktop, S::geometryShader, S::gsAdjacencyInput}),
     "Pass-through geometry shader can't process adjacency primitive input.", 140},
    {bits({S::desktop, S::ssaoPostprocess}), "[:texture] option must be enabled for SSAO postprocessing too.", 401},
};

// Tells whether a set contains all the bits of some refusal. For example, the base set of desktop,
// geometryShader and lineweight passes, but with gsPointsInput added it matches the first row and
// is left out of the sweep.
bool refused(std::uint64_t options)
{
  // The mask is compared with the whole refusal, not with zero: sharing just desktop with a
  // refusal must not count as a match.
  for (const Refusal& refusal : kRefusals)
    if ((options & refusal.options) == refusal.options)
      return true;
  return false;
}

} // namespace

class HxSrGL2ScShadersRuntimeTest : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    // The sink has to be in place before the first build, because the tests read errors from it
    // and from nowhere else.
    runtime.setRenderClient(&sink);
  }

  // Builds the program, expecting it to compile and link; answers whether it did.
  bool expectLinked(std::uint64_t options)
  {
    // The sink keeps its errors from one build to the next, so the count taken here separates the
    // errors of this build from older ones.
    const std::size_t errorsBefore = sink.errors.size();
    HxSrGL2ScShadersRuntime::ProgramNode* program = nullptr;
    try {
      program = runtime.getProgram(options);
    } catch (const HxSrGL2ScBuildError& error) {
      // A non-fatal failure lets the sweep go on to the next set, and the option bits in the text
      // tell which set it was.
      ADD_FAILURE() << HxSrGL2ScShadersRuntime::optionBitsText(options) << ": " << error.what();
      return false;
    }
    // A program that links still fails here if an error was reported while it was built.
    if (!program->linked() || sink.errors.size() != errorsBefore) {
      for (std::size_t i = errorsBefore; i < sink.errors.size(); ++i)
        ADD_FAILURE() << sink.errors[i];
      return false;
    }
    return true;
  }

  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
};

TEST_F(HxSrGL2ScShadersRuntimeTest, EveryProgramCombinationCompilesAndLinks)
{
  // Holds the addresses of the program nodes, so a program that is reached by several routes
  // counts once.
  std::set<const void*> programs;
  unsigned failures = 0;
  auto build = [&](std::uint64_t options) {
    if (refused(options))
      return;
    if (expectLinked(options))
      programs.insert(runtime.getProgram(options));
    else if (++failures > 20)
      FAIL() << "too many failures";
  };
  for (std::uint64_t base : kBaseSets) {
    build(base);
    // An option that the base already has gives the base set again, which adds no new program. The
    // 64-bit one is needed because option numbers can go beyond the width of an int.
    for (unsigned option = 0; option < S::kNumOptions; ++option)
      build(base | (std::uint64_t(1) << option));
  }
  // Values that change the source: more lights and planes, blur kernels, FXAA presets, targets.
  const std::uint64_t lit = bits({S::desktop, S::lighting, S::fragmentLighting, S::shadowMaps, S::attenuationLimits});
  const std::uint64_t textured = bits({S::desktop, S::texture});
  struct ValueCase
  {
    // The value to change, the number it gets, and the options that make the shader source depend
    // on it.
    S::Value value;
    std::int32_t number;
    std::uint64_t options;
  };
  const ValueCase valueCases[] = {
      {S::numLights, 3, lit},
      {S::numLights, 8, lit | bits({S::vsmShadows})},
      {S::numPlanes, 4, bits({S::desktop, S::sectioning})},
      {S::blurRadius, -3, textured | bits({S::textureBlur})},
      {S::blurRadius, 0, textured | bits({S::textureBlur})},
      {S::blurRadius, 5, textured | bits({S::textureBlur})},
      {S::fxaaPreset, 0, textured | bits({S::fxaaEffect})},
      {S::fxaaPreset, 5, textured | bits({S::fxaaEffect})},
      {S::fxaaDebugPreset, 3, textured | bits({S::fxaaEffect})},
      {S::aaLevels, 2, bits({S::desktop, S::sphereMap, S::cubeMap})},
      {S::ssaoKernelSize, 8, bits({S::desktop, S::ssaoEffect})},
      {S::depthColorTarget, 2, bits({S::desktop, S::depthColor, S::vsmShadows})},
      {S::normalsColorTarget, 1, bits({S::desktop, S::normalsColor, S::lighting, S::depthColor})},
      {S::selectionLevel, 1, bits({S::desktop})},
      {S::selectionLevel, 2, bits({S::desktop})},
      {S::selectionLevel, 3, bits({S::desktop, S::texture})},
      {S::numLayers, 4, bits({S::desktop, S::geometryShader, S::layeredRender, S::lineweight})},
      // Normals and positions through the model matrix, with one light.
      {S::numLights, 1, bits({S::desktop, S::lighting, S::xformNormals})},
      {S::numLights, 1, bits({S::desktop, S::lighting, S::xformNormals, S::shadowMaps})},
      {S::numLights, 1, bits({S::desktop, S::lighting, S::fragmentLighting, S::xformNormals, S::sectioning})},
  };
  for (const ValueCase& valueCase : valueCases) {
    // Each case starts from the defaults, so that the number set by the case before does not carry
    // over into this one.
    runtime.setValuesDefault();
    runtime.setValueInt(valueCase.value, valueCase.number);
    SCOPED_TRACE(S::getValueName(valueCase.value));
    build(valueCase.options);
  }
  std::printf("shader program combinations built: %zu\n", programs.size());
  // Refused and failed sets add nothing to the set, so this floor catches a sweep that hardly
  // built anything.
  EXPECT_GT(programs.size(), 100u);
}

TEST_F(HxSrGL2ScShadersRuntimeTest, RefusedCombinationsReportTheirMessage)
{
  for (const Refusal& refusal : kRefusals) {
    // With the sink emptied, the first error below belongs to this refusal and not to the one
    // before.
    sink.errors.clear();
    runtime.getProgram(refusal.options);
    // Fatal, because front() must not be called on an empty list.
    ASSERT_FALSE(sink.errors.empty()) << refusal.message;
    EXPECT_EQ(sink.errors.front(), refusal.message);
    // The table row is read by its stored length, so the comparison does not rely on a terminating
    // zero.
    const HxSrVisScFragment& fragment = S::g_ShaderStrings[refusal.row];
    EXPECT_EQ(std::string(fragment.text, fragment.length), refusal.message);
  }
}

// A source the GL compiler refuses (no lights to declare) reports the compile diagnostic
// with the shader's option bits and the compiler's log; the runtime then builds on.
TEST_F(HxSrGL2ScShadersRuntimeTest, ACompileFailureReportsItsDiagnosticAndLog)
{
  const std::uint64_t lit = bits({S::desktop, S::lighting, S::fragmentLighting, S::shadowMaps, S::attenuationLimits});
  runtime.setValuesDefault();
  runtime.setValueInt(S::numLights, 0);
  // The diagnostic is printed during the build, so the capture has to start before getProgram and
  // end right after it.
  testing::internal::CaptureStdout();
  runtime.getProgram(lit);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string prefix = "Failed to compile vertex shader (\"";
  ASSERT_FALSE(sink.errors.empty());
  const std::string& message = sink.errors.front();
  ASSERT_EQ(message.compare(0, prefix.size(), prefix), 0) << message;
  // One character per option follows the prefix, so the text is exactly kNumOptions long and may
  // hold nothing but 0 and 1.
  const std::string bitsText = message.substr(prefix.size(), S::kNumOptions);
  EXPECT_EQ(bitsText.find_first_not_of("01"), std::string::npos) << message;
  // The four characters are the closing quote, the bracket, the colon and the line break; whatever
  // comes after them is the log.
  EXPECT_EQ(message.compare(prefix.size() + S::kNumOptions, 4, "\"):\n"), 0) << message;
  EXPECT_GT(message.size(), prefix.size() + S::kNumOptions + 4) << "the compiler's log follows";
  // The diagnostic on standard output: the option bits, the options by name, the values used.
  EXPECT_EQ(printed.rfind("Decipher option bits (" + bitsText + "):\n[", 0), 0u) << printed;
  EXPECT_NE(printed.find("):\n[lighting,fragmentLighting,"), std::string::npos) << printed;
  EXPECT_NE(printed.find("]\n[value:int:numLights:0]\n"), std::string::npos) << printed;
  // The end marker is 14 characters long: 13 visible ones and the line break.
  EXPECT_EQ(printed.substr(printed.size() - 14), "eof(decipher)\n") << printed;

  // The same options must link once numLights is back at its default, so the failed build may not
  // stand in for the new one.
  sink.errors.clear();
  runtime.setValuesDefault();
  EXPECT_TRUE(expectLinked(lit));
}
