// Lit programs built for a parallel view take the direction towards the viewer as it is,
// where the general ones work it out for every vertex from the eye and the clip position:
// both must light every pixel alike.
#include "LitGridTest.h"

using HxSrGL2ParallelViewLightingTest = LitGridTest;

TEST_F(HxSrGL2ParallelViewLightingTest, ParallelViewProgramsLightEveryPixelAsTheGeneralOnes)
{
  struct Case
  {
    const char* name;
    std::uint64_t options;
  };
  const Case cases[] = {
      {"per vertex, every light kind", bits({S::desktop, S::lighting})},
      {"per vertex, two-sided, distant lights without specular",
       bits({S::desktop, S::lighting, S::twoSidedMtl, S::noPositionalLights, S::noSpecular})},
      {"per fragment, two-sided", bits({S::desktop, S::lighting, S::fragmentLighting, S::twoSidedMtl})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string general, parallel;
    const std::vector<std::uint8_t> reference = draw(c.options, 1, general);
    const std::vector<std::uint8_t> pixels = draw(c.options, 0, parallel);
    EXPECT_NE(general.find("gl_Position.xy / gl_Position.w"), std::string::npos) << "the eye point per vertex";
    EXPECT_EQ(parallel.find("gl_Position.xy / gl_Position.w"), std::string::npos) << "no eye point per vertex";
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
    std::size_t differing = 0, shades = 0;
    std::vector<bool> seen(256, false);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      differing += pixels[i] != reference[i];
      if (i % 4 == 0 && !seen[pixels[i]]) {
        seen[pixels[i]] = true;
        ++shades;
      }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(shades, 40u) << "the normals turned every way light the grid in many shades";
  }
}
