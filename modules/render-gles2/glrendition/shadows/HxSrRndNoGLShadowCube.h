#pragma once

#include "shadows/HxSrRndNoGLShadowTarget.h"

// The six faces of a point light's view as one float cube map, with a depth buffer that each
// face is drawn against in turn; kept between frames and made again only when its side changes.
class HxSrRndNoGLShadowCube : public HxSrRndNoGLShadowTarget
{
public:
  HxSrRndNoGLShadowCube() = default;

  // Makes the cube `side` pixels square (kept as it is when it already is) and binds face
  // `face` (0 to 5: +x, -x, +y, -y, +z, -z) for drawing, remembering the frame buffer bound
  // before. False when it cannot be drawn into; the previous binding is then back.
  bool bindFace(const GLFunctions& gl, std::uint32_t side, unsigned face);
  // Binds all six faces at once, with a depth cube of their own, for a pass whose geometry
  // stage sends each primitive to every face (gl_Layer). False where the context cannot.
  bool bindLayered(const GLFunctions& gl, std::uint32_t side);
  void release(const GLFunctions* gl) override;

private:
  bool create(const GLFunctions& gl) override;
  bool createLayered(const GLFunctions& gl);

  std::uint32_t m_layeredFrameBuffer = 0;
  std::uint32_t m_depthCube = 0;
  bool m_layeredComplete = false;
};
