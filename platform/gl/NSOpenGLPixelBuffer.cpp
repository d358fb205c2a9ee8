/*
 * Creates an EGL pixel-buffer surface in a config that the pixel format chooses, and destroys it
 * with the object.
 */
#include "gl/NSOpenGLPixelBuffer.h"

#include "gl/NSOpenGLPixelFormat.h"

#include <cstdio>

namespace hfn::gl {

std::unique_ptr<NSOpenGLPixelBuffer> NSOpenGLPixelBuffer::initWithFormat(EGLDisplay display,
                                                                         const NSOpenGLPixelFormat& format,
                                                                         unsigned width, unsigned height,
                                                                         std::string* error)
{
  // chooseConfig has already filled `error` when it answers null.
  const EGLConfig config = format.chooseConfig(display, error);
  if (!config)
    return nullptr;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
  const EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface == EGL_NO_SURFACE) {
    if (error) {
      char text[64];
      // eglGetError reports on the latest EGL call, so it is read before any other. With a
      // four-digit code the text takes 49 characters, which fits in 64 with its end mark.
      std::snprintf(text, sizeof text, "eglCreatePbufferSurface failed (EGL error 0x%04X)",
                    static_cast<unsigned>(eglGetError()));
      *error = text;
    }
    return nullptr;
  }
  return std::unique_ptr<NSOpenGLPixelBuffer>(new NSOpenGLPixelBuffer(display, surface));
}

NSOpenGLPixelBuffer::~NSOpenGLPixelBuffer()
{
  eglDestroySurface(m_display, m_surface);
}

} // namespace hfn::gl
