// The render-state stack of the reader: transitions between render settings, the state that
// depends on drawing in 2D or 3D, and the line overrides of a render state.
#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"
#include "transitions/HxSrRndDifferentialTransition.h"
#include "transitions/HxSrRndTransitionPlayer.h"

using G = HxSrGL2ScGeneratedShaders;
using Settings = HxSrRndRenderSettings;
using S = HxSrRndTransitionSettings;

namespace {

constexpr std::uint8_t kEdgesKind = 2; // the lineweight kind of render-state edges

} // namespace

HxSrRndRenderSettings::Ptr HxSrRndNoGLMetafileReader::settingsFromOptions(const PersistentState& persistent)
{
  // One settings object is created on first use and refilled for each pass, so a pointer kept from
  // an earlier pass sees the new values.
  if (!m_optionSettings)
    m_optionSettings = std::make_shared<Settings>(0, 0);
  Settings& settings = *m_optionSettings;
  // Every option is written, not just those that are on, since the object still holds the last
  // pass's values. A word of 0x5 switches options 0 and 2 on and the rest off.
  for (std::uint32_t bit = 0; bit < 8 * Settings::kNumOptionBytes; ++bit)
    settings.setOption(bit, (persistent.settingsOptions >> bit) & 1u);
  settings.setFloatValue(Settings::kFacesOpacity, persistent.facesOpacity);
  settings.setFloatValue(Settings::kOpacityAmount, persistent.edgesOpacity);
  return m_optionSettings;
}

void HxSrRndNoGLMetafileReader::initiateRenderStates(const PersistentState& persistent)
{
  // Comes before passState is overwritten, because that state serves as the base of the stack
  // being unrolled.
  unrollRenderStates();
  m_prev.passState = HxSrRndRenderState();
  m_passSettingsGiven = persistent.renderSettings != nullptr;
  m_prev.passState.settings = persistent.renderSettings ? persistent.renderSettings : settingsFromOptions(persistent);
  m_prev.passState.renderMode.setFrom(std::int32_t(persistent.renderMode));
  // The pass state is a member of the reader, so kAllocated is masked out of the flags it is
  // given.
  m_prev.passState.flags = std::uint16_t(persistent.renderStateFlags & ~HxSrRndRenderState::kAllocated);
  setBase(&m_prev.passState);
  // Only copies the options and opacities; no transition is played at this point.
  takeSettingsInForce(*m_prev.passState.settings);
  m_linetypeOverride = 0;
  m_edgeEffects = EdgeEffects();
  updateBackgroundTextureState(false);
  m_shadowsRequested = false; // as under the null settings the first transition starts from
  m_hltSettingsPushed = false;
}

void HxSrRndNoGLMetafileReader::finishRenderStates()
{
  // The pushed states go first and the pass state they rest on is cleared last.
  popRenderState(0);
  unrollRenderStates();
  m_prev.passState.clearRenderState();
  m_linetypeOverride = 0;
}

bool HxSrRndNoGLMetafileReader::geomTypeVisible(HxSrVisGeomType type) const
{
  // Without settings of its own a pass knows only its render mode, until a state is pushed.
  if (!m_passSettingsGiven && top() == base())
    return isGeomTypeVisible(type, m_renderMode);
  return settingsInForce().isGeomTypeVisible(type);
}

// Falls back to the shared null settings when there is no state or it has none, so callers need no
// test. The reference follows the stack: after a push or pop it may no longer be the one in force.
const HxSrRndRenderSettings& HxSrRndNoGLMetafileReader::settingsInForce() const
{
  const HxSrRndRenderState* state = current();
  return state && state->settings ? *state->settings : *hxSrRndNullRenderSettings();
}

void HxSrRndNoGLMetafileReader::takeSettingsInForce(const HxSrRndRenderSettings& settings)
{
  // These are copies and have to be taken again whenever another state comes into force.
  m_settingsOptions = settings.optionWord();
  m_facesOpacity = settings.floatValue(Settings::kFacesOpacity);
  m_edgesOpacity = settings.floatValue(Settings::kOpacityAmount);
}

HxSrRndRenderSettings::TransitionPtr
HxSrRndNoGLMetafileReader::computeDifferentialTransition(const HxSrRndRenderState* from, const HxSrRndRenderState* to)
{
  // A target without settings gives no transition, and applying a null transition does nothing. A
  // missing or empty source is passed on as null.
  if (!to || !to->settings)
    return nullptr;
  if (from && from->settings) {
    const S previous = HxSrRndNoGLReaderTransitions::settingsOf(*from->settings);
    return HxSrRndDifferentialTransition::compute(&previous, HxSrRndNoGLReaderTransitions::settingsOf(*to->settings),
                                                  to->flags);
  }
  return HxSrRndDifferentialTransition::compute(nullptr, HxSrRndNoGLReaderTransitions::settingsOf(*to->settings),
                                                to->flags);
}

void HxSrRndNoGLMetafileReader::applyDifferentialTransition(const HxSrRndRenderSettings::TransitionPtr& transition,
                                                            bool forward)
{
  if (!transition)
    return;
  // Entering a state leaves its settings in force; leaving one, those of the state below it.
  const HxSrRndRenderState* below = top() ? top()->next : nullptr;
  // When leaving, the state is still on top of the stack, so the settings that take over are read
  // from the one below it. Without such a state the null settings take over.
  const Settings& inForce = forward                    ? settingsInForce()
                            : below && below->settings ? *below->settings
                                                       : *hxSrRndNullRenderSettings();
  HxSrRndTransitionPlayer player(m_transitionTarget, m_transitionTarget);
  player.apply(*transition, forward, HxSrRndNoGLReaderTransitions::settingsOf(inForce));
  // Done after the playback, so whatever the player calls meanwhile still finds the former options
  // and opacities in the members.
  takeSettingsInForce(inForce);
}

