#pragma once

#include <cstdint>

class GLFunctions;

// The frame buffer an overlay is drawn into and composed from: an 8-bit RGBA colour texture
// of the surface's size with depth and stencil storage. It keeps the overlay's picture from
// frame to frame, so that an overlay with nothing invalid is composed without being drawn.
class HxSrRndNoGLOverlayBuffer
{
public:
  HxSrRndNoGLOverlayBuffer() = default;
  HxSrRndNoGLOverlayBuffer(const HxSrRndNoGLOverlayBuffer&) = delete;
  HxSrRndNoGLOverlayBuffer& operator=(const HxSrRndNoGLOverlayBuffer&) = delete;

  // Makes the GL objects, or makes them again at a new size (the picture is then lost);
  // false when GL does not take them as a complete frame buffer.
  bool configure(const GLFunctions& gl, std::uint32_t width, std::uint32_t height);
  bool complete() const { return m_complete; }
  bool hasStencil() const { return m_stencil; }
  std::uint32_t colorTexture() const { return m_texture; }

  // Binds the buffer for drawing, remembering the frame buffer that was bound; `detach` binds
  // that one again.
  void attach();
  void detach();
  bool attached() const { return m_attached; }

  // Deletes the GL objects (none without a context: they went with it).
  void release(const GLFunctions* gl);

  // The colour texture holds the overlay as drawn in an earlier frame.
  bool hasPicture = false;

private:
  bool create(const GLFunctions& gl, bool packedDepthStencil);

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_width = 0, m_height = 0;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_texture = 0;
  std::uint32_t m_depthStencil = 0;
  int m_previous = 0;
  bool m_complete = false;
  bool m_stencil = false;
  bool m_attached = false;
};
