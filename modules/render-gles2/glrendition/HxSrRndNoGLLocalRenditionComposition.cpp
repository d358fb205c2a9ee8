// Viewports drawn into their overlay's own buffer leave order-independent transparency and the
// occlusion term in the buffer's bundles and the overlay's occlusion buffer; the overlay
// resolves them when it is composed. A viewport drawn over an earlier one whose effects still
// wait has them resolved into the overlay's colour first, and anti-aliasing filters a viewport
// drawn into the anti-aliasing texture with its effects resolved.

#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLExchangeFboTexture.h"
#include "HxSrRndNoGLOverlayBuffer.h"
#include "HxSrRndNoGLPaintDefaultShader.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <optional>

namespace {

using Bundle = HxSrRndNoGLOverlayBuffer::Bundle;
using Effects = HxSrRndNoGLOverlayEffectBuffers;

// Clear colours, red in the low byte: blended colour sums nothing, revealage lets everything
// through, grey normals at the far depth mark the background, which nothing occludes.
constexpr std::uint32_t kAccumulationClear = 0x00000000;
constexpr std::uint32_t kRevealageClear = 0xFFFFFFFF;
constexpr std::uint32_t kNormalsClear = 0xFF808080;

// The rectangles overlap by more than an edge (rows counted downward: minimum y is the top).
bool overlaps(const HxGsDCRect& a, const HxGsDCRect& b)
{
  const auto top = [](const HxGsDCRect& r) { return std::min(r.m_min.y, r.m_max.y); };
  const auto bottom = [](const HxGsDCRect& r) { return std::max(r.m_min.y, r.m_max.y); };
  return a.m_max.x > b.m_min.x && a.m_min.x < b.m_max.x && bottom(a) > top(b) && top(a) < bottom(b);
}

} // namespace

bool HxSrRndNoGLLocalRendition::drawsIntoOverlayBuffer(const OverlayRef& ref) const
{
  return m_composition.overlay && m_composition.overlay->overlayId == ref.overlayId;
}

bool HxSrRndNoGLLocalRendition::composesEffects(const OverlayRef& ref) const
{
  return m_composition.buffer && m_composition.buffer->attached() && m_composition.overlay &&
         m_composition.overlay->overlayId == ref.overlayId && !m_selection.recording;
}

void HxSrRndNoGLLocalRendition::clearBundle(HxSrRndNoGLOverlayBuffer& buffer, Bundle bundle, std::uint32_t rgba,
                                            const HxArray<HxGsDCRect>* rects)
{
  const Bundle previous = buffer.attachedBundle();
  struct Reattach
  {
    HxSrRndNoGLOverlayBuffer& buffer;
    Bundle previous;
    ~Reattach() { buffer.attachBundle(previous); }
  } reattach{buffer, previous};
  if (!buffer.bundleTexture(bundle) || !buffer.attachBundle(bundle))
    return;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  if (!rects || rects->isEmpty()) {
    HxSrRndNoGLMultiBufOperation::clear(&states.color, nullptr, nullptr, rgba, 1.0f, 0);
    return;
  }
  // Inside the rectangles only, whatever the stencil and depth hold there.
  states.push();
  struct Pop
  {
    HxSrRndNoGLMultiBufOperation& states;
    ~Pop() { states.pop(false); }
  } pop{states};
  states.stencil.disable(false);
  states.depth.disable(false);
  states.blending.disable();
  states.color.setColorMask(0x0F);
  HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
  setPaintColor(rgba);
  drawRects(paint, *rects);
}

void HxSrRndNoGLLocalRendition::clearEffectBuffers(OverlayRecGL2& overlay, const HxArray<HxGsDCRect>* rects)
{
  HxSrRndNoGLOverlayBuffer* buffer = overlay.buffer.get();
  if (!buffer || !buffer->attached())
    return;
  clearBundle(*buffer, HxSrRndNoGLOverlayBuffer::kAccumulationBundle, kAccumulationClear, rects);
  clearBundle(*buffer, HxSrRndNoGLOverlayBuffer::kRevealageBundle, kRevealageClear, rects);
  clearBundle(*buffer, HxSrRndNoGLOverlayBuffer::kNormalsBundle, kNormalsClear, rects);
  if (overlay.effects && overlay.effects->holds(Effects::kOcclusion)) {
    HxSrRndNoGLOffscreenTarget& term = effectTarget(*overlay.effects, Effects::kOcclusion);
    // Full light; the term's target has no stencil, so rectangles are cut by the scissor.
    HxSrRndNoGLScissorTestState& scissor = m_reader.glStates().scissor;
    auto clearTerm = [&] {
      m_localContext->noglClearColor(1.0f, 1.0f, 1.0f, 0.0f);
      m_localContext->noglClear(GL_COLOR_BUFFER_BIT);
    };
    if (!rects || rects->isEmpty()) {
      clearTerm();
    } else {
      scissor.push();
      for (const HxGsDCRect& r : *rects) {
        scissor.set(HxGsDCRect{{r.m_min.x, m_outputHeight - r.m_max.y}, {r.m_max.x, m_outputHeight - r.m_min.y}});
        scissor.enable();
        clearTerm();
      }
      scissor.pop();
    }
    term.restorePrevious();
  }
  if (!rects || rects->isEmpty()) {
    overlay.transparencyHeld = false;
    overlay.occlusionHeld = false;
  }
}

