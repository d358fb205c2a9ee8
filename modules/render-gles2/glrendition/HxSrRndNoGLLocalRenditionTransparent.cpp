// Frames with a transparent background: the surface is rendered over black and over white,
// and the two renders give each pixel its colour and opacity in the client's buffer.
#include "HxSrRndNoGLLocalRendition.h"
#include "HxSrRndNoGLTransparentComposer.h"

#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <vector>

bool HxSrRndNoGLLocalRendition::presentTransparentFrame()
{
  std::uint8_t* data = nullptr;
  std::uint64_t bytes = 0;
  unsigned layout = 0, alignment = 1;
  if (!m_processingDevice || !m_processingDevice->getTransparentRenderBuffer(&data, &bytes, &layout, &alignment)
      || !data || m_outputWidth <= 0 || m_outputHeight <= 0)
    return false;
  const std::int32_t background = m_surfaceDef.backgroundColor;
  struct Restore
  {
    HxSrVisSurfaceDef& surface;
    std::int32_t background;
    ~Restore() { surface.backgroundColor = background; }
  } restore{m_surfaceDef, background};

  const auto width = unsigned(m_outputWidth), height = unsigned(m_outputHeight);
  auto renderOver = [&](std::uint32_t color) {
    m_surfaceDef.backgroundColor = std::int32_t(color);
    // The second render draws everything again, not only what the first left invalid.
    setOverlaysInvalidationStatus(true);
    presentSurface();
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    m_localContext->noglPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_localContext->noglReadPixels(0, 0, int(width), int(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    m_localContext->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
  };
  const std::vector<std::uint8_t> black = renderOver(0);
  const std::vector<std::uint8_t> white = renderOver(0xFFFFFFFFu);
  if (!HxSrRndNoGLTransparentComposer::compose(black.data(), white.data(), width, height, layout, alignment,
                                               std::uint32_t(background), data, bytes))
    m_processingDevice->emitError("The transparent frame does not fit the client's buffer: it is not written.");
  return true;
}
