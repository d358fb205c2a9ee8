// Visual styles: computed settings and passes, inheritance between pushed styles, and the
// stack's answers for unknown styles.
#include <gtest/gtest.h>

#include "state/HxSrRndVisualStyleManager.h"

namespace {
using Settings = HxSrRndRenderSettings;

// A style of every property the settings read: 3D, Phong per-vertex, facet edges, nothing
// else. Without `set` the properties are there but inherited.
HxSrVisVisualStyle completeStyle(bool set = true) {
  // The value passed to set picks the property's type, so integers, doubles, colours and the
  // boolean go through separate loops. Numbers 23, 24 and 26 are not given a value by this
  // function.
  HxSrVisVisualStyle s;
  const int32_t ints[][2] = {{0, 2}, {1, 2}, {2, 0}, {3, 0}, {7, 2}, {8, 0}, {11, 0}, {12, 0}, {14, 0},
                             {17, 1}, {18, 0}, {19, 0}, {21, 0}, {22, 0}, {25, 0}, {27, 0}};
  for (auto [n, v] : ints) s.property(uint32_t(n)).set(v, set);
  for (uint32_t n : {4u, 5u, 13u, 16u}) s.property(n).set(0.0, set);
  for (uint32_t n : {6u, 9u, 10u, 15u, 20u}) s.property(n).setColor(0, set);
  s.property(28).set(false, set);
  return s;
}

// Lists the set bits among 0 to 47 in rising order, so a failed comparison shows which options
// differ.
std::vector<uint32_t> options(const Settings& s) {
  std::vector<uint32_t> bits;
  for (uint32_t b = 0; b < 48; ++b)
    if (s.option(b)) bits.push_back(b);
  return bits;
}
}  // namespace

TEST(VisualStyleManager, ComputedSettingsAndPasses) {
  HxSrRndVisualStyleManager manager;
  ASSERT_TRUE(manager.addVisualStyle(1, completeStyle()));
  EXPECT_FALSE(manager.addVisualStyle(1, completeStyle()));
  const auto* data = manager.getVisualStyle(1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->settings->renderMode(), 6);
  EXPECT_EQ(options(*data->settings), (std::vector<uint32_t>{1, 2, 3, 4, 5, 12, 13, 15, 16, 23, 25, 26, 27}));
  EXPECT_FLOAT_EQ(data->settings->floatValue(Settings::kSpecularPower), 0.0f);

  // Two changed properties turn render mode 6 into 2 and add a second pass, found through the
  // by-list link of the main settings.
  HxSrVisVisualStyle hidden = completeStyle();
  hidden.property(0).set(int32_t(1), true);  // hidden line
  hidden.property(8).set(int32_t(4), true);  // obscured edges
  manager.addVisualStyle(2, hidden);
  const auto& main = *manager.getVisualStyle(2)->settings;
  EXPECT_EQ(main.renderMode(), 2);
  ASSERT_TRUE(main.nextPass(Settings::kMultiPassByList));
  EXPECT_EQ(main.nextPass(Settings::kMultiPassByList)->passId(), 4);
  EXPECT_EQ(main.nextPass(Settings::kMultiPassByList)->intValue(Settings::kStencilFlags), 2448u);
  EXPECT_EQ(main.intValue(Settings::kStencil3dFlags), 476u);

  // The halo pass hangs on the by-object link of the main settings, and the pass run on pop hangs
  // on the halo pass itself, so the chain has to be followed in that order.
  HxSrVisVisualStyle halo = completeStyle();
  halo.property(14).set(int32_t(16), true);
  halo.property(22).set(int32_t(3), true);
  manager.addVisualStyle(3, halo);
  const auto& withHalo = *manager.getVisualStyle(3)->settings;
  const auto& pass = withHalo.nextPass(Settings::kMultiPassByObject);
  ASSERT_TRUE(pass);
  EXPECT_EQ(pass->passId(), 2);
  EXPECT_EQ(pass->intValue(Settings::kEdgesWidth), 6u);
  EXPECT_EQ(pass->color(Settings::kEdgesColor), (Settings::Color{1, 0xff000000}));
  ASSERT_TRUE(pass->nextPass(Settings::kMultiPassFXOnPop));
  EXPECT_EQ(pass->nextPass(Settings::kMultiPassFXOnPop)->intValue(Settings::kStencilFlags), 276u);
}

