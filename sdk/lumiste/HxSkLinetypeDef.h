#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// The linetype of an entity, geometry or layer: default (none set), a linetype of the
// database, one of the predefined patterns, or inherited from the layer or the block.
class HxSkLinetypeDef
{
public:
  enum LinetypeType : std::uint8_t
  {
    kDefault = 0,
    kLinetype = 1,
    kPredefined = 2,
    kInherited = 3
  };
  enum PredefinedLinetype : std::uint8_t
  {
    kSolid = 0,
    kDashDot = 1,
    kDashed = 2,
    kDotted = 3,
    kDash2Dot = 4,
    kDash3Dot = 5,
    kLongDash = 6,
    kLongDashShortDash = 7,
    kLongDash2ShortDash = 8
  };
  enum InheritedLinetype : std::uint8_t
  {
    kByLayer = 0,
    kByBlock = 1
  };

  HxSkLinetypeDef() = default;
  // A null id still makes a value of the linetype kind; setDefault turns it into the default.
  explicit HxSkLinetypeDef(const HxSkLinetypeId& linetype) : m_type(kLinetype), m_linetype(linetype) {}

  static HxSkLinetypeDef byLayer() { return HxSkLinetypeDef(kInherited, kByLayer); }
  static HxSkLinetypeDef byBlock() { return HxSkLinetypeDef(kInherited, kByBlock); }
  // Codes past kLongDash2ShortDash are kept as given; the objects that store one refuse them.
  static HxSkLinetypeDef predefined(std::uint8_t code) { return HxSkLinetypeDef(kPredefined, code); }

  LinetypeType getType() const { return m_type; }
  // Null unless the type is kLinetype.
  HxSkLinetypeId getLinetype() const { return m_linetype; }
  std::uint8_t getPredefinedLinetype() const { return m_type == kPredefined ? m_code : 0; }
  InheritedLinetype getInheritedLinetype() const
  {
    return m_type == kInherited && m_code == kByBlock ? kByBlock : kByLayer;
  }

  void setLinetype(const HxSkLinetypeId& linetype) { *this = HxSkLinetypeDef(linetype); }
  void setDefault() { *this = HxSkLinetypeDef(); }

  bool operator==(const HxSkLinetypeDef& o) const
  {
    return m_type == o.m_type && m_code == o.m_code && m_linetype == o.m_linetype;
  }
  bool operator!=(const HxSkLinetypeDef& o) const { return !(*this == o); }

private:
  HxSkLinetypeDef(LinetypeType type, std::uint8_t code) : m_type(type), m_code(code) {}

  LinetypeType m_type = kDefault;
  std::uint8_t m_code = 0;
  HxSkLinetypeId m_linetype;
};