bool HxSrRndNoGLLocalRendition::needRefineOverlay(const HxGsDCRect& rect) const
{
  const auto& waiting = m_composition.waitingViewports;
  return std::any_of(waiting.begin(), waiting.end(),
                     [&](const HxGsDCRect& earlier) { return overlaps(earlier, rect); });
}

// The blank texture composed with the overlay's effects puts what they hold over what the
// buffer holds: blended draws over the opaque ones, darkened by the occlusion term.
void HxSrRndNoGLLocalRendition::refineOverlay()
{
  OverlayRecGL2* overlay = m_composition.overlay;
  if (!overlay || !(overlay->transparencyHeld || overlay->occlusionHeld))
    return;
  OverlayPresentationContextGL2 context;
  constructOverlayPresentationContext(context, overlay, m_composition.rects, 0);
  context.value = 0;
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  TextureBinding blank;
  metafileGetPredefinedTextureBinding(kBlank, 0, blank);
  if (blank.name && overlay->transparencyHeld) {
    // The blank texture takes the occlusion term as it is: it is multiplied in below.
    const bool occlusion = overlay->occlusionHeld;
    overlay->occlusionHeld = false;
    struct Restore
    {
      bool& held;
      bool value;
      ~Restore() { held = value; }
    } restore{overlay->occlusionHeld, occlusion};
    blitOverlayTexture(context, blank.name);
  }
  if (overlay->occlusionHeld)
    darkenByOcclusion(*overlay, context);
  // Under a partial update the bundles still hold, outside the rectangles, what earlier frames
  // drew there.
  clearEffectBuffers(*overlay, m_composition.rects);
  m_composition.waitingViewports.clear();
}

