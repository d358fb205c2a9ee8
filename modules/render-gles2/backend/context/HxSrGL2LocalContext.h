#pragma once

#include "context/HxSrGL2StateCache.h"
#include "kit/HxSmartPtr.h"
#include "srvis/HxSrRndLocalContext.h"

#include <unordered_map>
#include <vector>

// The GL half of the local context over OpenGL: each operation is one call of its GL
// function; framebuffer objects and single-precision depth go through the entry points
// looked up at run time. The context half comes from the platform context. Depth test,
// polygon offset and buffer bindings go through a state cache that holds each change until a
// call depends on it.
class HxSrGL2LocalContext : public HxSrRndLocalContext
{
public:
  ~HxSrGL2LocalContext() override;

  // Makes the platform context and lets it create its GL context for the client. The result
  // is the context object even when creation reported an error.
  static HxSmartPtr<HxSrGL2LocalContext> createLocalContext(HxSrVisRenderClient* client);

  void CreateExtensionRegistry() const override;
  HxSrRndNoGLShaderState* CreateShaderState() const override;
  HxOpenGLResetDrawBuffer* GetDrawBuffersExt(HxSrRndNoGLExtensionsRegistry& registry, int count, const Enum* buffers,
                                             bool keepBackBuffer) override;
  void* GetNoneDrawBuffer() override;
  void* GetNoneReadBuffer() override;
  void* GetFrameDrawBuffer() override;
  void* GetFrameReadBuffer() override;
  void DeleteDrawBuffer(void* handle) override;
  void DeleteReadBuffer(void* handle) override;

  void invalidateStateCache() const override;
  void setFrameSlice(HxSrVisFrameSlice* slice) override;

