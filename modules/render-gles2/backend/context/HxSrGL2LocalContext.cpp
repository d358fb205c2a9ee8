/*
 * Carries the renderer's nogl calls to OpenGL. Most go straight on, but changes to the depth test,
 * polygon offset and the array and index buffer bindings wait in m_stateCache, so calls that read
 * or use such state have the cache send it first. Draws and clears also ask the frame slice, when
 * one is set, whether they are to be made. Buffers may read client memory in place: m_pinnedBlocks
 * ties such a block to its buffer's name, and the block goes back to HxChunkHeap when the buffer
 * is deleted or, at the latest, with the context.
 */
#include "context/HxSrGL2LocalContext.h"

#include "context/HxOpenGLBufferSelectors.h"
#include "context/HxSrGL2ExtensionsRegistry.h"
#include "gl/GLES2EntryPoints.h"
#include "kit/HxChunkHeap.h"
#include "shaders/HxSrGL2ShaderState.h"
#include "srvis/HxSrVisFrameSlice.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

using Enum = GLFunctions::Enum;
using Boolean = GLFunctions::Boolean;
using SizeIPtr = GLFunctions::SizeIPtr;

namespace {

// AMD_pinned_memory's target: a buffer given data through it reads that memory in place.
constexpr GLenum kPinnedMemoryTarget = 0x9160;

} // namespace

// Gives back in one call the blocks still tied to a buffer name together with the orphaned ones. A
// block taken by takePinnedBlock has left the map, so it is not released a second time here.
HxSrGL2LocalContext::~HxSrGL2LocalContext()
{
  // Whatever buffers still name the blocks went with the GL context or are no longer drawn.
  std::vector<void*> blocks = std::move(m_orphanedBlocks);
  for (const auto& [name, block] : m_pinnedBlocks)
    blocks.push_back(block);
  HxChunkHeap::releaseAll(blocks.data(), blocks.size());
}

// Makes the registry on the first call and keeps it on later ones, so the feature answers it has
// cached stay in use. The registry keeps a reference to this context.
void HxSrGL2LocalContext::CreateExtensionRegistry() const
{
  if (!m_extensionsRegistry)
    m_extensionsRegistry = new HxSrGL2ExtensionsRegistry(*this);
}

HxSrRndNoGLShaderState* HxSrGL2LocalContext::CreateShaderState() const
{
  return new HxSrGL2ShaderState;
}

HxOpenGLResetDrawBuffer* HxSrGL2LocalContext::GetDrawBuffersExt(HxSrRndNoGLExtensionsRegistry& registry, int count,
                                                                const Enum* buffers, bool keepBackBuffer)
{
  return new HxSrGL2DrawBuffersExt(registry, count, buffers, keepBackBuffer);
}

// The cast to the base comes before the loss of type: DeleteDrawBuffer turns the void pointer back
// into a HxOpenGLResetDrawBuffer, which is only valid if that very base pointer was stored. The
// three getters below follow the same rule for their own base.
void* HxSrGL2LocalContext::GetNoneDrawBuffer()
{
  return static_cast<HxOpenGLResetDrawBuffer*>(new HxOpenGLNoneDrawBuffer);
}

void* HxSrGL2LocalContext::GetNoneReadBuffer()
{
  return static_cast<HxOpenGLResetReadBuffer*>(new HxOpenGLNoneReadBuffer);
}

void* HxSrGL2LocalContext::GetFrameDrawBuffer()
{
  return static_cast<HxOpenGLResetDrawBuffer*>(new HxOpenGLFrameDrawBuffer);
}

void* HxSrGL2LocalContext::GetFrameReadBuffer()
{
  return static_cast<HxOpenGLResetReadBuffer*>(new HxOpenGLFrameReadBuffer);
}

