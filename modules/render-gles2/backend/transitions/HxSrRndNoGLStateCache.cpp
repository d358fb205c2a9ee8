#include "transitions/HxSrRndNoGLStateCache.h"

#include "kit/HxError.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>

namespace {

constexpr HxResult kStackError = HxResult(28);

} // namespace

void HxSrRndNoGLStateCache::toggle(std::uint32_t capability, bool& state, bool on)
{
  if (m_locked || state == on)
    return;
  state = on;
  on ? m_gl.noglEnable(capability) : m_gl.noglDisable(capability);
}

void HxSrRndNoGLStateCache::setDepthTest(bool on)
{
  toggle(GL_DEPTH_TEST, m_depthTest, on);
}

void HxSrRndNoGLStateCache::setDepthFunc(std::uint32_t func)
{
  if (m_locked || m_depthFunc == func)
    return;
  m_depthFunc = func;
  m_gl.noglDepthFunc(func);
}

void HxSrRndNoGLStateCache::setDepthMask(bool write)
{
  if (m_locked || m_depthMask == write)
    return;
  m_depthMask = write;
  m_gl.noglDepthMask(write);
}

void HxSrRndNoGLStateCache::setPolygonOffsetFill(bool on, float factor, float units)
{
  const bool was = m_polygonOffset;
  toggle(GL_POLYGON_OFFSET_FILL, m_polygonOffset, on);
  if (!was && m_polygonOffset)
    m_gl.noglPolygonOffset(factor, units);
}

void HxSrRndNoGLStateCache::setColorMask(bool all)
{
  if (m_locked || m_colorMask == all)
    return;
  m_colorMask = all;
  m_gl.noglColorMask(all, all, all, all);
}

void HxSrRndNoGLStateCache::setBlending(bool on)
{
  const bool was = m_blending;
  toggle(GL_BLEND, m_blending, on);
  if (!was && m_blending && m_blendPending) {
    m_gl.noglBlendFunc(m_blendSource, m_blendDestination);
    m_blendPending = false;
  }
}

void HxSrRndNoGLStateCache::setBlendFunc(std::uint32_t source, std::uint32_t destination)
{
  if (m_locked || (source == m_blendSource && destination == m_blendDestination))
    return;
  m_blendSource = source;
  m_blendDestination = destination;
  m_blendPending = !m_blending;
  if (m_blending)
    m_gl.noglBlendFunc(source, destination);
}

void HxSrRndNoGLStateCache::sendStencil(const StencilEntry& before)
{
  const StencilEntry& now = m_stencil[m_stencilLevel];
  if (!m_stencilEnabled)
    return;
  if (now.func != before.func || now.reference != before.reference || now.compareMask != before.compareMask)
    m_gl.noglStencilFunc(now.func, now.reference, now.compareMask);
  if (now.writeMask != before.writeMask)
    m_gl.noglStencilMask(now.writeMask);
  if (now.ops != before.ops)
    m_gl.noglStencilOp(now.ops[0], now.ops[1], now.ops[2]);
}

void HxSrRndNoGLStateCache::enableStencil(std::uint8_t clearValue)
{
  if (m_locked || m_stencilEnabled)
    return;
  m_stencilEnabled = true;
  m_gl.noglEnable(GL_STENCIL_TEST);
  if (m_lastStencilClear != clearValue) {
    m_lastStencilClear = clearValue;
    m_gl.noglClearStencil(clearValue);
    m_gl.noglClear(GL_STENCIL_BUFFER_BIT);
  }
  // Everything of the entry in force is pending until the test is on.
  sendStencil(StencilEntry{0, -1, 0, 0, {{0, 0, 0}}});
}

void HxSrRndNoGLStateCache::setStencilFunc(std::uint32_t func, int reference, std::uint32_t mask)
{
  if (m_locked)
    return;
  const StencilEntry before = m_stencil[m_stencilLevel];
  m_stencil[m_stencilLevel].func = func;
  m_stencil[m_stencilLevel].reference = reference;
  m_stencil[m_stencilLevel].compareMask = mask;
  sendStencil(before);
}

void HxSrRndNoGLStateCache::setStencilWriteMask(std::uint32_t mask)
{
  if (m_locked)
    return;
  const StencilEntry before = m_stencil[m_stencilLevel];
  m_stencil[m_stencilLevel].writeMask = mask;
  sendStencil(before);
}

void HxSrRndNoGLStateCache::setStencilOps(std::uint32_t fail, std::uint32_t depthFail, std::uint32_t pass)
{
  if (m_locked)
    return;
  const StencilEntry before = m_stencil[m_stencilLevel];
  m_stencil[m_stencilLevel].ops = {{fail, depthFail, pass}};
  sendStencil(before);
}

void HxSrRndNoGLStateCache::pushStencil()
{
  if (m_stencilLevel + 1 >= kStencilLevels)
    throw HxError(kStackError);
  m_stencil[m_stencilLevel + 1] = m_stencil[m_stencilLevel];
  ++m_stencilLevel;
}

void HxSrRndNoGLStateCache::popStencil(bool disable)
{
  if (m_stencilLevel == 0)
    throw HxError(kStackError);
  const StencilEntry before = m_stencil[m_stencilLevel];
  --m_stencilLevel;
  sendStencil(before);
  if (disable && m_stencilEnabled && !m_locked) {
    m_stencilEnabled = false;
    m_gl.noglDisable(GL_STENCIL_TEST);
  }
}
