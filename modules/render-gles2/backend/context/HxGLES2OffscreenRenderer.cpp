/*
 * Gives the module a GL context that needs no window, with a frame-buffer object or an EGL pixel
 * buffer to draw into. The order of creation matters: the context is made current first, because
 * the extension test, the function lookups and the object creation that follow work on the current
 * context. A failure after the context exists drops the half-built renderer, whose destructor runs
 * uninit() and frees what had been made. Teardown borrows the thread's current context slot and
 * hands it back.
 */
#include "context/HxGLES2OffscreenRenderer.h"

#include "gl/GLES2Loader.h"
#include "gl/HxEglDisplay.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// The frame-buffer object entry points the renderer needs before the module's loader runs:
// the core ones, or the GL_EXT_framebuffer_object ones where the core ones are absent.
struct FramebufferObjectFunctions
{
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;

  // One missing pointer rules out the whole set, because createFrameBuffer() calls them without
  // further checks.
  bool complete() const
  {
    return genRenderbuffers && bindRenderbuffer && renderbufferStorage && deleteRenderbuffers && genFramebuffers &&
           bindFramebuffer && framebufferRenderbuffer && checkFramebufferStatus && deleteFramebuffers;
  }
};

// The core name is tried first and the EXT name fills the gap, function by function. When both are
// missing the pointer ends up null, which complete() detects.
template <typename Pointer>
void lookUp(Pointer& pointer, const char* name, const char* extName)
{
  void* found = GLES2_GetProcAddress(name);
  if (!found)
    found = GLES2_GetProcAddress(extName);
  pointer = reinterpret_cast<Pointer>(found);
}