// Takes handles from the draw buffer getters only; a read buffer handle has another base type and
// belongs to DeleteReadBuffer. Null does nothing.
void HxSrGL2LocalContext::DeleteDrawBuffer(void* handle)
{
  delete static_cast<HxOpenGLResetDrawBuffer*>(handle);
}

void HxSrGL2LocalContext::DeleteReadBuffer(void* handle)
{
  delete static_cast<HxOpenGLResetReadBuffer*>(handle);
}

// For use when GL state may have been changed other than through this context: what the cache took
// as already sent no longer counts.
void HxSrGL2LocalContext::invalidateStateCache() const
{
  m_stateCache.forget();
}

// Null ends the current slice, and only that step flushes; putting one slice directly in place of
// another does not. The slice is not owned here and must outlive its use, up to the call that
// replaces it.
void HxSrGL2LocalContext::setFrameSlice(HxSrVisFrameSlice* slice)
{
  // A slice's draws are set going before the next slice is asked for: what the GL holds of
  // them does not pile up to the frame's end.
  if (m_frameSlice && !slice)
    glFlush();
  m_frameSlice = slice;
}

// True means the caller must leave the draw out; it has then already been reported to the slice.
// Without a slice the identity is not looked at.
bool HxSrGL2LocalContext::slicedOut(std::uint64_t identity) const
{
  if (!m_frameSlice || m_frameSlice->takesDraw())
    return false;
  m_frameSlice->drawn(identity);
  return true;
}

// Completes slicedOut: a draw left out is reported there, a draw made is reported here, so the
// slice hears of either one once.
void HxSrGL2LocalContext::countSliced(std::uint64_t identity) const
{
  if (m_frameSlice)
    m_frameSlice->drawn(identity);
}

// Folds a draw's values into 64 bits without a GL call. Mode 4, count 3, buffer 2, first 0 and
// null indices give 0x4000002000000300: the mode in the top four bits, the buffer from bit 36, the
// count from bit 8. The multiplication spreads small values of first over the whole word. The
// casts through 32 bits keep a negative number from filling the upper half with ones. It is a
// hash, so different draws can share a value.
std::uint64_t HxSrGL2LocalContext::drawIdentity(Enum mode, int first, int count, std::uint32_t buffer,
                                                const void* indices)
{
  return (std::uint64_t(mode) << 60) ^ (std::uint64_t(buffer) << 36) ^ (std::uint64_t(std::uint32_t(count)) << 8) ^
         std::uint64_t(std::uint32_t(first)) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(std::uintptr_t(indices));
}

