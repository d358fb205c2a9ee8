// Frames a render client takes into a buffer of its own: read from the surface in the client's
// pixel layout or, with a transparent background, rendered over black and over white, the two
// renders giving each pixel its colour and opacity.
#include "HxSrRndNoGLLocalRendition.h"
#include "HxSrRndNoGLDirectRenderBuffer.h"
#include "HxSrRndNoGLTransparentComposer.h"

#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <vector>

void HxSrRndNoGLLocalRendition::presentClientFrame()
{
  bool transparent = false;
  HxSrVisRenderClient* client = m_processingDevice;
  if (!client || !client->hasDirectRenderBuffer(&transparent)) {
    presentSurface();
    return;
  }
  if (transparent) {
    presentTransparentFrame();
    return;
  }
  presentSurface();
  HxSrRndNoGLDirectRenderBuffer buffer;
  if (!takeDirectRenderBuffer(buffer))
    return;
  if (!buffer.readFrom(*m_localContext, HxSrRndNoGLDirectRenderBuffer::Reads::of(*m_localContext)))
    client->emitError("The frame could not be converted into the device's buffer: it is not written.");
}

// The client's buffer, when it has one of the frame's size that holds the frame; the client is
// told otherwise.
bool HxSrRndNoGLLocalRendition::takeDirectRenderBuffer(HxSrRndNoGLDirectRenderBuffer& buffer)
{
  HxSrVisRenderClient& client = *m_processingDevice;
  if (m_outputWidth <= 0 || m_outputHeight <= 0 || !m_localContext)
    return false;
  // A client may keep drawing into its context's buffer instead: it is told, not stopped.
  if (!client.getDirectRenderBuffer(&buffer.data, &buffer.width, &buffer.height, &buffer.layout, &buffer.alignment,
                                    &buffer.bytes) ||
      !buffer.data) {
    client.emitWarning("The frame could not be taken into the device's buffer.");
    return false;
  }
  if (int(buffer.width) != m_outputWidth || int(buffer.height) != m_outputHeight) {
    client.emitWarning("The device's buffer does not have the frame's size.");
    return false;
  }
  if (!buffer.holdsFrame()) {
    client.emitError("The frame does not fit the device's buffer: it is not written.");
    return false;
  }
  return true;
}

void HxSrRndNoGLLocalRendition::presentTransparentFrame()
{
  const std::int32_t background = m_surfaceDef.backgroundColor;
  struct Restore
  {
    HxSrVisSurfaceDef& surface;
    std::int32_t background;
    ~Restore() { surface.backgroundColor = background; }
  } restore{m_surfaceDef, background};

  auto renderOver = [&](std::uint32_t color) {
    m_surfaceDef.backgroundColor = std::int32_t(color);
    // The second render draws everything again, not only what the first left invalid.
    setOverlaysInvalidationStatus(true);
    presentSurface();
    std::vector<std::uint8_t> pixels(std::size_t(m_outputWidth) * std::size_t(m_outputHeight) * 4);
    m_localContext->noglPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_localContext->noglReadPixels(0, 0, m_outputWidth, m_outputHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    m_localContext->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
  };
  // The client is asked for its buffer after the first render, as for an opaque frame.
  if (m_outputWidth <= 0 || m_outputHeight <= 0) {
    presentSurface();
    return;
  }
  const std::vector<std::uint8_t> black = renderOver(0);
  HxSrRndNoGLDirectRenderBuffer buffer;
  if (!takeDirectRenderBuffer(buffer))
    return;
  const std::vector<std::uint8_t> white = renderOver(0xFFFFFFFFu);
  HxSrRndNoGLTransparentComposer::compose(black.data(), white.data(), buffer.width, buffer.height, buffer.layout,
                                          buffer.alignment, std::uint32_t(background), buffer.data, buffer.bytes);
}
