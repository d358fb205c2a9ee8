#include "context/HxGLES2Renderers.h"

#include "gl/HxEglOffscreenContext.h"
#include "gl/HxGlWindowContext.h"

using hfn::gl::HxGlExternalContext;
using hfn::gl::HxGlNativeWindow;

namespace {

// The objects behind the handles: the platform layer's contexts do all a renderer does here
// (own or borrow the context, keep the frame buffer and the size).
using GLES2OffscreenRenderer = hfn::gl::HxEglOffscreenContext;
using GLES2OnscreenRenderer = hfn::gl::HxGlWindowContext;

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
  return GLES2OffscreenRenderer::create(width, height).release();
}

void hxGLES2DetachEglOffscreen(HxGLES2RendererHandle handle)
{
  delete offscreen(handle);
}

void hxGLES2MakeCurrentEglOffscreen(HxGLES2RendererHandle handle)
{
  if (handle)
    offscreen(handle)->makeCurrent();
}

bool hxGLES2CheckDimsEglOffscreen(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  return handle && offscreen(handle)->hasSize(width, height);
}

unsigned hxGLES2GetFrameBufferInEglOffscreen(HxGLES2RendererHandle handle)
{
  return handle ? offscreen(handle)->frameBuffer() : 0;
}

HxGLES2RendererHandle hxGLES2AttachX11Window(void* view, void* context, bool doubleBuffer, unsigned width,
                                             unsigned height)
{
  return GLES2OnscreenRenderer::attach(static_cast<const HxGlNativeWindow*>(view),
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
    onscreen(handle)->makeCurrent();
}

void* hxGLES2ExtractContextX11Window(HxGLES2RendererHandle handle)
{
  return handle ? onscreen(handle)->createdContext() : nullptr;
}

void hxGLES2PresentX11Window(HxGLES2RendererHandle handle)
{
  if (handle)
    onscreen(handle)->present();
}

bool hxGLES2CheckDimsX11Window(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  return !handle || onscreen(handle)->checkDims(width, height);
}
