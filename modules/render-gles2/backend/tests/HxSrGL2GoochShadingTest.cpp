// Gooch shading pulls the diffuse colour towards the warm colour by the object-colour weight,
// at least by the warm colour's share of 0.3, and leaves the rest of that weight (x 0.7) to
// the object's colour.
#include "LitGridTest.h"

#include <algorithm>

class HxSrGL2GoochShadingTest : public LitGridTest
{};

TEST_F(HxSrGL2GoochShadingTest, PullsTheDiffuseColourTowardsWarmByTheObjectWeight)
{
  // A black object with a black material, lit head-on (light 0 gives the warm colour in full).
  squareColour[0] = squareColour[1] = squareColour[2] = 0;
  struct Case
  {
    const char* name;
    float objectWeight;
  };
  const Case cases[] = {{"weight below the warm share", 0.0f}, {"weight above it", 0.5f}};
  const std::uint64_t modes[] = {bits({S::desktop, S::lighting, S::goochLighting}),
                                 bits({S::desktop, S::lighting, S::fragmentLighting, S::goochLighting})};
  for (const Case& c : cases)
    for (std::uint64_t options : modes) {
      const float material[16] = {0, 0, 0, c.objectWeight, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
      const float warmth = std::max(0.3f, c.objectWeight);
      // The warmed diffuse colour, then mixed towards the black object by the rest of the weight.
      const float expected = warmth * (1 - warmth * 0.7f) * 255;
      const std::array<std::uint8_t, 4> pixel = headOnSquareCentre(options, material);
      EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(int(pixel[channel]), expected, 3) << c.name << ", channel " << channel;
    }
}
