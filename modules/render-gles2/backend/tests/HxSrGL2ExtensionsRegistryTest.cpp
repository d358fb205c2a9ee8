/*
 * Checks how the registry answers for extensions and entry points, with a fake context that holds
 * the answers and counts how often it is asked. Extension answers are cached for the life of a
 * registry, whether yes or no, while an entry point is kept only once it has been found. A changed
 * set of extensions therefore needs a fresh registry, but a changed set of functions does not.
 */
#include "context/HxSrGL2ExtensionsRegistry.h"
#include "FakeLocalContext.h"

#include <gtest/gtest.h>


namespace {

using FakeContext = FakeLocalContext;
using R = HxSrRndNoGLExtensionsRegistry;

} // namespace

TEST(HxSrGL2ExtensionsRegistry, DesktopBuiltInsNeedNoExtension)
{
  FakeContext context;
  HxSrGL2ExtensionsRegistry registry(context);
  for (R::ExtensionName builtIn : {R::Depth32, R::Stencil8, R::FragDepth, R::StandardDerivatives, R::ElementIndexUint})
    EXPECT_TRUE(registry.isExtensionSupported(builtIn)) << builtIn;
  // The built-ins are answered without a question to the context.
  EXPECT_EQ(context.questions, 0);
  EXPECT_FALSE(registry.isExtensionSupported(R::ES2Compatibility));
  context.extensions = {"GL_ARB_ES2_compatibility"};
  EXPECT_FALSE(registry.isExtensionSupported(R::ES2Compatibility)) << "the first answer is cached";
  HxSrGL2ExtensionsRegistry fresh(context);
  EXPECT_TRUE(fresh.isExtensionSupported(R::ES2Compatibility));
}

TEST(HxSrGL2ExtensionsRegistry, PairsFollowTheirRules)
{
  struct Case
  {
    bool desktop;
    R::ExtensionName number;
    std::set<std::string> extensions;
    bool supported;
  };
  // The same extension can count on one platform only: GL_EXT_bgra gives PixelFormatBGRA on
  // desktop but not on ES. TextureSnorm16 on ES needs both of its extensions, and TextureNPOTBase
  // on ES needs none.
  const Case cases[] = {
    {false, R::ColorBufferFloat, {"GL_ARB_color_buffer_float"}, false},
    {false, R::PixelFormatBGRA, {"GL_EXT_bgra"}, false},
    {true, R::PixelFormatBGRA, {"GL_EXT_bgra"}, true},
    {true, R::TextureEdgeClamp, {"GL_SGIS_texture_edge_clamp"}, true},
    {true, R::TextureNPOT, {}, false},
    {false, R::TextureNPOTBase, {}, true},
    {false, R::TextureSnorm16, {"GL_EXT_render_snorm"}, false},
    {false, R::TextureSnorm16, {"GL_EXT_render_snorm", "GL_EXT_texture_norm16"}, true},
    {false, R::TextureHalfFloat, {"GL_EXT_color_buffer_half_float"}, true},
    {true, R::GeometryShader, {"GL_EXT_geometry_shader4"}, true},
  };
  for (const Case& c : cases) {
    FakeContext context;
    context.desktop = c.desktop;
    context.extensions = c.extensions;
    HxSrGL2ExtensionsRegistry registry(context);
    EXPECT_EQ(registry.isExtensionSupported(c.number), c.supported) << c.number << (c.desktop ? " desktop" : " ES");
    const int asked = context.questions;
    registry.isExtensionSupported(c.number);
    EXPECT_EQ(context.questions, asked) << "a second query does not ask again";
  }
}

TEST(HxSrGL2ExtensionsRegistry, MissingEntryPointsAreAskedForAgain)
{
  FakeContext context;
  HxSrGL2ExtensionsRegistry registry(context);
  // Each failed query looks the function up again, so two queries make two lookups.
  EXPECT_FALSE(registry.isFunctionAvailable(R::DrawBuffersFunc));
  EXPECT_FALSE(registry.isFunctionAvailable(R::DrawBuffersFunc));
  EXPECT_EQ(context.lookups, 2);
  registry.glDrawBuffers(1, nullptr); // missing: does nothing
  // The same registry finds the function once the context has it, because the earlier failures
  // were not kept.
  context.functions = {"glDrawBuffers"};
  EXPECT_TRUE(registry.isFunctionAvailable(R::DrawBuffersFunc));
  const int lookups = context.lookups;
  EXPECT_TRUE(registry.isFunctionAvailable(R::DrawBuffersFunc));
  EXPECT_EQ(context.lookups, lookups) << "a found entry point is kept";
  EXPECT_FALSE(registry.isExtensionSupported(R::ExtensionName(26)));
}
