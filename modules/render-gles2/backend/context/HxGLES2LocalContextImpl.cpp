/*
 * Ties the render client's properties to a GL context: reading them decides whether an offscreen
 * renderer, an onscreen renderer or the context the host already keeps current is used.
 * createContext() makes that choice once, updateContext() follows the output size, and
 * makeCurrentContext() and presentContext() bracket a frame. The two renderer handles and
 * m_externalFbo are the shared state. The frame buffer number also travels back to the client, so
 * it must be written again whenever the offscreen renderer is replaced.
 */
#include "context/HxGLES2LocalContextImpl.h"

#include "gl/GLES2EntryPoints.h"
#include "gl/GLES2Loader.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisRenderClient.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

void* pointerProperty(const HxSrVisRenderClient& client, const wchar_t* name)
{
  // Pointers travel through the client's properties as 64-bit integers; a property that cannot be
  // read gives null, which attachOnscreen() takes as "not supplied".
  unsigned long long value = 0;
  return client.readProperty(name, value) ? reinterpret_cast<void*>(std::uintptr_t(value)) : nullptr;
}

unsigned outputWidth(const HxSrVisRenderClient& client)
{
  // A negative width would wrap in the unsigned conversion, -1 becoming 4294967295; it counts as
  // an empty output of 0 instead.
  return unsigned(client.outputWindowWidth() > 0 ? client.outputWindowWidth() : 0);
}

unsigned outputHeight(const HxSrVisRenderClient& client)
{
  return unsigned(client.outputWindowHeight() > 0 ? client.outputWindowHeight() : 0);
}

} // namespace

HxSmartPtr<HxSrGL2LocalContext> HxSrGL2LocalContext::createLocalContext(HxSrVisRenderClient* client)
{
  // The smart pointer owns the object, so an exception from createContext releases it.
  HxSmartPtr<HxSrGL2LocalContext> context =
      HxRxObjectImpl<HxGLES2LocalContextImpl, HxSrGL2LocalContext>::createObject();
  context->createContext(client);
  return context;
}

HxGLES2LocalContextImpl::~HxGLES2LocalContextImpl()
{
  destroyContext();
}

bool HxGLES2LocalContextImpl::wantsOwnContext(HxSrVisRenderClient& client)
{
  unsigned externalFbo = 0;
  if (client.readProperty(L"ExternalFBO", externalFbo))
    m_externalFbo = externalFbo;
  bool create = true;
  if (client.hasProperty(L"CreateContext"))
    client.readProperty(L"CreateContext", create);
  // A frame buffer supplied by the host outranks CreateContext: with ExternalFBO at 3 the answer
  // is false even if CreateContext is true, and makeCurrentContext() then binds 3 in the host's
  // context.
  return create && m_externalFbo == 0;
}

void HxGLES2LocalContextImpl::attachOffscreen(HxSrVisRenderClient& client)
{
  // Set before the attach, which yields null for an empty output, so that updateContext() knows to
  // try again once the output has a size.
  m_offscreenWanted = true;
  m_offscreen = hxGLES2AttachCocoaPB(outputWidth(client), outputHeight(client));
  if (!m_offscreen)
    client.emitError("Can't initialize offscreen renderer.");
  // The number is 0 for a null handle and for a renderer that draws into a pixel buffer;
  // makeCurrentContext() then binds no frame buffer.
  m_externalFbo = hxGLES2GetFrameBufferInCocoaPB(m_offscreen);
  client.writeProperty(L"ExternalFBO", m_externalFbo);
}

void HxGLES2LocalContextImpl::attachOnscreen(HxSrVisRenderClient& client)
{
  client.readProperty(L"DoubleBufferEnabled", m_doubleBuffer);
  void* view = pointerProperty(client, L"NSView");
  void* given = pointerProperty(client, L"NSOpenGLContext");
  if (!view && !given)
    client.emitError("No window specified to attach OpenGL context.");
  m_onscreen = hxGLES2AttachCocoaNS(view, given, m_doubleBuffer, outputWidth(client), outputHeight(client));
  if (!m_onscreen)
    client.emitError("Can't initialize onscreen renderer.");
  // A context made here is offered back through the property the host could have supplied one in;
  // a host that gave its own context already has it.
  if (!given && m_onscreen && client.hasProperty(L"NSOpenGLContext"))
    client.writeProperty(L"NSOpenGLContext", (long long)(std::intptr_t)(hxGLES2ExtractContextCocoaNS(m_onscreen)));
}

