#pragma once

#include "gl/NSOpenGLPixelBuffer.h"
#include "gl/NSOpenGLPixelFormat.h"

#include <EGL/egl.h>

#include <memory>

// The local context's offscreen renderer: its own desktop GL context on the surfaceless EGL
// display, drawing into a frame-buffer object of an RGBA8 colour renderbuffer and a 24/8
// depth-stencil renderbuffer of the output size, or, where the context has no frame-buffer
// objects, into an EGL pixel buffer of that size and format (its frame buffer is then 0).
class GLES2OffscreenRenderer
{
public:
  // Creates the context, makes it current and leaves its frame buffer bound. Null when there
  // is no context, the size is empty or neither a frame buffer nor a pixel buffer can be made.
  static std::unique_ptr<GLES2OffscreenRenderer> initWithParams(unsigned width, unsigned height);
  ~GLES2OffscreenRenderer();

  GLES2OffscreenRenderer(const GLES2OffscreenRenderer&) = delete;
  GLES2OffscreenRenderer& operator=(const GLES2OffscreenRenderer&) = delete;

  bool makeCurrentContext() const;
  unsigned getM_fbo() const { return m_fbo; }
  bool hasDims(unsigned width, unsigned height) const { return width == m_width && height == m_height; }

private:
  GLES2OffscreenRenderer(EGLDisplay display, EGLContext context, unsigned width, unsigned height);
  bool createDrawable();
  bool createFrameBuffer();
  bool createPixelBuffer();
  void uninit();
  // Lets go of the context on this thread when it is the current one.
  void clearDrawable() const;

  EGLDisplay m_display;
  hfn::gl::NSOpenGLPixelFormat m_format;              // of the pixel buffer
  std::unique_ptr<hfn::gl::NSOpenGLPixelBuffer> m_pb; // only without frame-buffer objects
  EGLContext m_ctx;
  unsigned m_rBuf = 0; // colour renderbuffer
  unsigned m_dBuf = 0; // depth-stencil renderbuffer
  unsigned m_fbo = 0;
  unsigned m_width;
  unsigned m_height;
};
