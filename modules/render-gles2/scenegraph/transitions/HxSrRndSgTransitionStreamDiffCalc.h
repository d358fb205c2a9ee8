#pragma once
// Measures what changes between two traits states: the second state is laid over the
// first, and every option and trait it sets is checked against what the first left in
// force (the base state stands for what a state leaves unset).

#include <cstdint>

#include "transitions/HxSrRndSgTransitionStream.h"
#include "writer/HxSrVisWrTraitsState.h"

class HxSrRndSgTransitionStreamDiffCalc {
 public:
  // base: what options and traits fall back to; the initial writer defaults when null.
  explicit HxSrRndSgTransitionStreamDiffCalc(const HxSrVisWrTraitsState* base = nullptr);

  void clearState();
  void loadState(const HxSrVisWrTraitsState& state);
  void loadState(HxSrRndSgTransitionStreamReader& reader);
  void loadState(const HxSrRndSgTransitionStream& stream) {
    HxSrRndSgTransitionStreamReader reader(stream);
    loadState(reader);
  }
  // Reverts everything to the base.
  void finalizeState();

  // Touch flags: a set bit of the low 15 marks a changed trait; in the attribute byte
  // (bits 16-23) and the shading byte (24-31) a clear bit marks a changed option.
  uint32_t diffFlags() const { return m_diff; }
  uint32_t changedTraits() const { return m_diff & 0x7FFF; }
  uint8_t sameAttributes() const { return uint8_t(m_diff >> 16); }
  uint8_t sameShadings() const { return uint8_t(m_diff >> 24); }
  const HxSrVisWrTraitsState& accumulated() const { return m_state; }

 private:
  void revertUnset(uint32_t attrNotSet, uint32_t shadeNotSet, uint32_t traitMask);
  void emitOptions(uint32_t attrNotSet, uint8_t attrStates, uint32_t shadeNotSet, uint8_t shadeStates);
  void emitOption(uint32_t highBit, bool enabled);
  void emitTrait(uint32_t bit, const HxSrVisWrTraitValue& value);

  HxSrVisWrTraitsState m_base;
  uint32_t m_diff = HxSrVisWrTouchFlags::kNone;
  HxSrVisWrTraitsState m_state;
};
