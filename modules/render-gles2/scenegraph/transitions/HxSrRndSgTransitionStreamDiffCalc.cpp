// The difference of two traits states, accumulated option by option and trait by trait.
#include "transitions/HxSrRndSgTransitionStreamDiffCalc.h"

#include "transitions/HxSrRndSgTransitionStreamCoding.h"

using namespace HxSrVisWrTouchFlags;
namespace Coding = HxSrRndSgTransitionCoding;

// Plays traits states one after another into an accumulated state and records what the latest one
// changed. Each load first returns to the base what the coming state leaves unset, then emits the
// options and traits it does set. Marks are not reset between loads: each emission rewrites the
// mark of its own bit, so loading a first state, then a second, leaves the differences in m_diff.
// Call clearState before measuring another pair.
HxSrRndSgTransitionStreamDiffCalc::HxSrRndSgTransitionStreamDiffCalc(const HxSrVisWrTraitsState* base)
    : m_base(base ? *base : HxSrVisWrTraitsState::initialDefaults()) {
  clearState();
}

// The base is kept. Trait values also stay in m_state, and only the flags say whether they count.
void HxSrRndSgTransitionStreamDiffCalc::clearState() {
  m_diff = kNone;
  m_state.setFlags = kNone;
  m_state.enabled.attributes = 0xFF;
  m_state.enabled.shadings = 0xFF;
}

void HxSrRndSgTransitionStreamDiffCalc::emitOption(uint32_t highBit, bool enabled) {
  const uint32_t diffBit = 1u << highBit;
  // Option marks run opposite to trait marks: a set bit means unchanged. An option not yet held
  // counts as changed, whatever its state.
  if (m_state.holdsSwitch(highBit) && m_state.switchEnabled(highBit) == enabled) {
    m_diff |= diffBit;
    return;
  }
  m_state.setSwitchEnabled(highBit, enabled);
  m_state.holdSwitch(highBit, true);
  m_diff &= ~diffBit;
}

void HxSrRndSgTransitionStreamDiffCalc::emitOptions(uint32_t attrNotSet, uint8_t attrStates, uint32_t shadeNotSet,
                                                    uint8_t shadeStates) {
  if ((attrNotSet & 0xF) != 0xF)
    for (uint32_t i = 0; i < Coding::kAttributeBits; ++i)
      if (!((attrNotSet >> i) & 1u)) emitOption(16 + i, (attrStates >> i) & 1u);
  if ((shadeNotSet & 0x1F) != 0x1F)
    for (uint32_t i = 0; i < Coding::kShadingBits; ++i)
      if (!((shadeNotSet >> i) & 1u)) emitOption(24 + i, (shadeStates >> i) & 1u);
}

void HxSrRndSgTransitionStreamDiffCalc::emitTrait(uint32_t bit, const HxSrVisWrTraitValue& value) {
  if (m_state.holds(bit) && HxSrVisWrTraitsState::sameValue(bit, m_state.value(bit), value)) {
    // Clears the mark an earlier load may have left: loading red marks the colour, and loading red
    // again unmarks it.
    m_diff &= ~(1u << bit);
    return;
  }
  m_state.setValue(bit, value);
  m_state.hold(bit, true);
  m_diff |= 1u << bit;
}

// Options and traits the coming state leaves unset, and the accumulated state holds,
// go back to the base first.
void HxSrRndSgTransitionStreamDiffCalc::revertUnset(uint32_t attrNotSet, uint32_t shadeNotSet, uint32_t traitMask) {
  // A set bit in these masks skips the option, so only those unset in the coming state but held by
  // both the accumulated state and the base revert. With coming 0xE, accumulated 0xC and base 0,
  // the mask is 0x1 | 0xC = 0xD, and only attribute 1 reverts.
  emitOptions(~attrNotSet | Coding::attributeNotSet(m_state) | Coding::attributeNotSet(m_base),
              m_base.enabled.attributes, ~shadeNotSet | Coding::shadingNotSet(m_state) | Coding::shadingNotSet(m_base),
              m_base.enabled.shadings);
  // A trait the base does not hold has nothing to return to, so its value and mark stay as they
  // were.
  const uint32_t revert = m_state.setFlags & m_base.setFlags & ~traitMask & 0x7FFF;
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if ((revert >> bit) & 1u) emitTrait(bit, m_base.value(bit));
}

void HxSrRndSgTransitionStreamDiffCalc::loadState(const HxSrVisWrTraitsState& s) {
  revertUnset(Coding::attributeNotSet(s), Coding::shadingNotSet(s), s.setFlags & 0x7FFF);
  emitOptions(Coding::attributeNotSet(s), s.enabled.attributes, Coding::shadingNotSet(s), s.enabled.shadings);
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if (s.holds(bit)) emitTrait(bit, s.value(bit));
}

void HxSrRndSgTransitionStreamDiffCalc::loadState(HxSrRndSgTransitionStreamReader& reader) {
  HxSrVisWrTraitsState s;
  Coding::readHeader(reader, s);
  // Needs only the masks from the header, so it can run before any trait value is decoded.
  revertUnset(Coding::attributeNotSet(s), Coding::shadingNotSet(s), s.setFlags & 0x7FFF);
  emitOptions(Coding::attributeNotSet(s), s.enabled.attributes, Coding::shadingNotSet(s), s.enabled.shadings);
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit) {
    if (!s.holds(bit)) continue;
    // Values lie back to back in the stream, so each held trait must be read, in ascending order,
    // to reach the next.
    Coding::readTrait(reader, bit, s);
    emitTrait(bit, s.value(bit));
  }
}

// Works like revertUnset for a coming state that sets nothing. Marks then tell what the return to
// the base changed, so read the differences between two states before calling this.
void HxSrRndSgTransitionStreamDiffCalc::finalizeState() {
  emitOptions(Coding::attributeNotSet(m_state) | Coding::attributeNotSet(m_base), m_base.enabled.attributes,
              Coding::shadingNotSet(m_state) | Coding::shadingNotSet(m_base), m_base.enabled.shadings);
  const uint32_t revert = m_state.setFlags & m_base.setFlags & 0x7FFF;
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if ((revert >> bit) & 1u) emitTrait(bit, m_base.value(bit));
}
