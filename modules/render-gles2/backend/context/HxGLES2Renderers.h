#pragma once

// The context's renderers behind opaque handles: an offscreen renderer (its own GL context
// drawing into a frame-buffer object) and an onscreen renderer (a window's context).
using HxGLES2RendererHandle = void*;

HxGLES2RendererHandle hxGLES2AttachCocoaPB(unsigned width, unsigned height);
void hxGLES2DetachCocoaPB(HxGLES2RendererHandle handle);
void hxGLES2MakeCurrentCocoaPB(HxGLES2RendererHandle handle);
bool hxGLES2CheckDimsCocoaPB(HxGLES2RendererHandle handle, unsigned width, unsigned height);
unsigned hxGLES2GetFrameBufferInCocoaPB(HxGLES2RendererHandle handle);

// `view` is the viewer's native window (an HxGlNativeWindow), `context` a context the
// viewer keeps (an HxGlExternalContext); either may be null.
HxGLES2RendererHandle hxGLES2AttachCocoaNS(void* view, void* context, bool doubleBuffer, unsigned width,
                                           unsigned height);
void hxGLES2DetachCocoaNS(HxGLES2RendererHandle handle);
void hxGLES2MakeCurrentCocoaNS(HxGLES2RendererHandle handle);
void* hxGLES2ExtractContextCocoaNS(HxGLES2RendererHandle handle);
void hxGLES2PresentCocoaNS(HxGLES2RendererHandle handle);
bool hxGLES2CheckDimsCocoaNS(HxGLES2RendererHandle handle, unsigned width, unsigned height);
