// Screen-space ambient occlusion of a shaded viewport: the viewport is drawn in colour and
// once more as eye-space normals (rgb) and window depth (alpha); the colour is then put on the
// surface darkened by the share of samples around each point that lie inside nearby geometry.
#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLOffscreenTarget.h"
#include "HxSrRndNoGLPaintDefaultShader.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using G = HxSrGL2ScGeneratedShaders;

double component(const HxGeVector3d& v, int i)
{
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// The projection the occlusion filter works with: eye space to clip space, rows uploaded as
// the matrix's columns, its unused entries carrying the sampling radius, the falloff power and
// the viewport's bounds in clip coordinates.
std::array<float, 16> occlusionProjection(const HxGeMatrix3d& worldToClip, const HxGeVector3d axes[3],
                                          const HxGePoint3d& eye, float radius, float power, const float bounds[4])
{
  // Eye to world: the axes as columns, the eye point as the translation.
  HxGeMatrix3d eyeToWorld;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      eyeToWorld(row, column) = component(axes[column], row);
  }
  eyeToWorld(0, 3) = eye.x;
  eyeToWorld(1, 3) = eye.y;
  eyeToWorld(2, 3) = eye.z;
  const HxGeMatrix3d projection = worldToClip * eyeToWorld;
  std::array<float, 16> rows;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      rows[std::size_t(row * 4 + column)] = float(projection(row, column));
  rows[1] = radius;
  rows[2] = power;
  rows[3] = bounds[0];
  rows[4] = bounds[2];
  rows[7] = bounds[1];
  rows[6] = bounds[3];
  return rows;
}

} // namespace

// The viewport draws occlusion in this overlay (one with a depth buffer).
bool HxSrRndNoGLLocalRendition::onPartialUpdateCheckLimit(std::uint64_t viewportId, std::uint64_t overlayId)
{
  const ViewportRec* viewport = findViewport(viewportId);
  if (!viewport)
    return false;
  auto ref = viewport->overlayRefs.find(overlayId);
  return ref != viewport->overlayRefs.end() && ref->second &&
         (viewportEffects(findOverlay(overlayId), *ref->second) & HxSrRndNoGLOverlayEffectBuffers::kAmbientOcclusion);
}

// The device asks for it ("SSAOEnable"), the viewport switched it on and the context has float
// and depth textures; never in the selection pass.
bool HxSrRndNoGLLocalRendition::usesSsao(const ViewportRec& viewport) const
{
  return m_properties.ssaoEnable && (viewport.viewportFlags() & ViewportRec::kAmbientOcclusion) &&
         blendingPass.capability != 0 && !m_selection.recording;
}

void HxSrRndNoGLLocalRendition::presentViewportSsao(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                    const HxGsDCRect& rect, unsigned effects)
{
  using Target = HxSrRndNoGLOffscreenTarget;
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  const HxSrRndLocalContext& gl = *m_localContext;
  const Target& colour = effectTarget(ref->overlayId, Effects::kOccludedColor);
  if (!presentViewportInto(colour, context, ref, rect, effects))
    return;

  const Target& normals = effectTarget(ref->overlayId, Effects::kNormals);
  if (normals.complete()) {
    // Grey normals and the far depth mark the background, which nothing occludes.
    // The depth is cleared through its state: GL's write mask may lag behind the one in force.
    HxSrRndNoGLMultiBufOperation::clear(nullptr, &m_reader.glStates().depth, nullptr, 0, 1.0f, 0);
    gl.noglClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    gl.noglClear(GL_COLOR_BUFFER_BIT);
    struct NormalsPass
    {
      HxSrRndNoGLLocalRendition& r;
      ~NormalsPass()
      {
        r.m_normalsPass = false;
        r.m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
      }
    } normalsPass{*this};
    // What transparency lets through is not an occluder.
    if (effects & Effects::kTransparency)
      m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kOpaqueDraws);
    m_normalsPass = true;
    presentViewportContents(context, ref, rect);
  }
  normals.restorePrevious();
  composeOccludedViewport(*ref, rect, colour, normals);
}

