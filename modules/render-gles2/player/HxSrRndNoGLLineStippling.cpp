// Stippling: linetype patterns along lines, where every vertex of a line draw carries its
// distance in window pixels from the start of its line (or the geometry stage measures it),
// and fill patterns over faces, tiled in window space.

#include "HxSrRndNoGLMetafileReader.h"

#include "HxSrGL2StpLenHelper.h"

#include "format/HxSrVisMetaRecType.h"
#include "state/HxSrRndRenderSettings.h"
#include "transitions/HxSrRndTransitionSettings.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using Settings = HxSrRndRenderSettings;

// The highlight fill pattern stands for every pattern register of 256 or more.
constexpr unsigned kHighlightFilltype = 9;

} // namespace

// Both public forms reduce to one range of drawing positions. The end is summed in 64 bits, so
// first 2,000,000,000 with count 500,000,000 gives 2,500,000,000 and does not wrap a 32-bit int.
HxSrRndNoGLMetafileReader::Stipple HxSrRndNoGLMetafileReader::prepareDrawArrayStippling(unsigned mode, int first,
                                                                                        int count, std::uint32_t flags)
{
  return prepareStippling(mode, first, std::int64_t(first) + count, nullptr, flags);
}

HxSrRndNoGLMetafileReader::Stipple
HxSrRndNoGLMetafileReader::prepareDrawElementsStippling(unsigned mode, int count, const HxSrVisArrayWrapper& indices,
                                                        unsigned offset, std::uint32_t flags)
{
  return prepareStippling(mode, offset, std::int64_t(offset) + count, &indices, flags);
}

// Chooses between a window-space fill pattern, distances computed here and distances measured by
// the geometry stage. The result must go to completeDrawStippling after the draw: the stippling
// option, and the coordinate array or held geometry shader, stay in force until then.
HxSrRndNoGLMetafileReader::Stipple HxSrRndNoGLMetafileReader::prepareStippling(unsigned mode, std::int64_t start,
                                                                               std::int64_t end,
                                                                               const HxSrVisArrayWrapper* indexes,
                                                                               std::uint32_t flags)
{
  Stipple stipple;
  // Distances are measured in window pixels, so an empty viewport leaves nothing to measure
  // against.
  if (m_viewportPixels[0] <= 0 || m_viewportPixels[1] <= 0)
    return stipple;
  if (mode >= kPrimTriangles) {
    // Faces take their fill pattern in window space.
    if (m_prev.polygonPattern != 0) {
      // Register 5 selects fill pattern 5, while 300 selects pattern 9.
      const unsigned pattern = m_prev.polygonPattern >= 256 ? kHighlightFilltype : m_prev.polygonPattern;
      stipple.unit = syncStipplingState(kStipplingFilltype, pattern);
    }
    return stipple;
  }
  // Modes below kPrimLines have no length to run a pattern along.
  if (mode < kPrimLines || effectiveLinePattern() == 0)
    return stipple;
  if (m_prev.linePattern >= 256 && (flags & kLineweight)) {
    // Highlighted thick lines take the highlight fill pattern in window space.
    stipple.unit = syncStipplingState(kStipplingFilltype, kHighlightFilltype);
    return stipple;
  }
  // The distances are computed on the CPU from the positions, so these must be readable here as
  // three floats or doubles a vertex.
  const HxSrRndNoGLBaseShaderState::VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return stipple;
  // A vertex past the array leaves the draw unstippled.
  std::vector<std::uint32_t> order;
  // An empty order also stops here, because stippleDistances takes the largest vertex number of
  // the order and needs at least one.
  if (!drawingOrder(start, end, indexes, positions.elements(), order) || order.empty())
    return stipple;
  // Segments of a line list that restart their pattern are measured by the geometry stage.
  const bool continued = m_prev.optionsState & kContinuedLineLists;
  // Only separate segments can be left to the geometry stage. Strips, loops and continued lists
  // need the length of the segments before, so their distances are summed here.
  const bool geometryStage = mode == kPrimLines && !continued && geometryShaderExtendsLines(flags);
  std::vector<float> along;
  if (!geometryStage && !stippleDistances(mode, positions, order, flags, along))
    return stipple;
  const unsigned pattern = effectiveLinePattern();
  stipple.unit = syncStipplingState(kStipplingLinetype, pattern);
  // Leaving before the array or the geometry shader is set up matters: completeDrawStippling
  // undoes nothing for a negative unit.
  if (stipple.unit < 0)
    return stipple;
  if (geometryStage)
    stipple.geometryShader = holdGeometryShaderForLines();
  else
    enableDrawArray(kArrStippleCoords, m_stippleCoords, HxSrVisArrayWrapper::kDepths, along);
  return stipple;
}