// The set is looked up afresh by each caller and not stored, so uninit() gets its pointers with
// the context it is about to clean up current.
FramebufferObjectFunctions framebufferObjectFunctions()
{
  FramebufferObjectFunctions f;
  lookUp(f.genRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
  lookUp(f.bindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
  lookUp(f.renderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
  lookUp(f.deleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  lookUp(f.genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  lookUp(f.bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
  lookUp(f.framebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  lookUp(f.checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  lookUp(f.deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  return f;
}

// The context current on this thread, to be made current again after a detour.
struct CurrentContext
{
  // These initialisers run when the object is declared, so uninit() has to declare it before its
  // own makeCurrentContext(); afterwards the snapshot would hold the renderer's context instead of
  // the caller's.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
  EGLSurface read = eglGetCurrentSurface(EGL_READ);
  EGLContext context = eglGetCurrentContext();
};

} // namespace

std::unique_ptr<GLES2OffscreenRenderer> GLES2OffscreenRenderer::initWithParams(unsigned width, unsigned height)
{
  // An empty output gets no renderer at all; the local context treats the null as a state to
  // recover from when the size returns.
  if (width == 0 || height == 0)
    return nullptr;
  EGLDisplay display = hfn::gl::HxEglDisplay::surfaceless();
  if (display == EGL_NO_DISPLAY)
    return nullptr;
  EGLContext context = hfn::gl::HxEglDisplay::createCompatibilityContext(display);
  if (context == EGL_NO_CONTEXT)
    return nullptr;
  // From here the renderer owns the context, so both failure returns below destroy it through the
  // destructor. On the earlier returns there is no context to free.
  std::unique_ptr<GLES2OffscreenRenderer> renderer(new GLES2OffscreenRenderer(display, context, width, height));
  if (!renderer->makeCurrentContext() || !renderer->createDrawable())
    return nullptr;
  return renderer;
}

namespace {
// A zero-terminated attribute list in which the size names are followed by their values. The 24
// depth and 8 stencil bits match the GL_DEPTH24_STENCIL8 storage of the frame-buffer route.
const unsigned kPixelBufferFormat[] = {
    hfn::gl::NSOpenGLPFAPixelBuffer, hfn::gl::NSOpenGLPFADepthSize, 24, hfn::gl::NSOpenGLPFAStencilSize, 8, 0};
}

GLES2OffscreenRenderer::GLES2OffscreenRenderer(EGLDisplay display, EGLContext context, unsigned width, unsigned height)
    : m_display(display), m_format(kPixelBufferFormat), m_ctx(context), m_width(width), m_height(height)
{}

GLES2OffscreenRenderer::~GLES2OffscreenRenderer()
{
  uninit();
}

bool GLES2OffscreenRenderer::makeCurrentContext() const
{
  // Without a pixel buffer the context is made current with no surface, which is how the
  // frame-buffer route runs and also how initWithParams() first enters the context, before any
  // drawable exists.
  const EGLSurface surface = m_pb ? m_pb->surface() : EGL_NO_SURFACE;
  return eglMakeCurrent(m_display, surface, surface, m_ctx) == EGL_TRUE;
}

bool GLES2OffscreenRenderer::createDrawable()
{
  // Both the extension string and the full set of functions are required; if either is lacking the
  // pixel buffer is used and m_fbo stays 0.
  if (GLES2_ParseExtension("GL_EXT_framebuffer_object") && framebufferObjectFunctions().complete())
    return createFrameBuffer();
  return createPixelBuffer();
}

bool GLES2OffscreenRenderer::createFrameBuffer()
{
  const FramebufferObjectFunctions f = framebufferObjectFunctions();
  const GLsizei width = GLsizei(m_width), height = GLsizei(m_height);
  f.genRenderbuffers(1, &m_dBuf);
  f.bindRenderbuffer(GL_RENDERBUFFER, m_dBuf);
  // Depth and stencil share one packed renderbuffer, which is why m_dBuf is attached twice below,
  // once at each attachment point.
  f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  f.genRenderbuffers(1, &m_rBuf);
  f.bindRenderbuffer(GL_RENDERBUFFER, m_rBuf);
  f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  f.genFramebuffers(1, &m_fbo);
  f.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_rBuf);
  f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_dBuf);
  f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_dBuf);
  // The draw and read buffer selections are stored in the bound frame-buffer object, so they must
  // follow bindFramebuffer and need not be repeated at each later bind.
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // The new frame buffer is left bound on success. If it is incomplete, false makes
  // initWithParams() drop the renderer, and uninit() deletes the three objects.
  return f.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool GLES2OffscreenRenderer::createPixelBuffer()
{
  // A surfaceless context has no window-system buffer of its own: it draws into the pixel
  // buffer once that is made current with it.
  m_pb = hfn::gl::NSOpenGLPixelBuffer::initWithFormat(m_display, m_format, m_width, m_height);
  return m_pb && makeCurrentContext();
}

void GLES2OffscreenRenderer::uninit()
{
  // The frame buffer can only be freed with this context current; a context the caller had
  // current is made current again afterwards.
  const CurrentContext previous;
  // A renderer on the pixel-buffer route has m_fbo at 0 and skips this block, so its context is
  // not made current just for cleaning up.
  if (m_fbo && makeCurrentContext()) {
    const FramebufferObjectFunctions f = framebufferObjectFunctions();
    f.bindFramebuffer(GL_FRAMEBUFFER, 0);
    f.deleteFramebuffers(1, &m_fbo);
    f.deleteRenderbuffers(1, &m_rBuf);
    f.deleteRenderbuffers(1, &m_dBuf);
    m_fbo = m_rBuf = m_dBuf = 0;
  }
  // If the caller had a different context current, it replaces this one. If there was none, or it
  // was this very context, the thread is left with no context rather than one about to be
  // destroyed.
  if (previous.context != EGL_NO_CONTEXT && previous.context != m_ctx)
    eglMakeCurrent(previous.display, previous.draw, previous.read, previous.context);
  else
    clearDrawable();
  // The pixel buffer and context go last, once this thread has let go of them: EGL puts off the
  // real destruction of a surface or context that is still current.
  m_pb.reset();
  eglDestroyContext(m_display, m_ctx);
}

void GLES2OffscreenRenderer::clearDrawable() const
{
  // The test keeps another context on this thread from being released by mistake.
  if (eglGetCurrentContext() == m_ctx)
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
