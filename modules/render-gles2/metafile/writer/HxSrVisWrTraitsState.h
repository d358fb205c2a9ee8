#pragma once
// The render state under which writer geometry is drawn: four attribute switches, five
// shading switches and fifteen value traits, with flags telling which ones a state holds.

#include <cstdint>

#include "format/HxSrVisMetaRecType.h"
#include "insertion/HxSrVisColorRGBA.h"

// Bits 0-14 name value traits; bits 16-23 attributes and 24-31 shadings, named by a
// cleared bit. The empty set is 0xFFFF0000.
namespace HxSrVisWrTouchFlags {
enum TouchFlag : uint32_t {
  kCullFace = 0,
  kHLRStencil,
  kGeometryMarker,
  kColor,
  kLineStipple,
  kPolygonStipple,
  kVisibilityFlags,
  kLineweight,
  kLineStyle,
  kProgram,
  kMaterial,
  kVisualStyle,
  kSelectionStyle,
  kSelectionMarker,
  kMetafileMarker,
  kNumValueTraits
};
constexpr uint32_t kNone = 0xFFFF0000u;
constexpr uint32_t kNumAttributes = 4;
constexpr uint32_t kNumShadings = 5;
constexpr uint32_t attributeBit(uint32_t i) { return 1u << (16 + i); }
constexpr uint32_t shadingBit(uint32_t i) { return 1u << (24 + i); }
}  // namespace HxSrVisWrTouchFlags

namespace HxSrVisWrTouchFlagsWithRegs {
// Keeps a 16-bit flags word as the merge of counted flag sets: with polarity true bit k is
// set while any counted set has bit k, with polarity false it is clear then. Increment
// counts the set it is run over in, otherwise out.
struct LogicalMergeClient
{
  uint16_t& target;
  int32_t* counters;
  bool polarity;
  bool increment;

  void operator()(uint32_t bit) const
  {
    if (bit >= 16)
      return;
    const uint16_t mask = uint16_t(1u << bit);
    bool named;
    if (increment) {
      if (counters[bit]++ != 0)
        return;
      named = true;
    } else {
      if (counters[bit] <= 0 || --counters[bit] != 0)
        return;
      named = false;
    }
    target = named == polarity ? uint16_t(target | mask) : uint16_t(target & ~mask);
  }
};
} // namespace HxSrVisWrTouchFlagsWithRegs

// The enabled bits of the attributes (bit i for attribute i) and of the shadings that a
// state holds; all ones when reset.
struct HxSrVisWrStateFlags
{
  uint8_t attributes = 0xFF;
  uint8_t shadings = 0xFF;
};

// Lineweight: kinds 0 and 2 keep an integer, kinds 1 and 3 a double.
struct HxSrVisLwdSetting {
  uint64_t bits = 0;
  uint8_t kind = 0;

  static bool carriesDouble(uint8_t kind) { return kind == 1 || kind == 3; }
  static HxSrVisLwdSetting fromInt(uint8_t kind, int64_t v);
  static HxSrVisLwdSetting fromDouble(uint8_t kind, double v);
  int64_t asInt() const { return int64_t(bits); }
  double asDouble() const;
  bool operator==(const HxSrVisLwdSetting& o) const;
};

// One trait value in a form every trait fits in; the meaning follows the trait's bit.
struct HxSrVisWrTraitValue {
  uint64_t bits = 0;
  uint8_t kind = 0;  // lineweight kind
};

struct HxSrVisWrTraitsState {
  uint32_t setFlags = HxSrVisWrTouchFlags::kNone;
  HxSrVisWrStateFlags enabled;
  uint16_t cullFace = 0;
  uint8_t hlrStencil = 0;
  HxSrVisGeomType geometryMarker = kGeomTypeUnspecified;
  HxSrVisColorRGBA color{0, 0, 0, 255};
  uint8_t lineStipple = 0;
  uint8_t polygonStipple = 0;  // stored as the fill style minus 64
  uint8_t visibilityFlags = 0;
  uint32_t selectionStyle = 0;
  HxSrVisLwdSetting lineweight;
  HxSrVisLwdStyle lineStyle;
  uint64_t program = ~uint64_t(0);
  uint64_t material = 0;
  uint64_t visualStyle = ~uint64_t(0);
  uint64_t selectionMarker = 0;
  uint64_t metafileMarker = 0;

  // Holds no trait (the values stay and mean nothing).
  void reset() {
    setFlags = HxSrVisWrTouchFlags::kNone;
    enabled = HxSrVisWrStateFlags();
  }
  bool holds(uint32_t bit) const { return (setFlags >> bit) & 1u; }
  void hold(uint32_t bit, bool on) {
    if (on) setFlags |= 1u << bit; else setFlags &= ~(1u << bit);
  }
  // Attributes (shadings at index + 8 of the high half) are held when their bit is clear.
  bool holdsSwitch(uint32_t highBit) const { return !((setFlags >> highBit) & 1u); }
  void holdSwitch(uint32_t highBit, bool on) {
    if (on) setFlags &= ~(1u << highBit); else setFlags |= 1u << highBit;
  }
  bool switchEnabled(uint32_t highBit) const;
  void setSwitchEnabled(uint32_t highBit, bool on);

  HxSrVisWrTraitValue value(uint32_t bit) const;
  void setValue(uint32_t bit, const HxSrVisWrTraitValue& v);
  // Copies the values of the traits named in the low half of flags.
  void copyValues(const HxSrVisWrTraitsState& from, uint32_t flags);
  // The trait copy handler: the value bit names goes from source to destination, and
  // nothing else of either state changes.
  struct CopyPropsWrap
  {
    HxSrVisWrTraitsState& destination;
    const HxSrVisWrTraitsState& source;
    void operator()(uint32_t bit) const
    {
      if (bit < HxSrVisWrTouchFlags::kNumValueTraits)
        destination.setValue(bit, source.value(bit));
    }
  };

  // The initial defaults: every value trait but colour and material, attributes 0-3 and
  // shadings 0-4 held disabled.
  static HxSrVisWrTraitsState initialDefaults();
  // Per-trait equality (HLR as booleans, lineweight and line style by their rules).
  static bool sameValue(uint32_t bit, const HxSrVisWrTraitValue& a, const HxSrVisWrTraitValue& b);
};

// Traits whose change requires gathered geometry to be flushed, by primitive family.
extern const uint32_t g_traitsInterest[4];
