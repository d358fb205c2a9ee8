#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// The material of an entity or layer: default (none set), a material of the database, or
// inherited from the layer or the block.
class HxSkMaterialDef
{
public:
  enum MaterialType : std::uint8_t
  {
    kDefault = 0,
    kMaterial = 1,
    kInherited = 2
  };
  enum InheritedMaterial : std::uint8_t
  {
    kByLayer = 0,
    kByBlock = 1
  };

  HxSkMaterialDef() = default;
  explicit HxSkMaterialDef(const HxSkMaterialId& material) : m_type(kMaterial), m_material(material) {}

  static HxSkMaterialDef byLayer() { return HxSkMaterialDef(kByLayer); }
  static HxSkMaterialDef byBlock() { return HxSkMaterialDef(kByBlock); }

  MaterialType getType() const { return m_type; }
  // Null unless the type is kMaterial.
  HxSkMaterialId getMaterial() const { return m_material; }
  InheritedMaterial getInheritedMaterial() const { return m_inherited == kByBlock ? kByBlock : kByLayer; }

  void setMaterial(const HxSkMaterialId& material) { *this = HxSkMaterialDef(material); }
  void setDefault() { *this = HxSkMaterialDef(); }

  bool operator==(const HxSkMaterialDef& o) const
  {
    return m_type == o.m_type && m_inherited == o.m_inherited && m_material == o.m_material;
  }
  bool operator!=(const HxSkMaterialDef& o) const { return !(*this == o); }

private:
  explicit HxSkMaterialDef(InheritedMaterial inherited) : m_type(kInherited), m_inherited(inherited) {}

  MaterialType m_type = kDefault;
  InheritedMaterial m_inherited = kByLayer;
  HxSkMaterialId m_material;
};
