// Line draws from the lineweight cache: the draw's segments become quads once, kept with the
// container, and every frame plays them with the lineweight vertex shader, which pushes each
// quad out to the lineweight in force.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"

#include <GL/gl.h>

#include <array>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

constexpr unsigned kCacheFirst = 3, kCacheAfterGeometryShader = 1;
constexpr std::uint8_t kRoundEndsRoundJoins = 0x48;

} // namespace

bool HxSrRndNoGLMetafileReader::drawLinesFromCache(unsigned mode, std::int64_t start, std::int64_t end,
                                                   const HxSrVisArrayWrapper* indexes, int lineweight,
                                                   std::uint8_t style, bool afterGeometryShader)
{
  if (m_lwdCacheMode != (afterGeometryShader ? kCacheAfterGeometryShader : kCacheFirst))
    return false;
  if (end - start < std::int64_t(m_lwdCacheLimit) || (lineweight >= 2 && (style & 0xFC) != kRoundEndsRoundJoins))
    return false;
  // Only positions are carried into the quads: draws with further arrays are drawn as they are.
  const VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || positions.type != GL_FLOAT)
    return false;
  for (unsigned a = 0; a < G::kNumAttribs; ++a)
    if (a != G::a_VertPosition && m_base->array(G::Attrib(a)).data)
      return false;
  bool found = false;
  const HxSrVisFlatMetafileContainer* cached = m_lwdCache.find(m_lwdCacheKey, found);
  if (!found) {
    std::vector<std::uint32_t> order;
    std::vector<HxSrRndNoGLLineweightCache::Segment> segments;
    if (drawingOrder(start, end, indexes, positions.elements(), order)) {
      const std::size_t step = mode == kPrimLines ? 2 : 1;
      for (std::size_t i = 0; i + 1 < order.size(); i += step)
        segments.emplace_back(order[i], order[i + 1]);
      if (mode == kPrimLineLoop && !order.empty())
        segments.emplace_back(order.back(), order.front());
    }
    // A draw naming a vertex past its array is kept as nothing to draw.
    cached = m_lwdCache.insert(m_lwdCacheKey, m_lwdCache.build(static_cast<const float*>(positions.data),
                                                                positions.elements(), segments));
  }
  if (!cached)
    return false;
  playCachedLines(*cached, std::max(lineweight, 1));
  return true;
}

void HxSrRndNoGLMetafileReader::playCachedLines(const HxSrVisFlatMetafileContainer& cached, int lineweight)
{
  m_uniforms->setInts(G::u_SpriteSize, &lineweight, 1);
  const std::uint64_t options = m_runtime->currentOptions();
  setOption(G::vshadLineweight, true);
  setOption(G::lineweight, true);
  // The vertex shader pushes out in clip units: a pixel is 2 / W across and 2 / H up.
  const std::vector<float> savedDims = m_uniforms->floats(G::u_ViewportDims);
  const float pixel[2] = {1.0f / m_viewportPixels[0], 1.0f / m_viewportPixels[1]};
  m_uniforms->setFloats(G::u_ViewportDims, pixel, 2);
  // The quads bring their own arrays: the draw's come back afterwards, as do the registers.
  struct Restore
  {
    HxSrRndNoGLMetafileReader& r;
    std::uint64_t options;
    std::vector<float> dims;
    std::array<VertexArray, G::kNumAttribs> arrays;
    InprocRegisters registers;
    ~Restore()
    {
      r.m_registers = registers;
      for (unsigned a = 0; a < G::kNumAttribs; ++a) {
        const int location = r.m_base->attribLocation(G::Attrib(a));
        if (!arrays[a].data && r.m_base->array(G::Attrib(a)).data && location >= 0)
          r.gl()->noglDisableVertexAttribArray(std::uint32_t(location));
        r.m_base->bindArray(G::Attrib(a), arrays[a]);
      }
      if (!dims.empty())
        r.m_uniforms->setFloats(G::u_ViewportDims, dims.data(), unsigned(dims.size()));
      r.setOption(G::lineweight, options & (std::uint64_t(1) << G::lineweight));
      r.setOption(G::vshadLineweight, options & (std::uint64_t(1) << G::vshadLineweight));
      r.exchangeIfPending();
      for (unsigned a = 0; a < G::kNumAttribs; ++a)
        if (arrays[a].data)
          r.m_base->setAttribute(G::Attrib(a));
    }
  } restore{*this, options, savedDims, {}, m_registers};
  for (unsigned a = 0; a < G::kNumAttribs; ++a)
    restore.arrays[a] = m_base->array(G::Attrib(a));
  m_registers.flags &= ~(kLineweight | kLinesAntiAlias);
  play(&cached, m_stateFlags & kStateHighlighted, false);
}
