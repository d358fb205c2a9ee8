// What a viewport draws as, for the screen-space effects: three dimensions or two, shaded or not.

#include "HxSrRndNoGLViewportMode.h"

#include "records/HxSrRndRecords.h"
#include "state/HxSrRndRenderSettings.h"
#include "state/HxSrRndVisualStyleManager.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <gtest/gtest.h>

namespace {

using M = HxSrRndNoGLViewportMode;

// Each case builds a fresh viewport, sets both the switches and the viewport's own settings, then
// says through one flag which of the two should count.
TEST(ViewportModeTest, ShadingSwitchesOrOverridingSettingsGiveTheMode)
{
  struct Case
  {
    const char* what;
    std::uint8_t threeD, shaded;
    // In the cases where this is false, both settings below are false too, which would mean unlit
    // 3d. The flat cases expecting 2d therefore show that the settings are ignored.
    bool overrides; // the viewport's own settings override its render mode
    bool settings2d, settingsLit;
    bool sorted;
    unsigned mode;
  };
  const Case cases[] = {
      {"flat", 0, 0, false, false, false, false, M::k2d},
      {"flat switches shaded: never shaded", 0, 1, false, false, false, false, M::k2d},
      {"flat, sorted by the scene graph", 0, 0, false, false, false, true, M::k2d | M::k2dSortedTransparency},
      {"three dimensions", 1, 0, false, false, false, false, M::k3d},
      {"three dimensions shaded", 1, 1, false, false, false, false, M::k3d | M::kShaded},
      {"sorting counts only in two dimensions", 1, 1, false, false, false, true, M::k3d | M::kShaded},
      // Overriding settings win over the switches.
      {"settings in 3d and lit over flat switches", 0, 0, true, false, true, false, M::k3d | M::kShaded},
      {"settings in 2d over 3d switches", 1, 1, true, true, true, false, M::k2d},
      {"settings in 3d, unlit", 0, 1, true, false, false, false, M::k3d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewportRec viewport(1, HxSrVisViewportDef{});
    // Entry 0 of the flags chooses three dimensions and entry 3 chooses shading; the other entries
    // keep their defaults.
    viewport.shading.flags[0] = c.threeD;
    viewport.shading.flags[3] = c.shaded;
    HxSrRndRenderSettings& settings = *viewport.renderSettings;
    settings.setOption(HxSrRndTransitionSettings::kDrawOrder2d, c.settings2d);
    settings.setOption(HxSrRndTransitionSettings::kDrawLighting, c.settingsLit);
    // The flag has the opposite sense to the field: clearing it lets the settings win, setting it
    // hands the choice to the switches. Only this bit changes, so the other own flags survive.
    if (c.overrides)
      settings.setOwnFlags(settings.ownFlags() & ~HxSrRndRenderSettings::kRenderModeFromViewport);
    else
      settings.setOwnFlags(settings.ownFlags() | HxSrRndRenderSettings::kRenderModeFromViewport);
    EXPECT_EQ(M::of(viewport, nullptr, c.sorted), c.mode);
  }
}

// A style with every property its settings read: shaded faces (lighting 2) in three
// dimensions, or the same drawn flat.
HxSrVisVisualStyle style(bool twoDimensional)
{
  // The lists below set properties 0 to 22, 25, 27 and 28 once each, grouped by the type and value
  // they take. A property that the settings start to read must be added here as well.
  HxSrVisVisualStyle s;
  for (std::uint32_t n : {2u, 3u, 8u, 11u, 12u, 14u, 18u, 19u, 21u, 22u, 25u, 27u})
    s.property(n).set(std::int32_t(0), true);
  for (std::uint32_t n : {0u, 1u, 7u})
    s.property(n).set(std::int32_t(2), true);
  s.property(17).set(std::int32_t(1), true);
  for (std::uint32_t n : {4u, 5u, 13u, 16u})
    s.property(n).set(0.0, true);
  for (std::uint32_t n : {6u, 9u, 10u, 15u, 20u})
    s.property(n).setColor(0, true);
  // The only property that depends on the argument, so any difference in mode between the two
  // styles comes from it.
  s.property(28).set(twoDimensional, true);
  return s;
}

TEST(ViewportModeTest, AVisualStyleInUseGivesTheModeOverTheSwitches)
{
  HxSrRndVisualStyleManager styles;
  // Asserted rather than expected, since the checks below mean nothing if a style was not stored.
  ASSERT_TRUE(styles.addVisualStyle(1, style(false)));
  ASSERT_TRUE(styles.addVisualStyle(2, style(true)));
  ViewportRec viewport(1, HxSrVisViewportDef{});
  // The switch contradicts style 1, so a 3d result can only have come from the style.
  viewport.shading.flags[0] = 0; // flat switches
  viewport.shading.visualStyleId = 1;
  EXPECT_EQ(M::of(viewport, &styles, false), unsigned(M::k3d | M::kShaded));
  EXPECT_EQ(M::of(viewport, nullptr, false), unsigned(M::k2d)) << "styles not in use: the switches";
  // Now the contradiction runs the other way: the switches ask for shaded 3d while style 2 is
  // flat. Shading drops out, and the sorted argument adds its bit because the style made the mode
  // 2d.
  viewport.shading.flags[0] = viewport.shading.flags[3] = 1;
  viewport.shading.visualStyleId = 2;
  EXPECT_EQ(M::of(viewport, &styles, true), unsigned(M::k2d | M::k2dSortedTransparency));
}

TEST(ViewportModeTest, AViewportWithoutSettingsOfItsOwnFollowsItsSwitches)
{
  ViewportRec viewport(1, HxSrVisViewportDef{});
  // Leaves the pointer null, so the mode has to be worked out without reading any settings.
  viewport.renderSettings.reset();
  viewport.shading.flags[0] = 1;
  viewport.shading.flags[3] = 1;
  EXPECT_EQ(M::of(viewport, nullptr, false), unsigned(M::k3d | M::kShaded));
  // An unknown style leaves the switches in charge.
  viewport.shading.visualStyleId = 77;
  // An empty manager, not a null one, so that id 77 is looked up and not found.
  HxSrRndVisualStyleManager styles;
  EXPECT_EQ(M::of(viewport, &styles, false), unsigned(M::k3d | M::kShaded));
}

} // namespace