// Makes the pattern current and turns the option on for one draw, answering the texture unit or
// -1. A repeated pattern skips the binding, but the gap colour and the option are set again each
// time, since completeDrawStippling switches the option off.
int HxSrRndNoGLMetafileReader::syncStipplingState(StipplingState state, unsigned index)
{
  if (state == kStipplingOff)
    return -1;
  // One fixed index lets successive blank draws match the bound pattern whatever index they pass.
  if (state == kStipplingFilltypeBlank)
    index = 0;
  // Draws of one pattern follow each other: the pattern stays bound on its unit between them.
  const bool bound = m_prev.stippleUnit >= 0 && m_prev.stippleState == state && m_prev.stippleIndex == index;
  if (!bound && !bindStipplePattern(state, index))
    return -1;
  // Pattern value 0 is a gap, any other keeps the geometry's own colour. The gaps follow the
  // settings in force, which may change between draws of one pattern.
  const std::uint32_t gap = stippleGapColor();
  // The colour is packed with its first component in the low byte: 0x800000FF becomes 1, 0, 0 and
  // an alpha of about 0.5.
  const float colors[8] = {(gap & 0xFF) / 255.0f,
                           (gap >> 8 & 0xFF) / 255.0f,
                           (gap >> 16 & 0xFF) / 255.0f,
                           (gap >> 24) / 255.0f,
                           0,
                           0,
                           0,
                           0.25f};
  m_uniforms->setFloats(G::u_StippleColor, colors, 8);
  setOption(G::stippling, true);
  return m_prev.stippleUnit;
}

// Fetches the predefined texture from the callback and records it as bound only once everything
// has succeeded, so a failed lookup leaves the earlier pattern and its record in agreement.
bool HxSrRndNoGLMetafileReader::bindStipplePattern(StipplingState state, unsigned index)
{
  using Callback = HxSrRndNoGLMetafileReaderCallback;
  const bool alongLine = state == kStipplingLinetype;
  Callback::TextureBinding binding;
  m_callback->metafileGetPredefinedTextureBinding(alongLine ? Callback::kLinetype : Callback::kFilltype, index,
                                                  binding);
  if (!binding.name)
    return false;
  // The first pattern claims a unit; later ones replace the texture on that same unit until
  // releaseStipplePattern gives it back.
  if (m_prev.stippleUnit < 0)
    m_prev.stippleUnit = m_samplers.activateTextureUnitForDraw(binding.name, 1, GL_TEXTURE_2D);
  else
    m_samplers.rebind(m_prev.stippleUnit, binding.name);
  if (m_prev.stippleUnit < 0)
    return false;
  // Distances and window coordinates run far past one pattern length, so the texture has to
  // repeat. These calls act on the texture just bound.
  gl()->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl()->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  m_uniforms->setInts(G::u_StippleUnit, &m_prev.stippleUnit, 1);
  // Two sizes share one word, the first in the low 16 bits: 0x00100020 is passed on as 32 and 16.
  m_uniforms->setStipplingState(int(binding.paletteSize & 0xFFFF), int(binding.paletteSize >> 16), alongLine,
                                !alongLine);
  m_prev.stippleState = state;
  m_prev.stippleIndex = index;
  return true;
}

// Brings the kStippling flag in line with the pattern registers. Switching on only sets flags, as
// the texture is bound by the draw that needs it; switching off also frees the texture unit.
// Without current registers both names refer to the reader's own.
void HxSrRndNoGLMetafileReader::updateStipplingState(InprocRegisters& readerRegisters, InprocRegisters* current)
{
  InprocRegisters& play = current ? *current : readerRegisters;
  const bool patterned = effectiveLinePattern() != 0 || m_prev.polygonPattern != 0;
  const bool stippling = play.flags & kStippling;
  if (patterned == stippling)
    return;
  if (patterned) {
    readerRegisters.flags |= kStippling;
    play.flags |= kStippling;
    return;
  }
  readerRegisters.flags &= ~kStippling;
  play.flags &= ~kStippling;
  setOption(G::stippling, false);
  releaseStipplePattern();
}

// Resetting the state along with the unit makes the next syncStipplingState bind afresh.
void HxSrRndNoGLMetafileReader::releaseStipplePattern()
{
  if (m_prev.stippleUnit >= 0)
    m_samplers.deactivateTextureUnit(m_prev.stippleUnit);
  m_prev.stippleUnit = -1;
  m_prev.stippleState = kStipplingOff;
  m_prev.stippleIndex = 0;
}

