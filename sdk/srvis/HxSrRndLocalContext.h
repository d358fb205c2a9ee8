#pragma once

#include "kit/HxRxObject.h"
#include "srvis/GLFunctions.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

class HxSrVisFrameSlice;
class HxSrVisRenderClient;
class HxSrRndNoGLShaderState;

// The local context: the GL context a rendition draws with (create, update, make current,
// present, extension queries) joined with the GL function interface. Every GL call of the
// renderer goes through one of these.
class HxSrRndLocalContext : public HxRxObject, public GLFunctions
{
public:
  ~HxSrRndLocalContext() override { delete m_extensionsRegistry; }

  // Users call this when the registry field is null, then read the field again.
  virtual void CreateExtensionRegistry() const {}
  virtual void createContext(HxSrVisRenderClient* client) = 0;
  virtual void updateContext(HxSrVisRenderClient* client) {}
  virtual void destroyContext() = 0;
  virtual bool isContextCreated() const = 0;
  virtual void makeCurrentContext() = 0;
  virtual bool pushCurrentContext() { return false; }
  virtual bool popCurrentContext() { return false; }
  virtual void presentContext() = 0;
  virtual bool isExtensionBasedEmulation() const { return false; }
  virtual bool isExtensionSupported(const char* extension) const { return false; }
  virtual void* acquireExtensionFunctionPtr(const char* function) const { return nullptr; }
  virtual HxSrRndNoGLShaderState* CreateShaderState() const { return nullptr; }
  virtual void* GetNoneDrawBuffer() { return nullptr; }
  virtual void* GetNoneReadBuffer() { return nullptr; }
  virtual void* GetFrameDrawBuffer() { return nullptr; }
  virtual void* GetFrameReadBuffer() { return nullptr; }
  virtual void DeleteDrawBuffer(void* handle) {}
  virtual void DeleteReadBuffer(void* handle) {}
  // The draws and clears that follow make only the slice's part of the frame (null: all).
  virtual void setFrameSlice(HxSrVisFrameSlice* slice) {}

  // The registry, made on first use.
  HxSrRndNoGLExtensionsRegistry* extensionsRegistry() const
  {
    if (!m_extensionsRegistry)
      CreateExtensionRegistry();
    return m_extensionsRegistry;
  }

protected:
  mutable HxSrRndNoGLExtensionsRegistry* m_extensionsRegistry = nullptr;
};
