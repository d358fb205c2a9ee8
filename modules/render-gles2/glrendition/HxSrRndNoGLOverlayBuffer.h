#pragma once

#include <cstdint>

class GLFunctions;

// The frame buffer an overlay is drawn into and composed from: an 8-bit RGBA colour texture
// of the surface's size with depth and stencil storage (a texture when the overlay's depth is
// merged into the surface's). It keeps the overlay's picture from
// frame to frame, so that an overlay with nothing invalid is composed without being drawn.
class HxSrRndNoGLOverlayBuffer
{
public:
  HxSrRndNoGLOverlayBuffer() = default;
  HxSrRndNoGLOverlayBuffer(const HxSrRndNoGLOverlayBuffer&) = delete;
  HxSrRndNoGLOverlayBuffer& operator=(const HxSrRndNoGLOverlayBuffer&) = delete;

  // Makes the GL objects, or makes them again at a new size or depth kind (the picture is then
  // lost); false when GL does not take them as a complete frame buffer. `depthTexture` asks for
  // the depth in a texture, which falls back to storage that cannot be read.
  bool configure(const GLFunctions& gl, std::uint32_t width, std::uint32_t height, bool depthTexture = false);
  bool complete() const { return m_complete; }
  bool hasStencil() const { return m_stencil; }
  std::uint32_t colorTexture() const { return m_texture; }
  // The depth (window depth in the red channel) or 0 when it is not a texture.
  std::uint32_t depthTexture() const { return m_depthTexture; }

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
  enum Depth { kDepthTexture, kPackedRenderbuffer, kDepthRenderbuffer };
  bool create(const GLFunctions& gl, Depth depth);
  // A texture of the buffer's size.
  std::uint32_t makeTexture(const GLFunctions& gl, int internalFormat, unsigned format, unsigned type) const;

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_width = 0, m_height = 0;
  std::uint32_t m_frameBuffer = 0;
  std::uint32_t m_texture = 0;
  std::uint32_t m_depthStencil = 0;
  std::uint32_t m_depthTexture = 0;
  bool m_wantsDepthTexture = false;
  int m_previous = 0;
  bool m_complete = false;
  bool m_stencil = false;
  bool m_attached = false;
};
