// A parallel view (w of the view position's last column 0) looks along the viewing direction
// from every point, so where its eye stands cannot change a lit pixel; in a perspective view
// (w 1) the direction towards the eye is worked out for every vertex and moving the eye does.
// The same program draws both: the view's kind reaches it as a uniform.
#include "LitGridTest.h"

using HxSrGL2ParallelViewLightingTest = LitGridTest;

namespace {

// kParallelView with the eye (column 3) moved and w set.
std::array<float, 16> viewWith(float eyeX, float eyeY, float eyeZ, float w)
{
  std::array<float, 16> view;
  std::copy(lit_grid::kParallelView, lit_grid::kParallelView + 16, view.begin());
  view[12] = eyeX;
  view[13] = eyeY;
  view[14] = eyeZ;
  view[15] = w;
  return view;
}

std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    count += a[i] != b[i];
  return count;
}

} // namespace

TEST_F(HxSrGL2ParallelViewLightingTest, AParallelViewLightsEveryPixelWhereverItsEyeStands)
{
  struct Case
  {
    const char* name;
    std::uint64_t options;
  };
  const Case cases[] = {
      {"per vertex", bits({S::desktop, S::lighting})},
      {"per vertex, two-sided", bits({S::desktop, S::lighting, S::twoSidedMtl})},
      {"per fragment, two-sided", bits({S::desktop, S::lighting, S::fragmentLighting, S::twoSidedMtl})},
  };
  const std::array<float, 16> parallelFar = viewWith(-50, 80, 300, 0);
  const std::array<float, 16> perspectiveNear = viewWith(32, 32, 20, 1);
  const std::array<float, 16> perspectiveFar = viewWith(-50, 80, 300, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source;
    const std::vector<std::uint8_t> parallel = draw(c.options, source);
    EXPECT_NE(source.find("gl_Position.xy / gl_Position.w"), std::string::npos) << "the eye point per vertex";
    EXPECT_EQ(differing(draw(c.options, source, parallelFar.data()), parallel), 0u);
    EXPECT_GT(
        differing(draw(c.options, source, perspectiveNear.data()), draw(c.options, source, perspectiveFar.data())), 0u)
        << "a perspective view lights by where its eye stands";
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
    std::size_t shades = 0;
    std::vector<bool> seen(256, false);
    for (std::size_t i = 0; i < parallel.size(); i += 4)
      if (!seen[parallel[i]]) {
        seen[parallel[i]] = true;
        ++shades;
      }
    EXPECT_GT(shades, 40u) << "the normals turned every way light the grid in many shades";
  }
}
