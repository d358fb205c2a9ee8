#pragma once

#include <cstdint>

class HxSrRndNoGLExtensionsRegistry;
class HxOpenGLResetDrawBuffer;

// Empty base shared by the GL-side interfaces of the renderer.
class nogl
{};

// The GL function interface: one operation per GL entry point the renderer uses, named after
// the GL function with the prefix "nogl". Every default does nothing and answers 0 or null,
// so a context without GL is safe to call.
class GLFunctions : public nogl
{
public:
  using Enum = std::uint32_t;
  using Bitfield = std::uint32_t;
  using Boolean = std::uint8_t;
  using SizeIPtr = std::int64_t;

  virtual ~GLFunctions() = default;

  virtual void glesSafeDrawArrays(Enum mode, int first, int count) { noglDrawArrays(mode, first, count); }
  // Another client may have changed GL since the last call: a context that keeps what it sent
  // sends it afresh.
  virtual void invalidateStateCache() const {}
  virtual HxOpenGLResetDrawBuffer* GetDrawBuffersExt(HxSrRndNoGLExtensionsRegistry& registry, int count,
                                                     const Enum* buffers, bool keepBackBuffer)
  {
    return nullptr;
  }

  virtual Enum noglGetError() const { return 0; }
  virtual void noglEnable(Enum cap) const {}
  virtual void noglDisable(Enum cap) const {}
  virtual void noglStencilFunc(Enum func, int ref, std::uint32_t mask) const {}
  virtual void noglStencilMask(std::uint32_t mask) const {}
  virtual void noglStencilOp(Enum fail, Enum zfail, Enum zpass) const {}
  virtual void noglClearStencil(int s) const {}
  virtual void noglClear(Bitfield mask) const {}
  virtual void noglDepthFunc(Enum func) const {}
  virtual void noglDepthMask(Boolean flag) const {}
  virtual void noglDepthRangef(float zNear, float zFar) const {}
  virtual void noglClearDepthf(float depth) const {}
  virtual void noglColorMask(Boolean r, Boolean g, Boolean b, Boolean a) const {}
  virtual void noglClearColor(float r, float g, float b, float a) const {}
  virtual void noglBlendFunc(Enum sfactor, Enum dfactor) const {}
  virtual void noglBlendFuncSeparate(Enum srcRGB, Enum dstRGB, Enum srcAlpha, Enum dstAlpha) const {}
  virtual void noglBlendEquation(Enum mode) const {}
  virtual void noglBlendEquationSeparate(Enum modeRGB, Enum modeAlpha) const {}
  virtual void noglBlendColor(float r, float g, float b, float a) const {}
  virtual void noglPolygonOffset(float factor, float units) const {}
  virtual void noglCullFace(Enum mode) const {}
  virtual void noglScissor(int x, int y, int width, int height) const {}
  virtual void noglActiveTexture(Enum texture) const {}
  virtual void noglTexParameteri(Enum target, Enum pname, int param) const {}
  virtual void noglGenTextures(int n, std::uint32_t* textures) const {}
  virtual void noglBindTexture(Enum target, std::uint32_t texture) const {}
  virtual void noglTexImage2D(Enum target, int level, int internalformat, int width, int height, int border,
                              Enum format, Enum type, const void* pixels) const
  {}
  virtual void noglDeleteTextures(int n, const std::uint32_t* textures) const {}
  virtual void noglPixelStorei(Enum pname, int param) const {}
  virtual void noglReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels) const {}
  virtual void noglGenFramebuffers(int n, std::uint32_t* framebuffers) const {}
  virtual void noglBindFramebuffer(Enum target, std::uint32_t framebuffer) const {}
  virtual void noglFramebufferTexture2D(Enum target, Enum attachment, Enum textarget, std::uint32_t texture,
                                        int level) const
  {}
  // Attaches every layer (cube face) of the texture: a layered target.
  virtual void noglFramebufferTexture(Enum target, Enum attachment, std::uint32_t texture, int level) const {}
  virtual void noglFramebufferRenderbuffer(Enum target, Enum attachment, Enum renderbuffertarget,
                                           std::uint32_t renderbuffer) const
  {}
  virtual void noglDeleteRenderbuffers(int n, const std::uint32_t* renderbuffers) const {}
  virtual void noglGenRenderbuffers(int n, std::uint32_t* renderbuffers) const {}
  virtual void noglBindRenderbuffer(Enum target, std::uint32_t renderbuffer) const {}
  virtual void noglRenderbufferStorage(Enum target, Enum internalformat, int width, int height) const {}
  virtual Enum noglCheckFramebufferStatus(Enum target) const { return 0; }
  virtual void noglDeleteFramebuffers(int n, const std::uint32_t* framebuffers) const {}
  virtual void noglViewport(int x, int y, int width, int height) const {}
  virtual void noglGetIntegerv(Enum pname, int* params) const {}
  virtual void noglDrawArrays(Enum mode, int first, int count) const {}
  virtual void noglBindBuffer(Enum target, std::uint32_t buffer) const {}
  virtual void noglGenBuffers(int n, std::uint32_t* buffers) const {}
  virtual void noglBufferData(Enum target, SizeIPtr size, const void* data, Enum usage) const {}
  virtual void noglBufferSubData(Enum target, SizeIPtr offset, SizeIPtr size, const void* data) const {}
  // Reads bytes of the buffer bound to target back; false where the context cannot.
  virtual bool noglGetBufferSubData(Enum target, SizeIPtr offset, SizeIPtr size, void* data) const { return false; }
  virtual void noglDeleteBuffers(int n, const std::uint32_t* buffers) const {}
  // Whether the buffer bound to target has storage of at least `size` bytes: false where the
  // GL could not give it them (out of memory), so that no draw reads what it does not hold.
  virtual bool noglBufferHolds(Enum target, SizeIPtr size) const { return true; }
  // Gives the buffer bound to target `size` bytes (`data`, or undefined where null) for static
  // draws. Where the context has buffer storage they are immutable and mapped for reading and
  // writing, coherently, for the buffer's whole life: answers the mapping, else null (later
  // bytes then go through BufferSubData).
  virtual void* noglBufferDataMapped(Enum target, SizeIPtr size, const void* data) const
  {
    noglBufferData(target, size, data, 0x88E4 /* GL_STATIC_DRAW */);
    return nullptr;
  }
  // Makes `block` itself (a chunk-heap block of at least `size` bytes) the store of buffer
  // `name`, where the GL draws client memory in place and within its calls (a software GL that
  // runs on the caller's thread): nothing is copied, and the buffer owns the block from then
  // on, which goes back to the heap once the buffer is deleted. False where the GL cannot, the
  // block still the caller's.
  virtual bool noglBufferDataPinned(std::uint32_t name, SizeIPtr size, void* block) const { return false; }
  // A fence after the commands issued so far (null where the context has none); waiting on
  // it returns once they are done.
  virtual void* noglFenceSync() const { return nullptr; }
  virtual void noglClientWaitSync(void* sync) const {}
  virtual void noglDeleteSync(void* sync) const {}
  virtual void noglVertexAttribPointer(std::uint32_t index, int size, Enum type, Boolean normalized, int stride,
                                       const void* pointer) const
  {}
  virtual void noglEnableVertexAttribArray(std::uint32_t index) const {}
  virtual void noglDisableVertexAttribArray(std::uint32_t index) const {}
  virtual const std::uint8_t* noglGetString(Enum name) const { return nullptr; }
  virtual void noglGetFloatv(Enum pname, float* params) const {}
  virtual void noglLineWidth(float width) const {}
  virtual void noglHint(Enum target, Enum mode) const {}
  virtual void noglTexParameterfv(Enum target, Enum pname, const float* params) const {}
  virtual void noglDrawElements(Enum mode, int count, Enum type, const void* indices) const {}
  // An indexed draw whose indices all lie in [start, end]; a context that cannot say so draws
  // them plainly.
  virtual void noglDrawRangeElements(Enum mode, std::uint32_t start, std::uint32_t end, int count, Enum type,
                                     const void* indices) const
  {
    noglDrawElements(mode, count, type, indices);
  }
  virtual void noglUniform1f(int location, float v0) const {}
  virtual void noglUniform1fv(int location, int count, const float* value) const {}
  virtual void noglUniform2f(int location, float v0, float v1) const {}
  virtual void noglUniform2fv(int location, int count, const float* value) const {}
  virtual void noglUniform3f(int location, float v0, float v1, float v2) const {}
  virtual void noglUniform3fv(int location, int count, const float* value) const {}
  virtual void noglUniform4f(int location, float v0, float v1, float v2, float v3) const {}
  virtual void noglUniform4fv(int location, int count, const float* value) const {}
  virtual void noglUniform1i(int location, int v0) const {}
  virtual void noglUniform1iv(int location, int count, const int* value) const {}
  virtual void noglUniform4iv(int location, int count, const int* value) const {}
  virtual void noglUniformMatrix3fv(int location, int count, Boolean transpose, const float* value) const {}
  virtual void noglUniformMatrix4fv(int location, int count, Boolean transpose, const float* value) const {}
  virtual void noglUseProgram(std::uint32_t program) const {}
};
