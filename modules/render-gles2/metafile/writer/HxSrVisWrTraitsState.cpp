/*
 * Stores one set of traits and gives generic access to it by bit number. Valued traits pass
 * through HxSrVisWrTraitValue as raw bits, with a kind for the lineweight, while switches from bit
 * 16 up are single bits in two bytes. value, setValue and sameValue must agree on each trait's
 * encoding, so a new valued trait needs a case in the first two, and in the third when comparing
 * all bits does not suit it.
 */
#include "writer/HxSrVisWrTraitsState.h"

#include <cstring>

using namespace HxSrVisWrTouchFlags;

const uint32_t g_traitsInterest[4] = {0xFFFF0000u, 0x02047BDDu, 0x04007E6Fu, 0x02047BDCu};

HxSrVisLwdSetting HxSrVisLwdSetting::fromInt(uint8_t kind, int64_t v) {
  HxSrVisLwdSetting s;
  s.kind = kind;
  s.bits = uint64_t(v);
  return s;
}

HxSrVisLwdSetting HxSrVisLwdSetting::fromDouble(uint8_t kind, double v) {
  HxSrVisLwdSetting s;
  s.kind = kind;
  std::memcpy(&s.bits, &v, sizeof v);
  return s;
}

double HxSrVisLwdSetting::asDouble() const {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Kinds that carry a double match within 1e-10, so 0.25 equals 0.25 + 5e-11; the others need
// identical bits. A kind above 3 equals nothing, itself included, and neither does a NaN.
bool HxSrVisLwdSetting::operator==(const HxSrVisLwdSetting& o) const {
  if (kind != o.kind || kind > 3) return false;
  if (!carriesDouble(kind)) return bits == o.bits;
  const double d = asDouble() - o.asDouble();
  return d >= -1e-10 && d <= 1e-10;
}

// highBit must be 16 to 31, as a lower one makes the shift count wrap. Bit 20 reads attributes bit
// 4, bit 29 shadings bit 5.
bool HxSrVisWrTraitsState::switchEnabled(uint32_t highBit) const {
  return highBit < 24 ? (enabled.attributes >> (highBit - 16)) & 1u : (enabled.shadings >> (highBit - 24)) & 1u;
}

void HxSrVisWrTraitsState::setSwitchEnabled(uint32_t highBit, bool on) {
  uint8_t& bits = highBit < 24 ? enabled.attributes : enabled.shadings;
  const uint8_t mask = uint8_t(1u << (highBit < 24 ? highBit - 16 : highBit - 24));
  bits = on ? uint8_t(bits | mask) : uint8_t(bits & ~mask);
}

HxSrVisWrTraitValue HxSrVisWrTraitsState::value(uint32_t bit) const {
  HxSrVisWrTraitValue v;
  switch (bit) {
    case kCullFace: v.bits = cullFace; break;
    case kHLRStencil: v.bits = hlrStencil; break;
    case kGeometryMarker: v.bits = geometryMarker; break;
    case kColor: std::memcpy(&v.bits, static_cast<const void*>(&color), 4); break;
    case kLineStipple: v.bits = lineStipple; break;
    case kPolygonStipple: v.bits = polygonStipple; break;
    case kVisibilityFlags: v.bits = visibilityFlags; break;
    // The kind travels with the bits, because it decides whether they are read as a double.
    case kLineweight: v.bits = lineweight.bits; v.kind = lineweight.kind; break;
    case kLineStyle: v.bits = lineStyle.bits; break;
    case kProgram: v.bits = program; break;
    case kMaterial: v.bits = material; break;
    case kVisualStyle: v.bits = visualStyle; break;
    case kSelectionStyle: v.bits = selectionStyle; break;
    case kSelectionMarker: v.bits = selectionMarker; break;
    case kMetafileMarker: v.bits = metafileMarker; break;
    default: break;
  }
  return v;
}

void HxSrVisWrTraitsState::setValue(uint32_t bit, const HxSrVisWrTraitValue& v) {
  switch (bit) {
    case kCullFace: cullFace = uint16_t(v.bits); break;
    // Any nonzero value is stored as 1, and sameValue likewise takes 1 and 2 as equal.
    case kHLRStencil: hlrStencil = v.bits ? 1 : 0; break;
    case kGeometryMarker: geometryMarker = HxSrVisGeomType(v.bits); break;
    case kColor: std::memcpy(static_cast<void*>(&color), &v.bits, 4); break;
    case kLineStipple: lineStipple = uint8_t(v.bits); break;
    case kPolygonStipple: polygonStipple = uint8_t(v.bits); break;
    case kVisibilityFlags: visibilityFlags = uint8_t(v.bits); break;
    case kLineweight: lineweight.bits = v.bits; lineweight.kind = v.kind; break;
    case kLineStyle: lineStyle = HxSrVisLwdStyle(uint8_t(v.bits)); break;
    case kProgram: program = v.bits; break;
    case kMaterial: material = v.bits; break;
    case kVisualStyle: visualStyle = v.bits; break;
    case kSelectionStyle: selectionStyle = uint32_t(v.bits); break;
    case kSelectionMarker: selectionMarker = v.bits; break;
    case kMetafileMarker: metafileMarker = v.bits; break;
    default: break;
  }
}

// Bits of flags at or above kNumValueTraits are ignored.
void HxSrVisWrTraitsState::copyValues(const HxSrVisWrTraitsState& from, uint32_t flags) {
  const CopyPropsWrap copy{*this, from};
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if ((flags >> bit) & 1u) copy(bit);
}

bool HxSrVisWrTraitsState::sameValue(uint32_t bit, const HxSrVisWrTraitValue& a,
                                     const HxSrVisWrTraitValue& b) {
  switch (bit) {
    case kHLRStencil: return (a.bits != 0) == (b.bits != 0);
    case kLineweight:
      return HxSrVisLwdSetting{a.bits, a.kind} == HxSrVisLwdSetting{b.bits, b.kind};
    case kLineStyle: return HxSrVisLwdStyle(uint8_t(a.bits)) == HxSrVisLwdStyle(uint8_t(b.bits));
    case kColor: return uint32_t(a.bits) == uint32_t(b.bits);
    default: return a.bits == b.bits;
  }
}

HxSrVisWrTraitsState HxSrVisWrTraitsState::initialDefaults() {
  HxSrVisWrTraitsState d;
  // This comes to 0xE0F07BF7: bits 3, 10 and 15 stay clear, and the switches marked here, bits 20
  // to 23 and 29 to 31, are the ones turned on below.
  d.setFlags = 0x7BF7u | (0xF0u << 16) | (0xE0u << 24);
  d.enabled = {0xF0, 0xE0};
  return d;
}
