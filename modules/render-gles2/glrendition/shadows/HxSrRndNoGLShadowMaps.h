#pragma once

#include "shadows/HxSrRndNoGLShadowCube.h"
#include "shadows/HxSrRndNoGLShadowMap.h"
#include "lights/HxSrRndShadowProjection.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What the shadow maps of the lights that cast shadows share: the record a light reference of a
// viewport keeps its map in between frames, until the light or the scene it shades changes,
// and the six faces a point light is rendered into before they become its sphere map.
class HxSrRndNoGLShadowMaps
{
public:
  enum Update : std::uint32_t
  {
    kValid = 0x1,       // the map holds the light's view of the scene
    kRenderAgain = 0x2, // the light or what it shades changed since
    kVariance = 0x4,    // the map holds two moments of the depth, not the depth
  };
  struct Light
  {
    HxSrRndNoGLShadowMap map;
    HxSrVisMatrix4x4Impl<float> matrix; // world to the light's clip space
    double farDistance = 0; // 0: the map holds window depth, else distance from the light over this
    std::uint32_t update = 0;
    // The device's settings the map was made under (its kind and softness, the overrides) and
    // the light as it was then (lights that follow the camera move with it).
    std::array<std::uint32_t, 3> madeUnder{};
    std::array<float, 16> madeFor{};
    // The map can be sampled as it is for this light under these settings.
    bool current(const std::array<std::uint32_t, 3>& settings, const std::array<float, 16>& light) const
    {
      return (update & (kValid | kRenderAgain)) == kValid && madeUnder == settings && madeFor == light;
    }
  };

  HxSrRndNoGLShadowMap& face(unsigned index) { return m_faces[index % m_faces.size()]; }
  // The faces as one cube map, where the context has float cube maps to draw into.
  HxSrRndNoGLShadowCube& cube() { return m_cube; }
  // Where a soft map is blurred across before it is blurred back up.
  HxSrRndNoGLShadowMap& blurWork() { return m_blurWork; }
  // Every face and work map goes with the context.
  void release(const GLFunctions* gl);

  // The side of a square map: the override when not 0, else the light's own size (1024 when it
  // has none), a power of two when the context needs one, never above the largest texture.
  static std::uint32_t mapSide(std::uint32_t lightSize, std::uint32_t sizeOverride, bool powerOfTwo,
                               std::uint32_t largest);
  // Lights without a map sample the map of the next light that has one, trailing ones that of
  // the last light that has one: the shaders' samplers all need a bound unit. False (units
  // untouched) when no light has a map.
  static bool shareUnits(std::vector<int>& units);

private:
  std::array<HxSrRndNoGLShadowMap, 6> m_faces;
  HxSrRndNoGLShadowCube m_cube;
  HxSrRndNoGLShadowMap m_blurWork;
};
