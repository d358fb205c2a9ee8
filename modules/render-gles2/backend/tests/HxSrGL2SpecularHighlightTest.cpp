// The highlight of a lit program takes its colour from the material's specular colour: a
// coloured light gives it only its strength.
#include "LitGridTest.h"

namespace {

// No ambient, diffuse or emission colour: only a white highlight of power 1.
const float kWhiteHighlight[16] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};

} // namespace

class HxSrGL2SpecularHighlightTest : public LitGridTest
{};

TEST_F(HxSrGL2SpecularHighlightTest, ARedLightGivesAWhiteHighlightItsStrengthNotItsColour)
{
  struct Case
  {
    const char* name;
    std::uint64_t options;
  };
  const Case cases[] = {
      {"per vertex", bits({S::desktop, S::lighting})},
      {"per fragment", bits({S::desktop, S::lighting, S::fragmentLighting})},
  };
  for (const Case& c : cases) {
    const std::array<std::uint8_t, 4> pixel = headOnSquareCentre(c.options, kWhiteHighlight);
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_GE(int(pixel[channel]), 250) << c.name << ", channel " << channel;
  }
}
