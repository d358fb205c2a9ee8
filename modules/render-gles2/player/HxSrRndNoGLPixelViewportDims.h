#pragma once

#include "shaders/HxSrRndNoGLUniformStates.h"

#include <vector>

// While it lives, `u_ViewportDims` holds the size of a pixel as the line stages take widths
// and lengths in clip units (1 / W, 1 / H); the value it replaced comes back at its end.
class HxSrRndNoGLPixelViewportDims
{
public:
  using G = HxSrGL2ScGeneratedShaders;

  HxSrRndNoGLPixelViewportDims(HxSrRndNoGLUniformStates& uniforms, const float viewportPixels[2])
    : m_uniforms(uniforms), m_saved(uniforms.floats(G::u_ViewportDims))
  {
    const float pixel[2] = {1.0f / viewportPixels[0], 1.0f / viewportPixels[1]};
    m_uniforms.setFloats(G::u_ViewportDims, pixel, 2);
  }
  ~HxSrRndNoGLPixelViewportDims()
  {
    if (!m_saved.empty())
      m_uniforms.setFloats(G::u_ViewportDims, m_saved.data(), unsigned(m_saved.size()));
  }
  HxSrRndNoGLPixelViewportDims(const HxSrRndNoGLPixelViewportDims&) = delete;
  HxSrRndNoGLPixelViewportDims& operator=(const HxSrRndNoGLPixelViewportDims&) = delete;

private:
  HxSrRndNoGLUniformStates& m_uniforms;
  std::vector<float> m_saved;
};
