/*
 * Wraps one window context, either created on the viewer's window or supplied by the viewer, and
 * passes current, present and size requests to it. m_bReleaseCtx records which case holds and
 * steers both release and size tracking.
 */
#include "context/HxGLES2OnscreenRenderer.h"

using hfn::gl::HxGlExternalContext;
using hfn::gl::HxGlNativeWindow;
using hfn::gl::HxGlWindowContext;

std::unique_ptr<GLES2OnscreenRenderer> GLES2OnscreenRenderer::initWithParams(const HxGlNativeWindow* view,
                                                                             HxGlExternalContext* context,
                                                                             bool doubleBuffer, unsigned width,
                                                                             unsigned height)
{
  std::unique_ptr<GLES2OnscreenRenderer> renderer(new GLES2OnscreenRenderer);
  // A given context wins: the view is then withheld, so attach() does not receive both.
  renderer->m_ctx = HxGlWindowContext::attach(context ? nullptr : view, context, doubleBuffer, width, height);
  if (!renderer->m_ctx)
    return nullptr;
  renderer->m_view = view;
  renderer->m_bReleaseCtx = context == nullptr;
  renderer->setDims(width, height);
  return renderer;
}

GLES2OnscreenRenderer::~GLES2OnscreenRenderer()
{
  uninit();
}

void GLES2OnscreenRenderer::uninit()
{
  // A context the viewer gave is left as it is; the wrapper around it owns nothing.
  if (m_bReleaseCtx)
    m_ctx.reset();
}

bool GLES2OnscreenRenderer::makeCurrentContext() const
{
  // m_ctx is non-null in a finished renderer, since initWithParams() returns none without it; the
  // calls here rely on that.
  return m_ctx->makeCurrent();
}

void GLES2OnscreenRenderer::flushBuffer() const
{
  m_ctx->present();
}

bool GLES2OnscreenRenderer::checkDims(unsigned width, unsigned height)
{
  // On a created context, going from 800x600 to 1024x768 answers false once; the same size asked
  // again answers true.
  if (!m_bReleaseCtx || (width == m_width && height == m_height))
    return true;
  setDims(width, height);
  return false;
}

void GLES2OnscreenRenderer::setDims(unsigned width, unsigned height)
{
  m_width = width;
  m_height = height;
}

void* GLES2OnscreenRenderer::createdContext() const
{
  return m_ctx->createdContext();
}
