#pragma once

#include <cstdint>

class GLFunctions;

// A frame buffer that outlives a frame: one float colour texture (the depth, or its two
// moments, as the light sees the scene) and a depth buffer. Shadow maps and the faces a point
// light is rendered into are kept in these between frames and made again only when their
// size changes.
class HxSrRndNoGLShadowMap
{
public:
  HxSrRndNoGLShadowMap() = default;
  ~HxSrRndNoGLShadowMap();
  HxSrRndNoGLShadowMap(const HxSrRndNoGLShadowMap&) = delete;
  HxSrRndNoGLShadowMap& operator=(const HxSrRndNoGLShadowMap&) = delete;

  // Makes the target `width` x `height` (kept as it is when it already is) and binds it for
  // drawing, remembering the frame buffer bound before. False when it cannot be drawn into;
  // the previous binding is then back.
  bool bind(const GLFunctions& gl, std::uint32_t width, std::uint32_t height);
  // Binds the frame buffer that was bound before `bind`.
  void restorePrevious() const;
  // Deletes the GL names; the context is current (or gone, with `gl` null).
  void release(const GLFunctions* gl);

  std::uint32_t texture() const { return m_texture; }
  std::uint32_t width() const { return m_width; }
  std::uint32_t height() const { return m_height; }

private:
  bool create(const GLFunctions& gl, std::uint32_t width, std::uint32_t height);

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_texture = 0;
  std::uint32_t m_depth = 0;
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  int m_previous = 0;
  bool m_complete = false;
};
