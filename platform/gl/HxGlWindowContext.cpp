/*
 * Renders into a window either over a context handed in or over one created here with EGL on X11.
 * attach() picks the way and m_given records it: when set, calls are forwarded to it and the EGL
 * members keep their empty values. createOnWindow() writes its results straight into those
 * members, so whatever it had made before a failure is freed by the destructor. The object
 * attach() returns is already current.
 */
#include "gl/HxGlWindowContext.h"

#include "gl/NSOpenGLPixelFormat.h"

#include <EGL/eglext.h>

namespace hfn::gl {
namespace {

bool createOnWindow(const HxGlNativeWindow& window, bool doubleBuffer, EGLDisplay& display, EGLSurface& surface,
                    EGLContext& context, std::string* error)
{
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    if (error)
      *error = "eglGetPlatformDisplayEXT function not found";
    return false;
  }
  display = getPlatformDisplay(EGL_PLATFORM_X11_KHR, window.x11Display, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API)) {
    if (error)
      *error = "no EGL display for the window";
    return false;
  }
  // The double-buffer entry stands last because 0 ends the list: without double buffering the list
  // simply stops after the stencil size.
  const unsigned attributes[] = {NSOpenGLPFAWindow,
                                 NSOpenGLPFADepthSize,
                                 24,
                                 NSOpenGLPFAStencilSize,
                                 8,
                                 doubleBuffer ? NSOpenGLPFADoubleBuffer : 0u,
                                 0};
  const NSOpenGLPixelFormat format(attributes);
  const EGLConfig config = format.chooseConfig(display);
  if (!config) {
    if (error)
      *error = "no window pixel format";
    return false;
  }
  const EGLint surfaceAttributes[] = {EGL_RENDER_BUFFER, format.doubleBuffer() ? EGL_BACK_BUFFER : EGL_SINGLE_BUFFER,
                                      EGL_NONE};
  surface = eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(window.window), surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  // Checked together after both calls; if just one of them succeeded, its handle is already in the
  // caller's variable and can be destroyed from there.
  if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) {
    if (error)
      *error = "can't create a context on the window";
    return false;
  }
  return true;
}

} // namespace

std::unique_ptr<HxGlWindowContext> HxGlWindowContext::attach(const HxGlNativeWindow* window, HxGlExternalContext* given,
                                                             bool doubleBuffer, unsigned width, unsigned height,
                                                             std::string* error)
{
  std::unique_ptr<HxGlWindowContext> result(new HxGlWindowContext);
  result->m_width = width;
  result->m_height = height;
  if (given) {
    result->m_given = given;
  } else if (!window || !window->window ||
             !createOnWindow(*window, doubleBuffer, result->m_display, result->m_surface, result->m_context, error)) {
    // A reason from createOnWindow() stands; the string is filled only when it is empty.
    if (error && error->empty())
      *error = "no window";
    return nullptr;
  }
  if (!result->makeCurrent()) {
    if (error)
      *error = "can't make the window context current";
    return nullptr;
  }
  return result;
}

HxGlWindowContext::~HxGlWindowContext()
{
  // Without a display of its own the object has nothing to release: a given context belongs to the
  // caller.
  if (m_display == EGL_NO_DISPLAY)
    return;
  // Released first, since EGL puts off destroying a context or surface that is still current.
  if (eglGetCurrentContext() == m_context)
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_surface != EGL_NO_SURFACE)
    eglDestroySurface(m_display, m_surface);
  if (m_context != EGL_NO_CONTEXT)
    eglDestroyContext(m_display, m_context);
}

bool HxGlWindowContext::makeCurrent() const
{
  if (m_given)
    return m_given->makeCurrent();
  return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void HxGlWindowContext::present() const
{
  if (m_given)
    m_given->swapBuffers();
  else
    eglSwapBuffers(m_display, m_surface);
}

bool HxGlWindowContext::checkDims(unsigned width, unsigned height)
{
  // After attaching at 32 by 32, a call with 64 by 32 answers false and records it; the next call
  // with 64 by 32 answers true.
  if (m_given || (width == m_width && height == m_height))
    return true;
  m_width = width;
  m_height = height;
  return false;
}

} // namespace hfn::gl
