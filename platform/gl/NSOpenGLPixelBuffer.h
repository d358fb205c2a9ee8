#pragma once
// The pixel buffer a context without frame-buffer objects draws into, as the render module
// was written against it, replaced by an EGL pixel-buffer surface.

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace hfn::gl {

class NSOpenGLPixelFormat;

class NSOpenGLPixelBuffer
{
public:
  // A buffer of the size in a config of the format on the display; null (`error` says why)
  // when the display has no such config or refuses the size.
  static std::unique_ptr<NSOpenGLPixelBuffer> initWithFormat(EGLDisplay display, const NSOpenGLPixelFormat& format,
                                                             unsigned width, unsigned height,
                                                             std::string* error = nullptr);
  ~NSOpenGLPixelBuffer();

  NSOpenGLPixelBuffer(const NSOpenGLPixelBuffer&) = delete;
  NSOpenGLPixelBuffer& operator=(const NSOpenGLPixelBuffer&) = delete;

  EGLSurface surface() const { return m_surface; }

private:
  NSOpenGLPixelBuffer(EGLDisplay display, EGLSurface surface) : m_display(display), m_surface(surface) {}

  EGLDisplay m_display;
  EGLSurface m_surface;
};

} // namespace hfn::gl
