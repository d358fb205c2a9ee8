#include "gl/HxEglDisplay.h"

#include <EGL/eglext.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace hfn::gl {
namespace {

std::string eglErrorText(const char* what)
{
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
  return text;
}

// Mesa's software rasterizer starts a thread for every processor when its display is made,
// and each takes some 150 MB of address space (its stack and a heap of its own). Under a limit
// of address space the threads took it all (16 of them 2.3 GB): no frame buffer could be had
// after them, and under a tighter limit the driver ended the program while it made them.
// Unless the user chose their number, they are as many as half the room the limit leaves.
void fitRasterizerThreadsToAddressSpace()
{
  constexpr std::uint64_t kThreadSpace = 160ull << 20;
  rlimit limit{};
  if (std::getenv("LP_NUM_THREADS") || getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return;
  std::uint64_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const std::uint64_t held = pages * std::uint64_t(sysconf(_SC_PAGESIZE));
  const std::uint64_t room = std::uint64_t(limit.rlim_cur) > held ? std::uint64_t(limit.rlim_cur) - held : 0;
  const std::uint64_t threads =
      std::min<std::uint64_t>(room / 2 / kThreadSpace, std::max(1u, std::thread::hardware_concurrency()));
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

struct SurfacelessDisplay
{
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;

  SurfacelessDisplay()
  {
    fitRasterizerThreadsToAddressSpace();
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