void HxGLES2LocalContextImpl::createContext(HxSrVisRenderClient* client)
{
  // A second call keeps the existing renderer rather than attaching another over its handle, and a
  // null client changes nothing.
  if (m_offscreen || m_onscreen || !client) {
    m_created = m_created || m_offscreen || m_onscreen;
    return;
  }
  if (wantsOwnContext(*client)) {
    m_doubleBuffer = false;
    if (client->hasDirectRenderBuffer(nullptr))
      attachOffscreen(*client);
    else
      attachOnscreen(*client);
  }
  // Runs on each path, also when no renderer was attached and the host's own context is the one in
  // use.
  GLES2_Extensions_Initialize(client, true);
  m_created = true;
}

void HxGLES2LocalContextImpl::updateContext(HxSrVisRenderClient* client)
{
  if (!client)
    return;
  const unsigned width = outputWidth(*client);
  const unsigned height = outputHeight(*client);
  // A renderer lost to an empty output (a minimised window) comes back with the output's size.
  const bool lost = m_offscreenWanted && !m_offscreen && width && height;
  // Resizing from 800x600 to 0x600 fails the size check, and the remake leaves a null handle. The
  // next update at 800x600 finds the renderer lost and attaches a new one; while the output stays
  // empty, nothing is tried.
  if (lost || (m_offscreen && !hxGLES2CheckDimsCocoaPB(m_offscreen, width, height)))
    remakeOffscreen(*client, width, height);
  if (m_onscreen)
    hxGLES2CheckDimsCocoaNS(m_onscreen, width, height);
}

void HxGLES2LocalContextImpl::remakeOffscreen(HxSrVisRenderClient& client, unsigned width, unsigned height)
{
  // SaveContextData stays true while the old context is destroyed and the new one made, and goes
  // back to false after ExternalFBO names the new frame buffer.
  client.writeProperty(L"SaveContextData", true);
  // The old handle may be null here, when a lost renderer is being brought back; detaching it then
  // does nothing.
  hxGLES2DetachCocoaPB(m_offscreen);
  m_offscreen = hxGLES2AttachCocoaPB(width, height);
  m_externalFbo = hxGLES2GetFrameBufferInCocoaPB(m_offscreen);
  client.writeProperty(L"ExternalFBO", m_externalFbo);
  client.writeProperty(L"SaveContextData", false);
}

void HxGLES2LocalContextImpl::destroyContext()
{
  if (m_offscreen)
    hxGLES2DetachCocoaPB(m_offscreen);
  if (m_onscreen)
    hxGLES2DetachCocoaNS(m_onscreen);
  // Clearing the handles makes a repeated call harmless: the destructor runs this again after an
  // explicit destroyContext() and must not detach twice.
  m_offscreen = m_onscreen = nullptr;
  m_offscreenWanted = false;
  m_externalFbo = 0;
  m_created = false;
}

void HxGLES2LocalContextImpl::makeCurrentContext()
{
  // With neither renderer attached the current context is left alone, and just the host's frame
  // buffer, if there is one, is bound.
  if (m_offscreen)
    hxGLES2MakeCurrentCocoaPB(m_offscreen);
  else if (m_onscreen)
    hxGLES2MakeCurrentCocoaNS(m_onscreen);
  if (m_externalFbo)
    glBindFramebuffer_hfn_(GL_FRAMEBUFFER, m_externalFbo);
  // The host may have drawn with the context since it was last ours.
  invalidateStateCache();
}

void HxGLES2LocalContextImpl::presentContext()
{
  invalidateStateCache();
  if (m_onscreen)
    hxGLES2PresentCocoaNS(m_onscreen);
  // Drawing into a frame buffer object is not shown by a buffer swap, so glFinish() waits until
  // the commands are complete before whoever uses the image goes on.
  if (m_externalFbo)
    glFinish();
}

bool HxGLES2LocalContextImpl::isExtensionSupported(const char* extension) const
{
  return GLES2_ParseExtension(extension);
}

void* HxGLES2LocalContextImpl::acquireExtensionFunctionPtr(const char* function) const
{
  return GLES2_GetProcAddress(function);
}
