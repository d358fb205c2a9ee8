#pragma once

#include "shadows/HxSrRndNoGLShadowTarget.h"

// A frame buffer that outlives a frame: one float colour texture (the depth, or its two
// moments, as the light sees the scene) and a depth buffer, or a depth texture alone (window
// depth, for maps that need no distance and contexts that cannot draw into float textures).
// Shadow maps and the faces a point light is rendered into are kept in these between frames
// and made again only when their size or kind changes.
class HxSrRndNoGLShadowMap : public HxSrRndNoGLShadowTarget
{
public:
  HxSrRndNoGLShadowMap() = default;

  // Makes the target `width` x `height` (kept as it is when it already is) and binds it for
  // drawing, remembering the frame buffer bound before. False when it cannot be drawn into;
  // the previous binding is then back.
  bool bind(const GLFunctions& gl, std::uint32_t width, std::uint32_t height, bool depthOnly = false);
  // The map is the depth texture, without a colour texture.
  bool depthOnly() const { return m_depthOnly; }

private:
  bool create(const GLFunctions& gl) override;
  bool createDepthOnly(const GLFunctions& gl);

  bool m_depthOnly = false;
};
