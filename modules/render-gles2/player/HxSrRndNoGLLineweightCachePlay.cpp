// Line draws from the lineweight cache: the draw's segments become quads once, kept with the
// container, and every frame plays them with the lineweight vertex shader, which pushes each
// quad out to the lineweight in force.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "shaders/HxSrRndNoGLShaderStateArraysSaver.h"
#include "transitions/HxSrRndTransitionSettings.h"
#include "writer/HxSrVisWrPackageEntry.h"

#include <GL/gl.h>

#include <array>
#include <utility>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

constexpr unsigned kCacheFirst = 3, kCacheAfterGeometryShader = 1;
constexpr std::uint8_t kRoundEndsRoundJoins = 0x48;

// The writer array kind that carries an attribute into cached quads; none for the others.
std::uint32_t carriedKind(G::Attrib attrib)
{
  switch (attrib) {
  case G::a_VertColor: return kWrColors;
  case G::a_Normal: return kWrPrimaryNormals;
  case G::a_BumpTNormal: return kWrTangentNormals;
  case G::a_BumpBNormal: return kWrBinormals;
  case G::a_TexCoord: return kWrDiffuseTexCoords;
  case G::a_OpacityTexCoord: return kWrOpacityTexCoords;
  case G::a_BumpTexCoord: return kWrBumpTexCoords;
  case G::a_FlattenDepth: return kWrDepths;
  default: return kWrNumKinds;
  }
}

} // namespace

bool HxSrRndNoGLMetafileReader::lwdCacheTakes(int count, int lineweight, std::uint8_t style,
                                              bool afterGeometryShader) const
{
  return lineweightCacheMode == (afterGeometryShader ? kCacheAfterGeometryShader : kCacheFirst) &&
         count >= std::int64_t(lineweightCacheLimit) && (lineweight < 2 || (style & 0xFC) == kRoundEndsRoundJoins);
}

bool HxSrRndNoGLMetafileReader::drawArrayLwdCache(unsigned mode, int first, int count, int lineweight,
                                                  std::uint8_t style, bool afterGeometryShader)
{
  return lwdCacheTakes(count, lineweight, style, afterGeometryShader) &&
         m_lwdCache.drawArraysCache(*this, mode, first, count, lineweight);
}

bool HxSrRndNoGLMetafileReader::drawElementsLwdCache(unsigned mode, int count, const HxSrVisArrayWrapper& indices,
                                                     unsigned offset, int lineweight, std::uint8_t style,
                                                     bool afterGeometryShader)
{
  return lwdCacheTakes(count, lineweight, style, afterGeometryShader) &&
         m_lwdCache.drawElementsCache(*this, mode, count, indices, offset, lineweight);
}

std::unique_ptr<HxSrVisFlatMetafileContainer>
HxSrRndNoGLMetafileReader::buildLineQuads(unsigned mode, std::int64_t start, std::int64_t end,
                                          const HxSrVisArrayWrapper* indexes, bool& drawable)
{
  drawable = false;
  const VertexArray positions = m_base->array(G::a_VertPosition);
  if (!m_base->getAttribPointer(G::a_VertPosition) || positions.components != 3 ||
      m_base->getAttribDataType(G::a_VertPosition) != GL_FLOAT)
    return nullptr;
  // The draw's colours, normals, texture coordinates and depths go into the quads with
  // their vertices; a draw with any other array is drawn as it is.
  std::vector<HxSrRndNoGLLineweightCache::Carried> carried;
  std::vector<float> byteColors;
  for (unsigned a = 0; a < G::kNumAttribs; ++a) {
    const VertexArray array = m_base->array(G::Attrib(a));
    if (a == G::a_VertPosition || !array.data)
      continue;
    const std::uint32_t kind = carriedKind(G::Attrib(a));
    const unsigned components = HxSrGL2LwdCacheProcessor::carriedComponents(kind);
    if (!components || array.components != int(components))
      return nullptr;
    const float* values = static_cast<const float*>(array.data);
    const std::uint32_t type = m_base->getAttribDataType(G::Attrib(a));
    if (type == GL_UNSIGNED_BYTE && array.normalized && kind == kWrColors) {
      const auto* bytes = static_cast<const std::uint8_t*>(array.data);
      byteColors.assign(bytes, bytes + m_base->getAttribDataSize(G::Attrib(a)));
      for (float& value : byteColors)
        value /= 255.0f;
      values = byteColors.data();
    } else if (type != GL_FLOAT) {
      return nullptr;
    }
    carried.push_back({kind, values, array.elements()});
  }
  drawable = true;
  std::vector<std::uint32_t> order;
  std::vector<HxSrRndNoGLLineweightCache::Segment> segments;
  // A draw naming a vertex past its array has nothing to draw.
  if (drawingOrder(start, end, indexes, positions.elements(), order)) {
    const std::size_t step = mode == kPrimLines ? 2 : 1;
    for (std::size_t i = 0; i + 1 < order.size(); i += step)
      segments.emplace_back(order[i], order[i + 1]);
    if (mode == kPrimLineLoop && !order.empty())
      segments.emplace_back(order.back(), order.front());
  }
  return m_lwdCache.build(static_cast<const float*>(positions.data), positions.elements(), segments, carried);
}

bool HxSrRndNoGLMetafileReader::lineweightDepthOffset() const
{
  return (m_geometryShader.flags() & HxSrRndNoGLGeometryShaderState::kDepthOffsetAllowed) &&
         !settingsInForce().option(HxSrRndTransitionSettings::kDrawOrder2d);
}

void HxSrRndNoGLMetafileReader::playCachedMetafile(const HxSrVisFlatMetafileContainer& cached, int lineweight)
{
  m_uniforms->setInts(G::u_SpriteSize, &lineweight, 1);
  const std::uint64_t options = m_runtime->currentOptions();
  setOption(G::vshadLineweight, true);
  setOption(G::lineweight, true);
  if (lineweightDepthOffset())
    setOption(G::depthOffset, true);
  // The quads bring their own arrays: the draw's come back afterwards, as do the registers.
  struct Restore
  {
    HxSrRndNoGLMetafileReader& r;
    std::uint64_t options;
    HxSrRndNoGLShaderStateArraysSaver arrays;
    InprocRegisters registers;
    ~Restore()
    {
      r.m_registers = registers;
      arrays.restore();
      r.setOption(G::lineweight, options & (std::uint64_t(1) << G::lineweight));
      r.setOption(G::vshadLineweight, options & (std::uint64_t(1) << G::vshadLineweight));
      r.setOption(G::depthOffset, options & (std::uint64_t(1) << G::depthOffset));
      r.exchangeIfPending();
      arrays.enable();
    }
  } restore{*this, options, HxSrRndNoGLShaderStateArraysSaver(*m_base), m_registers};
  m_registers.flags &= ~(kLineweight | kLinesAntiAlias);
  // The quads keep buffers of their own, which go with them rather than with an arena.
  const bool shared = std::exchange(m_shareArenas, false);
  play(&cached, m_prev.readerState.flags & kStateHighlighted, false);
  m_shareArenas = shared;
}
