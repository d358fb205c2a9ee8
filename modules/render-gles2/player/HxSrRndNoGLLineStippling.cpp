// Linetype stippling along lines: every vertex of a line draw carries its distance in window
// pixels from the start of its line, and the fragment stage samples the linetype pattern there.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;

} // namespace

int HxSrRndNoGLMetafileReader::beginLineStippling(unsigned mode, std::int64_t start, std::int64_t end,
                                                  const HxSrVisArrayWrapper* indexes)
{
  if (mode < kPrimLines || mode > kPrimLineStrip || effectiveLinePattern() == 0 || m_viewportPixels[0] <= 0)
    return -1;
  const HxSrRndNoGLBaseShaderState::VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return -1;
  // A vertex past the array leaves the draw unstippled.
  std::vector<std::uint32_t> order;
  if (!drawingOrder(start, end, indexes, positions.elements(), order) || order.empty())
    return -1;
  HxSrRndNoGLMetafileReaderCallback::TextureBinding binding;
  const unsigned pattern = effectiveLinePattern();
  m_callback->metafileGetPredefinedTextureBinding(HxSrRndNoGLMetafileReaderCallback::kLinetype, pattern, binding);
  if (!binding.name)
    return -1;

  // Line lists start again at every pair; strips and loops run on.
  std::vector<float> along(*std::max_element(order.begin(), order.end()) + 1, 0.0f);
  double distance = 0;
  HxGePoint3d previous;
  for (std::size_t i = 0; i < order.size(); ++i) {
    HxGePoint3d p;
    if (!windowPixel(positions, order[i], p))
      return -1;
    const bool startsLine = i == 0 || (mode == kPrimLines && i % 2 == 0);
    distance = startsLine ? 0.0 : distance + previous.distanceTo(HxGePoint3d(p.x, p.y, previous.z));
    along[order[i]] = float(distance);
    previous = p;
  }
  const int unit = m_samplers.activateTextureUnitForDraw(binding.name, 1, GL_TEXTURE_2D);
  if (unit < 0)
    return -1;
  gl()->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  m_stippleCoords.setArray(HxSrVisArrayWrapper::kDepths, along.data(), std::uint32_t(along.size()),
                           HxSrVisArrayWrapper::kDs32);
  const bool staticBuffers = m_staticBuffers;
  m_staticBuffers = false; // the distances belong to this draw only
  enableArray(kArrStippleCoords, m_stippleCoords);
  m_staticBuffers = staticBuffers;
  // Pattern value 0 is a gap (discarded), any other keeps the line's own colour.
  const float width = float(binding.paletteSize & 0xFFFF), height = float(binding.paletteSize >> 16);
  const float size[4] = {width, height, 1, 0};
  const float colors[8] = {0, 0, 0, 0, 0, 0, 0, 0.25f};
  m_uniforms->setInts(G::u_StippleUnit, &unit, 1);
  m_uniforms->setFloats(G::u_StippleSize, size, 4);
  m_uniforms->setFloats(G::u_StippleColor, colors, 8);
  setOption(G::stippling, true);
  return unit;
}

void HxSrRndNoGLMetafileReader::endLineStippling(int unit)
{
  if (unit < 0)
    return;
  setOption(G::stippling, false);
  disableArray(kArrStippleCoords);
  m_samplers.deactivateTextureUnit(unit);
}
