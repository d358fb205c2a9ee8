#pragma once

#include <cstdint>

// The shadows a light casts: on or off, the size of its shadow map in pixels and how much
// the map's samples are blurred (0 none, 1 3x3, 2 5x5, 3 7x7).
class HxSkShadowParameters
{
public:
  bool getShadowsOn() const { return m_on; }
  void setShadowsOn(bool on) { m_on = on; }
  std::uint16_t getShadowMapSize() const { return m_mapSize; }
  void setShadowMapSize(std::uint16_t size) { m_mapSize = size; }
  std::uint8_t getShadowMapSoftness() const { return m_softness; }
  void setShadowMapSoftness(std::uint8_t softness) { m_softness = softness; }

private:
  bool m_on = false;
  std::uint16_t m_mapSize = 256;
  std::uint8_t m_softness = 1;
};