// What the buffer draws into, its colours multiplied by the occlusion term (alpha kept: a
// see-through face darkens and lets through what it did).
void HxSrRndNoGLLocalRendition::darkenByOcclusion(OverlayRecGL2& overlay, const OverlayPresentationContextGL2& context)
{
  if (!overlay.effects || !overlay.effects->holds(Effects::kOcclusion))
    return;
  HxSrRndNoGLBlendingState& blending = m_reader.glStates().blending;
  HxSrRndNoGLDepthBufState& depth = m_reader.glStates().depth;
  blending.push();
  depth.push();
  struct Pop
  {
    HxSrRndNoGLBlendingState& blending;
    HxSrRndNoGLDepthBufState& depth;
    ~Pop()
    {
      depth.pop(false);
      blending.pop();
    }
  } pop{blending, depth};
  if (!(blending.flags() & HxSrRndNoGLBlendingState::kLocked)) {
    blending.setFactors(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    blending.enable();
  }
  depth.disable(false);
  const std::uint32_t term = overlay.effects->texture(Effects::kOcclusion);
  auto darken = [&](const float area[4]) {
    HxSrRndNoGLPaintDefaultShader::cloneFbo(m_reader, term, m_outputWidth, m_outputHeight, area, desktopOption());
  };
  if (!context.rects || context.rects->isEmpty()) {
    const float area[4] = {0, 0, float(m_outputWidth), float(m_outputHeight)};
    darken(area);
    return;
  }
  // Surface pixels, rows counted upward.
  for (const HxGsDCRect& r : *context.rects) {
    const float area[4] = {float(r.m_min.x), float(m_outputHeight - r.m_max.y), float(r.m_max.x),
                           float(m_outputHeight - r.m_min.y)};
    darken(area);
  }
}

void HxSrRndNoGLLocalRendition::presentViewportComposed(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                        const HxGsDCRect& rect, unsigned effects)
{
  HxSrRndNoGLOverlayBuffer& buffer = *m_composition.buffer;
  OverlayRecGL2& overlay = *m_composition.overlay;
  if (needRefineOverlay(rect))
    refineOverlay();
  // Anti-aliasing filters only this viewport's effects: those of earlier ones are resolved
  // where they lie first.
  std::optional<HxSrRndNoGLExchangeFboTexture> exchange;
  if (effects & Effects::kAntiAliasing) {
    refineOverlay();
    exchange.emplace(buffer, (overlay.overlayFlags & kOverlayPerViewportAntiAliasing) ? antiAliasingOf(*ref->viewport)
                                                                                      : buffer.antiAliased());
    // Transparent black where the viewport is drawn now, not what other viewports drew into
    // the texture; a partial update keeps the rest, which the filter reads at the edges.
    if (exchange->exchanged())
      clearBundle(buffer, HxSrRndNoGLOverlayBuffer::kColorBundle, 0, exchange->made() ? nullptr : m_composition.rects);
  }

  if (effects & Effects::kTransparency) {
    {
      const HighlightingPassHold hold(m_heldHighlighting, *ref);
      presentViewportTransparent(context, ref, rect);
    }
    if (!m_heldHighlighting.words.empty() && overlay.transparencyHeld)
      refineOverlay();
    presentHeldHighlightingPass(context, ref, rect);
  } else if (capsSections(*ref->viewport))
    presentViewportCapped(context, ref, rect);
  else
    presentViewportContents(context, ref, rect);
  const bool occluded = (effects & Effects::kAmbientOcclusion) && presentViewportNormals(context, ref, rect, effects);
  if (occluded)
    postprocessSSAOEffect(*ref, rect);
  if (((effects & Effects::kTransparency) && overlay.transparencyHeld) || occluded)
    m_composition.waitingViewports.push_back(rect);
  if (!exchange || !exchange->exchanged())
    return;

  // The viewport's effects resolved into the anti-aliasing texture, then the texture filtered
  // into the overlay's colour.
  refineOverlay();
  exchange->exchangeBack();
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  // Window rectangles keep the upper edge at minimum y; GL rows count from the bottom.
  const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
  composeBlended([&] {
    HxSrRndNoGLPaintDefaultShader::fxaaFboClone(m_reader, exchange->texture(), m_outputWidth, m_outputHeight, area,
                                                m_properties.fxaaQuality, desktopOption());
  });
}

// Opaque draws go into the overlay's colour; blended ones, when the opaque pass met any, are
// summed into the accumulation and revealage bundles against the opaque draws' depth.
void HxSrRndNoGLLocalRendition::presentViewportTransparent(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                           const HxGsDCRect& rect)
{
  using Pass = HxSrRndNoGLMetafileReader::TransparencyPass;
  HxSrRndNoGLOverlayBuffer& buffer = *m_composition.buffer;
  OverlayRecGL2& overlay = *m_composition.overlay;
  struct Leave
  {
    HxSrRndNoGLMetafileReader& reader;
    HxSrRndNoGLOverlayBuffer& buffer;
    ~Leave()
    {
      reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
      buffer.attachBundle(HxSrRndNoGLOverlayBuffer::kColorBundle);
    }
  } leave{m_reader, buffer};
  const std::uint64_t heldBefore = m_reader.blendedDrawsHeld();
  m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kOpaqueDraws);
  presentViewportContents(context, ref, rect);
  if (m_reader.blendedDrawsHeld() == heldBefore)
    return;
  overlay.drawnWithoutBlended = false;
  auto pass = [&](Bundle bundle, Pass drawn, std::uint32_t clearValue) {
    bool made = false;
    if (!buffer.attachBundle(bundle, &made))
      return false;
    if (made)
      HxSrRndNoGLMultiBufOperation::clear(&m_reader.glStates().color, nullptr, nullptr, clearValue, 1.0f, 0);
    // The depth is the opaque draws' (kept when the test is switched on): blended draws
    // behind them are hidden.
    HxSrRndNoGLDepthBufState& depth = m_reader.glStates().depth;
    depth.setFlags(depth.flags() & ~HxSrRndNoGLDepthBufState::kInvalid);
    m_reader.setTransparencyPass(drawn);
    presentViewportContents(context, ref, rect);
    return true;
  };
  if (pass(HxSrRndNoGLOverlayBuffer::kAccumulationBundle, HxSrRndNoGLMetafileReader::kAccumulateDraws,
           kAccumulationClear) &&
      pass(HxSrRndNoGLOverlayBuffer::kRevealageBundle, HxSrRndNoGLMetafileReader::kRevealageDraws, kRevealageClear)) {
    overlay.transparencyHeld = true;
    return;
  }
  // Without bundles of transparency the blended draws blend in drawing order.
  buffer.attachBundle(HxSrRndNoGLOverlayBuffer::kColorBundle);
  m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
  presentViewportContents(context, ref, rect);
}

bool HxSrRndNoGLLocalRendition::presentViewportNormals(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                       const HxGsDCRect& rect, unsigned effects)
{
  HxSrRndNoGLOverlayBuffer& buffer = *m_composition.buffer;
  bool made = false;
  struct Leave
  {
    HxSrRndNoGLLocalRendition& r;
    HxSrRndNoGLOverlayBuffer& buffer;
    ~Leave()
    {
      r.m_normalsPass = false;
      r.m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
      buffer.attachBundle(HxSrRndNoGLOverlayBuffer::kColorBundle);
    }
  } leave{*this, buffer};
  if (!buffer.attachBundle(HxSrRndNoGLOverlayBuffer::kNormalsBundle, &made))
    return false;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  if (made)
    HxSrRndNoGLMultiBufOperation::clear(&states.color, nullptr, nullptr, kNormalsClear, 1.0f, 0);
  // The viewport's depth again: its normals are drawn against nothing but themselves.
  clearDepthInside(HxGsDCRect{{rect.m_min.x, rect.m_max.y}, {rect.m_max.x, rect.m_min.y}});
  // What transparency lets through is not an occluder.
  if (effects & Effects::kTransparency)
    m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kOpaqueDraws);
  m_normalsPass = true;
  presentViewportContents(context, ref, rect);
  return true;
}
