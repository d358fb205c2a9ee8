// Render-data modifiers: priorities between processes, software and hardware application.
#include <gtest/gtest.h>

#include <algorithm>

#include "modifiers/HxSrRndRenderDataModifiers.h"

using M = HxSrRndRenderDataModifiers;

// Two processes set the same modifier. The entry of the higher process is kept, not overwritten,
// so it can take over once the lower one is reset.
TEST(RenderDataModifiers, LowerProcessWinsAndResetFallsBack)
{
  M modifiers;
  // Selects the branch whose modifiers the preprocess calls apply; the later setModifier calls
  // name the same branch.
  modifiers.switchBranchGrab(0);
  modifiers.setModifier(0, 3, M::kResetAlpha, M::kColors, M::floatVar(0.25f));
  modifiers.setModifier(0, 1, M::kResetAlpha, M::kColors, M::floatVar(0.75f));
  float c[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  modifiers.preprocessColor(c);
  EXPECT_FLOAT_EQ(c[3], 0.75f);
  EXPECT_EQ(modifiers.resetModifier(0, 1, M::kResetAlpha, M::kColors), uint32_t(M::kDataChanged));
  modifiers.preprocessColor(c);
  // With process 1 gone, the 0.25 of process 3 applies again. The alpha is replaced, not
  // multiplied: 0.75 times 0.25 would give 0.1875.
  EXPECT_FLOAT_EQ(c[3], 0.25f);
  // Specular power has no meaning for plain colours, so the call reports no change.
  EXPECT_EQ(modifiers.setModifier(0, 2, M::kSpecularPower, M::kColors, M::floatVar(2)), 0u);
}

// The tint belongs to the lower process, 0 against 2, yet the reset decides. Process numbers
// settle contests within one modifier type; between these two colour types the reset comes first
// and the tint is then not applied.
TEST(RenderDataModifiers, FirstColourModifierDecides)
{
  M modifiers;
  modifiers.switchBranchGrab(1);
  modifiers.setModifier(1, 2, M::kColorReset, M::kColors, M::colorVar(0x0000ff));
  modifiers.setModifier(1, 0, M::kColorTint, M::kColors, M::colorVar(0x00ff00));
  float c[4] = {0.1f, 0.1f, 0.1f, 0.5f};
  modifiers.preprocessColor(c);
  // 0x0000ff yields (1, 0, 0), so red sits in the low byte. A green tint on top would have raised
  // c[1]. The alpha stays 0.5, as no alpha modifier is set.
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.0f);
  EXPECT_FLOAT_EQ(c[3], 0.5f);
}

TEST(RenderDataModifiers, HardwareStateTakesShaderCapableModifiers)
{
  M modifiers;
  modifiers.switchBranchGrab(0);
  modifiers.enableHardwareModifiers(true);
  // The result carries both flags: the modifier data changed, and so did the state the shader
  // reads.
  EXPECT_EQ(modifiers.setModifier(0, 2, M::kColorDesaturate, M::kColors, M::floatVar(0.5f)),
            uint32_t(M::kDataChanged | M::kHardwareChanged));
  const HxSrRndHwColorModifiers& hw = modifiers.hardwareState(0);
  EXPECT_EQ(hw.colorMode, uint32_t(HxSrRndHwColorModifiers::kColorDesaturate));
  EXPECT_FLOAT_EQ(hw.color[2], 0.5f);
  // The software path has to stand down here, or the colour would be desaturated twice.
  EXPECT_FALSE(modifiers.colorModificationActive()) << "the shader applies it";
  modifiers.enableHardwareModifiers(false);
  // Switching the hardware path off empties its state and hands the same modifier back to the
  // software path.
  EXPECT_EQ(modifiers.hardwareState(0).colorMode, 0u);
  EXPECT_TRUE(modifiers.colorModificationActive());
  // The change caused by switching off was kept pending. Reading it clears it, so a caller must
  // act on the flags it gets.
  EXPECT_TRUE(modifiers.switchBranchGrab(0) & M::kHardwareChanged);
  EXPECT_EQ(modifiers.switchBranchGrab(0), 0u) << "the flags were handed out";
}

