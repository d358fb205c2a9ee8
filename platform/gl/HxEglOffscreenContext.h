#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace hfn::gl {

// An offscreen GL context: a desktop compatibility context on the surfaceless EGL display
// drawing into its own frame-buffer object (RGBA8 colour, 24-bit depth, 8-bit stencil).
class HxEglOffscreenContext
{
public:
  // Creates the context and its frame buffer, leaving both current and bound.
  // Null on failure, with the reason in `error`.
  static std::unique_ptr<HxEglOffscreenContext> create(unsigned width, unsigned height, std::string* error = nullptr);
  ~HxEglOffscreenContext();

  HxEglOffscreenContext(const HxEglOffscreenContext&) = delete;
  HxEglOffscreenContext& operator=(const HxEglOffscreenContext&) = delete;

  bool makeCurrent() const;
  // Makes the context current and its frame buffer that size, bound: one context draws
  // pictures of any size in turn. False, with the reason in `error`, when the frame buffer
  // cannot take that size (it then has none).
  bool resize(unsigned width, unsigned height, std::string* error = nullptr);
  bool hasSize(unsigned width, unsigned height) const { return width == m_width && height == m_height; }
  unsigned frameBuffer() const { return m_fbo; }
  unsigned width() const { return m_width; }
  unsigned height() const { return m_height; }
  EGLContext nativeContext() const { return m_context; }

private:
  HxEglOffscreenContext(EGLDisplay display, EGLContext context, unsigned width, unsigned height);
  bool createFrameBuffer(std::string* error);
  bool sizeFrameBuffer(std::string* error);

  EGLDisplay m_display;
  EGLContext m_context;
  unsigned m_colorBuffer = 0;
  unsigned m_depthStencilBuffer = 0;
  unsigned m_fbo = 0;
  bool m_complete = false;
  unsigned m_width;
  unsigned m_height;
};

} // namespace hfn::gl
