#pragma once

#include <cstdint>

class HxSrRndLocalContext;

// Texture units as the rendition hands them out: the frame buffer generates and binds its
// textures through them.
class HxSrRndNoGLSamplersManager
{
public:
  virtual ~HxSrRndNoGLSamplersManager() = default;
  // Generates a texture name and binds it on a free unit for `target`; false when no unit is free.
  virtual bool activateTextureUnitForGen(std::uint32_t& texture, std::uint32_t target) = 0;
  // Binds an existing texture on a unit for drawing with the given shader value and stage.
  virtual bool activateTextureUnitForDraw(std::uint32_t texture, int shaderValue, int stage, std::uint32_t target) = 0;
  virtual void deactivateTextureUnit() = 0;
};

// The rendition's multi-buffer operation state, as far as frame buffers use it.
class HxSrRndNoGLMultiBufOperation
{
public:
  virtual ~HxSrRndNoGLMultiBufOperation() = default;
  virtual HxSrRndLocalContext* localContext() const = 0;
  // Sends the complete stencil state again (after a new framebuffer was bound).
  virtual void resendStencilState() = 0;
};

// What the rendition tells its frame buffers at each device update.
struct HxSrRndNoGLFrameBufferContext
{
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t frameBuffer = 0; // the GL framebuffer currently bound
  HxSrRndNoGLMultiBufOperation* stateSet = nullptr;
  HxSrRndNoGLSamplersManager* samplersManager = nullptr;
};