// A material is four rows of four floats. Elements 8 to 11 are the specular row, with the power in
// the last one.
TEST(RenderDataModifiers, MaterialProcedures)
{
  M modifiers;
  modifiers.switchBranchGrab(0);
  struct Case
  {
    M::ModifierType type;
    M::DataVar value;
    float power;       // element 11 before
    float expected[4]; // row 2 after
  };
  // A specular power of 0 acts like kDisableSpecular: the colour goes to black and the power to
  // 50. With a value of 2 the row keeps its colour and -3 becomes 3; the 2 itself does not appear
  // in the row.
  const Case cases[] = {
      {M::kSpecularPower, M::floatVar(0), -3, {0, 0, 0, 50}},
      {M::kSpecularPower, M::floatVar(2), -3, {-0.5f, -0.5f, -0.5f, 3}},
      {M::kDisableSpecular, M::DataVar{}, 4, {0, 0, 0, 50}},
  };
  for (const Case& c : cases) {
    // Without this, a modifier from the previous case would still be in force.
    modifiers.clearBranch(0, M::kAllProcesses);
    modifiers.setModifier(0, 2, c.type, M::kMaterials, c.value);
    float m[16] = {1, 1, 1, 0, 1, 1, 1, 0.5f, -0.5f, -0.5f, -0.5f, c.power, 1, 1, 1, 0};
    modifiers.preprocessMaterial(m);
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(m[8 + i], c.expected[i]) << c.type << " " << i;
  }
  // A colour reset keeps each row's intensity and the sign of rows tied to the object colour.
  modifiers.clearBranch(0, M::kAllProcesses);
  // The grey rows turn red at their own intensity: row 0 goes from -1 to (-1, 0, 0) and row 2 from
  // 0.5 to (0.5, 0, 0). The diffuse row is the exception and goes from 0.2 to 1.
  modifiers.setModifier(0, 2, M::kColorReset, M::kMaterials, M::colorVar(0x0000ff));
  float m[16] = {-1, -1, -1, 0, 0.2f, 0.2f, 0.2f, 1, 0.5f, 0.5f, 0.5f, 8, 0, 0, 0, 0};
  modifiers.preprocessMaterial(m);
  EXPECT_FLOAT_EQ(m[0], -1.0f);
  EXPECT_FLOAT_EQ(m[1], 0.0f);
  EXPECT_FLOAT_EQ(m[4], 1.0f) << "the diffuse row takes the colour itself";
  EXPECT_FLOAT_EQ(m[8], 0.5f);
}

TEST(RenderDataModifiers, HslRoundTripsAndTintKeepsTheLightness)
{
  // The set includes a grey, which has no saturation and hence no hue of its own, and two pure
  // primaries, where one channel is 1 and the others are 0.
  const float colours[][3] = {{1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.9f, 0.8f, 0.1f}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}};
  for (const auto& rgb : colours) {
    M::ColorProc c;
    std::copy_n(rgb, 3, c.c);
    c.toHSL();
    c.fromHSL();
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(c.c[i], rgb[i], 1e-4f) << rgb[0] << " " << rgb[1] << " " << rgb[2];
  }
  M modifiers;
  modifiers.switchBranchGrab(2);
  modifiers.setModifier(2, 1, M::kColorTint, M::kColors, M::colorVar(0x0000ff));
  modifiers.setModifier(2, 1, M::kResetAlpha, M::kColors, M::floatVar(0.5f));
  // If the merge still counted after the reset, the alpha would differ from the 0.5 expected
  // below.
  modifiers.setModifier(2, 1, M::kMergeAlpha, M::kColors, M::floatVar(0.1f));
  float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  modifiers.preprocessColor(grey);
  // The grey has lightness 0.25. Full saturation at that lightness puts the largest channel at
  // 0.25 * 2 = 0.5 and the smallest at 0.
  EXPECT_NEAR(grey[0], 0.5f, 1e-4f) << "red at the grey's lightness";
  EXPECT_NEAR(grey[1], 0.0f, 1e-4f);
  EXPECT_NEAR(grey[3], 0.5f, 1e-6f) << "a merge after a reset does nothing";
}

TEST(RenderDataModifiers, ColoursResetToAReferenceKeepAnIntensity)
{
  auto proc = [](float r, float g, float b) {
    M::ColorProc c;
    c.c[0] = r, c.c[1] = g, c.c[2] = b;
    return c;
  };
  const M::ColorProc green = proc(0, 1, 0);
  M::ColorProc grey = proc(0.5f, 0.5f, 0.5f);
  grey.resetColorKeepIntensity(green);
  EXPECT_FLOAT_EQ(grey.c[1], 0.5f) << "the reference's colour at the grey's intensity";
  EXPECT_FLOAT_EQ(grey.c[0], 0.0f);

  // Here the reference's own luma counts. Green weighs 0.7152, so (0, 0.5, 0) has luma 0.3576, and
  // a grey of 0.5 scales it by about 1.398 to 0.699. For white the same sum gives 1.398, which is
  // capped.
  const struct
  {
    M::ColorProc own, reference;
    float expected[3];
  } cases[] = {
      {proc(0.5f, 0.5f, 0.5f), proc(0, 0.5f, 0), {0, 0.5f / 0.7152f, 0}},               // scaled by 0.5 / 0.3576
      {proc(1, 1, 1), proc(0, 0.5f, 0), {0, 1, 0}},                                     // capped at 1
      {proc(0.5f, 0.5f, 0.5f), proc(0.005f, 0.005f, 0.005f), {0.005f, 0.005f, 0.005f}}, // too dark to scale by
  };
  for (const auto& c : cases) {
    M::ColorProc color = c.own;
    color.resetColorKeepIntensityRef(c.reference);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(color.c[i], c.expected[i], 1e-5f) << i;
  }
}

