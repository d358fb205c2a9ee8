/*
 * Releases the shared faces, cube and blur target, and works out map sizes and texture units for
 * the lights.
 */
#include "shadows/HxSrRndNoGLShadowMaps.h"

#include <algorithm>

void HxSrRndNoGLShadowMaps::release(const GLFunctions* gl)
{
  for (HxSrRndNoGLShadowMap& face : m_faces)
    face.release(gl);
  m_cube.release(gl);
  m_blurWork.release(gl);
}

std::uint32_t HxSrRndNoGLShadowMaps::mapSide(std::uint32_t lightSize, std::uint32_t sizeOverride, bool powerOfTwo,
                                             std::uint32_t largest)
{
  constexpr std::uint32_t kDefaultSide = 1024;
  std::uint32_t side = sizeOverride ? sizeOverride : lightSize ? lightSize : kDefaultSide;
  largest = std::max(largest, 1u);
  // Side 1000 with largest 4096 gives 1024; side 1500 with largest 1000 climbs to 1024, then
  // halves to 512.
  if (powerOfTwo) {
    std::uint32_t power = 1;
    while (power < side && power < largest)
      power <<= 1;
    // The nearest power of two that fits.
    while (power > largest)
      power >>= 1;
    side = power;
  }
  return std::min(side, largest);
}

bool HxSrRndNoGLShadowMaps::shareUnits(std::vector<int>& units)
{
  int next = -1;
  std::vector<int> shared(units);
  // Backwards, each gap takes the next unit; forwards, the trailing gaps take the last. {-1, 3,
  // -1, 5, -1} becomes {3, 3, 5, 5, -1}, then {3, 3, 5, 5, 5}.
  for (std::size_t i = units.size(); i-- > 0;) {
    if (units[i] >= 0)
      next = units[i];
    else
      shared[i] = next;
  }
  int previous = -1;
  for (int& unit : shared) {
    if (unit >= 0)
      previous = unit;
    else
      unit = previous;
  }
  if (shared.empty() || shared.front() < 0)
    return false;
  units = shared;
  return true;
}
