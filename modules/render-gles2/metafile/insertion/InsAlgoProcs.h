/*
 * Supplies the per-element steps that doInsAlgo and doResAlgo are instantiated with. For one
 * output element a getter turns a base pointer and a position into a source value, and the setter
 * converts that value and writes it through a destination reference. An overwrite finds its
 * destination with a getter as well. Setters with fields carry settings that hold for a whole run,
 * such as a colour order or an index offset. Getters take positions as given; for overwrites
 * checkDestination has tested the destination ones beforehand.
 */
#pragma once
// Setter and getter policies of the vertex-data algorithms: small value objects whose
// one operation writes one stored element from one source value, or finds the value
// at a source position.

#include <cstdint>

#include "insertion/HxSrVisColorRGBA.h"
#include "insertion/HxSrVisWrValueTypes.h"

namespace InsAlgoProcs {

// Getters. get(base, i) yields the element at position i, or at ids[i] with a list.
struct DoAlgoGetAt_Def {
  template <class T>
  T& get(T* base, uint32_t i) const { return base[i]; }
};

// The id is widened to a signed 64-bit offset, so a signed id may be negative and reach back from
// the base: with a base at element 10, id -3 addresses element 7. The list is borrowed and needs
// an entry for each position asked for.
template <class Id>
struct DoAlgoGetId_Def {
  const Id* ids;
  template <class T>
  T& get(T* base, uint32_t i) const { return base[int64_t(ids[i])]; }
};

// Source and destination must deduce the same T, so a pair of differing element types does not
// compile here and needs a converting setter.
struct DoAlgoSet_Def {
  template <class T>
  void set(T& dst, const T& src) const { dst = src; }
};

// Rounds to single precision, so large whole numbers can change: 16777217.0 becomes 16777216.0f.
inline float narrow(double v) { return float(v); }

namespace VertexProcs {
struct DoAlgoSet_Bas_Flt {
  void set(HxSrVisPoint3d& d, const FltDataType<3>& s) const { d = {s.v[0], s.v[1], s.v[2]}; }
};
struct DoAlgoSet_Flt_Bas {
  void set(FltDataType<3>& d, const HxSrVisPoint3d& s) const {
    d = {{narrow(s.x), narrow(s.y), narrow(s.z)}};
  }
};
}  // namespace VertexProcs

namespace NormalProcs {
using DoAlgoSet_Bas_Flt = VertexProcs::DoAlgoSet_Bas_Flt;
using DoAlgoSet_Flt_Bas = VertexProcs::DoAlgoSet_Flt_Bas;
struct DoAlgoSet_BasNeg {
  void set(HxSrVisVector3d& d, const HxSrVisVector3d& s) const { d = {-s.x, -s.y, -s.z}; }
};
struct DoAlgoSet_FltNeg {
  void set(FltDataType<3>& d, const FltDataType<3>& s) const {
    d = {{-s.v[0], -s.v[1], -s.v[2]}};
  }
};
// Widening a float to double is exact, so the stored value is the precise negative of the source.
struct DoAlgoSet_Bas_FltNeg {
  void set(HxSrVisVector3d& d, const FltDataType<3>& s) const {
    d = {-double(s.v[0]), -double(s.v[1]), -double(s.v[2])};
  }
};
struct DoAlgoSet_Flt_BasNeg {
  void set(FltDataType<3>& d, const HxSrVisVector3d& s) const {
    d = {{narrow(-s.x), narrow(-s.y), narrow(-s.z)}};
  }
};
}  // namespace NormalProcs

namespace ColorProcs {
struct DblType {
  double red, green, blue, alpha;
};
// A colour and its alpha-source value, taken at the same source position.
struct ProcType2 {
  // Both pointers refer into the caller's arrays, so the pair must be used while those arrays are
  // alive.
  const HxSrVisColorRGBA* color;
  const HxSrVisColorRGBA* alpha;
};

// Returns a pair by value instead of a reference, so it can serve as a source getter but not as a
// destination getter. The alpha array must reach as far as the colour positions read.
struct DoAlgoGetAt_Bas2 {
  const HxSrVisColorRGBA* alphaSource;
  ProcType2 get(const HxSrVisColorRGBA* base, uint32_t i) const {
    return {&base[i], &alphaSource[i]};
  }
};
// One id selects both halves of the pair: with ids {4, 0}, output 0 takes colour 4 and alpha 4,
// not alpha 0.
template <class Id = int32_t>
struct DoAlgoGetId_Bas2 {
  const Id* ids;
  const HxSrVisColorRGBA* alphaSource;
  ProcType2 get(const HxSrVisColorRGBA* base, uint32_t i) const {
    const int64_t at = int64_t(ids[i]);
    return {&base[at], &alphaSource[at]};
  }
};

inline FltDataType<4> toFloats(const HxSrVisColorRGBA& c) {
  return {{HxSrVisColorRGBA::componentToFloat(c.red), HxSrVisColorRGBA::componentToFloat(c.green),
           HxSrVisColorRGBA::componentToFloat(c.blue), HxSrVisColorRGBA::componentToFloat(c.alpha)}};
}
inline HxSrVisColorRGBA fromFloats(float r, float g, float b, float a) {
  return {HxSrVisColorRGBA::componentFromFloat(r), HxSrVisColorRGBA::componentFromFloat(g),
          HxSrVisColorRGBA::componentFromFloat(b), HxSrVisColorRGBA::componentFromFloat(a)};
}

struct DoAlgoSet_Bas {
  HxSrVisColorRGBA::ColorRep rep = HxSrVisColorRGBA::kRGBA;
  uint8_t alpha = 0xFF;
  void set(HxSrVisColorRGBA& d, const HxSrVisColorRGBA& s) const { d.setRep(s, rep, alpha); }
};
struct DoAlgoSet_Flt_Bas {
  HxSrVisColorRGBA::ColorRep rep = HxSrVisColorRGBA::kRGBA;
  uint8_t alpha = 0xFF;
  void set(FltDataType<4>& d, const HxSrVisColorRGBA& s) const {
    // Starts as four zero bytes, so a component that setRep leaves alone is stored as 0.0 and not
    // as an old array value.
    HxSrVisColorRGBA c;
    c.setRep(s, rep, alpha);
    d = toFloats(c);
  }
};
struct DoAlgoSet_Bas2 {
  HxSrVisColorRGBA::ColorRep rep = HxSrVisColorRGBA::kRGBA;
  HxSrVisColorRGBA::ColorRep alphaRep = HxSrVisColorRGBA::kRGBA;
  void set(HxSrVisColorRGBA& d, const ProcType2& s) const {
    // The alpha source is read in its own byte order first; the resulting byte is then handed to
    // setRep, where it counts for the representations without an alpha of their own.
    d.setRep(*s.color, rep, HxSrVisColorRGBA::alphaOf(*s.alpha, alphaRep));
  }
};
struct DoAlgoSet_Flt_Bas2 {
  HxSrVisColorRGBA::ColorRep rep = HxSrVisColorRGBA::kRGBA;
  HxSrVisColorRGBA::ColorRep alphaRep = HxSrVisColorRGBA::kRGBA;
  void set(FltDataType<4>& d, const ProcType2& s) const {
    HxSrVisColorRGBA c;
    c.setRep(*s.color, rep, HxSrVisColorRGBA::alphaOf(*s.alpha, alphaRep));
    d = toFloats(c);
  }
};
// Narrowing comes before scaling, so a double colour gives the same bytes as its single-precision
// form would.
struct DoAlgoSet_Bas_Dbl {
  void set(HxSrVisColorRGBA& d, const DblType& s) const {
    d = fromFloats(narrow(s.red), narrow(s.green), narrow(s.blue), narrow(s.alpha));
  }
};
// Components are neither clamped nor wrapped: 1.5 stays 1.5 here, while the byte form of the same
// value is 126.
struct DoAlgoSet_Flt_Dbl {
  void set(FltDataType<4>& d, const DblType& s) const {
    d = {{narrow(s.red), narrow(s.green), narrow(s.blue), narrow(s.alpha)}};
  }
};
struct DoAlgoSet_Bas_Flt {
  void set(HxSrVisColorRGBA& d, const FltDataType<4>& s) const {
    d = fromFloats(s.v[0], s.v[1], s.v[2], s.v[3]);
  }
};
}  // namespace ColorProcs

namespace TexCoordProcs {
struct DoAlgoSet_Flt_Bas {
  void set(FltDataType<2>& d, const HxSrVisWrTextureCoord& s) const {
    d = {{narrow(s.u), narrow(s.v)}};
  }
};
// A point serves as a texture coordinate through x and y; z is dropped.
struct DoAlgoSet_Bas_P3d {
  void set(HxSrVisWrTextureCoord& d, const HxSrVisPoint3d& s) const { d = {s.x, s.y}; }
};
struct DoAlgoSet_Flt_P3d {
  void set(FltDataType<2>& d, const HxSrVisPoint3d& s) const { d = {{narrow(s.x), narrow(s.y)}}; }
};
struct DoAlgoSet_Bas_Flt {
  void set(HxSrVisWrTextureCoord& d, const FltDataType<2>& s) const { d = {s.v[0], s.v[1]}; }
};
}  // namespace TexCoordProcs

namespace SpriteCoordProcs {
struct DoAlgoSet_Flt_Bas {
  void set(FltDataType<2>& d, const HxSrVisVector2d& s) const { d = {{narrow(s.x), narrow(s.y)}}; }
};
struct DoAlgoSet_Bas_Flt {
  void set(HxSrVisVector2d& d, const FltDataType<2>& s) const { d = {s.v[0], s.v[1]}; }
};
}  // namespace SpriteCoordProcs

namespace DepthProcs {
struct DoAlgoSet_Flt_Bas {
  void set(float& d, const double& s) const { d = narrow(s); }
};
struct DoAlgoSet_Bas_Flt {
  void set(double& d, const float& s) const { d = s; }
};
}  // namespace DepthProcs

namespace IndexProcs {
struct DoAlgoSet_Bas_U16 {
  void set(int32_t& d, const uint16_t& s) const { d = int32_t(s); }
};
// Keeps the low 16 bits: 65537 is stored as 1 and -1 as 65535.
struct DoAlgoSet_U16_Bas {
  void set(uint16_t& d, const int32_t& s) const { d = uint16_t(uint32_t(s) & 0xFFFF); }
};
// The sum is formed unsigned because signed overflow is undefined in C++; an index of -1 with
// offset 5 gives 4.
struct DoAlgoSet_BasInc {
  uint32_t offset = 0;
  void set(int32_t& d, const int32_t& s) const { d = int32_t(uint32_t(s) + offset); }
};
// The sum wraps at 16 bits: 65530 with offset 10 is stored as 4.
struct DoAlgoSet_U16Inc {
  uint32_t offset = 0;
  void set(uint16_t& d, const uint16_t& s) const { d = uint16_t((uint32_t(s) + offset) & 0xFFFF); }
};
// The wider destination keeps sums past 65535: 65530 with offset 10 is stored as 65540.
struct DoAlgoSet_Bas_U16Inc {
  uint32_t offset = 0;
  void set(int32_t& d, const uint16_t& s) const { d = int32_t(uint32_t(s) + offset); }
};
struct DoAlgoSet_U16_BasInc {
  uint32_t offset = 0;
  void set(uint16_t& d, const int32_t& s) const {
    d = uint16_t((uint32_t(s) + offset) & 0xFFFF);
  }
};
}  // namespace IndexProcs

}  // namespace InsAlgoProcs
