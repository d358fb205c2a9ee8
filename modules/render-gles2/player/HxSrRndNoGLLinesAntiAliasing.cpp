// Line anti-aliasing: the mode stack the viewports and highlighting push, and the smoothing
// of the line draws made while a mode is on.

#include "HxSrRndNoGLMetafileReader.h"

#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;

// Two bits a level in a 32-bit word.
constexpr std::uint32_t kMaxAntiAliasDepth = 16;

bool isLineMode(unsigned glMode)
{
  return glMode == GL_LINES || glMode == GL_LINE_LOOP || glMode == GL_LINE_STRIP;
}

} // namespace

void HxSrRndNoGLMetafileReader::setAntiAliasLevels(float level, float levelExt, float highlightFalloff)
{
  antiAliasLevels[0] = level;
  antiAliasLevels[1] = levelExt;
  highlightAntiAliasLevel = highlightFalloff;
}

void HxSrRndNoGLMetafileReader::pushLinesAntiAliasing(unsigned mode)
{
  // Past the deepest level the top is replaced, so pushes and pops still pair up.
  if (antiAliasDepth < kMaxAntiAliasDepth)
    antiAliasStack <<= 2;
  else
    antiAliasStack &= ~3u;
  antiAliasStack |= mode & 3u;
  ++antiAliasDepth;
}

bool HxSrRndNoGLMetafileReader::popLinesAntiAliasing()
{
  if (antiAliasDepth == 0)
    return false;
  const unsigned before = linesAntiAliasingMode();
  if (antiAliasDepth-- <= kMaxAntiAliasDepth)
    antiAliasStack >>= 2;
  return linesAntiAliasingMode() != before;
}

float HxSrRndNoGLMetafileReader::linesAntiAliasingWidth() const
{
  if (linesAntiAliasingMode() == 2)
    return float(m_prev.readerState.styles[0] ? m_prev.readerState.styles[0]->lineWidth : 0);
  return antiAliasLevels[0];
}

void HxSrRndNoGLMetafileReader::switchLinesAntiAliasingState(InprocRegisters* registers)
{
  const unsigned mode = linesAntiAliasingMode();
  if (mode == 0) {
    m_registers.flags &= ~kLinesAntiAlias;
    if (registers)
      registers->flags &= ~kLinesAntiAlias;
    return;
  }
  // Mode 2 draws highlighted lines by the style's own width and the highlight fall-off.
  const float highlight[2] = {linesAntiAliasingWidth(), highlightAntiAliasLevel};
  if (m_uniforms)
    m_uniforms->setFloats(G::u_AntiAliasLevel, mode == 2 ? highlight : antiAliasLevels, 2);
  m_registers.flags |= kLinesAntiAlias;
  if (registers)
    registers->flags |= kLinesAntiAlias;
}

int HxSrRndNoGLMetafileReader::beginLineSmoothing(unsigned glMode, std::uint32_t registerFlags)
{
  // Only desktop GL smooths lines; the selection pass never blends.
  if (!(registerFlags & kLinesAntiAlias) || !isLineMode(glMode) || !m_context ||
      !m_context->isExtensionBasedEmulation() || m_recorder)
    return 0;
  gl()->noglEnable(GL_LINE_SMOOTH);
  // A blending the draw is under already (transparency, its pass) is kept as it is.
  if (m_glStates.blending.on() || (m_prev.readerFlags & kFlagPassBlending))
    return 1;
  m_glStates.blending.push();
  m_glStates.blending.setFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m_glStates.blending.enable();
  return 2;
}

void HxSrRndNoGLMetafileReader::endLineSmoothing(int begun)
{
  if (begun == 0)
    return;
  gl()->noglDisable(GL_LINE_SMOOTH);
  if (begun == 2)
    m_glStates.blending.pop();
}