TEST(VisualStyleManager, InheritanceContextsAndUnknownStyles) {
  HxSrRndVisualStyleManager manager;
  manager.addVisualStyle(7, completeStyle());
  // The properties exist but are not marked as set, so all but property 0 must come from the style
  // below on the stack.
  HxSrVisVisualStyle partial = completeStyle(false);
  partial.property(0).set(int32_t(1), true);  // everything else inherited
  manager.addVisualStyle(5, partial);
  EXPECT_TRUE(manager.pushVisualStyle(7));
  EXPECT_TRUE(manager.pushVisualStyle(5));
  // Style 7 alone gives render mode 6. Mode 2 shows that property 0 of style 5 won while the rest
  // was taken from style 7.
  EXPECT_EQ(manager.currentVisualStyle()->settings->renderMode(), 2);
  manager.popVisualStyle();
  // A style's computed form depends on what it was pushed over. Pushing 5 over 7 once more must
  // find the earlier context, or repeated pushes would keep adding nodes.
  manager.pushVisualStyle(5);
  EXPECT_EQ(manager.numContexts(5), 1u) << "the same context node again";
  manager.popVisualStyle();
  manager.popVisualStyle();

  // An unknown style with no default style registered pushes nothing new and makes nothing up.
  manager.pushVisualStyle(7);
  // The push answers false yet still adds a level that repeats style 7. Callers can therefore pair
  // a pop with every push, whatever the push answered: the depth goes from 1 to 2, and the pop
  // below brings style 7 back.
  EXPECT_FALSE(manager.pushVisualStyle(99));
  EXPECT_EQ(manager.stackDepth(), 2u);
  EXPECT_EQ(manager.currentVisualStyle(), manager.getVisualStyle(7));
  EXPECT_EQ(manager.styles().size(), 2u);
  manager.popVisualStyle();
  EXPECT_EQ(manager.currentVisualStyle(), manager.getVisualStyle(7));

  // Deleting style 7 takes its contexts (and the stack holding it) along.
  EXPECT_TRUE(manager.deleteVisualStyle(7));
  // The context of style 5 was computed on top of style 7 and cannot outlive it, although style 5
  // itself was not deleted.
  EXPECT_EQ(manager.numContexts(5), 0u);
  EXPECT_EQ(manager.stackDepth(), 0u);
  EXPECT_FALSE(manager.modifyVisualStyle(7, partial));
}

TEST(VisualStyleManager, HighlightingSettingsOnTopOfTheCurrentOnes) {
  Settings current(4, kRSReactorsCall);
  HxSrVisSelectionStyle::SubStyle style;
  style.faceFlags = 0x5;
  // The result holds blue in its third byte, so 0x0000ff comes out as 0xff0000, and the top byte
  // 0xC2 is not carried over.
  style.faceColor = 0xC20000ff;  // kit colour: blue in the low byte
  // Level 128 is 127 short of 255, and the expected opacity is that shortfall over 255, negated:
  // about -0.498.
  style.faceLevel = 128;
  auto result = HxSrRndVisualStyleManager::computeHighlightingStyleSettings(current, style, 0x200);
  EXPECT_TRUE(result->option(19));
  EXPECT_EQ(result->color(Settings::kFacesColor).value, 0x00ff0000u);
  EXPECT_NEAR(result->floatValue(Settings::kFacesOpacity), -127.0f / 255, 1e-6);
  EXPECT_FALSE(result->option(13));
  EXPECT_FALSE(current.option(19)) << "the current settings stay as they are";
}

TEST(VisualStyle, UnsetPropertiesInheritFromASetBaseProperty) {
  HxSrVisVisualStyle base;
  // The three properties cover the possible outcomes. Property 0 takes the base's 4, property 1
  // stays unset because neither side has it, and property 2 keeps its own 3. The first adds to the
  // resolved count and the second to the unresolved count.
  base.property(0).set(int32_t(4), true);
  base.property(1).set(int32_t(5), false);  // the base leaves it unset too
  base.property(2).set(int32_t(6), true);
  HxSrVisVisualStyle style;
  style.property(0).set(int32_t(1), false);
  style.property(1).set(int32_t(2), false);
  style.property(2).set(int32_t(3), true);
  uint32_t resolved = 0, unresolved = 0;
  ASSERT_TRUE(style.resolveInheritance(base, &resolved, &unresolved));
  EXPECT_EQ(resolved, 1u);
  EXPECT_EQ(unresolved, 1u);
  EXPECT_TRUE(style.at(0).isSet());
  EXPECT_EQ(style.at(0).intValue(), 4);
  EXPECT_FALSE(style.at(1).isSet());
  EXPECT_EQ(style.at(2).intValue(), 3) << "a set property keeps its value";

  // The base ends at property 2, so it has no counterpart for property 3. The call fails and
  // leaves the style untouched.
  HxSrVisVisualStyle longer;
  longer.property(3).set(int32_t(9), false);
  EXPECT_FALSE(longer.resolveInheritance(base));
  EXPECT_FALSE(longer.at(3).isSet()) << "unchanged";
}

TEST(VisualStyle, AModificationCarriesOnlyItsMarkedProperties) {
  HxSrVisVisualStyle stored;
  stored.property(0).set(int32_t(1), true);
  stored.property(1).set(int32_t(2), true);
  stored.property(4).set(int32_t(3), true);
  HxSrVisVisualStyle modification;
  modification.property(0).set(int32_t(7), false);
  modification.property(0).setModified(true);
  modification.property(1).set(int32_t(8), true);  // not marked: ignored
  // The stored style is cut to the modification's two properties, so its property 4 goes. Property
  // 0 takes the value 7 together with the unset flag, while the modified mark stays behind.
  stored.copyModified(modification);
  ASSERT_EQ(stored.numProperties(), 2u) << "the modification's length";
  EXPECT_EQ(stored.at(0).intValue(), 7);
  EXPECT_FALSE(stored.at(0).isSet()) << "with its own set flag";
  EXPECT_FALSE(stored.at(0).isModified());
  EXPECT_EQ(stored.at(1).intValue(), 2);
}
