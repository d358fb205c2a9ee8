#include "kit/HxError.h"
#include "srvis/GLFunctions.h"
#include "transitions/HxSrRndDifferentialTransition.h"
#include "transitions/HxSrRndNoGLStateCache.h"
#include "transitions/HxSrRndTransitionPlayer.h"
#include "transitions/HxSrRndTransitionTarget.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using S = HxSrRndTransitionSettings;
using T = HxSrRndDifferentialTransition;

namespace {

// A GL function interface that records the calls that reach it.
class RecordingGL : public GLFunctions
{
public:
  void noglEnable(Enum cap) const override { log("enable " + std::to_string(cap)); }
  void noglDisable(Enum cap) const override { log("disable " + std::to_string(cap)); }
  void noglDepthFunc(Enum func) const override { log("depthFunc " + std::to_string(func)); }
  void noglDepthMask(Boolean flag) const override { log("depthMask " + std::to_string(flag)); }
  void noglColorMask(Boolean r, Boolean, Boolean, Boolean) const override { log("colorMask " + std::to_string(r)); }
  void noglPolygonOffset(float, float) const override { log("polygonOffset"); }
  void noglBlendFunc(Enum, Enum) const override { log("blendFunc"); }
  void noglStencilFunc(Enum f, int ref, std::uint32_t mask) const override
  {
    log("stencilFunc " + std::to_string(f) + " " + std::to_string(ref) + " " + std::to_string(mask));
  }
  void noglStencilMask(std::uint32_t mask) const override { log("stencilMask " + std::to_string(mask)); }
  void noglStencilOp(Enum, Enum, Enum pass) const override { log("stencilOp " + std::to_string(pass)); }
  void noglClearStencil(int) const override { log("clearStencil"); }
  void noglClear(Bitfield) const override { log("clear"); }
  void log(const std::string& call) const { calls.push_back(call); }
  mutable std::vector<std::string> calls;
};

// Records the reader-side effects of a transition.
class RecordingTarget : public HxSrRndTransitionTarget
{
public:
  void setShaderSwitch(ShaderSwitch which, bool on) override { switches[which] = on; }
  void setShadowsRequested(bool on) override { shadows = on; }
  void setModifier(int branch, int type, int mask, std::uint32_t) override
  {
    modifiers[key(branch, type, mask)] = true;
  }
  void resetModifier(int branch, int type, int mask) override { modifiers[key(branch, type, mask)] = false; }
  void updateBackgroundTextureState(bool on) override { background = on; }
  void updateOverhangState(bool on, std::uint32_t) override { overhang = on; }
  void updateJitterState(bool on, std::uint32_t) override { jitter = on; }
  void updateEdgeRepetitionsState(bool on, std::uint32_t) override { repetitions = on; }
  void setCreaseFilter(const float filter[4]) override { crease.assign(filter, filter + 4); }
  bool blendingGuard() const override { return guard; }
  bool hardwareModifiersAllowed() const override { return hwAllowed; }
  bool hardwareModifiersEnabled() const override { return hwEnabled; }
  void enableHardwareModifiers(bool on) override
  {
    hwEnabled = on;
    ++hwSwitches;
  }
  void set3dMode(bool on) override { mode3d = on ? 1 : 0; }
  std::uint32_t currentGeometryType() const override { return geometryType; }
  void setGeometryHidden(bool on) override { hidden = on; }
  bool outermostState() const override { return outermost; }
  static int key(int branch, int type, int mask) { return branch * 100 + type * 10 + mask; }

  std::map<int, bool> switches, modifiers;
  bool shadows = false, background = false, overhang = false, jitter = false, repetitions = false, guard = false;
  std::vector<float> crease;
  bool hwAllowed = true, hwEnabled = false, hidden = false, outermost = true;
  int hwSwitches = 0, mode3d = -1;
  std::uint32_t geometryType = ~0u;
};

std::vector<std::uint32_t> forwardCodes(const T& transition)
{
  std::vector<std::uint32_t> codes;
  for (const T::Ops& op : transition.ops())
    codes.push_back(op.forwardCode);
  return codes;
}

// Settings with specular highlights and textures on, so that only the tested options differ.
const S& base()
{
  static const S settings = [] {
    S s = S::null();
    s.set(S::kSpecularHighlight).set(S::kDrawTextures);
    return s;
  }();
  return settings;
}

} // namespace

TEST(HxSrRndDifferentialTransition, EqualSettingsDifferOnlyInActiveOpacityOverrides)
{
  struct Case
  {
    const char* name;
    S settings;
    std::vector<std::uint32_t> codes;
  };
  S litOpacity = base();
  litOpacity.set(S::kDrawLighting).set(S::kOpacityOverride);
  S unlitNegative = base();
  unlitNegative.set(S::kOpacityOverride);
  unlitNegative.facesOpacity = -0.5f;
  S edges = base();
  edges.set(S::kEdgesOpacity);
  const Case cases[] = {{"plain", base(), {}},
                        {"lit opacity", litOpacity, {27}},
                        {"unlit reset", unlitNegative, {48}},
                        {"edges", edges, {38}}};
  for (const Case& c : cases)
    EXPECT_EQ(forwardCodes(*T::compute(&c.settings, c.settings)), c.codes) << c.name;
}

