/*
 * Turns the two renderer classes into plain functions on untyped handles, so that callers need
 * neither class. An attach function hands ownership to the caller, who must pass the handle to the
 * detach function of the same kind. Null handles are accepted throughout.
 */
#include "context/HxGLES2Renderers.h"

#include "context/HxGLES2OffscreenRenderer.h"
#include "context/HxGLES2OnscreenRenderer.h"

using hfn::gl::HxGlExternalContext;
using hfn::gl::HxGlNativeWindow;

namespace {

// The cast cannot check the handle's kind; one from the window attach function must not come here.
GLES2OffscreenRenderer* offscreen(HxGLES2RendererHandle handle)
{
  return static_cast<GLES2OffscreenRenderer*>(handle);
}

GLES2OnscreenRenderer* onscreen(HxGLES2RendererHandle handle)
{
  return static_cast<GLES2OnscreenRenderer*>(handle);
}

} // namespace

HxGLES2RendererHandle hxGLES2AttachEglOffscreen(unsigned width, unsigned height)
{
  // release() gives up the smart pointer's ownership; a failed creation comes out as a null
  // handle.
  return GLES2OffscreenRenderer::initWithParams(width, height).release();
}

void hxGLES2DetachEglOffscreen(HxGLES2RendererHandle handle)
{
  delete offscreen(handle);
}

void hxGLES2MakeCurrentEglOffscreen(HxGLES2RendererHandle handle)
{
  if (handle)
    offscreen(handle)->makeCurrentContext();
}

bool hxGLES2CheckDimsEglOffscreen(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  // A null handle reports a mismatch here, whereas the window version reports a match, having
  // nothing to resize.
  return handle && offscreen(handle)->hasDims(width, height);
}

unsigned hxGLES2GetFrameBufferInEglOffscreen(HxGLES2RendererHandle handle)
{
  // 0 stands for no renderer as well as for one drawing into a pixel buffer.
  return handle ? offscreen(handle)->getM_fbo() : 0;
}

HxGLES2RendererHandle hxGLES2AttachX11Window(void* view, void* context, bool doubleBuffer, unsigned width,
                                             unsigned height)
{
  return GLES2OnscreenRenderer::initWithParams(static_cast<const HxGlNativeWindow*>(view),
                                               static_cast<HxGlExternalContext*>(context), doubleBuffer, width, height)
      .release();
}

void hxGLES2DetachX11Window(HxGLES2RendererHandle handle)
{
  delete onscreen(handle);
}

void hxGLES2MakeCurrentX11Window(HxGLES2RendererHandle handle)
{
  if (handle)
    onscreen(handle)->makeCurrentContext();
}

void* hxGLES2ExtractContextX11Window(HxGLES2RendererHandle handle)
{
  return handle ? onscreen(handle)->createdContext() : nullptr;
}

void hxGLES2PresentX11Window(HxGLES2RendererHandle handle)
{
  if (handle)
    onscreen(handle)->flushBuffer();
}

bool hxGLES2CheckDimsX11Window(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  return !handle || onscreen(handle)->checkDims(width, height);
}
