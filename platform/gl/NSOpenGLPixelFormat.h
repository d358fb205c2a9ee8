#pragma once
// The pixel format the renderers describe their drawables with, as the render module was
// written against it, replaced by an EGL config chosen from the same attribute list.

#include <EGL/egl.h>

#include <string>
#include <vector>

namespace hfn::gl {

// The attributes of a pixel format's list, which 0 ends; a size follows its attribute.
enum NSOpenGLPixelFormatAttribute : unsigned
{
  NSOpenGLPFADoubleBuffer = 5,
  NSOpenGLPFADepthSize = 12,
  NSOpenGLPFAStencilSize = 13,
  NSOpenGLPFAWindow = 80,
  NSOpenGLPFAPixelBuffer = 90,
};

// A desktop OpenGL format of 8-bit RGBA colour with what the list asks for: the drawables it
// serves (a window, a pixel buffer), the depth and stencil sizes and a back buffer.
class NSOpenGLPixelFormat
{
public:
  // An invalid format (`error` says why) for an attribute it does not know or a size missing.
  explicit NSOpenGLPixelFormat(const unsigned* attributes, std::string* error = nullptr);

  bool isValid() const { return !m_config.empty(); }
  bool doubleBuffer() const { return m_doubleBuffer; }
  // The EGL config attributes, EGL_NONE ended; empty for an invalid format.
  const std::vector<EGLint>& configAttributes() const { return m_config; }
  // The display's first config of the format; null when there is none.
  EGLConfig chooseConfig(EGLDisplay display, std::string* error = nullptr) const;

private:
  std::vector<EGLint> m_config;
  bool m_doubleBuffer = false;
};

} // namespace hfn::gl
