/*
 * Translates a 0-ended attribute list into the list eglChooseConfig takes, and later picks a
 * config with it. m_config is filled only once the whole list has been read, so an early return
 * leaves it empty, which is what isValid() tests.
 */
#include "gl/NSOpenGLPixelFormat.h"

namespace hfn::gl {
namespace {

void fail(std::string* error, const std::string& why)
{
  if (error)
    *error = why;
}

} // namespace

NSOpenGLPixelFormat::NSOpenGLPixelFormat(const unsigned* attributes, std::string* error)
{
  EGLint surfaceType = 0;
  std::vector<EGLint> sizes;
  for (const unsigned* at = attributes; at && *at; ++at) {
    switch (*at) {
    case NSOpenGLPFADoubleBuffer: m_doubleBuffer = true; break;
    case NSOpenGLPFAWindow: surfaceType |= EGL_WINDOW_BIT; break;
    case NSOpenGLPFAPixelBuffer: surfaceType |= EGL_PBUFFER_BIT; break;
    case NSOpenGLPFADepthSize:
    case NSOpenGLPFAStencilSize:
      // Since 0 ends the list, a size of 0 can't be told from a missing one.
      if (!at[1]) {
        fail(error, "a pixel format size is missing");
        return;
      }
      sizes.insert(sizes.end(), {*at == NSOpenGLPFADepthSize ? EGL_DEPTH_SIZE : EGL_STENCIL_SIZE, EGLint(at[1])});
      // Steps over the size: in {12, 24, 0} the 24 is not read as an attribute.
      ++at;
      break;
    default: fail(error, "unknown pixel format attribute " + std::to_string(*at)); return;
    }
  }
  m_config = {
      EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8};
  // With no surface type given, EGL's default applies, which asks for window support.
  if (surfaceType)
    m_config.insert(m_config.end(), {EGL_SURFACE_TYPE, surfaceType});
  m_config.insert(m_config.end(), sizes.begin(), sizes.end());
  m_config.push_back(EGL_NONE);
}

EGLConfig NSOpenGLPixelFormat::chooseConfig(EGLDisplay display, std::string* error) const
{
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count is tested as well.
  if (!isValid() || display == EGL_NO_DISPLAY || !eglChooseConfig(display, m_config.data(), &config, 1, &count) ||
      count < 1) {
    fail(error, "no config of the pixel format");
    return nullptr;
  }
  return config;
}

} // namespace hfn::gl
