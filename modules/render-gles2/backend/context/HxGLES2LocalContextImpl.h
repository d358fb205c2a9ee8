#pragma once

#include "context/HxGLES2Renderers.h"
#include "context/HxSrGL2LocalContext.h"

// The local context on Linux: it renders into an offscreen renderer's frame buffer, into a
// window's context, or into whatever context and frame buffer the device keeps current, as
// the render client's properties choose.
class HxGLES2LocalContextImpl : public HxSrGL2LocalContext
{
public:
  ~HxGLES2LocalContextImpl() override;

  void createContext(HxSrVisRenderClient* client) override;
  void updateContext(HxSrVisRenderClient* client) override;
  void destroyContext() override;
  bool isContextCreated() const override { return m_created; }
  void makeCurrentContext() override;
  void presentContext() override;
  bool isExtensionBasedEmulation() const override { return true; }
  bool isExtensionSupported(const char* extension) const override;
  void* acquireExtensionFunctionPtr(const char* function) const override;

  unsigned externalFrameBuffer() const { return m_externalFbo; }
  bool hasOffscreenRenderer() const { return m_offscreen != nullptr; }
  bool hasOnscreenRenderer() const { return m_onscreen != nullptr; }

private:
  bool wantsOwnContext(HxSrVisRenderClient& client);
  void attachOffscreen(HxSrVisRenderClient& client);
  void attachOnscreen(HxSrVisRenderClient& client);
  void remakeOffscreen(HxSrVisRenderClient& client, unsigned width, unsigned height);

  HxGLES2RendererHandle m_offscreen = nullptr;
  HxGLES2RendererHandle m_onscreen = nullptr;
  bool m_offscreenWanted = false;  // created offscreen, even while an empty output leaves no renderer
  unsigned m_externalFbo = 0;
  bool m_doubleBuffer = false;
  bool m_created = false;
};
