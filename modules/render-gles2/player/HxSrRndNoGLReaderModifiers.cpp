/*
 * Decides how the next draws are modified from four levels of modifier states kept as nibbles of
 * one word. Setting a level resolves the word to one final state, which selects the modifier
 * branch, the blending hold, the crease filter, the background texture and the line overrides.
 * Changes of modifier data make the held colour and material go to the shaders again. Blending is
 * shared with materials, the pass and a record attribute, so it is switched only when none of them
 * holds it.
 */
#include "HxSrRndNoGLMetafileReader.h"
#include "format/HxSrVisMetaRecType.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;
using Modifiers = HxSrRndRenderDataModifiers;

namespace {

constexpr unsigned kNoBranch = Modifiers::kNoBranch;

bool isPartial(float opacity)
{
  // Both 1 and -1 count as opaque, while 0 is partial and needs blending.
  return opacity < 1.0f && opacity > -1.0f;
}

} // namespace

std::uint8_t HxSrRndNoGLMetafileReader::resolveModifierStates(std::uint16_t nibbles, std::uint16_t& resolved)
{
  // Level 0 is the low nibble here but the high nibble of the resolved word. From level 0 up,
  // faces, none, edges, none resolves to faces, faces, edges, edges, and edges is returned. With
  // an empty level 0 the upper levels count for nothing and resolved keeps its former value.
  std::uint8_t below = nibbles & 0xF;
  if (below == kModNone)
    return kModNone;
  std::uint16_t word = std::uint16_t(below << 12);
  for (unsigned level = 1; level < 4; ++level) {
    const std::uint8_t own = (nibbles >> (4 * level)) & 0xF;
    std::uint8_t state = own;
    if (own == kModNone)
      state = below;
    else if (own == kModEdgesLikeBelow)
      state = below == kModEdges ? kModEdges : kModOtherEdges;
    word = std::uint16_t(word | state << (4 * (3 - level)));
    below = state;
  }
  resolved = word;
  return below;
}

void HxSrRndNoGLMetafileReader::resetModifiersState(unsigned priority, std::uint8_t state, InprocRegisters* registers)
{
  const std::uint8_t previous = m_modifierFinal;
  // Emptying the base empties the levels above it as well.
  if (priority == kModBase && state == kModNone) {
    m_prev.modifierNibbles = m_prev.modifierResolved = 0x6666;
    m_modifierFinal = kModNone;
  } else {
    // Priority 2 gives a shift of 8, so bits 8 to 11 are replaced and the other three levels stay.
    const unsigned shift = 4 * (priority & 3);
    m_prev.modifierNibbles = std::uint16_t((m_prev.modifierNibbles & ~(0xFu << shift)) | (state & 0xFu) << shift);
    m_modifierFinal = resolveModifierStates(m_prev.modifierNibbles, m_prev.modifierResolved);
  }
  // A call for the base applies its state again even if the result is the same; other levels do so
  // only when the final state changes.
  if (priority == kModBase || m_modifierFinal != previous) {
    const bool converts = m_colorConverter != nullptr;
    unsigned branch = kNoBranch;
    switch (m_modifierFinal) {
    case kModNeutral:
      branch = converts ? Modifiers::kNeutralBranch : kNoBranch;
      releaseModifierBlending();
      break;
    case kModFaces:
      branch = Modifiers::kFacesBranch;
      if (settingsOption(HxSrRndTransitionSettings::kOpacityOverride))
        holdBlendingForModifiers(m_facesOpacity);
      break;
    case kModEdges:
    case kModOtherEdges:
      branch = Modifiers::kEdgesBranch;
      if (settingsOption(HxSrRndTransitionSettings::kEdgesOpacity))
        holdBlendingForModifiers(m_edgesOpacity);
      break;
    case kModShadingOverride:
      branch = converts ? Modifiers::kShadingOverrideBranch : kNoBranch;
      releaseModifierBlending();
      break;
    case kModNone: releaseModifierBlending(); break;
    default: // an edges-like-below base: no branch, blending as it is
      break;
    }
    // Edges are filtered by their crease angle while the settings ask for it.
    if ((previous == kModEdges || m_modifierFinal == kModEdges) &&
        settingsOption(HxSrRndTransitionSettings::kCreaseAngleFilter))
      setOption(G::crease, m_modifierFinal == kModEdges);
    // Only faces show the background texture.
    setOption(G::textureOverlay, backgroundTextureBound() && m_modifierFinal == kModFaces);
    // The selection pass colours each draw with its entry: no modifier may touch it.
    grabModifierBranch(m_recorder ? kNoBranch : branch);
  }
  // Stays outside the block above: a covered level can change the resolved word while the final
  // state stays the same, and the 3D mode depends on such a level.
  update3dModeRule();
  if (m_prev.readerFlags & kFlagModifierBlending)
    m_prev.readerFlags |= kFlagBlendingRequested;
  // Edges take the render state's lineweight, linetype and linestyle.
  InprocRegisters& target = registers ? *registers : m_registers;
  // Outside edge states a mask of 0 drops whatever overrides the registers still carry.
  if (m_modifierFinal == kModEdges || m_modifierFinal == kModOtherEdges)
    resetLineDepOverrides(target, kLineOverrides);
  else if (target.flags & kLineOverrides)
    resetLineDepOverrides(target, 0);
}