void HxSrRndNoGLMetafileReader::update3dModeState(const HxSrRndRenderSettings* settings, bool mode3d,
                                                  bool afterTransition)
{
  // Null stands for the settings in force, and the last argument tells the player which of the two
  // cases it has.
  const Settings& source = settings ? *settings : settingsInForce();
  HxSrRndTransitionPlayer player(m_transitionTarget, m_transitionTarget);
  player.update3dModeState(HxSrRndNoGLReaderTransitions::settingsOf(source), mode3d, afterTransition,
                           settings != nullptr);
}

void HxSrRndNoGLMetafileReader::update3dModeRule()
{
  // The geometry priority's resolved kind: faces, or edges while no culling kind is in force.
  const std::uint8_t geometry = (m_prev.modifierResolved >> 8) & 0xF;
  // The resolved word holds level 0 in its top nibble, so a shift of 8 reads level 1. For faces,
  // faces, edges, edges that gives faces, and 3D is wanted although the final state is edges.
  const bool wanted = geometry == kModFaces || (geometry == kModEdges && !(m_prev.readerFlags & kFlagCullingKind));
  if (wanted != mode3d())
    update3dModeState(nullptr, wanted, false);
}

void HxSrRndNoGLMetafileReader::sendHardwareModifiers()
{
  if (!m_uniforms)
    return;
  // Without hardware modifiers, or with no branch grabbed, the empty stub is sent, so the values
  // of the previous branch do not linger in the shaders.
  const HxSrRndHwColorModifiers& hw =
      m_modifiers.hardwareModifiers() && m_modifierBranch < HxSrRndRenderDataModifiers::kNumBranches
          ? m_modifiers.hardwareState(m_modifierBranch)
          : HxSrRndRenderDataModifiers::g_emptyHwColorModifiersStub;
  const int state[4] = {int(hw.colorMode), 0, int(hw.alphaMode), 0};
  const float value[4] = {hw.color[0], hw.color[1], hw.color[2], hw.alpha};
  m_uniforms->applyHwModifiersChange(state, value);
}

unsigned HxSrRndNoGLMetafileReader::effectiveLinePattern() const
{
  constexpr unsigned kHighlightLinetype = 31;
  // A pattern of 256 or more wins over an override. Otherwise an override of 3 turns pattern 5
  // into 3, and an override of 0 means none and leaves 5.
  if (m_prev.linePattern >= 256)
    return kHighlightLinetype;
  return m_linetypeOverride ? m_linetypeOverride : m_prev.linePattern & 0xFF;
}

void HxSrRndNoGLMetafileReader::resetLineDepOverrides(InprocRegisters& registers, std::uint32_t mask)
{
  const HxSrRndRenderState* state = current();
  const std::uint16_t asked = state ? state->flags : 0;
  const Settings& settings = settingsInForce();
  // An override needs both the caller's mask bit and the state's flag. A mask of 0 therefore
  // applies nothing and sends each override still flagged to its removal branch.
  const auto applies = [&](std::uint32_t bit, std::uint16_t stateFlag) { return (mask & bit) && (asked & stateFlag); };
  const auto setBit = [&registers](std::uint32_t bit, bool on) {
    registers.flags = on ? registers.flags | bit : registers.flags & ~bit;
  };

  // Runs again even when the width is already overridden, because the settings in force may have
  // changed since. The callback's answer decides whether kLineweight is set.
  if (applies(kWidthOverridden, HxSrRndRenderState::kWidthOverride)) {
    setBit(kWidthOverridden, true);
    setBit(kLineweight,
           m_callback->metafileProcessLineweight(settings.intValue(Settings::kEdgesWidth), kEdgesKind, true));
  } else if (registers.flags & kWidthOverridden) {
    // Reached only when an earlier call applied the override, so registers without one cause no
    // callback.
    setBit(kWidthOverridden, false);
    setBit(kLineweight, m_callback->metafileProcessLineweight(0, kEdgesKind, true));
  }

  if (applies(kLinetypeOverridden, HxSrRndRenderState::kLinetypeOverride)) {
    setBit(kLinetypeOverridden, true);
    m_linetypeOverride = std::uint8_t(settings.intValue(Settings::kEdgesLinetype));
  } else if (registers.flags & kLinetypeOverridden) {
    setBit(kLinetypeOverridden, false);
    m_linetypeOverride = 0;
  }
  // Called whether or not an override applies, and only after m_linetypeOverride has its new
  // value, which effectiveLinePattern reads.
  updateStipplingState(m_registers, &registers);

  if (applies(kLinestyleOverridden, HxSrRndRenderState::kLinestyleOverride)) {
    setBit(kLinestyleOverridden, true);
    // Two bytes are packed in one value, low byte first: 0x0201 passes 1 and then 2.
    const std::uint32_t style = settings.intValue(Settings::kEdgesLinestyle);
    m_callback->metafileProcessLinestyle(0, std::uint8_t(style & 0xFF), std::uint8_t((style >> 8) & 0xFF), true);
  } else if (registers.flags & kLinestyleOverridden) {
    setBit(kLinestyleOverridden, false);
    m_callback->metafileProcessLinestyle(1, 2, 2, true);
  }
}
