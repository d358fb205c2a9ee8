// Releasing the GL's compiler lets it drop its built-in functions (Mesa's library of them is
// several MiB); the next build takes them again. This suite runs with the GL's shader cache
// off, so that every build after a release really compiles and links.
#include "LitGridTest.h"
#include "gl/GLES2EntryPoints.h"
#include "gl/GLES2Loader.h"

class HxSrGL2ScCompilerReleaseTest : public LitGridTest
{
protected:
  void SetUp() override
  {
    LitGridTest::SetUp();
    // The release's entry point is looked up with the context's extensions.
    ASSERT_TRUE(GLES2_Extensions_Initialize(&sink, true));
    ASSERT_NE(g_entryPoints.glReleaseShaderCompiler, nullptr);
  }
  static std::size_t shades(const std::vector<std::uint8_t>& pixels)
  {
    std::vector<bool> seen(256, false);
    std::size_t count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      if (!seen[pixels[i]]) {
        seen[pixels[i]] = true;
        ++count;
      }
    return count;
  }
};

TEST_F(HxSrGL2ScCompilerReleaseTest, ProgramsBuiltAfterAReleaseDrawAsThoseBuiltBefore)
{
  const std::uint64_t perVertex = bits({S::desktop, S::lighting});
  const std::uint64_t perFragment = bits({S::desktop, S::lighting, S::fragmentLighting, S::twoSidedMtl});
  std::string source;
  EXPECT_FALSE(runtime.holdsCompiler());
  const std::vector<std::uint8_t> vertexLit = draw(perVertex, source);
  const std::vector<std::uint8_t> fragmentLit = draw(perFragment, source);
  ASSERT_TRUE(runtime.holdsCompiler());
  EXPECT_GT(shades(vertexLit), 40u) << "the lighting's built-in functions shade the grid";
  EXPECT_GT(shades(fragmentLit), 40u);
  const auto* vertexShader = runtime.getExistShader(S::vertex, &perVertex);
  ASSERT_NE(vertexShader, nullptr);

  // Linked again after the release from the shaders compiled before it.
  runtime.releaseCompiler();
  EXPECT_FALSE(runtime.holdsCompiler());
  runtime.clearPrograms();
  EXPECT_EQ(draw(perVertex, source), vertexLit);
  EXPECT_EQ(runtime.getExistShader(S::vertex, &perVertex), vertexShader) << "no shader was compiled again";
  EXPECT_TRUE(runtime.holdsCompiler()) << "the link took the compiler";

  // Compiled anew after a release, twice over.
  runtime.releaseCompiler();
  runtime.clear();
  EXPECT_EQ(draw(perFragment, source), fragmentLit);
  runtime.releaseCompiler();
  runtime.clear();
  EXPECT_EQ(draw(perVertex, source), vertexLit);
  runtime.releaseCompiler();
  runtime.releaseCompiler(); // nothing built since: nothing to do
  EXPECT_FALSE(runtime.holdsCompiler());
  EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
}
