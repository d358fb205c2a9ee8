// Texture units: lowest free first, within the total and each stage's limit.

#include "PlayerTestSupport.h"

#include "HxSrRndNoGLSamplersManager.h"

TEST(SamplersManager, UnitsAreTakenLowestFirstWithinTheLimits)
{
  constexpr unsigned kFragment = 1, kGen = HxSrRndNoGLSamplersManager::kTextureGeneration;
  constexpr std::uint32_t kTexture2d = 0x0DE1;
  RecordingSink sink;
  HxSrRndNoGLSamplersManager units;
  units.setClient(&sink);
  ASSERT_EQ(units.numUnits(), 8u);
  // The stage limit of 3 lies below the total of 8, so the two ways of running out can be told
  // apart.
  units.setLimit(kFragment, 3);
  EXPECT_EQ(units.takeFreeTextureUnit(kFragment, kTexture2d), 0);
  EXPECT_EQ(units.takeFreeTextureUnit(kFragment, kTexture2d), 1);
  EXPECT_EQ(units.takeFreeTextureUnit(kGen, kTexture2d), 2);
  // Unit 2 went to texture generation, so the third fragment take lands on unit 3: unit numbers
  // run across stages, while limits count per stage.
  EXPECT_EQ(units.takeFreeTextureUnit(kFragment, kTexture2d), 3);
  EXPECT_EQ(units.unitsInUse(kFragment), 3u) << "texture generation counts against no stage";
  // Units 4 to 7 are still free, so this refusal comes from the stage limit alone.
  EXPECT_EQ(units.takeFreeTextureUnit(kFragment, kTexture2d), -1);
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0], "Can't activate texture unit.\nAll fragment shader texture units utilized. 3 maximum reached.");
  for (int unit = 4; unit < 8; ++unit)
    EXPECT_EQ(units.takeFreeTextureUnit(kGen, kTexture2d), unit);
  EXPECT_EQ(units.takeFreeTextureUnit(kGen, kTexture2d), -1);
  ASSERT_EQ(sink.errors.size(), 2u);
  EXPECT_EQ(sink.errors[1], "Can't activate texture unit.\nAll texture units utilized. 8 maximum reached.");
  units.giveUtilizedTextureUnit(1);
  units.giveUtilizedTextureUnit(1); // a second release changes nothing
  // With 3 fragment and 5 generation units held, one release leaves 7 and 2; counting the repeat
  // as well would give 6 and 1.
  EXPECT_EQ(units.unitsInUse(), 7u);
  EXPECT_EQ(units.unitsInUse(kFragment), 2u);
  EXPECT_EQ(units.takeFreeTextureUnit(kFragment, kTexture2d), 1) << "the freed unit comes back first";
  units.resizeUtilization(2);
  EXPECT_EQ(units.numUnits(), 8u) << "never shrinks";
}
