// Coding of traits states as transition-stream bits.
#include "transitions/HxSrRndSgTransitionStreamCoding.h"

using namespace HxSrVisWrTouchFlags;
namespace Coding = HxSrRndSgTransitionCoding;

namespace {
// Turns a traits state into a compact bit sequence and back. The sequence carries no tags or
// lengths: masks at the front say which options and traits are present, and the values follow in
// ascending bit order. Reader and writer therefore have to agree on each width, condition and
// order, since one bit of disagreement shifts all that follows. The whole-state decoder reads the
// header and then the values, and readHeader and readTrait can also be called separately to handle
// values one at a time.
void writeColorByte(HxSrRndSgTransitionStreamWriter& w, uint8_t v) {
  if (v == 0) {
    w.wrUInt64(0, 1);
  } else if (v == 255) {
    w.wrUInt64(0x3, 2);  // bits 1, 1
  } else {
    // The prefix keeps the common extremes short: 0 takes 1 bit, 255 takes 2 and other values take
    // 10. Opaque red (255, 0, 0, 255) needs 2 + 1 + 1 + 2 = 6 bits instead of 32.
    w.wrUInt64(0x1, 2);  // bits 1, 0
    w.wrUInt64(v, 8);
  }
}

uint8_t readColorByte(HxSrRndSgTransitionStreamReader& r) {
  if (!r.rdUInt8(1)) return 0;
  if (r.rdUInt8(1)) return 255;
  return r.rdUInt8(8);
}

// The full 64 bits come last for every kind; kinds 0 and 2 put narrower copies of the low bits
// before them. That makes 90 bits for kind 0, 82 for kind 2 and 66 otherwise.
void writeLineweight(HxSrRndSgTransitionStreamWriter& w, const HxSrVisLwdSetting& lw) {
  w.wrUInt64(lw.kind, 2);
  if (lw.kind == 2) {
    w.wrUInt64(lw.bits, 16);
  } else if (lw.kind == 0) {
    w.wrUInt64(lw.bits, 8);
    w.wrUInt64(lw.bits, 16);
  }
  w.wrUInt64(lw.bits, 64);
}

// The narrow copies are read only to step over them, as the value comes from the 64-bit field. A
// lineweight written as kind 0 returns as kind 2, so coding the decoded state again gives
// different bits.
void readLineweight(HxSrRndSgTransitionStreamReader& r, HxSrVisLwdSetting& lw) {
  uint8_t kind = r.rdUInt8(2);
  if (kind == 2) {
    r.rdUInt64(16);
  } else if (kind == 0) {
    r.rdUInt64(8);
    r.rdUInt64(16);
  }
  lw.bits = r.rdUInt64(64);
  // Integer lineweights come back in one kind.
  lw.kind = (kind == 0 || kind == 2) ? 2 : kind;
}

// Values are cut to the width given here, so a cullFace above 15 would lose its high bits. A bit
// without a case writes nothing, and readTrait likewise reads nothing for it.
void writeTrait(HxSrRndSgTransitionStreamWriter& w, uint32_t bit, const HxSrVisWrTraitsState& s) {
  switch (bit) {
    case kCullFace: w.wrUInt64(s.cullFace, 4); break;
    case kHLRStencil: w.wrUInt64(s.hlrStencil ? 1 : 0, 1); break;
    case kGeometryMarker: w.wrUInt64(s.geometryMarker, 4); break;
    case kColor:
      writeColorByte(w, s.color.red);
      writeColorByte(w, s.color.green);
      writeColorByte(w, s.color.blue);
      writeColorByte(w, s.color.alpha);
      break;
    case kLineStipple: w.wrUInt64(s.lineStipple, 5); break;
    case kPolygonStipple: w.wrUInt64(s.polygonStipple, 4); break;
    case kVisibilityFlags: w.wrUInt64(s.visibilityFlags, 8); break;
    case kLineweight: writeLineweight(w, s.lineweight); break;
    case kLineStyle:
      w.wrUInt64(s.lineStyle.usesDefault(), 1);
      // The two styles follow only when the default flag is 0, so a line style takes 1 or 7 bits.
      if (!s.lineStyle.usesDefault()) {
        w.wrUInt64(s.lineStyle.endStyle(), 3);
        w.wrUInt64(s.lineStyle.joinStyle(), 3);
      }
      break;
    case kProgram: w.wrUInt64(s.program, 64); break;
    case kMaterial: w.wrUInt64(s.material, 64); break;
    case kVisualStyle: w.wrUInt64(s.visualStyle, 64); break;
    case kSelectionStyle: w.wrUInt64(s.selectionStyle, 32); break;
    default: break;
  }
}
}  // namespace