  Enum noglGetError() const override;
  void noglEnable(Enum cap) const override;
  void noglDisable(Enum cap) const override;
  void noglStencilFunc(Enum func, int ref, std::uint32_t mask) const override;
  void noglStencilMask(std::uint32_t mask) const override;
  void noglStencilOp(Enum fail, Enum zfail, Enum zpass) const override;
  void noglClearStencil(int s) const override;
  void noglClear(Bitfield mask) const override;
  void noglDepthFunc(Enum func) const override;
  void noglDepthMask(Boolean flag) const override;
  void noglDepthRangef(float zNear, float zFar) const override;
  void noglClearDepthf(float depth) const override;
  void noglColorMask(Boolean r, Boolean g, Boolean b, Boolean a) const override;
  void noglClearColor(float r, float g, float b, float a) const override;
  void noglBlendFunc(Enum sfactor, Enum dfactor) const override;
  void noglBlendFuncSeparate(Enum srcRGB, Enum dstRGB, Enum srcAlpha, Enum dstAlpha) const override;
  void noglBlendEquation(Enum mode) const override;
  void noglBlendEquationSeparate(Enum modeRGB, Enum modeAlpha) const override;
  void noglBlendColor(float r, float g, float b, float a) const override;
  void noglPolygonOffset(float factor, float units) const override;
  void noglCullFace(Enum mode) const override;
  void noglScissor(int x, int y, int width, int height) const override;
  void noglActiveTexture(Enum texture) const override;
  void noglTexParameteri(Enum target, Enum pname, int param) const override;
  void noglGenTextures(int n, std::uint32_t* textures) const override;
  void noglBindTexture(Enum target, std::uint32_t texture) const override;
  void noglTexImage2D(Enum target, int level, int internalformat, int width, int height, int border, Enum format,
                      Enum type, const void* pixels) const override;
  void noglDeleteTextures(int n, const std::uint32_t* textures) const override;
  void noglPixelStorei(Enum pname, int param) const override;
  void noglReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) const override;
  void noglGenFramebuffers(int n, std::uint32_t* framebuffers) const override;
  void noglBindFramebuffer(Enum target, std::uint32_t framebuffer) const override;
  void noglFramebufferTexture(Enum target, Enum attachment, std::uint32_t texture, int level) const override;
  void noglFramebufferTexture2D(Enum target, Enum attachment, Enum textarget, std::uint32_t texture,
                                int level) const override;
  void noglFramebufferRenderbuffer(Enum target, Enum attachment, Enum renderbuffertarget,
                                   std::uint32_t renderbuffer) const override;
  void noglDeleteRenderbuffers(int n, const std::uint32_t* renderbuffers) const override;
  void noglGenRenderbuffers(int n, std::uint32_t* renderbuffers) const override;
  void noglBindRenderbuffer(Enum target, std::uint32_t renderbuffer) const override;
  void noglRenderbufferStorage(Enum target, Enum internalformat, int width, int height) const override;
  Enum noglCheckFramebufferStatus(Enum target) const override;
  void noglDeleteFramebuffers(int n, const std::uint32_t* framebuffers) const override;
  void noglViewport(int x, int y, int width, int height) const override;
  void noglGetIntegerv(Enum pname, int* params) const override;
  void noglDrawArrays(Enum mode, int first, int count) const override;
  void noglBindBuffer(Enum target, std::uint32_t buffer) const override;
  void noglGenBuffers(int n, std::uint32_t* buffers) const override;
  void noglBufferData(Enum target, SizeIPtr size, const void* data, Enum usage) const override;
  void* noglFenceSync() const override;
  void noglClientWaitSync(void* sync) const override;
  void noglDeleteSync(void* sync) const override;
  void noglBufferSubData(Enum target, SizeIPtr offset, SizeIPtr size, const void* data) const override;
  bool noglGetBufferSubData(Enum target, SizeIPtr offset, SizeIPtr size, void* data) const override;
  bool noglBufferHolds(Enum target, SizeIPtr size) const override;
  void noglDeleteBuffers(int n, const std::uint32_t* buffers) const override;
  void* noglBufferDataMapped(Enum target, SizeIPtr size, const void* data) const override;
  bool noglBufferDataPinned(std::uint32_t name, SizeIPtr size, void* block) const override;
  void noglVertexAttribPointer(std::uint32_t index, int size, Enum type, Boolean normalized, int stride,
                               const void* pointer) const override;
  void noglEnableVertexAttribArray(std::uint32_t index) const override;
  void noglDisableVertexAttribArray(std::uint32_t index) const override;
  const std::uint8_t* noglGetString(Enum name) const override;
  void noglGetFloatv(Enum pname, float* params) const override;
  void noglLineWidth(float width) const override;
  void noglHint(Enum target, Enum mode) const override;
  void noglTexParameterfv(Enum target, Enum pname, const float* params) const override;
  void noglDrawElements(Enum mode, int count, Enum type, const void* indices) const override;
  void noglDrawRangeElements(Enum mode, std::uint32_t start, std::uint32_t end, int count, Enum type,
                             const void* indices) const override;
  void noglUniform1f(int location, float v0) const override;
  void noglUniform1fv(int location, int count, const float* value) const override;
  void noglUniform2f(int location, float v0, float v1) const override;
  void noglUniform2fv(int location, int count, const float* value) const override;
  void noglUniform3f(int location, float v0, float v1, float v2) const override;
  void noglUniform3fv(int location, int count, const float* value) const override;
  void noglUniform4f(int location, float v0, float v1, float v2, float v3) const override;
  void noglUniform4fv(int location, int count, const float* value) const override;
  void noglUniform1i(int location, int v0) const override;
  void noglUniform1iv(int location, int count, const int* value) const override;
  void noglUniform4iv(int location, int count, const int* value) const override;
  void noglUniformMatrix3fv(int location, int count, Boolean transpose, const float* value) const override;
  void noglUniformMatrix4fv(int location, int count, Boolean transpose, const float* value) const override;
  void noglUseProgram(std::uint32_t program) const override;

private:
  // A draw the frame's slice leaves out is counted and not made; one made is counted after.
  // A draw is told to the slice by its mode, range and buffer.
  bool slicedOut(std::uint64_t identity) const;
  void countSliced(std::uint64_t identity) const;
  static std::uint64_t drawIdentity(Enum mode, int first, int count, std::uint32_t buffer, const void* indices);
  bool pinsClientMemory() const;
  // The block a pinned buffer holds, no longer its (null for another buffer).
  void* takePinnedBlock(std::uint32_t name) const;

  mutable HxSrGL2StateCache m_stateCache;
  // The client blocks pinned buffers hold, by buffer name; they go with their buffers.
  mutable std::unordered_map<std::uint32_t, void*> m_pinnedBlocks;
  mutable std::vector<void*> m_orphanedBlocks;
  mutable int m_pinning = -1; // whether the GL pins client memory: -1 not asked yet
  HxSrVisFrameSlice* m_frameSlice = nullptr;
};
