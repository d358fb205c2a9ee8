// The viewport background: drawn straight into the frame, or, when the viewport's settings let
// faces show the background, into a window-sized texture first and copied into the frame from
// there, the texture then being bound for the faces to sample.

#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLOffscreenTarget.h"
#include "HxSrRndNoGLPaintDefaultShader.h"
#include "state/HxSrRndRenderSettings.h"

#include <GL/gl.h>

namespace {

constexpr std::uint32_t kDrawBackgrounds = 11;
constexpr std::uint32_t kBackgroundTexture = 21;

} // namespace

// A viewport without settings draws its background. Faces of every overlay may sample it; only
// with `intoFrame` is it put into the frame.
void HxSrRndNoGLLocalRendition::drawBackground(const ViewportRec& viewport, const HxGsDCRect& rect, bool intoFrame)
{
  if (!viewport.background || (viewport.renderSettings && !viewport.renderSettings->option(kDrawBackgrounds)))
    return;
  // Window rectangles keep the upper edge at minimum y; GL rows count from the bottom.
  const int width = int(rect.m_max.x - rect.m_min.x);
  const int height = int(rect.m_min.y - rect.m_max.y);
  if (!keepsBackground(viewport)) {
    if (intoFrame)
      playBackground(viewport, width, height);
    return;
  }
  const auto w = std::uint32_t(m_outputWidth), h = std::uint32_t(m_outputHeight);
  if (!m_backgroundTarget || !m_backgroundTarget->fits(w, h, HxSrRndNoGLOffscreenTarget::kRGBA8))
    m_backgroundTarget =
        std::make_unique<HxSrRndNoGLOffscreenTarget>(*m_localContext, w, h, HxSrRndNoGLOffscreenTarget::kRGBA8, 1);
  else
    m_backgroundTarget->bind();
  m_backgroundKept = false;
  if (!m_backgroundTarget->complete()) {
    // Nothing to sample: the frame still gets its background.
    m_backgroundTarget->restorePrevious();
    if (intoFrame)
      playBackground(viewport, width, height);
    return;
  }
  // Transparent black where the background leaves gaps, so the faces keep their own colour there;
  // the depth buffer cleared too, as the background's draws test against it.
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLMultiBufOperation::clear(&states.color, &states.depth, nullptr, 0, 1.0f, 0);
  playBackground(viewport, width, height);
  m_backgroundTarget->restorePrevious();
  m_backgroundKept = true;
  m_backgroundViewport = viewport.viewportId;
  if (!intoFrame)
    return;

  const int unit =
      m_reader.samplers().activateTextureUnitForDraw(m_backgroundTarget->colorTexture(0), 1, GL_TEXTURE_2D);
  if (unit < 0)
    return;
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  {
    HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
    const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
    composeEffect(paint, unit, area, desktopOption());
  }
  m_reader.samplers().deactivateTextureUnit(unit);
  setViewport(int(rect.m_min.x), int(rect.m_max.y), width, height);
}

// The background stream, in the viewport's own normalised coordinates, in a neutral pass.
void HxSrRndNoGLLocalRendition::playBackground(const ViewportRec& viewport, int width, int height)
{
  HxSrRndNoGLMetafileReader::PersistentState neutral;
  neutral.viewportSize[0] = float(width);
  neutral.viewportSize[1] = float(height);
  neutral.windowSize[0] = float(m_outputWidth);
  neutral.windowSize[1] = float(m_outputHeight);
  m_reader.initiateDefaults(neutral);
  struct Leave
  {
    HxSrRndNoGLMetafileReader& reader;
    ~Leave() { reader.disembodyDefaults(); }
  } leave{m_reader};
  m_reader.play(viewport.background.get(), false, false);
}

// Plain frames draw the background straight into the frame and keep nothing.
bool HxSrRndNoGLLocalRendition::keepsBackground(const ViewportRec& viewport) const
{
  return viewport.renderSettings && viewport.renderSettings->option(kBackgroundTexture);
}

std::uint32_t HxSrRndNoGLLocalRendition::keptBackground(const ViewportRec& viewport) const
{
  if (!m_backgroundKept || m_backgroundViewport != viewport.viewportId || !keepsBackground(viewport))
    return 0;
  return m_backgroundTarget->colorTexture(0);
}