std::uint32_t HxSrRndNoGLMetafileReader::stippleGapColor() const
{
  constexpr std::uint32_t kLinesUnhighlighted = 0x2;
  const Settings& settings = settingsInForce();
  const bool highlighted = m_prev.readerFlags & 1u;
  // Gaps are fully transparent here, so what was drawn earlier shows through them instead of being
  // covered by the background colour.
  if (settings.option(HxSrRndTransitionSettings::kDrawOrder2d) &&
      (!highlighted || (m_prev.readerState.styles[0]->flags & kLinesUnhighlighted)))
    return 0;
  const Settings::Color& background = settings.color(Settings::kBackgroundColor);
  const std::uint32_t gap = background.source == Settings::kColorSourceContrast
                                ? settings.color(Settings::kContrastColor).value
                                : background.value;
  // The gap goes through the same conversion switch as highlight colours; without a converter it
  // is used as it is.
  return m_colorConverter && convertHighlightColors ? m_colorConverter->apply(gap) : gap;
}

// Fills one distance per vertex number and answers false, leaving the draw unstippled, as soon as
// a vertex cannot be transformed. The order must not be empty.
bool HxSrRndNoGLMetafileReader::stippleDistances(unsigned mode,
                                                 const HxSrRndNoGLBaseShaderState::VertexArray& positions,
                                                 const std::vector<std::uint32_t>& order, std::uint32_t flags,
                                                 std::vector<float>& along) const
{
  // The array is indexed by vertex number, not by drawing position: a draw of vertices 100 to 103
  // needs 104 values, the first 100 of them unused zeros.
  along.assign(*std::max_element(order.begin(), order.end()) + 1, 0.0f);
  const bool continued = m_prev.optionsState & kContinuedLineLists;
  const double overhang = (flags & kOverhang) ? m_overhangLength : 0.0;
  const HxSrGL2StpLenHelper lengths(m_prev.readerState.transforms.current(), m_viewportPixels,
                                    m_passPersistent && m_passPersistent->perspective);
  auto onViewPlane = [&](std::uint32_t v, double out[2]) {
    const double p[3] = {coordinate(positions, v, 0), coordinate(positions, v, 1), coordinate(positions, v, 2)};
    return lengths.transform(p, out);
  };
  if (mode != kPrimLines) {
    // Strips and loops run on from vertex to vertex.
    double distance = 0;
    double previous[2] = {0, 0};
    for (std::size_t i = 0; i < order.size(); ++i) {
      double p[2];
      if (!onViewPlane(order[i], p))
        return false;
      // The first vertex has no predecessor and starts the pattern at 0. Steps of 10 and 5 pixels
      // then give 0, 10 and 15.
      if (i > 0)
        distance += lengths.stepLength(previous, p);
      along[order[i]] = float(distance);
      previous[0] = p[0];
      previous[1] = p[1];
    }
    return true;
  }
  // Line lists, segment by segment; an odd last vertex is left at 0.
  auto samePosition = [&positions](std::uint32_t a, std::uint32_t b) {
    // Positions are compared because consecutive segments of a list may repeat a shared point
    // under two vertex numbers.
    for (int c = 0; c < 3; ++c)
      if (std::abs(coordinate(positions, a, c) - coordinate(positions, b, c)) > 1e-8)
        return false;
    return true;
  };
  double lastEnd = 0;
  std::uint32_t lastVertex = 0;
  for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
    double a[2], b[2];
    if (!onViewPlane(order[i], a) || !onViewPlane(order[i + 1], b))
      return false;
    const bool joined = i > 0 && samePosition(order[i], lastVertex);
    // With continued lists, joined segments of 10 and 5 pixels run 0 to 10 and 10 to 15; otherwise
    // the second runs 0 to 5.
    double from = continued && joined ? lastEnd : 0.0;
    double to = from + lengths.stepLength(a, b);
    // Kept before the overhang is added, so that the next joined segment continues from the true
    // end of this one.
    lastEnd = to;
    lastVertex = order[i + 1];
    // The distances grow at both ends with the overhang: 0 to 10 with an overhang of 2 becomes -2
    // to 12. Segments shorter than the overhang keep their plain distances.
    if (overhang > 0 && to >= overhang) {
      from -= overhang;
      to += overhang;
    }
    along[order[i]] = float(from);
    along[order[i + 1]] = float(to);
  }
  return true;
}

// Undoes the per-draw part of prepareStippling. The texture stays on its unit, ready for the next
// draw of the same pattern.
void HxSrRndNoGLMetafileReader::completeDrawStippling(const Stipple& stipple)
{
  if (stipple.unit < 0)
    return;
  setOption(G::stippling, false);
  if (stipple.geometryShader)
    releaseGeometryShaderForLines();
  disableArray(kArrStippleCoords);
}
