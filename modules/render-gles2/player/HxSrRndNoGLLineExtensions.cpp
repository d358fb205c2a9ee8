// Sketchy edges of a visual style on line lists: segments lengthened beyond their ends
// (overhang), displaced sideways by a noise texture (jitter) and drawn several times over
// (edge repetitions). The vertex stage finds each segment's direction in the secondary normal;
// where the device lets the geometry shader stipple and extend lines, it lengthens the
// segments and runs the pattern on into the extensions itself.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using GS = HxSrRndNoGLGeometryShaderState;

constexpr unsigned kDirectionsEnabled = 0x1;
constexpr unsigned kGeometryShaderTaken = 0x2;

} // namespace

bool HxSrRndNoGLMetafileReader::switchLineExtension(InprocRegisters& registers, InprocRegisters* mirror,
                                                    std::uint32_t bit, bool on, unsigned value, std::uint8_t& kept,
                                                    unsigned option)
{
  if (on)
    kept = std::uint8_t(value & 0xFF);
  if (bool(registers.flags & bit) == on)
    return false;
  for (InprocRegisters* r : {&registers, mirror})
    if (r)
      r->flags = on ? r->flags | bit : r->flags & ~bit;
  if (!on)
    setOption(G::Option(option), false);
  return true;
}

void HxSrRndNoGLMetafileReader::updateOverhangState(InprocRegisters& registers, InprocRegisters* mirror, bool on,
                                                    unsigned value)
{
  switchLineExtension(registers, mirror, kOverhang, on, value, m_overhangLength, G::overhang);
}

void HxSrRndNoGLMetafileReader::updateEdgeRepetitionsState(InprocRegisters& registers, InprocRegisters* mirror, bool on,
                                                           unsigned value)
{
  switchLineExtension(registers, mirror, kEdgeRepetitions, on, value, m_edgeRepetitions, G::multipass);
}

void HxSrRndNoGLMetafileReader::updateJitterState(InprocRegisters& registers, InprocRegisters* mirror, bool on,
                                                  unsigned value)
{
  if (!switchLineExtension(registers, mirror, kJitter, on, value, m_jitterAmount, G::jitter))
    return;
  if (on && m_prev.jitterUnit < 0 && m_callback) {
    HxSrRndNoGLMetafileReaderCallback::TextureBinding binding;
    m_callback->metafileGetPredefinedTextureBinding(HxSrRndNoGLMetafileReaderCallback::kNoise, 0, binding);
    if (binding.name)
      m_prev.jitterUnit = m_samplers.activateTextureUnitForDraw(binding.name, 0, GL_TEXTURE_2D);
  } else if (!on && m_prev.jitterUnit >= 0) {
    m_samplers.deactivateTextureUnit(m_prev.jitterUnit);
    m_prev.jitterUnit = -1;
  }
}

void HxSrRndNoGLMetafileReader::takeLineExtensions(InprocRegisters& registers) const
{
  registers.flags = (registers.flags & ~kLineExtensions) | (m_registers.flags & kLineExtensions);
}

bool HxSrRndNoGLMetafileReader::geometryShaderExtendsLines(std::uint32_t flags)
{
  const std::uint32_t state = m_geometryShader.flags();
  if ((flags & (kLineweight | kLinesAntiAlias)) || (state & GS::kHeldByLineweight))
    return false;
  if (!(state & (GS::kUsageStippling | GS::kHeldByShadows)))
    return false;
  return m_geometryShader.supported(*m_base);
}

bool HxSrRndNoGLMetafileReader::holdGeometryShaderForLines()
{
  if (m_geometryShader.flags() & GS::kHeldByStippling)
    return false;
  const bool others = m_geometryShader.heldByOthers(GS::kHeldByStippling);
  if (m_geometryShader.flags() & GS::kPrimitives)
    m_geometryShader.switchGeometryPrimitive(*m_base, 0, others);
  // Desktop contexts build programs with a geometry stage as desktop GLSL.
  if (m_geometryShader.desktop() && !option(G::desktop)) {
    setOption(G::desktop, true);
    m_linesDesktop = true;
  }
  if (!others)
    m_geometryShader.enableGeometryShader(*m_base, true);
  m_geometryShader.hold(GS::kHeldByStippling);
  return true;
}