void HxSrRndNoGLLocalRendition::setOcclusionFilter(const OverlayRef& ref, const HxGsDCRect& rect, int normalsUnit,
                                                   int noiseUnit)
{
  const std::uint32_t width = std::uint32_t(m_outputWidth), height = std::uint32_t(m_outputHeight);
  const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
  const ViewportRec& viewport = *ref.viewport;
  const HxSrVisViewParamsDef& vp = viewport.viewParams;
  HxGeVector3d axes[3];
  HxSrRndNoGLMetafileReader::PersistentState::eyeAxes(vp, axes);
  const HxGeMatrix3d worldToClip = vp.matrices[3] * vp.matrices[2] * vp.matrices[4];
  // The viewport's share of the surface scales the first diagonal of its projection.
  const double widthShare = (rect.m_max.x - rect.m_min.x) / double(width);
  float radius = float(m_properties.ssaoFocus);
  if (m_properties.ssaoDynamicRadius && std::fabs(worldToClip(0, 0) * widthShare) > 1e-12)
    radius = float(radius * 0.01 / (worldToClip(0, 0) * widthShare));
  // The viewport's bounds (left, bottom, right, top) in the clip coordinates the filter
  // projects its samples to.
  const float bounds[4] = {2.0f * area[0] / float(width) - 1, 2.0f * area[1] / float(height) - 1,
                           2.0f * area[2] / float(width) - 1, 2.0f * area[3] / float(height) - 1};
  const auto projection =
      occlusionProjection(worldToClip, axes, vp.origin, radius, float(m_properties.ssaoPower), bounds);
  m_reader.uniforms()->setSSAOProjection(projection.data());
  m_reader.uniforms()->setSSAOSamplers(normalsUnit, noiseUnit);
  m_reader.setShaderValue(G::ssaoKernelSize, std::int32_t(std::max(1u, m_properties.ssaoLoops)));
}

// The viewport's colour put on the surface darkened by the occlusion its normals and depths
// give, blurred when the device asks for it; the colour as it is without them.
void HxSrRndNoGLLocalRendition::composeOccludedViewport(const OverlayRef& ref, const HxGsDCRect& rect,
                                                        const HxSrRndNoGLOffscreenTarget& colour,
                                                        const HxSrRndNoGLOffscreenTarget& normals)
{
  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  TextureBinding noise;
  metafileGetPredefinedTextureBinding(kNoise, 0, noise);
  const int units[3] = {samplers.activateTextureUnitForDraw(colour.colorTexture(0), 1, GL_TEXTURE_2D),
                        samplers.activateTextureUnitForDraw(normals.colorTexture(0), 1, GL_TEXTURE_2D),
                        samplers.activateTextureUnitForDraw(noise.name, 1, GL_TEXTURE_2D)};
  const bool ready = normals.complete() && noise.name && units[0] >= 0 && units[1] >= 0 && units[2] >= 0;
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  if (units[0] >= 0) {
    HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
    const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
    std::uint64_t filters = desktopOption();
    if (ready) {
      setOcclusionFilter(ref, rect, units[1], units[2]);
      filters |= std::uint64_t(1) << G::ssaoEffect;
    }
    const int occlusion =
        ready && m_properties.ssaoBlurRadius ? blurredOcclusion(paint, ref.overlayId, area, units[1]) : -1;
    if (occlusion >= 0) {
      m_reader.uniforms()->setSSAOSamplers(occlusion, units[1]);
      composeEffect(paint, units[0], area, desktopOption() | (std::uint64_t(1) << G::ssaoPostprocess));
      samplers.deactivateTextureUnit(occlusion);
    } else {
      composeEffect(paint, units[0], area, filters);
    }
  }
  for (int unit : units)
    if (unit >= 0)
      samplers.deactivateTextureUnit(unit);
}

