#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// The layer of an entity or geometry: the default (none set) or a layer of the database.
class HxSkLayerDef
{
public:
  enum LayerType : std::uint8_t
  {
    kDefault = 0,
    kLayer = 1
  };

  HxSkLayerDef() = default;
  // A null id gives the default.
  explicit HxSkLayerDef(const HxSkLayerId& layer) : m_type(layer.isNull() ? kDefault : kLayer), m_layer(layer) {}

  LayerType getType() const { return m_type; }
  // Null for the default.
  HxSkLayerId getLayer() const { return m_layer; }

  void setLayer(const HxSkLayerId& layer) { *this = HxSkLayerDef(layer); }
  void setDefault() { *this = HxSkLayerDef(); }

  bool operator==(const HxSkLayerDef& o) const { return m_type == o.m_type && m_layer == o.m_layer; }
  bool operator!=(const HxSkLayerDef& o) const { return !(*this == o); }

private:
  LayerType m_type = kDefault;
  HxSkLayerId m_layer;
};
