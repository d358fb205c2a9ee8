#pragma once

#include <EGL/egl.h>

#include <string>

namespace hfn::gl {

// The process-wide EGL display on Mesa's surfaceless platform. Initialized on first use and
// kept for the life of the process: EGL displays are shared by every context made on them.
class HxEglDisplay
{
public:
  // The initialized display, or EGL_NO_DISPLAY when EGL or the surfaceless platform is
  // missing; `error` then tells why.
  static EGLDisplay surfaceless(std::string* error = nullptr);

  // Makes a desktop OpenGL compatibility context without a config (drawing goes to a
  // frame-buffer object) on the display. EGL_NO_CONTEXT on failure.
  static EGLContext createCompatibilityContext(EGLDisplay display, std::string* error = nullptr);
};

} // namespace hfn::gl