// A change still held by the cache has not reached the GL, so an error it causes shows only after
// the call that sends it. The buffer calls that check their own errors also use up those pending
// before them.
Enum HxSrGL2LocalContext::noglGetError() const
{
  return glGetError();
}
// The cache answers true for the capabilities it holds, which then wait for a draw or a query;
// others are switched at once.
void HxSrGL2LocalContext::noglEnable(Enum cap) const
{
  if (!m_stateCache.setCapability(cap, true))
    glEnable(cap);
}
void HxSrGL2LocalContext::noglDisable(Enum cap) const
{
  if (!m_stateCache.setCapability(cap, false))
    glDisable(cap);
}
void HxSrGL2LocalContext::noglStencilFunc(Enum func, int ref, std::uint32_t mask) const
{
  glStencilFunc(func, ref, mask);
}
void HxSrGL2LocalContext::noglStencilMask(std::uint32_t mask) const
{
  glStencilMask(mask);
}
void HxSrGL2LocalContext::noglStencilOp(Enum fail, Enum zfail, Enum zpass) const
{
  glStencilOp(fail, zfail, zpass);
}
void HxSrGL2LocalContext::noglClearStencil(int s) const
{
  glClearStencil(s);
}
// Nothing held needs sending first: a clear depends neither on the depth test, the polygon offset
// nor the buffer bindings.
void HxSrGL2LocalContext::noglClear(Bitfield mask) const
{
  if (m_frameSlice && !m_frameSlice->takesClear())
    return;
  glClear(mask);
}
// Goes out at once even while a change of the depth test is held. The two are separate GL state,
// and the held one is sent before the next draw that is made.
void HxSrGL2LocalContext::noglDepthFunc(Enum func) const
{
  glDepthFunc(func);
}
void HxSrGL2LocalContext::noglDepthMask(Boolean flag) const
{
  glDepthMask(flag);
}
void HxSrGL2LocalContext::noglDepthRangef(float zNear, float zFar) const
{
  glDepthRangef_hfn_(zNear, zFar);
}
void HxSrGL2LocalContext::noglClearDepthf(float depth) const
{
  glClearDepthf_hfn_(depth);
}
void HxSrGL2LocalContext::noglColorMask(Boolean r, Boolean g, Boolean b, Boolean a) const
{
  glColorMask(r, g, b, a);
}
void HxSrGL2LocalContext::noglClearColor(float r, float g, float b, float a) const
{
  glClearColor(r, g, b, a);
}
void HxSrGL2LocalContext::noglBlendFunc(Enum s, Enum d) const
{
  glBlendFunc(s, d);
}
void HxSrGL2LocalContext::noglBlendFuncSeparate(Enum sr, Enum dr, Enum sa, Enum da) const
{
  glBlendFuncSeparate(sr, dr, sa, da);
}
void HxSrGL2LocalContext::noglBlendEquation(Enum mode) const
{
  glBlendEquation(mode);
}
void HxSrGL2LocalContext::noglBlendEquationSeparate(Enum rgb, Enum alpha) const
{
  glBlendEquationSeparate(rgb, alpha);
}
void HxSrGL2LocalContext::noglBlendColor(float r, float g, float b, float a) const
{
  glBlendColor(r, g, b, a);
}
// Held until a draw with filled polygon offset on, or until a query has everything sent.
void HxSrGL2LocalContext::noglPolygonOffset(float factor, float units) const
{
  m_stateCache.setPolygonOffset(factor, units);
}
void HxSrGL2LocalContext::noglCullFace(Enum mode) const
{
  glCullFace(mode);
}
void HxSrGL2LocalContext::noglScissor(int x, int y, int w, int h) const
{
  glScissor(x, y, w, h);
}
// Not held back, because the texture calls that follow act on the active unit at once.
void HxSrGL2LocalContext::noglActiveTexture(Enum texture) const
{
  glActiveTexture(texture);
}
void HxSrGL2LocalContext::noglTexParameteri(Enum t, Enum p, int v) const
{
  glTexParameteri(t, p, v);
}
void HxSrGL2LocalContext::noglGenTextures(int n, std::uint32_t* t) const
{
  glGenTextures(n, t);
}
void HxSrGL2LocalContext::noglBindTexture(Enum target, std::uint32_t t) const
{
  glBindTexture(target, t);
}
void HxSrGL2LocalContext::noglTexImage2D(Enum target, int level, int internalformat, int width, int height, int border,
                                         Enum format, Enum type, const void* pixels) const
{
  glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}