TEST(HxSrRndDifferentialTransition, FirstStateComparesWithTheNullSettings)
{
  S plain = S::null();
  const auto transition = T::compute(nullptr, plain);
  ASSERT_EQ(transition->ops().size(), 2u);
  EXPECT_EQ(transition->ops()[0].forwardCode, 8u);
  EXPECT_EQ(transition->ops()[0].backwardCode, 0u) << "the first-push specular entry has no backward half";
  EXPECT_EQ(transition->ops()[1].forwardCode, 21u);
  EXPECT_EQ(transition->ops()[1].forwardValue, 1u);
  EXPECT_EQ(transition->ops()[1].backwardValue, 0u);
}

TEST(HxSrRndDifferentialTransition, EntriesFollowTheOptionRules)
{
  S from = base();
  from.set(S::kDrawOrder2d, false).set(S::k3dFacets).set(S::kIsolines);
  S to = from;
  to.set(S::kDrawOrder2d);
  auto t = T::compute(&from, to);
  ASSERT_EQ(forwardCodes(*t), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(t->ops()[0].forwardValue, 0u) << "draw order turns the depth test off";
  EXPECT_EQ(t->ops()[1].forwardValue, 0u) << "and never wants polygon offset";

  S overhang = base();
  overhang.set(S::kEdgesOverhang);
  overhang.overhangLength = 3;
  S longer = overhang;
  longer.overhangLength = 9;
  EXPECT_TRUE(T::compute(&overhang, longer)->empty());
  S switchedOnAtZero = base();
  switchedOnAtZero.set(S::kEdgesOverhang);
  switchedOnAtZero.overhangLength = 0;
  EXPECT_TRUE(T::compute(&base(), switchedOnAtZero)->empty());

  S effects = base();
  effects.set(S::kEdgesOverhang).set(S::kEdgesMultipass).set(S::kEdgesJitter);
  effects.overhangLength = 2;
  effects.repetitionsCount = 3;
  effects.jitterAmount = 4;
  EXPECT_EQ(forwardCodes(*T::compute(&base(), effects)), (std::vector<std::uint32_t>{40, 42, 41}));

  S crease = base();
  crease.set(S::kCreaseAngleFilter);
  crease.creaseAngle = 1.0f;
  EXPECT_TRUE(T::compute(&base(), base())->empty());
  const auto off = T::compute(&crease, base());
  ASSERT_EQ(forwardCodes(*off), (std::vector<std::uint32_t>{39}));
  EXPECT_EQ(off->ops()[0].forwardValue, 50u);
  float filter[4];
  HxSrRndTransitionPlayer::creaseFilter(50, filter);
  EXPECT_FLOAT_EQ(filter[0], 0.0f);
  EXPECT_FLOAT_EQ(filter[1], float(M_PI));
  EXPECT_FLOAT_EQ(filter[2], -2.0f);
  EXPECT_FLOAT_EQ(filter[3], 2.0f);
  HxSrRndTransitionPlayer::creaseFilter(T::creaseCode(crease), filter);
  EXPECT_NEAR(filter[0], 1.0f, 1e-6f);
}

TEST(HxSrRndTransitionPlayer, ForwardThenBackwardRestoresAndSendsOnlyChanges)
{
  RecordingGL gl;
  HxSrRndNoGLStateCache state(gl);
  RecordingTarget target;
  HxSrRndTransitionPlayer player(state, target);
  S from = base();
  from.set(S::kDrawOrder2d, false);
  player.apply(*T::compute(nullptr, from), true);
  const bool depthBefore = state.depthTest();

  S to = from;
  to.set(S::kDrawLighting)
      .set(S::kPerVertexLighting)
      .set(S::kGoochLighting)
      .set(S::kDrawOrder2d)
      .set(S::kDisableColorOut);
  const auto transition = T::compute(&from, to);
  gl.calls.clear();
  player.apply(*transition, true);
  EXPECT_TRUE(target.switches[HxSrRndTransitionTarget::kLighting]);
  EXPECT_FALSE(target.switches[HxSrRndTransitionTarget::kFragmentLighting]);
  EXPECT_TRUE(target.switches[HxSrRndTransitionTarget::kGoochLighting]);
  EXPECT_FALSE(state.depthTest());
  // Facets with isolines wanted polygon offset; a 2D draw-order state switches it off.
  EXPECT_EQ(gl.calls, (std::vector<std::string>{"disable " + std::to_string(GL_DEPTH_TEST),
                                                "disable " + std::to_string(GL_POLYGON_OFFSET_FILL), "colorMask 0"}));

  gl.calls.clear();
  player.apply(*transition, false);
  EXPECT_FALSE(target.switches[HxSrRndTransitionTarget::kLighting]);
  EXPECT_TRUE(target.switches[HxSrRndTransitionTarget::kFragmentLighting]);
  EXPECT_FALSE(target.switches[HxSrRndTransitionTarget::kGoochLighting]);
  EXPECT_EQ(state.depthTest(), depthBefore);
  EXPECT_EQ(gl.calls, (std::vector<std::string>{"colorMask 1", "enable " + std::to_string(GL_POLYGON_OFFSET_FILL),
                                                "polygonOffset", "enable " + std::to_string(GL_DEPTH_TEST)}));

  gl.calls.clear();
  player.apply(*T::compute(&to, to), true); // nothing differs: GL hears nothing
  EXPECT_TRUE(gl.calls.empty());
}

TEST(HxSrRndTransitionPlayer, DepthFlagsStencilAndBlending)
{
  RecordingGL gl;
  HxSrRndNoGLStateCache state(gl);
  RecordingTarget target;
  HxSrRndTransitionPlayer player(state, target);
  S depth = base();
  depth.set(S::kDepthTest);
  depth.depthFlags = 0x10 | 3; // GL_EQUAL, no depth writes
  player.apply(*T::compute(&base(), depth), true);
  EXPECT_EQ(gl.calls, (std::vector<std::string>{"depthFunc " + std::to_string(GL_EQUAL), "depthMask 0"}));

  S stencil = base();
  stencil.set(S::kStencilTest);
  stencil.stencilFlags = 0x321;
  state.pushStencil();
  gl.calls.clear();
  const auto stencilOn = T::compute(&base(), stencil);
  player.apply(*stencilOn, true);
  EXPECT_TRUE(state.stencilEnabled());
  player.update3dModeState(stencil, false, true);
  EXPECT_EQ(state.stencil().reference, 2);
  EXPECT_EQ(state.stencil().compareMask, 3u);
  EXPECT_EQ(state.stencil().writeMask, 1u);
  player.apply(*stencilOn, false);
  EXPECT_EQ(state.stencilLevel(), 1u) << "the nesting depth is kept";
  EXPECT_FALSE(state.stencilEnabled()) << "leaving the outermost state gives the stencil up";
  target.outermost = false;
  player.apply(*stencilOn, true);
  player.apply(*stencilOn, false);
  EXPECT_TRUE(state.stencilEnabled()) << "a state nested in another keeps the stencil for it";
  HxSrRndNoGLStateCache fresh(gl);
  HxSrRndTransitionPlayer unpushed(fresh, target);
  try {
    unpushed.apply(*stencilOn, false);
    FAIL() << "popping an empty stencil state";
  } catch (const HxError& error) {
    EXPECT_EQ(int(error.code()), 28);
  }
  for (int i = 0; i < 3; ++i)
    fresh.pushStencil();
  EXPECT_THROW(fresh.pushStencil(), HxError);

  S unlit = base();
  unlit.set(S::kOpacityOverride);
  unlit.facesOpacity = 0.5f;
  gl.calls.clear();
  target.guard = true;
  player.apply(*T::compute(&base(), unlit), true);
  EXPECT_TRUE(gl.calls.empty()) << "the blending guard leaves blending alone";
  target.guard = false;
  player.apply(*T::compute(&base(), unlit), true);
  EXPECT_EQ(gl.calls, (std::vector<std::string>{"enable " + std::to_string(GL_BLEND), "blendFunc"}));
  EXPECT_TRUE(target.modifiers[RecordingTarget::key(0, 4, 1)]);
}

TEST(HxSrRndTransitionPlayer, AfterATransitionTheModeStateAndGeometryVisibilityFollowTheSettings)
{
  RecordingGL gl;
  HxSrRndNoGLStateCache state(gl);
  RecordingTarget target;
  target.mode3d = 1;
  target.geometryType = 3; // 3D facets
  HxSrRndTransitionPlayer player(state, target);
  S colored = base();
  colored.set(S::k3dFacets).set(S::kFacesColorOverride);
  player.apply(*T::compute(nullptr, colored), true, colored);
  EXPECT_TRUE(target.hwEnabled);
  EXPECT_EQ(target.mode3d, 0);
  EXPECT_FALSE(target.hidden);

  S plain = base();
  plain.set(S::k3dFacets, false);
  player.apply(*T::compute(&colored, plain), true, plain);
  EXPECT_FALSE(target.hwEnabled);
  EXPECT_TRUE(target.hidden);
  // The same settings again: the modifiers are not switched a third time.
  player.apply(*T::compute(&plain, plain), true, plain);
  EXPECT_EQ(target.hwSwitches, 2);

  target.hwAllowed = false;
  player.apply(*T::compute(&plain, colored), true, colored);
  EXPECT_FALSE(target.hwEnabled);
}
