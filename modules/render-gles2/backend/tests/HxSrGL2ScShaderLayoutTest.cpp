/*
 * Checks how layout declarations in older shader source are taken out of the text and applied to
 * the program by calls instead. Parsing turns them into a linked list of qualifiers, and each
 * qualifier then applies its node through the extensions registry that the runtime holds. A
 * registry that only records takes the place of GL, so the parameters sent can be compared. The
 * registry has to be set before a geometry qualifier can be applied.
 */
#include "GlTestContext.h"
#include "shaders/HxSrGL2ScShaderLayout.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <gtest/gtest.h>

namespace {

// One source text and what parsing must make of it. When parses is false the text afterwards is
// not compared, but the list must still match qualifiers, which is empty in those cases.
struct LayoutCase
{
  const char* source;
  bool parses;
  const char* rewritten; // null: unchanged
  std::vector<std::string> qualifiers;
};

// Flattens the list in order to "name=value:storage", leaving out an empty value or a null
// storage, as in "max_vertices=12:out" and "triangles:in". A null node gives an empty vector.
std::vector<std::string> names(const HxSrGL2ScShaderLayoutNode* node)
{
  std::vector<std::string> result;
  for (; node; node = node->next.get())
    result.push_back(std::string(node->qualifier->name) + (node->value.empty() ? "" : "=" + node->value) +
                     (node->storage ? std::string(":") + node->storage : ""));
  return result;
}

} // namespace

TEST(HxSrGL2ScShaderLayout, CommentsLayoutsOutBelowVersion140)
{
  // Source without a #version line is left alone, just like version 150. Constant expressions are
  // worked out (3 * 4 becomes 12), and for a declared variable only the layout and its storage
  // word are commented out, so "vec4 color;" remains.
  const LayoutCase cases[] = {
      {"#version 150\nlayout(triangles) in;\n", true, nullptr, {}},
      {"void main() {}\nlayout(triangles) in;\n", true, nullptr, {}},
      {"#version 120\nlayout(triangles) in;\nvoid main() {}\n",
       true,
       "#version 120\n/*layout(triangles) in;*/\nvoid main() {}\n",
       {"triangles:in"}},
      {"#version 120\nlayout(max_vertices = 3 * 4, points) out;\n",
       true,
       "#version 120\n/*layout(max_vertices = 3 * 4, points) out;*/\n",
       {"max_vertices=12:out", "points:out"}},
      {"#version 120\nlayout(location = 1) out vec4 color;\n",
       true,
       "#version 120\n/*layout(location = 1) out */vec4 color;\n",
       {"location=1:out"}},
      {"#version 120\nlayout(wobbly) in;\n", false, nullptr, {}},
      {"#version 120\nlayout triangles;\n", false, nullptr, {}},
  };
  for (const LayoutCase& c : cases) {
    std::string source = c.source;
    std::unique_ptr<HxSrGL2ScShaderLayoutNode> layouts;
    EXPECT_EQ(HxSrGL2ScShaderLayout::parseShaderNode(source, layouts), c.parses) << c.source;
    if (c.parses) {
      EXPECT_EQ(source, c.rewritten ? c.rewritten : c.source);
    }
    EXPECT_EQ(names(layouts.get()), c.qualifiers) << c.source;
  }
}

namespace {

// Records the program parameters the geometry layouts apply.
class RecordingRegistry : public HxSrRndNoGLExtensionsRegistry
{
public:
  // Only the geometry shader extension can be reported, and geometryShader4 switches it off.
  // Functions are always reported as available, so this flag alone decides whether parameters are
  // sent.
  bool isExtensionSupported(ExtensionName extension) override { return extension == GeometryShader && geometryShader4; }
  bool isFunctionAvailable(FunctionName) override { return true; }
  void glDrawBuffers(int, const unsigned*) override {}
  void glProgramParameteri(unsigned, unsigned parameter, int value) override
  {
    // The program number is dropped, so the 1 that the tests pass need not name a real program.
    parameters.emplace_back(parameter, value);
  }
  void glFramebufferTexture(unsigned, unsigned, unsigned, int) override {}
  void glClampColor(unsigned, unsigned) override {}
  std::vector<std::pair<unsigned, int>> parameters;
  bool geometryShader4 = true;
};

} // namespace

TEST(HxSrGL2ScShaderLayout, GeometryQualifiersBecomeProgramParametersAndOthersFail)
{
  HxSrGL2ScShadersRuntime runtime;
  RecordingRegistry registry;
  std::string source =
      "#version 120\nlayout(triangles) in;\nlayout(max_vertices = 3 * 4) out;\nlayout(line_strip) out;\n";
  std::unique_ptr<HxSrGL2ScShaderLayoutNode> layouts;
  ASSERT_TRUE(HxSrGL2ScShaderLayout::parseShaderNode(source, layouts));
  // The same node that succeeds below must fail here, since the runtime has no registry yet to
  // send the parameter through.
  EXPECT_FALSE(layouts->qualifier->apply(1, *layouts, layouts->qualifier->parameter, runtime)) << "no registry";
  runtime.setExtensionsRegistry(&registry);
  for (auto* node = layouts.get(); node; node = node->next.get())
    EXPECT_TRUE(node->qualifier->apply(1, *node, node->qualifier->parameter, runtime));
  // One entry per layout, in source order: triangles arrives as 4, the product as 12 and
  // line_strip as 3.
  const std::vector<std::pair<unsigned, int>> expected = {
      {0x8DDB /* input type */, 4}, {0x8DDA /* vertices out */, 12}, {0x8DDC /* output type */, 3}};
  EXPECT_EQ(registry.parameters, expected);
  // The parser knows location, but it has no program parameter to become: applying it fails even
  // with a registry set.
  const auto* location = HxSrGL2ScShaderLayout::findQualifier("location");
  HxSrGL2ScShaderLayoutNode node;
  node.qualifier = location;
  EXPECT_FALSE(location->apply(1, node, 0, runtime));
}

// Core GL has glProgramParameteri too, but answers GL_INVALID_ENUM to geometry parameters.
TEST(HxSrGL2ScShaderLayout, GeometryQualifiersAreNotSentWithoutTheGeometryShader4Extension)
{
  HxSrGL2ScShadersRuntime runtime;
  RecordingRegistry registry;
  registry.geometryShader4 = false;
  runtime.setExtensionsRegistry(&registry);
  std::string source = "#version 120\nlayout(triangles) in;\nlayout(max_vertices = 4) out;\n";
  std::unique_ptr<HxSrGL2ScShaderLayoutNode> layouts;
  ASSERT_TRUE(HxSrGL2ScShaderLayout::parseShaderNode(source, layouts));
  // Applying still reports success although nothing is sent, so a missing extension is not taken
  // for a failed layout.
  for (auto* node = layouts.get(); node; node = node->next.get())
    EXPECT_TRUE(node->qualifier->apply(1, *node, node->qualifier->parameter, runtime)) << node->qualifier->name;
  EXPECT_TRUE(registry.parameters.empty());
}