// A set bit means the option is not set. Attributes land in bits 16-19 and shadings in bits 24-28;
// the trait bits and the other high bits are kept. Attributes 0x2 sets bit 17.
void Coding::setNotSetMasks(HxSrVisWrTraitsState& s, uint32_t attributes, uint32_t shadings) {
  s.setFlags = (s.setFlags & ~((0xFu << 16) | (0x1Fu << 24))) | ((attributes & 0xF) << 16) | ((shadings & 0x1F) << 24);
}

// Mirrors writeTrait case by case, so a width changed in one must change in the other. The reader
// must stand at the start of this trait's value.
void Coding::readTrait(HxSrRndSgTransitionStreamReader& r, uint32_t bit, HxSrVisWrTraitsState& s) {
  switch (bit) {
    case kCullFace: s.cullFace = r.rdUInt16(4); break;
    case kHLRStencil: s.hlrStencil = r.rdUInt8(1); break;
    case kGeometryMarker: s.geometryMarker = HxSrVisGeomType(r.rdUInt8(4)); break;
    case kColor:
      s.color.red = readColorByte(r);
      s.color.green = readColorByte(r);
      s.color.blue = readColorByte(r);
      s.color.alpha = readColorByte(r);
      break;
    case kLineStipple: s.lineStipple = r.rdUInt8(5); break;
    case kPolygonStipple: s.polygonStipple = r.rdUInt8(4); break;
    case kVisibilityFlags: s.visibilityFlags = r.rdUInt8(8); break;
    case kLineweight: readLineweight(r, s.lineweight); break;
    case kLineStyle:
      if (r.rdUInt8(1)) {
        s.lineStyle = HxSrVisLwdStyle(3);
      } else {
        const auto end = HxPs::LineEndStyle(r.rdUInt8(3));
        const auto join = HxPs::LineJoinStyle(r.rdUInt8(3));
        s.lineStyle = HxSrVisLwdStyle(false, end, join);
      }
      break;
    case kProgram: s.program = r.rdUInt64(64); break;
    case kMaterial: s.material = r.rdUInt64(64); break;
    case kVisualStyle: s.visualStyle = r.rdUInt64(64); break;
    case kSelectionStyle: s.selectionStyle = r.rdUInt32(32); break;
    default: break;
  }
}

void Coding::readHeader(HxSrRndSgTransitionStreamReader& r, HxSrVisWrTraitsState& s) {
  const uint32_t attributes = r.rdUInt32(kAttributeBits);
  // A mask of 0xF means that no attribute is set, and the writer then leaves out the states. The
  // same holds for shadings at 0x1F. The header thus takes 24 bits when no option is set and 33
  // when both groups have one.
  if (attributes != 0xF)
    s.enabled.attributes = uint8_t((s.enabled.attributes & ~0xFu) | r.rdUInt32(kAttributeBits));
  const uint32_t shadings = r.rdUInt32(kShadingBits);
  if (shadings != 0x1F)
    s.enabled.shadings = uint8_t((s.enabled.shadings & ~0x1Fu) | r.rdUInt32(kShadingBits));
  const uint32_t traits = r.rdUInt32(kTraitBits);
  // All 15 low flags are replaced, so a trait the stream lacks is no longer marked as held, though
  // its old value stays in the state.
  s.setFlags = (s.setFlags & ~0x7FFFu) | traits;
  setNotSetMasks(s, attributes, shadings);
}

bool sgTraitsStateToTransitionStream(HxSrRndSgTransitionStreamWriter& w, const HxSrVisWrTraitsState& s) {
  const uint32_t attributes = Coding::attributeNotSet(s);
  w.wrUInt64(attributes, Coding::kAttributeBits);
  // With at least one attribute set, all four states are written, those of unset attributes too,
  // so these also count when streams are compared.
  if (attributes != 0xF)
    w.wrUInt64(s.enabled.attributes & 0xF, Coding::kAttributeBits);
  const uint32_t shadings = Coding::shadingNotSet(s);
  w.wrUInt64(shadings, Coding::kShadingBits);
  if (shadings != 0x1F)
    w.wrUInt64(s.enabled.shadings & 0x1F, Coding::kShadingBits);
  // The mask 0x9FFF drops bits 13 and 14; bit 15 passes it but falls outside the 15-bit field
  // written next.
  const uint32_t traits = s.setFlags & Coding::kCodedTraits;
  w.wrUInt64(traits, Coding::kTraitBits);
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if ((traits >> bit) & 1u) writeTrait(w, bit, s);
  return true;
}

bool sgTransitionStreamToTraitsState(HxSrVisWrTraitsState& s, HxSrRndSgTransitionStreamReader& r) {
  // The header has to come first, because the flags it sets decide which values the loop reads.
  Coding::readHeader(r, s);
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if (s.holds(bit)) Coding::readTrait(r, bit, s);
  return true;
}