void HxSrGL2LocalContext::noglDeleteTextures(int n, const std::uint32_t* t) const
{
  glDeleteTextures(n, t);
}
void HxSrGL2LocalContext::noglPixelStorei(Enum p, int v) const
{
  glPixelStorei(p, v);
}
// The room needed at pixels depends on the pack alignment set with noglPixelStorei. With the GL's
// default of 4, rows of three RGB byte pixels start 12 bytes apart, not 9.
void HxSrGL2LocalContext::noglReadPixels(int x, int y, int w, int h, Enum format, Enum type, void* pixels) const
{
  glReadPixels(x, y, w, h, format, type, pixels);
}
void HxSrGL2LocalContext::noglGenFramebuffers(int n, std::uint32_t* f) const
{
  glGenFramebuffers_hfn_(n, f);
}
void HxSrGL2LocalContext::noglBindFramebuffer(Enum t, std::uint32_t f) const
{
  glBindFramebuffer_hfn_(t, f);
}
void HxSrGL2LocalContext::noglFramebufferTexture(Enum t, Enum a, std::uint32_t tex, int level) const
{
  glFramebufferTexture_hfn_(t, a, tex, level);
}
void HxSrGL2LocalContext::noglFramebufferTexture2D(Enum t, Enum a, Enum tt, std::uint32_t tex, int level) const
{
  glFramebufferTexture2D_hfn_(t, a, tt, tex, level);
}
void HxSrGL2LocalContext::noglFramebufferRenderbuffer(Enum t, Enum a, Enum rt, std::uint32_t r) const
{
  glFramebufferRenderbuffer_hfn_(t, a, rt, r);
}
void HxSrGL2LocalContext::noglDeleteRenderbuffers(int n, const std::uint32_t* r) const
{
  glDeleteRenderbuffers_hfn_(n, r);
}
void HxSrGL2LocalContext::noglGenRenderbuffers(int n, std::uint32_t* r) const
{
  glGenRenderbuffers_hfn_(n, r);
}
void HxSrGL2LocalContext::noglBindRenderbuffer(Enum t, std::uint32_t r) const
{
  glBindRenderbuffer_hfn_(t, r);
}
void HxSrGL2LocalContext::noglRenderbufferStorage(Enum t, Enum f, int w, int h) const
{
  glRenderbufferStorage_hfn_(t, f, w, h);
}
Enum HxSrGL2LocalContext::noglCheckFramebufferStatus(Enum t) const
{
  return glCheckFramebufferStatus_hfn_(t);
}
void HxSrGL2LocalContext::noglDeleteFramebuffers(int n, const std::uint32_t* f) const
{
  glDeleteFramebuffers_hfn_(n, f);
}
void HxSrGL2LocalContext::noglViewport(int x, int y, int w, int h) const
{
  glViewport(x, y, w, h);
}
void HxSrGL2LocalContext::noglGetIntegerv(Enum p, int* v) const
{
  // The query may ask for something the cache holds, such as the array buffer binding, and the GL
  // would answer with the older value.
  m_stateCache.sendAll();
  glGetIntegerv(p, v);
}
void HxSrGL2LocalContext::noglDrawArrays(Enum mode, int first, int count) const
{
  // Worked out only for a slice; the 0 used otherwise is never read.
  const std::uint64_t identity = m_frameSlice ? drawIdentity(mode, first, count, 0, nullptr) : 0;
  if (slicedOut(identity))
    return;
  // Comes after the slice's decision, so a draw left out sends no state and the changes stay held
  // for the next one made. No index buffer is needed here.
  m_stateCache.sendForDraw(false);
  glDrawArrays(mode, first, count);
  countSliced(identity);
}
// Array and index buffer bindings wait in the cache; other targets are bound at once. A call that
// works on the bound buffer must therefore send the binding itself first.
void HxSrGL2LocalContext::noglBindBuffer(Enum t, std::uint32_t b) const
{
  if (!m_stateCache.bindBuffer(t, b))
    glBindBuffer(t, b);
}
void HxSrGL2LocalContext::noglGenBuffers(int n, std::uint32_t* b) const
{
  glGenBuffers(n, b);
}
void HxSrGL2LocalContext::noglBufferData(Enum t, SizeIPtr size, const void* data, Enum usage) const
{
  // The GL fills whichever buffer is bound to the target. Were the binding still held, the data
  // would replace that of the buffer bound before.
  m_stateCache.sendBinding(t);
  glBufferData(t, GLsizeiptr(size), data, usage);
}
// Null where the GL has no fences; noglClientWaitSync and noglDeleteSync accept it and do nothing.
void* HxSrGL2LocalContext::noglFenceSync() const
{
  return g_entryPoints.glFenceSync ? g_entryPoints.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
}

