#pragma once

#include "gl/HxGlWindowContext.h"

#include <memory>

// The local context's onscreen renderer: a context the viewer keeps, or one the renderer
// creates on the viewer's native window and releases again.
class GLES2OnscreenRenderer
{
public:
  // `view` may be null when a context is given. Null when neither is usable.
  static std::unique_ptr<GLES2OnscreenRenderer> initWithParams(const hfn::gl::HxGlNativeWindow* view,
                                                               hfn::gl::HxGlExternalContext* context, bool doubleBuffer,
                                                               unsigned width, unsigned height);
  ~GLES2OnscreenRenderer();

  GLES2OnscreenRenderer(const GLES2OnscreenRenderer&) = delete;
  GLES2OnscreenRenderer& operator=(const GLES2OnscreenRenderer&) = delete;

  bool makeCurrentContext() const;
  // Shows the frame: swaps the window's buffers, or has the viewer swap its context's.
  void flushBuffer() const;
  // True when the context is the viewer's or the size is unchanged; otherwise takes the new
  // size (the window surface follows the window by itself) and answers false.
  bool checkDims(unsigned width, unsigned height);
  // The context the renderer created (an EGLContext), for the viewer's use; null over a given one.
  void* createdContext() const;

private:
  GLES2OnscreenRenderer() = default;
  void uninit();
  void setDims(unsigned width, unsigned height);

  const hfn::gl::HxGlNativeWindow* m_view = nullptr;
  std::unique_ptr<hfn::gl::HxGlWindowContext> m_ctx;
  bool m_bReleaseCtx = false; // the renderer created the context and releases it
  unsigned m_width = 0;
  unsigned m_height = 0;
};