void HxSrRndNoGLMetafileReader::grabModifierBranch(unsigned branch)
{
  // Going from a branch to kNoBranch still passes through, so that the grabbed branch is let go.
  if (branch == kNoBranch && m_modifierBranch == kNoBranch)
    return;
  m_modifierBranch = branch;
  modifiersChanged(m_modifiers.switchBranchGrab(branch));
  if (m_modifiers.hardwareModifiers())
    sendHardwareModifiers();
}

void HxSrRndNoGLMetafileReader::modifiersChanged(std::uint32_t changes)
{
  if (!(changes & Modifiers::kDataChanged) || !m_uniforms)
    return;
  // The held colour and material are the metafile's own: what reaches the shaders changed.
  m_uniforms->resend(G::u_ColorVec);
  m_uniforms->applyMaterial(false);
}

void HxSrRndNoGLMetafileReader::holdBlendingForModifiers(float opacity)
{
  if (!isPartial(opacity) || (m_prev.readerFlags & kFlagModifierBlending))
    return;
  // If a material already holds blending, only the flag is recorded, and a later release leaves
  // blending on for that material.
  const bool heldElsewhere = (m_prev.readerFlags & (kFlagMaterialBlending | kFlagPassBlending)) ||
                             (m_prev.optionsState & (1u << kAttrBlending));
  if (!heldElsewhere)
    m_glStates.blending.enable();
  m_prev.readerFlags |= kFlagModifierBlending;
}

void HxSrRndNoGLMetafileReader::releaseModifierBlending()
{
  if (!(m_prev.readerFlags & kFlagModifierBlending))
    return;
  m_prev.readerFlags &= ~kFlagModifierBlending;
  const bool heldElsewhere = (m_prev.readerFlags & (kFlagMaterialBlending | kFlagPassBlending)) ||
                             (m_prev.optionsState & (1u << kAttrBlending));
  if (!heldElsewhere)
    m_glStates.blending.disable();
}

void HxSrRndNoGLMetafileReader::setModifier(std::uint32_t branch, std::uint32_t process, std::uint32_t type,
                                            std::uint32_t mask, Modifiers::DataVar value)
{
  modifiersChanged(m_modifiers.setModifier(branch, process, type, mask, value));
  if (m_modifiers.hardwareModifiers())
    sendHardwareModifiers();
}

void HxSrRndNoGLMetafileReader::resetModifier(std::uint32_t branch, std::uint32_t process, std::uint32_t type,
                                              std::uint32_t mask)
{
  modifiersChanged(m_modifiers.resetModifier(branch, process, type, mask));
  if (m_modifiers.hardwareModifiers())
    sendHardwareModifiers();
}

void HxSrRndNoGLMetafileReader::updateBackgroundTextureState(bool on)
{
  m_backgroundTexture = on;
  // A negative unit means nothing is bound. When no unit can be had the member stays negative, so
  // the next call tries again.
  const bool bind = on && m_backgroundTextureName != 0;
  if (bind && m_backgroundUnit < 0) {
    m_backgroundUnit = m_samplers.activateTextureUnitForDraw(m_backgroundTextureName, 1, GL_TEXTURE_2D);
    if (m_backgroundUnit >= 0 && m_uniforms)
      m_uniforms->setInts(G::u_OverlayTextureUnit, &m_backgroundUnit, 1);
  } else if (!bind && m_backgroundUnit >= 0) {
    m_samplers.deactivateTextureUnit(m_backgroundUnit);
    m_backgroundUnit = -1;
  }
  // Evaluated here too, because the binding can change while the modifier state does not.
  setOption(G::textureOverlay, backgroundTextureBound() && m_modifierFinal == kModFaces);
}
