#include "transitions/HxSrRndTransitionPlayer.h"

#include "HxSrFloatBits.h"

#include "transitions/HxSrRndTransitionGLState.h"
#include "transitions/HxSrRndTransitionTarget.h"

#include <GL/gl.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::uint32_t floatBits(float value)
{
  return HxSrFloatBits::toBits<std::uint32_t>(value);
}

float signedBits(std::uint32_t bits, unsigned shift, unsigned signBit)
{
  const float magnitude = float((bits >> shift) & 3u);
  return (bits >> signBit) & 1u ? -magnitude : magnitude;
}

} // namespace

void HxSrRndTransitionPlayer::apply(const HxSrRndDifferentialTransition& transition, bool forward)
{
  const auto& ops = transition.ops();
  if (forward) {
    for (const auto& op : ops)
      play(op.forwardCode, op.forwardValue);
  } else {
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
      play(it->backwardCode, it->backwardValue);
  }
}

void HxSrRndTransitionPlayer::apply(const HxSrRndDifferentialTransition& transition, bool forward,
                                    const HxSrRndTransitionSettings& inForce)
{
  apply(transition, forward);
  update3dModeState(inForce, false, true);
  m_target.setGeometryHidden(!inForce.isGeomTypeVisible(m_target.currentGeometryType()));
}

void HxSrRndTransitionPlayer::creaseFilter(std::uint32_t code, float filter[4])
{
  filter[0] = float(double(code >> 8) / 16777215.0 * kPi);
  filter[1] = float(kPi);
  filter[2] = signedBits(code, 3, 5);
  filter[3] = signedBits(code, 0, 2);
}

void HxSrRndTransitionPlayer::applyDepthFlags(std::uint32_t flags)
{
  const std::uint32_t n = flags & 0xFu;
  m_state.setDepthFunc(n >= 1 && n <= 8 ? GL_NEVER + n - 1 : GL_LEQUAL);
  m_state.setDepthMask(!(flags & 0x10u));
}

void HxSrRndTransitionPlayer::play(std::uint32_t code, std::uint32_t value)
{
  using T = HxSrRndTransitionTarget;
  const bool on = value != 0;
  auto blending = [&](bool enable) {
    if (!m_target.blendingGuard())
      m_state.setBlending(enable);
  };
  switch (code) {
  case 1: m_state.setDepthTest(on); break;
  case 2: m_state.setPolygonOffsetFill(on); break;
  case 3: m_target.setShaderSwitch(T::kLighting, on); break;
  case 4: m_target.setShaderSwitch(T::kFragmentLighting, on); break;
  case 5: m_target.setShaderSwitch(T::kGoochLighting, on); break;
  case 6: m_target.setShadowsRequested(on); break;
  case 7: m_target.resetModifier(0, 6, 2); break;
  case 8: m_target.setModifier(0, 6, 2, floatBits(0.0f)); break;
  case 9:
  case 11: m_target.setModifier(0, 7, 2, value); break;
  case 10: m_target.resetModifier(0, 7, 2); break;
  case 12:
  case 14: m_target.setModifier(0, 1, 3, value); break;
  case 13: m_target.resetModifier(0, 1, 3); break;
  case 15:
  case 17: m_target.setModifier(0, 2, 3, floatBits(0.3f)); break;
  case 16: m_target.resetModifier(0, 2, 3); break;
  case 18:
  case 20: m_target.setModifier(0, 0, 3, value); break;
  case 19: m_target.resetModifier(0, 0, 3); break;
  case 21:
    if (on)
      m_target.setModifier(0, 8, 2, floatBits(0.0f));
    else
      m_target.resetModifier(0, 8, 2);
    break;
  case 22:
  case 24: m_target.setModifier(0, 3, 2, value); break;
  case 23: m_target.resetModifier(0, 3, 2); break;
  case 25:
  case 27: m_target.setModifier(0, 4, 2, value); break;
  case 26: m_target.resetModifier(0, 4, 2); break;
  case 28: m_target.updateBackgroundTextureState(true); break;
  case 29: m_target.updateBackgroundTextureState(false); break;
  case 30:
  case 32: m_target.setModifier(1, 0, 1, value); break;
  case 31: m_target.resetModifier(1, 0, 1); break;
  case 33:
  case 35: m_target.setModifier(1, 3, 1, value); break;
  case 34: m_target.resetModifier(1, 3, 1); break;
  case 36:
  case 38: m_target.setModifier(1, 4, 1, value); break;
  case 37: m_target.resetModifier(1, 4, 1); break;
  case 39: {
    float filter[4];
    creaseFilter(value, filter);
    m_target.setCreaseFilter(filter);
    break;
  }
  case 40: m_target.updateOverhangState(on, value); break;
  case 41: m_target.updateJitterState(on, value); break;
  case 42: m_target.updateEdgeRepetitionsState(value > 1, value); break;
  case 43: m_state.setColorMask(on); break;
  case 44:
    if (on) {
      m_state.enableStencil(1);
    } else {
      m_state.popStencil(m_target.outermostState());
      m_state.pushStencil(); // keep the nesting depth
    }
    break;
  case 45: applyDepthFlags(value); break;
  case 46:
    m_target.setModifier(0, 3, 1, value);
    blending(true);
    break;
  case 47:
    m_target.resetModifier(0, 3, 1);
    blending(false);
    break;
  case 48: m_target.setModifier(0, 3, 1, value); break;
  case 49:
    m_target.setModifier(0, 4, 1, value);
    blending(true);
    break;
  case 50:
    m_target.resetModifier(0, 4, 1);
    blending(false);
    break;
  case 51: m_target.setModifier(0, 4, 1, value); break;
  default: break; // 0 and codes past 51 are passed over
  }
}

