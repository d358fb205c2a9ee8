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

private:
  bool create(const GLFunctions& gl) override;
};
