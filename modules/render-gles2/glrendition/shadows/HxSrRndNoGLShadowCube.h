#pragma once

#include <cstdint>

class GLFunctions;

// The six faces of a point light's view as one float cube map, with a depth buffer that each
// face is drawn against in turn; kept between frames and made again only when its side changes.
class HxSrRndNoGLShadowCube
{
public:
  HxSrRndNoGLShadowCube() = default;
  ~HxSrRndNoGLShadowCube();
  HxSrRndNoGLShadowCube(const HxSrRndNoGLShadowCube&) = delete;
  HxSrRndNoGLShadowCube& operator=(const HxSrRndNoGLShadowCube&) = delete;

  // Makes the cube `side` pixels square (kept as it is when it already is) and binds face
  // `face` (0 to 5: +x, -x, +y, -y, +z, -z) for drawing, remembering the frame buffer bound
  // before. False when it cannot be drawn into; the previous binding is then back.
  bool bindFace(const GLFunctions& gl, std::uint32_t side, unsigned face);
  // Binds the frame buffer that was bound before `bindFace`.
  void restorePrevious() const;
  // Deletes the GL names; the context is current (or gone, with `gl` null).
  void release(const GLFunctions* gl);

  std::uint32_t texture() const { return m_texture; }

private:
  bool create(const GLFunctions& gl, std::uint32_t side);

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_texture = 0;
  std::uint32_t m_depth = 0;
  std::uint32_t m_side = 0;
  int m_previous = 0;
  bool m_created = false;
};
