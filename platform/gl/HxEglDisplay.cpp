#include "gl/HxEglDisplay.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <mutex>

namespace hfn::gl {
namespace {

std::string eglErrorText(const char* what)
{
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
  return text;
}

struct SurfacelessDisplay
{
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;

  SurfacelessDisplay()
  {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      error = "eglGetPlatformDisplayEXT function not found";
      return;
    }
    EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (candidate == EGL_NO_DISPLAY) {
      error = eglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
      return;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(candidate, &major, &minor)) {
      error = eglErrorText("eglInitialize");
      return;
    }
    display = candidate;
  }
};

} // namespace

EGLDisplay HxEglDisplay::surfaceless(std::string* error)
{
  static SurfacelessDisplay instance;
  if (error)
    *error = instance.error;
  return instance.display;
}

EGLContext HxEglDisplay::createCompatibilityContext(EGLDisplay display, std::string* error)
{
  if (display == EGL_NO_DISPLAY) {
    if (error)
      *error = "no EGL display";
    return EGL_NO_CONTEXT;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    if (error)
      *error = eglErrorText("eglBindAPI(OpenGL)");
    return EGL_NO_CONTEXT;
  }
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT && error)
    *error = eglErrorText("eglCreateContext");
  return context;
}

} // namespace hfn::gl