void HxSrRndNoGLMetafileReader::releaseGeometryShaderForLines()
{
  m_geometryShader.release(GS::kHeldByStippling);
  if (!m_geometryShader.heldByOthers(0))
    m_geometryShader.disableGeometryShader(*m_base, false);
  if (m_linesDesktop)
    setOption(G::desktop, false);
  m_linesDesktop = false;
}

unsigned HxSrRndNoGLMetafileReader::prepareDrawArrayLineExtensions(std::uint32_t flags, int first, int count)
{
  return prepareLineExtensions(flags, first, std::int64_t(first) + count, nullptr);
}

unsigned HxSrRndNoGLMetafileReader::prepareDrawElementsLineExtensions(std::uint32_t flags, int count,
                                                                      const HxSrVisArrayWrapper& indices,
                                                                      unsigned offset)
{
  return prepareLineExtensions(flags, offset, std::int64_t(offset) + count, &indices);
}

unsigned HxSrRndNoGLMetafileReader::prepareLineExtensions(std::uint32_t flags, std::int64_t start, std::int64_t end,
                                                          const HxSrVisArrayWrapper* indexes)
{
  unsigned prepared = 0;
  if (flags & kOverhang) {
    setOption(G::overhang, true);
    // The shaders take twice the length: a pixel is two units of the clip range over the viewport.
    const float length = 2.0f * m_overhangLength;
    m_uniforms->setFloats(G::u_OverhangLength, &length, 1);
    // The geometry stage restarts the pattern at every segment: a pattern carried on from
    // segment to segment leaves the overhang to the vertex stage.
    const bool carriedPattern = effectiveLinePattern() != 0 && (m_prev.optionsState & kContinuedLineLists);
    if (!carriedPattern && geometryShaderExtendsLines(flags) && holdGeometryShaderForLines())
      prepared |= kGeometryShaderTaken;
  }
  if ((flags & kJitter) && m_prev.jitterUnit >= 0) {
    setOption(G::jitter, true);
    const float amount = 2.0f * m_jitterAmount;
    m_uniforms->setInts(G::u_JitterUnit, &m_prev.jitterUnit, 1);
    m_uniforms->setFloats(G::u_JitterLength, &amount, 1);
  }
  if (!(flags & (kOverhang | kJitter)) || m_base->array(G::a_Normal2).data)
    return prepared; // the metafile's own secondary normals stand for the directions

  const HxSrRndNoGLBaseShaderState::VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return prepared;
  std::vector<std::uint32_t> order;
  if (!drawingOrder(start, end, indexes, positions.elements(), order) || order.size() < 2)
    return prepared;
  // Each vertex points along its segment towards the other end; an odd last vertex has none.
  std::vector<float> directions(3 * (std::size_t(*std::max_element(order.begin(), order.end())) + 1), 0.0f);
  for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
    const std::uint32_t a = order[k], b = order[k + 1];
    for (int c = 0; c < 3; ++c) {
      const float d = float(coordinate(positions, b, c) - coordinate(positions, a, c));
      directions[3 * a + c] = d;
      directions[3 * b + c] = -d;
    }
  }
  enableDrawArray(kArrSecondaryNormals, m_lineDirections, HxSrVisArrayWrapper::kNormals, directions);
  return prepared | kDirectionsEnabled;
}

void HxSrRndNoGLMetafileReader::completeDrawLineExtensions(std::uint32_t flags, unsigned prepared)
{
  if (prepared & kDirectionsEnabled)
    disableArray(kArrSecondaryNormals);
  if (flags & kJitter)
    setOption(G::jitter, false);
  if (flags & kOverhang)
    setOption(G::overhang, false);
  if (prepared & kGeometryShaderTaken)
    releaseGeometryShaderForLines();
}
