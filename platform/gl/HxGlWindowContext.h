#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace hfn::gl {

// A GL context the viewer already owns (its Qt GL widget's context). The render module
// renders into it without creating or releasing it.
class HxGlExternalContext
{
public:
  virtual ~HxGlExternalContext() = default;
  virtual bool makeCurrent() = 0;
  virtual void swapBuffers() = 0;
};

// The native window the viewer hands over for onscreen rendering: an X11 display
// connection and a window id.
struct HxGlNativeWindow
{
  void* x11Display = nullptr;
  unsigned long window = 0;
};

// Onscreen rendering into a window: either over the viewer's own context or over a
// context this object creates on the window through EGL's X11 platform.
class HxGlWindowContext
{
public:
  // Null on failure, with the reason in `error`. With a given context, `window` may be null.
  static std::unique_ptr<HxGlWindowContext> attach(const HxGlNativeWindow* window, HxGlExternalContext* given,
                                                   bool doubleBuffer, unsigned width, unsigned height,
                                                   std::string* error = nullptr);
  ~HxGlWindowContext();

  HxGlWindowContext(const HxGlWindowContext&) = delete;
  HxGlWindowContext& operator=(const HxGlWindowContext&) = delete;

  bool makeCurrent() const;
  void present() const;
  // True when the context is the viewer's or the size is unchanged; otherwise records the
  // new size and answers false (the window surface follows the window by itself).
  bool checkDims(unsigned width, unsigned height);
  bool ownsContext() const { return m_given == nullptr; }
  // The context this object created (an EGLContext), for the viewer's use; null over a given context.
  void* createdContext() const { return m_given ? nullptr : m_context; }

private:
  HxGlWindowContext() = default;

  HxGlExternalContext* m_given = nullptr;
  EGLDisplay m_display = EGL_NO_DISPLAY;
  EGLSurface m_surface = EGL_NO_SURFACE;
  EGLContext m_context = EGL_NO_CONTEXT;
  unsigned m_width = 0;
  unsigned m_height = 0;
};

} // namespace hfn::gl
