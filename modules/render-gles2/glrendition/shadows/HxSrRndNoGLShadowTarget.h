#pragma once

#include <cstdint>

class GLFunctions;

// What the kept shadow frame buffers share: a frame buffer with one float colour texture and a
// depth render buffer, the frame buffer bound before it (put back by `restorePrevious`) and
// the GL names, deleted by `release` or left to a context that is gone.
class HxSrRndNoGLShadowTarget
{
public:
  HxSrRndNoGLShadowTarget(const HxSrRndNoGLShadowTarget&) = delete;
  HxSrRndNoGLShadowTarget& operator=(const HxSrRndNoGLShadowTarget&) = delete;

  // Binds the frame buffer that was bound before the target was.
  void restorePrevious() const;
  // Deletes the GL names; the context is current (or gone, with `gl` null).
  virtual void release(const GLFunctions* gl);

  std::uint32_t texture() const { return m_texture; }
  std::uint32_t width() const { return m_width; }
  std::uint32_t height() const { return m_height; }

protected:
  HxSrRndNoGLShadowTarget() = default;
  // Names left here belong to a context that is gone: the rendition releases them before.
  virtual ~HxSrRndNoGLShadowTarget() { HxSrRndNoGLShadowTarget::release(nullptr); }

  // Remembers the frame buffer bound now; makes the target again (through `create`) when it is
  // of another context or size. Whether it was made.
  bool prepare(const GLFunctions& gl, std::uint32_t width, std::uint32_t height);
  // Makes the colour texture and the depth buffer of the bound frame buffer, of the target's size.
  virtual bool create(const GLFunctions& gl) = 0;
  // A depth render buffer of the target's size, attached to its frame buffer (bound).
  void attachDepth(const GLFunctions& gl);

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_texture = 0;
  std::uint32_t m_depth = 0;
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  int m_previous = 0;
  bool m_complete = false;
};