// In the last row one negative component is enough to make the whole result negative: (0.8, -0.8,
// 0.8) has magnitude 0.8, halved to 0.4 and returned as -0.4 in each channel. Elements 3, 7, 11
// and 15 are not colours and pass through.
TEST(RenderDataModifiers, DesaturatedMaterialRowsKeepTheSignThatTiesThemToTheObjectColour)
{
  M modifiers;
  modifiers.switchBranchGrab(0);
  modifiers.setModifier(0, M::kRenderStatesProcess, M::kColorDesaturate, M::kMaterials, M::floatVar(0.5f));
  float m[16] = {-0.5f, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 8, 0.8f, -0.8f, 0.8f, 0};
  modifiers.preprocessMaterial(m);
  const float expected[] = {-0.25f, -0.25f, -0.25f, 0, 0.25f, 0.25f, 0.25f, 1, 0, 0, 0, 8, -0.4f, -0.4f, -0.4f, 0};
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
}

TEST(RenderDataModifiers, HardwareStatesStackAndPopBackToWhatTheEnclosingPassSet)
{
  using Hw = HxSrRndHwColorModifiers;
  const Hw::ColorProps red{Hw::kColorResetTo, 0, {1, 0, 0}};
  const Hw::ColorProps grey{Hw::kColorDesaturate, 0, {0.5f, 0.5f, 0.5f}};
  const Hw::AlphaProps half{Hw::kAlphaMultiply, 0, 0.5f};
  Hw hw;
  EXPECT_TRUE(hw.reset(red, false));
  EXPECT_FALSE(hw.reset(red, false)) << "already so";
  // The second argument forces the answer to true even when the state is already as asked.
  EXPECT_TRUE(hw.reset(red, true));
  EXPECT_TRUE(hw.push(half, false));
  EXPECT_EQ(hw.colorState().mode, uint32_t(Hw::kColorResetTo)) << "the colour part comes from below";
  // A push that answers false still adds a state, so it needs its own pop. The three pushes up to
  // here and the five in the loop make the depth of 8.
  EXPECT_FALSE(hw.push(half, false)) << "the same as the state below";
  EXPECT_TRUE(hw.push(half, true));
  // Past the first four states the stack still comes back state by state.
  for (int i = 0; i < 5; ++i)
    hw.push(i % 2 ? red : grey, true);
  EXPECT_EQ(hw.depth(), 8u);
  // The loop ends on grey, pushed for i = 4, so the state below it is the red of i = 3.
  EXPECT_EQ(hw.prevState().colorMode, uint32_t(Hw::kColorResetTo));
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(hw.pop(false)) << i;
  EXPECT_FALSE(hw.pop(false)) << "the two alpha pushes equal what they covered";
  EXPECT_FALSE(hw.pop(false));
  Hw::AlphaProps alpha;
  hw.alphaState(alpha);
  EXPECT_EQ(alpha.mode, uint32_t(Hw::kAlphaMultiply));
  // This pop uncovers the bottom state, which has the red but no alpha mode, so the alpha part
  // changes.
  EXPECT_TRUE(hw.pop(false));
  EXPECT_EQ(hw.alphaState().mode, uint32_t(Hw::kAlphaNone));
  EXPECT_TRUE(Hw::compare(hw, hw.prevState(), true, true)) << "the bottom is its own previous state";
  EXPECT_FALSE(hw.pop(false));

  Hw other;
  EXPECT_FALSE(Hw::compare(hw, other, true, false));
  EXPECT_TRUE(Hw::compare(hw, other, false, true));
  // Copies the colour part alone from hw to other. The alpha parts were equal already, so the two
  // now match in full.
  Hw::migrate(other, hw, true, false);
  EXPECT_TRUE(Hw::compare(hw, other, true, true));
  hw.push(grey, half, false);
  // Drops the pushed state and also the red that reset put into the bottom state.
  hw.clear();
  EXPECT_EQ(hw.depth(), 0u);
  EXPECT_TRUE(hw == M::g_emptyHwColorModifiersStub);
}
