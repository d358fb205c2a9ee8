#pragma once
// Codes a writer's traits state into the bits of a transition stream and back: option
// masks and states, the trait mask, then each present trait in a narrow form. The
// selection and metafile markers are never coded.

#include "transitions/HxSrRndSgTransitionStream.h"
#include "writer/HxSrVisWrTraitsState.h"

namespace HxSrRndSgTransitionCoding {
constexpr uint32_t kAttributeBits = 4;
constexpr uint32_t kShadingBits = 5;
constexpr uint32_t kTraitBits = 15;
constexpr uint32_t kCodedTraits = 0x9FFF;

inline uint32_t attributeNotSet(const HxSrVisWrTraitsState& s) { return (s.setFlags >> 16) & 0xF; }
inline uint32_t shadingNotSet(const HxSrVisWrTraitsState& s) { return (s.setFlags >> 24) & 0x1F; }
// Replaces the option not-set masks of the state's flags.
void setNotSetMasks(HxSrVisWrTraitsState& s, uint32_t attributes, uint32_t shadings);

// Reads a coded trait value into the state.
void readTrait(HxSrRndSgTransitionStreamReader& reader, uint32_t bit, HxSrVisWrTraitsState& s);
// Reads the option fields and the trait mask; the state's trait values are left alone.
void readHeader(HxSrRndSgTransitionStreamReader& reader, HxSrVisWrTraitsState& s);
}  // namespace HxSrRndSgTransitionCoding

bool sgTraitsStateToTransitionStream(HxSrRndSgTransitionStreamWriter& writer, const HxSrVisWrTraitsState& state);
bool sgTransitionStreamToTraitsState(HxSrVisWrTraitsState& state, HxSrRndSgTransitionStreamReader& reader);
