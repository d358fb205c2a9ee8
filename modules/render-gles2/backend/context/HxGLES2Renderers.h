#pragma once

// The context's renderers behind opaque handles: an offscreen renderer (its own EGL context
// drawing into a frame-buffer object) and an onscreen renderer (an X11 window's context).
using HxGLES2RendererHandle = void*;

HxGLES2RendererHandle hxGLES2AttachEglOffscreen(unsigned width, unsigned height);
void hxGLES2DetachEglOffscreen(HxGLES2RendererHandle handle);
void hxGLES2MakeCurrentEglOffscreen(HxGLES2RendererHandle handle);
bool hxGLES2CheckDimsEglOffscreen(HxGLES2RendererHandle handle, unsigned width, unsigned height);
unsigned hxGLES2GetFrameBufferInEglOffscreen(HxGLES2RendererHandle handle);

// `view` is the viewer's native window (an HxGlNativeWindow), `context` a context the
// viewer keeps (an HxGlExternalContext); either may be null.
HxGLES2RendererHandle hxGLES2AttachX11Window(void* view, void* context, bool doubleBuffer, unsigned width,
                                             unsigned height);
void hxGLES2DetachX11Window(HxGLES2RendererHandle handle);
void hxGLES2MakeCurrentX11Window(HxGLES2RendererHandle handle);
void* hxGLES2ExtractContextX11Window(HxGLES2RendererHandle handle);
void hxGLES2PresentX11Window(HxGLES2RendererHandle handle);
bool hxGLES2CheckDimsX11Window(HxGLES2RendererHandle handle, unsigned width, unsigned height);

// The renderer entry points of the local context, under the names the module has always
// called them by (PB offscreen, NS onscreen); they forward to the EGL and X11 renderers.
inline HxGLES2RendererHandle hxGLES2AttachCocoaPB(unsigned width, unsigned height)
{
  return hxGLES2AttachEglOffscreen(width, height);
}
inline void hxGLES2DetachCocoaPB(HxGLES2RendererHandle handle)
{
  return hxGLES2DetachEglOffscreen(handle);
}
inline void hxGLES2MakeCurrentCocoaPB(HxGLES2RendererHandle handle)
{
  return hxGLES2MakeCurrentEglOffscreen(handle);
}
inline bool hxGLES2CheckDimsCocoaPB(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  return hxGLES2CheckDimsEglOffscreen(handle, width, height);
}
inline unsigned hxGLES2GetFrameBufferInCocoaPB(HxGLES2RendererHandle handle)
{
  return hxGLES2GetFrameBufferInEglOffscreen(handle);
}
inline HxGLES2RendererHandle hxGLES2AttachCocoaNS(void* view, void* context, bool doubleBuffer, unsigned width,
                                                  unsigned height)
{
  return hxGLES2AttachX11Window(view, context, doubleBuffer, width, height);
}
inline void hxGLES2DetachCocoaNS(HxGLES2RendererHandle handle)
{
  return hxGLES2DetachX11Window(handle);
}
inline void hxGLES2MakeCurrentCocoaNS(HxGLES2RendererHandle handle)
{
  return hxGLES2MakeCurrentX11Window(handle);
}
inline void* hxGLES2ExtractContextCocoaNS(HxGLES2RendererHandle handle)
{
  return hxGLES2ExtractContextX11Window(handle);
}
inline void hxGLES2PresentCocoaNS(HxGLES2RendererHandle handle)
{
  return hxGLES2PresentX11Window(handle);
}
inline bool hxGLES2CheckDimsCocoaNS(HxGLES2RendererHandle handle, unsigned width, unsigned height)
{
  return hxGLES2CheckDimsX11Window(handle, width, height);
}