// The outcome of the wait is not passed on, so a return can also mean that the second ran out. The
// flush bit gets the fence itself on its way to the GPU; without it the wait could be for a
// command not yet submitted.
void HxSrGL2LocalContext::noglClientWaitSync(void* sync) const
{
  // A second at a time: a context that stops answering must not hold the thread for ever.
  constexpr GLuint64 kSecond = 1000000000;
  if (sync && g_entryPoints.glFenceSync)
    g_entryPoints.glClientWaitSync(GLsync(sync), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
}

void HxSrGL2LocalContext::noglDeleteSync(void* sync) const
{
  if (sync && g_entryPoints.glFenceSync)
    g_entryPoints.glDeleteSync(GLsync(sync));
}

void HxSrGL2LocalContext::noglBufferSubData(Enum t, SizeIPtr offset, SizeIPtr size, const void* data) const
{
  m_stateCache.sendBinding(t);
  glBufferSubData(t, GLintptr(offset), GLsizeiptr(size), data);
}
// True only if the read raised no error; on false the contents of data are not to be used. The
// drain of older errors stops after eight, so a context that keeps reporting errors cannot hold
// the loop.
bool HxSrGL2LocalContext::noglGetBufferSubData(Enum t, SizeIPtr offset, SizeIPtr size, void* data) const
{
  m_stateCache.sendBinding(t);
  // Only this call's error answers: those pending from before are taken first.
  for (int pending = 0; pending < 8 && glGetError() != GL_NO_ERROR; ++pending) {}
  glGetBufferSubData(t, GLintptr(offset), GLsizeiptr(size), data);
  return glGetError() == GL_NO_ERROR;
}

bool HxSrGL2LocalContext::noglBufferHolds(Enum t, SizeIPtr size) const
{
  m_stateCache.sendBinding(t);
  // Stays 0 if the query fails, as with no buffer bound, so a positive size is then answered with
  // false. A size of zero or less is held by anything.
  GLint held = 0;
  glGetBufferParameteriv(t, GL_BUFFER_SIZE, &held);
  return size <= 0 || SizeIPtr(held) >= size;
}

void HxSrGL2LocalContext::noglDeleteBuffers(int n, const std::uint32_t* b) const
{
  // The GL unbinds a deleted buffer by itself; the cache is told so that its record follows.
  m_stateCache.buffersDeleted(n, b);
  glDeleteBuffers(n, b);
  if (m_pinnedBlocks.empty())
    return;
  // A stream's buffers go together: their blocks, cut side by side, go back in few calls.
  std::vector<void*> blocks;
  // Names without a block, 0 included, give null and are passed over. A name listed twice gives
  // its block only the first time.
  for (int i = 0; i < n; ++i)
    if (void* block = takePinnedBlock(b[i]))
      blocks.push_back(block);
  // Only after glDeleteBuffers, since until then the buffers still name this memory as their
  // storage.
  HxChunkHeap::releaseAll(blocks.data(), blocks.size());
}

// Removes the entry as it hands the block over, so the caller becomes the one to release or keep
// it.
void* HxSrGL2LocalContext::takePinnedBlock(std::uint32_t name) const
{
  const auto it = m_pinnedBlocks.find(name);
  if (it == m_pinnedBlocks.end())
    return nullptr;
  void* block = it->second;
  m_pinnedBlocks.erase(it);
  return block;
}

// Asks for the extension on the first call and keeps the answer as 0 or 1 for the context's life.
bool HxSrGL2LocalContext::pinsClientMemory() const
{
  if (m_pinning < 0)
    m_pinning = isExtensionSupported("GL_AMD_pinned_memory") ? 1 : 0;
  return m_pinning == 1;
}

// True passes the block to this context, which releases it with the buffer; on false it is not
// recorded and stays the caller's. Size must not exceed the block, as the GL reads the memory
// itself and makes no copy.
bool HxSrGL2LocalContext::noglBufferDataPinned(std::uint32_t name, SizeIPtr size, void* block) const
{
  if (!name || !block || !pinsClientMemory())
    return false;
  for (int pending = 0; pending < 8 && glGetError() != GL_NO_ERROR; ++pending) {}
  // Bound directly, because the cache does not hold this target; the array and index bindings stay
  // as they were.
  glBindBuffer(kPinnedMemoryTarget, name);
  glBufferData(kPinnedMemoryTarget, GLsizeiptr(size), block, GL_STATIC_DRAW);
  glBindBuffer(kPinnedMemoryTarget, 0);
  if (glGetError() != GL_NO_ERROR)
    return false;
  // A name given again by a new GL context: the block of the old context's buffer may still be
  // an array's bytes, so it stays until this context goes.
  if (void* orphan = takePinnedBlock(name))
    m_orphanedBlocks.push_back(orphan);
  // emplace leaves an existing entry alone, so the name must have been freed by takePinnedBlock
  // above; otherwise the new block would go unrecorded.
  m_pinnedBlocks.emplace(name, block);
  return true;
}
// Fills the bound buffer and returns a pointer to its storage that stays mapped while draws use
// it. Null means there is no mapping, and the buffer is then to be changed through
// noglBufferSubData.
void* HxSrGL2LocalContext::noglBufferDataMapped(Enum t, SizeIPtr size, const void* data) const
{
  m_stateCache.sendBinding(t);
  if (!g_entryPoints.glBufferStorage) {
    glBufferData(t, GLsizeiptr(size), data, GL_STATIC_DRAW);
    return nullptr;
  }
  // Used for both the storage and the mapping, since a mapping may only ask for access the storage
  // was made with. Coherent makes writes through the pointer visible to the GL without an explicit
  // flush of the range.
  constexpr GLbitfield kMapped = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  for (int pending = 0; pending < 8 && glGetError() != GL_NO_ERROR; ++pending) {}
  g_entryPoints.glBufferStorage(t, GLsizeiptr(size), data, kMapped | GL_DYNAMIC_STORAGE_BIT);
  // A refused glBufferStorage leaves the buffer without fixed storage, so the ordinary call can
  // still fill it.
  if (glGetError() != GL_NO_ERROR) {
    glBufferData(t, GLsizeiptr(size), data, GL_STATIC_DRAW);
    return nullptr;
  }
  // Unmapped storage still takes BufferSubData (dynamic storage).
  return g_entryPoints.glMapBufferRange(t, 0, GLsizeiptr(size), kMapped);
}
void HxSrGL2LocalContext::noglVertexAttribPointer(std::uint32_t index, int size, Enum type, Boolean normalized,
                                                  int stride, const void* pointer) const
{
  // The GL notes the array buffer bound at this moment as the attribute's source, and pointer is
  // an offset into it. Sending the binding only at the draw would be too late.
  m_stateCache.sendBinding(GL_ARRAY_BUFFER);
  glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}
void HxSrGL2LocalContext::noglEnableVertexAttribArray(std::uint32_t i) const
{
  glEnableVertexAttribArray(i);
}
void HxSrGL2LocalContext::noglDisableVertexAttribArray(std::uint32_t i) const
{
  glDisableVertexAttribArray(i);
}
const std::uint8_t* HxSrGL2LocalContext::noglGetString(Enum name) const
{
  return glGetString(name);
}
void HxSrGL2LocalContext::noglGetFloatv(Enum p, float* v) const
{
  m_stateCache.sendAll();
  glGetFloatv(p, v);
}
void HxSrGL2LocalContext::noglLineWidth(float width) const
{
  glLineWidth(width);
}
void HxSrGL2LocalContext::noglHint(Enum t, Enum mode) const
{
  glHint(t, mode);
}
void HxSrGL2LocalContext::noglTexParameterfv(Enum t, Enum p, const float* v) const
{
  glTexParameterfv(t, p, v);
}
void HxSrGL2LocalContext::noglDrawElements(Enum mode, int count, Enum type, const void* indices) const
{
  // The index type takes the place of first, which an indexed draw lacks. The index buffer is
  // asked of the cache, as its binding may not have reached the GL yet.
  const std::uint64_t identity =
      m_frameSlice ? drawIdentity(mode, int(type), count, m_stateCache.indexBuffer(), indices) : 0;
  if (slicedOut(identity))
    return;
  m_stateCache.sendForDraw(true);
  glDrawElements(mode, count, type, indices);
  countSliced(identity);
}
void HxSrGL2LocalContext::noglDrawRangeElements(Enum mode, std::uint32_t start, std::uint32_t end, int count, Enum type,
                                                const void* indices) const
{
  // Start, end and type share the place of first: 0, 99 and 0x1403 fold to 0x1460.
  const std::uint64_t identity =
      m_frameSlice ? drawIdentity(mode, int(start ^ end ^ type), count, m_stateCache.indexBuffer(), indices) : 0;
  if (slicedOut(identity))
    return;
  m_stateCache.sendForDraw(true);
  // The range only helps the GL to fetch vertices, so the plain call draws the same.
  if (g_entryPoints.glDrawRangeElements)
    g_entryPoints.glDrawRangeElements(mode, start, end, count, type, indices);
  else
    glDrawElements(mode, count, type, indices);
  countSliced(identity);
}
void HxSrGL2LocalContext::noglUniform1f(int l, float v0) const
{
  glUniform1f(l, v0);
}
// Here and in the other array forms c counts whole values, not numbers: noglUniform4fv with c of 2
// reads eight floats, noglUniformMatrix3fv with c of 1 reads nine.
void HxSrGL2LocalContext::noglUniform1fv(int l, int c, const float* v) const
{
  glUniform1fv(l, c, v);
}
void HxSrGL2LocalContext::noglUniform2f(int l, float v0, float v1) const
{
  glUniform2f(l, v0, v1);
}
void HxSrGL2LocalContext::noglUniform2fv(int l, int c, const float* v) const
{
  glUniform2fv(l, c, v);
}
void HxSrGL2LocalContext::noglUniform3f(int l, float v0, float v1, float v2) const
{
  glUniform3f(l, v0, v1, v2);
}
void HxSrGL2LocalContext::noglUniform3fv(int l, int c, const float* v) const
{
  glUniform3fv(l, c, v);
}
void HxSrGL2LocalContext::noglUniform4f(int l, float v0, float v1, float v2, float v3) const
{
  glUniform4f(l, v0, v1, v2, v3);
}
void HxSrGL2LocalContext::noglUniform4fv(int l, int c, const float* v) const
{
  glUniform4fv(l, c, v);
}
void HxSrGL2LocalContext::noglUniform1i(int l, int v0) const
{
  glUniform1i(l, v0);
}
void HxSrGL2LocalContext::noglUniform1iv(int l, int c, const int* v) const
{
  glUniform1iv(l, c, v);
}
void HxSrGL2LocalContext::noglUniform4iv(int l, int c, const int* v) const
{
  glUniform4iv(l, c, v);
}
void HxSrGL2LocalContext::noglUniformMatrix3fv(int l, int c, Boolean t, const float* v) const
{
  glUniformMatrix3fv(l, c, t, v);
}
void HxSrGL2LocalContext::noglUniformMatrix4fv(int l, int c, Boolean t, const float* v) const
{
  glUniformMatrix4fv(l, c, t, v);
}
// Sent at once because the uniform calls write to the current program; held back, it would let
// them change the previous one.
void HxSrGL2LocalContext::noglUseProgram(std::uint32_t program) const
{
  glUseProgram(program);
}
