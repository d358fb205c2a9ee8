/*
 * Creates a GL context that has no window or surface and draws into renderbuffers of its own.
 * create() sets up display, context and frame buffer in that order and stops at the first step
 * that fails. sizeFrameBuffer() allocates the storage for both creation and resize(); a resize
 * keeps the GL names and only gives them new storage, so frameBuffer() answers the same name
 * afterwards. m_width and m_height record the last non-empty size asked for, and m_complete
 * whether the driver accepted it.
 */
#include "gl/HxEglOffscreenContext.h"

#include "gl/HxEglDisplay.h"

// Must come before both GL headers: glext.h declares the frame-buffer functions only with this
// defined, and gl.h may pull glext.h in itself.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>

namespace hfn::gl {

std::unique_ptr<HxEglOffscreenContext> HxEglOffscreenContext::create(unsigned width, unsigned height,
                                                                     std::string* error)
{
  if (width == 0 || height == 0) {
    if (error)
      *error = "empty offscreen size";
    return nullptr;
  }
  EGLDisplay display = HxEglDisplay::surfaceless(error);
  // The display's own reason stands for the context's.
  if (display == EGL_NO_DISPLAY)
    return nullptr;
  EGLContext context = HxEglDisplay::createCompatibilityContext(display, error);
  if (context == EGL_NO_CONTEXT)
    return nullptr;
  // From here the object owns the context, so the early returns below destroy it through the
  // destructor.
  std::unique_ptr<HxEglOffscreenContext> result(new HxEglOffscreenContext(display, context, width, height));
  if (!result->makeCurrent()) {
    if (error)
      *error = "eglMakeCurrent failed";
    return nullptr;
  }
  if (!result->createFrameBuffer(error))
    return nullptr;
  return result;
}

HxEglOffscreenContext::HxEglOffscreenContext(EGLDisplay display, EGLContext context, unsigned width,
                                             unsigned height)
  : m_display(display), m_context(context), m_width(width), m_height(height)
{
}

HxEglOffscreenContext::~HxEglOffscreenContext()
{
  // Freeing the frame buffer needs this context current; whichever other context the
  // caller had current is made current again afterwards.
  const EGLContext previous = eglGetCurrentContext();
  const EGLDisplay previousDisplay = eglGetCurrentDisplay();
  const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
  const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
  // m_fbo is still 0 when creation stopped before generating the names, and then there is nothing
  // to free.
  if (m_fbo && makeCurrent()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthStencilBuffer);
  }
  // EGL puts off destroying a context that is still current, so this one is released first unless
  // another takes its place.
  if (previous != EGL_NO_CONTEXT && previous != m_context)
    eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
  else if (eglGetCurrentContext() == m_context)
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(m_display, m_context);
}

bool HxEglOffscreenContext::makeCurrent() const
{
  // The frame-buffer binding is state of the context, so it comes back with the context and is not
  // set again here.
  return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

bool HxEglOffscreenContext::createFrameBuffer(std::string* error)
{
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions || !std::strstr(extensions, "GL_EXT_framebuffer_object")) {
    // Without frame-buffer objects a surfaceless context has nothing to draw into.
    if (error)
      *error = "GL_EXT_framebuffer_object extension not found";
    return false;
  }
  glGenRenderbuffers(1, &m_depthStencilBuffer);
  glGenRenderbuffers(1, &m_colorBuffer);
  glGenFramebuffers(1, &m_fbo);
  return sizeFrameBuffer(error);
}

bool HxEglOffscreenContext::sizeFrameBuffer(std::string* error)
{
  // Older errors may be pending from earlier GL calls; they are drained so that the check below
  // sees only this method's own.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencilBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(m_width), GLsizei(m_height));
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(m_width), GLsizei(m_height));
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  // One packed renderbuffer serves both depth and stencil, hence the same name at two attachment
  // points.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencilBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencilBuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Storage the driver cannot give (out of memory, past its largest size) leaves the frame
  // buffer incomplete.
  m_complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!m_complete) {
    if (error)
      *error = "offscreen frame buffer of " + std::to_string(m_width) + " by " + std::to_string(m_height) +
               " pixels incomplete";
    return false;
  }
  return true;
}

bool HxEglOffscreenContext::resize(unsigned width, unsigned height, std::string* error)
{
  if (!makeCurrent()) {
    if (error)
      *error = "eglMakeCurrent failed";
    return false;
  }
  if (width == 0 || height == 0) {
    if (error)
      *error = "empty offscreen size";
    return false;
  }
  // After a refused size the members hold that size, so comparing them alone would take an
  // incomplete frame buffer for a finished one; m_complete makes the same size be tried again.
  if (m_complete && width == m_width && height == m_height) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
  }
  m_width = width;
  m_height = height;
  return sizeFrameBuffer(error);
}

} // namespace hfn::gl