void HxSrRndTransitionPlayer::update3dModeState(const HxSrRndTransitionSettings& s, bool mode3d, bool after,
                                                bool hardwareStep)
{
  using S = HxSrRndTransitionSettings;
  const bool hardwareModifiers =
      m_target.hardwareModifiersAllowed() &&
      ((s.option(S::k3dFacets) && (s.option(S::kFacesColorOverride) || s.option(S::kOpacityOverride))) ||
       ((s.option(S::k3dWireframes) || s.option(S::kIsolines)) &&
        (s.option(S::kEdgesColorOverride) || s.option(S::kEdgesOpacity))));
  if (hardwareStep && hardwareModifiers != m_target.hardwareModifiersEnabled())
    m_target.enableHardwareModifiers(hardwareModifiers);
  if (s.option(S::kStencilTest) && (s.option(S::kStencil3dTest) || after)) {
    const std::uint32_t v = std::uint32_t(mode3d ? s.stencil3dFlags : s.stencilFlags);
    const std::uint32_t writeMask = v & 0xFu;
    m_state.setStencilFunc(GL_EQUAL, int((v >> 4) & 0xFu), (v >> 8) & 0xFu);
    m_state.setStencilWriteMask(writeMask);
    m_state.setStencilOps(GL_KEEP, GL_KEEP, writeMask ? GL_REPLACE : GL_KEEP);
  }
  if (!after)
    updateDepthAndCrease(s, mode3d);
  m_target.set3dMode(mode3d);
}

void HxSrRndTransitionPlayer::updateDepthAndCrease(const HxSrRndTransitionSettings& s, bool mode3d)
{
  using S = HxSrRndTransitionSettings;
  if (s.option(S::kDepthTest) && s.option(S::kDepth3dTest))
    applyDepthFlags(std::uint32_t(mode3d ? s.depth3dFlags : s.depthFlags));
  if (s.option(S::kCreaseAngleFilter) && s.option(S::kCreaseFilter3d)) {
    const std::uint32_t filterBits = std::uint32_t(mode3d ? s.creaseFilter3d : s.creaseFilter) & 0x3Fu;
    float filter[4];
    creaseFilter(filterBits, filter);
    filter[0] = s.creaseAngle;
    m_target.setCreaseFilter(filter);
  }
}
