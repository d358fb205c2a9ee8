#include "context/HxGLES2Renderers.h"

#include "gl/HxEglOffscreenContext.h"
#include "gl/HxGlWindowContext.h"

using hfn::gl::HxEglOffscreenContext;
using hfn::gl::HxGlExternalContext;
using hfn::gl::HxGlNativeWindow;
using hfn::gl::HxGlWindowContext;

namespace {

HxEglOffscreenContext* offscreen(HxGLES2RendererHandle handle)
{
  return static_cast<HxEglOffscreenContext*>(handle);
}

HxGlWindowContext* onscreen(HxGLES2RendererHandle handle)
{
  return static_cast<HxGlWindowContext*>(handle);
}

} // namespace

HxGLES2RendererHandle hxGLES2AttachEglOffscreen(unsigned width, unsigned height)
{
  return HxEglOffscreenContext::create(width, height).release();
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
  return HxGlWindowContext::attach(static_cast<const HxGlNativeWindow*>(view),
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
