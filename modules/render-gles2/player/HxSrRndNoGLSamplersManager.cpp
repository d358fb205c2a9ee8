#include "HxSrRndNoGLSamplersManager.h"

#include "shaders/HxSrGL2ScGeneratedShaders.h"
#include "srvis/GLFunctions.h"
#include "srvis/HxSrVisMessageSink.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

void HxSrRndNoGLSamplersManager::resizeUtilization(unsigned n)
{
  if (m_units.size() >= n)
    return;
  m_used.resize((n + 63) / 64, 0);
  m_units.resize(n);
}

void HxSrRndNoGLSamplersManager::setup(bool geometryShaders, HxSrVisMessageSink* client)
{
  m_client = client;
  if (!m_gl)
    return;
  auto query = [&](GLenum name) {
    int value = 0;
    m_gl->noglGetIntegerv(name, &value);
    return value > 0 ? unsigned(value) : 0u;
  };
  resizeUtilization(query(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS));
  m_kinds[0].limit = query(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
  m_kinds[1].limit = query(GL_MAX_TEXTURE_IMAGE_UNITS);
  m_kinds[2].limit = geometryShaders ? query(GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS) : 0;
  m_kinds[3].limit = m_kinds[4].limit = m_kinds[5].limit = 0;
}

void HxSrRndNoGLSamplersManager::report(const char* text) const
{
  if (m_client)
    m_client->emitError(text);
}

int HxSrRndNoGLSamplersManager::takeFreeTextureUnit(unsigned shader, TextureType target)
{
  const unsigned unit = m_lowestFree;
  char text[160];
  if (unit >= m_units.size()) {
    std::snprintf(text, sizeof text, "Can't activate texture unit.\nAll texture units utilized. %u maximum reached.",
                  numUnits());
    report(text);
    return -1;
  }
  if (shader != kTextureGeneration) {
    Kind& kind = m_kinds[shader];
    if (kind.inUse >= kind.limit) {
      std::snprintf(text, sizeof text,
                    "Can't activate texture unit.\nAll %s shader texture units utilized. %u maximum reached.",
                    HxSrGL2ScGeneratedShaders::getShaderName(shader), kind.limit);
      report(text);
      return -1;
    }
    ++kind.inUse;
  }
  m_used[unit / 64] |= std::uint64_t(1) << (unit % 64);
  ++m_inUse;
  while (m_lowestFree < m_units.size() && isUsed(int(m_lowestFree)))
    ++m_lowestFree;
  m_units[unit] = Unit{shader, target};
  return int(unit);
}

void HxSrRndNoGLSamplersManager::giveUtilizedTextureUnit(int unit)
{
  if (!isUsed(unit))
    return;
  m_used[unsigned(unit) / 64] &= ~(std::uint64_t(1) << (unsigned(unit) % 64));
  if (unsigned(unit) < m_lowestFree)
    m_lowestFree = unsigned(unit);
  const unsigned shader = m_units[unsigned(unit)].shader;
  if (shader != kTextureGeneration && m_kinds[shader].inUse)
    --m_kinds[shader].inUse;
  --m_inUse;
}

void HxSrRndNoGLSamplersManager::activate(int unit)
{
  if (unit == m_active || !m_gl)
    return;
  m_gl->noglActiveTexture(GL_TEXTURE0 + unsigned(unit));
  m_active = unit;
}

int HxSrRndNoGLSamplersManager::activateTextureUnitForGen(std::uint32_t& name, TextureType target)
{
  const int unit = takeFreeTextureUnit(kTextureGeneration, target);
  if (unit < 0)
    return unit;
  regen(unit, name);
  return unit;
}

int HxSrRndNoGLSamplersManager::activateTextureUnitForDraw(std::uint32_t name, unsigned shader, TextureType target)
{
  const int unit = takeFreeTextureUnit(shader, target);
  if (unit >= 0)
    rebind(unit, name);
  return unit;
}

void HxSrRndNoGLSamplersManager::regen(int unit, std::uint32_t& name)
{
  if (!valid(unit) || !m_gl)
    return;
  activate(unit);
  m_gl->noglGenTextures(1, &name);
  m_gl->noglBindTexture(m_units[unsigned(unit)].target, name);
}

void HxSrRndNoGLSamplersManager::rebind(int unit, std::uint32_t name)
{
  if (!valid(unit) || !m_gl)
    return;
  activate(unit);
  m_gl->noglBindTexture(m_units[unsigned(unit)].target, name);
}

void HxSrRndNoGLSamplersManager::deactivateTextureUnit(int unit)
{
  if (!valid(unit))
    return;
  rebind(unit, 0);
  giveUtilizedTextureUnit(unit);
}
