#pragma once

#include "HxSrRndNoGLContextHolder.h"

#include <cstdint>
#include <vector>

class GLFunctions;
class HxSrVisMessageSink;

// Hands out texture units: the lowest free one, within the total the driver offers and
// within each shader stage's own limit. Kind 6 stands for building textures and counts
// against no stage. Exhaustion is reported as text to the render client.
class HxSrRndNoGLSamplersManager : public HxSrRndNoGLContextHolder
{
public:
  static constexpr unsigned kNumShaderKinds = 6;
  static constexpr unsigned kTextureGeneration = 6;
  using TextureType = std::uint32_t; // the GL texture target

  explicit HxSrRndNoGLSamplersManager(const GLFunctions* gl = nullptr) : HxSrRndNoGLContextHolder(gl)
  {
    resizeUtilization(8);
  }

  void setClient(HxSrVisMessageSink* client) { m_client = client; }
  // Grows to n units; never shrinks.
  void resizeUtilization(unsigned n);
  // Sizes the units and the stage limits from the driver's maxima.
  void setup(bool geometryShaders, HxSrVisMessageSink* client);
  void setLimit(unsigned shader, unsigned limit) { m_kinds[shader].limit = limit; }

  // The unit, or -1 after reporting why none is left.
  int takeFreeTextureUnit(unsigned shader, TextureType target);
  void giveUtilizedTextureUnit(int unit);
  int activateTextureUnitForGen(std::uint32_t& name, TextureType target);
  int activateTextureUnitForDraw(std::uint32_t name, unsigned shader, TextureType target);
  void regen(int unit, std::uint32_t& name);
  void rebind(int unit, std::uint32_t name);
  void deactivateTextureUnit(int unit);

  unsigned numUnits() const { return unsigned(m_units.size()); }
  unsigned unitsInUse() const { return m_inUse; }
  unsigned unitsInUse(unsigned shader) const { return m_kinds[shader].inUse; }
  unsigned limit(unsigned shader) const { return m_kinds[shader].limit; }
  bool isUsed(int unit) const { return valid(unit) && ((m_used[unsigned(unit) / 64] >> (unsigned(unit) % 64)) & 1u); }

private:
  struct Kind
  {
    unsigned limit = 8;
    unsigned inUse = 0;
  };
  struct Unit
  {
    unsigned shader = 0;
    TextureType target = 0;
  };

  bool valid(int unit) const { return unit >= 0 && unsigned(unit) < m_units.size(); }
  void activate(int unit);
  void report(const char* text) const;

  HxSrVisMessageSink* m_client = nullptr;
  std::vector<std::uint64_t> m_used;
  unsigned m_lowestFree = 0;
  unsigned m_inUse = 0;
  int m_active = -1;
  Kind m_kinds[kNumShaderKinds];
  std::vector<Unit> m_units;
};