// The occlusion term of a viewport drawn into its overlay's buffer, from the normals bundle,
// into the overlay's occlusion buffer: the overlay is darkened by it when it is composed.
void HxSrRndNoGLLocalRendition::postprocessSSAOEffect(const OverlayRef& ref, const HxGsDCRect& rect)
{
  HxSrRndNoGLOverlayBuffer& buffer = *m_composition.buffer;
  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  TextureBinding noise;
  metafileGetPredefinedTextureBinding(kNoise, 0, noise);
  const int units[2] = {samplers.activateTextureUnitForDraw(
                            buffer.bundleTexture(HxSrRndNoGLOverlayBuffer::kNormalsBundle), 1, GL_TEXTURE_2D),
                        samplers.activateTextureUnitForDraw(noise.name, 1, GL_TEXTURE_2D)};
  if (noise.name && units[0] >= 0 && units[1] >= 0) {
    setViewport(0, 0, m_outputWidth, m_outputHeight);
    HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
    const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
    setOcclusionFilter(ref, rect, units[0], units[1]);
    if (drawOcclusionTerm(paint, ref.overlayId, area, units[0], false))
      m_composition.overlay->occlusionHeld = true;
  }
  for (int unit : units)
    if (unit >= 0)
      samplers.deactivateTextureUnit(unit);
}

// The occlusion of the viewport's area alone, blurred across rows and then columns without
// crossing depth edges.
bool HxSrRndNoGLLocalRendition::drawOcclusionTerm(HxSrRndNoGLPaintDefaultShader& paint, std::uint64_t overlayId,
                                                  const float area[4], int normalsUnit, bool clearFirst)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  const std::uint64_t desktop = desktopOption();
  // Every pass covers the area whatever lies in the targets' depth.
  HxSrRndNoGLDepthBufState& depth = m_reader.glStates().depth;
  depth.push();
  depth.disable(false);
  struct PopDepth
  {
    HxSrRndNoGLDepthBufState& depth;
    ~PopDepth() { depth.pop(false); }
  } popDepth{depth};
  bool made = false;
  HxSrRndNoGLOffscreenTarget* term = &effectTarget(overlayId, Effects::kOcclusion, &made);
  HxSrRndNoGLColorBufState& color = m_reader.glStates().color;
  // Full light wherever no viewport reaches.
  if (term->complete() && (clearFirst || made))
    HxSrRndNoGLMultiBufOperation::clear(&color, nullptr, nullptr, 0x00FFFFFF, 1.0f, 0);
  // The term is drawn in colour only: its alpha stays 0, so that composing with it darkens a
  // see-through face and keeps what the face lets through.
  color.push();
  color.setColorMask(0x07);
  struct PopColor
  {
    HxSrRndNoGLColorBufState& color;
    ~PopColor() { color.pop(); }
  } popColor{color};
  if (term->complete())
    paint.drawRect(area, desktop | (std::uint64_t(1) << G::ssaoEffect));
  term->restorePrevious();
  if (!term->complete())
    return false;
  if (!m_properties.ssaoBlurRadius)
    return true;
  HxSrRndNoGLOffscreenTarget& work = effectTarget(overlayId, Effects::kOcclusionBlur);
  work.restorePrevious();
  return HxSrRndNoGLPaintDefaultShader::ssaoBlurFbo(m_reader, normalsUnit, *term, work, m_outputWidth, m_outputHeight,
                                                    area, m_properties.ssaoBlurRadius, desktop);
}

// The blurred occlusion of the viewport's area alone; the unit its texture is bound to, or -1
// when a buffer is missing.
int HxSrRndNoGLLocalRendition::blurredOcclusion(HxSrRndNoGLPaintDefaultShader& paint, std::uint64_t overlayId,
                                                const float area[4], int normalsUnit)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  if (!drawOcclusionTerm(paint, overlayId, area, normalsUnit, true))
    return -1;
  HxSrRndNoGLOverlayEffectBuffers& buffers = overlayEffects(overlayId);
  return m_reader.samplers().activateTextureUnitForDraw(buffers.texture(Effects::kOcclusion), 1, GL_TEXTURE_2D);
}
