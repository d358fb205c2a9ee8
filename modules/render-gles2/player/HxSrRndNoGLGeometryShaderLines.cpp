// Thick lines widened on the GPU: the geometry shader turns every segment into a band of the
// lineweight with its caps, and a line strip drawn with adjacency gets its joins too (three
// passes: the start cap, the joins, the end cap).

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"
#include "shaders/HxSrRndNoGLShaderState.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using GS = HxSrRndNoGLGeometryShaderState;

// Style byte: round ends with round joins, and the style of a line of one pixel or less.
constexpr std::uint8_t kRoundEndsRoundJoins = 0x48;
constexpr std::uint8_t kThinStyle = 0x21;
constexpr int kRoundJoin = 2;

// One thick-line draw through the geometry shader: it switches "lineweight" on, sends the
// width and styles, takes the shader with the input primitive the draw needs, and gives all
// of it back when it ends.
class HxSrGL2GeomShadLwd
{
public:
  enum Flags : std::uint8_t
  {
    kSwitchedLineweight = 0x1,
    kActive = 0x2,
    kAdjacency = 0x4,
    kSwitchedDepthOffset = 0x8,
    kSwitchedDesktop = 0x10
  };

  HxSrGL2GeomShadLwd(HxSrRndNoGLMetafileReader& reader, unsigned mode, int lineweight, std::uint8_t style)
      : m_reader(reader), m_base(*reader.shaderBase()), m_state(reader.geometryShaderState())
  {
    if (mode == kPrimLineStrip)
      m_flags |= kAdjacency;
    if (lineweight <= 1)
      style = kThinStyle;
    const int endStyle = mode == kPrimLineLoop ? 2 : (style >> 2) & 7;
    const int joinStyle = (style >> 5) & 7;
    if ((mode == kPrimLineLoop && joinStyle != kRoundJoin) || lineweight < 1)
      return;
    if ((style & 0xFC) == kRoundEndsRoundJoins)
      m_flags &= ~kAdjacency;
    m_flags |= kActive;
    const std::uint64_t options = m_base.runtime().currentOptions();
    if (!(options & (std::uint64_t(1) << G::lineweight))) {
      m_reader.setOption(G::lineweight, true);
      m_flags |= kSwitchedLineweight;
      if (m_reader.lineweightDepthOffset() && !(options & (std::uint64_t(1) << G::depthOffset))) {
        m_reader.setOption(G::depthOffset, true);
        m_flags |= kSwitchedDepthOffset;
      }
    }
    // Desktop contexts build the geometry stage as desktop GLSL, and the program with it.
    if (m_state.desktop() && !(options & (std::uint64_t(1) << G::desktop))) {
      m_reader.setOption(G::desktop, true);
      m_flags |= kSwitchedDesktop;
    }
    HxSrRndNoGLUniformStates& uniforms = *m_reader.uniforms();
    const int styles = endStyle + 8 * joinStyle;
    uniforms.setInts(G::u_SpriteSize, &lineweight, 1);
    uniforms.setInts(G::u_LineJoinAndEndStyle, &styles, 1);
    if (!(m_state.flags() & GS::kHeldByLineweight)) {
      const bool others = m_state.heldByOthers(GS::kHeldByLineweight);
      m_state.switchGeometryPrimitive(m_base, (m_flags & kAdjacency) ? std::uint32_t(GS::kAdjacencyInput) : 0, others);
      if (!others)
        m_state.enableGeometryShader(m_base, true);
      m_state.hold(GS::kHeldByLineweight);
    }
    if ((m_base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange) && m_base.shaderState())
      m_base.shaderState()->exchangeProgram();
  }
  ~HxSrGL2GeomShadLwd()
  {
    if (!(m_flags & kActive))
      return;
    m_state.release(GS::kHeldByLineweight);
    if (!m_state.heldByOthers(0))
      m_state.disableGeometryShader(m_base, false);
    if (m_flags & kSwitchedLineweight)
      m_reader.setOption(G::lineweight, false);
    if (m_flags & kSwitchedDepthOffset)
      m_reader.setOption(G::depthOffset, false);
    if (m_flags & kSwitchedDesktop)
      m_reader.setOption(G::desktop, false);
  }
  HxSrGL2GeomShadLwd(const HxSrGL2GeomShadLwd&) = delete;
  HxSrGL2GeomShadLwd& operator=(const HxSrGL2GeomShadLwd&) = delete;

  bool active() const { return m_flags & kActive; }
  bool adjacency() const { return m_flags & kAdjacency; }
  // A strip too short for a primitive of four vertices: two points are one plain segment,
  // three go as one triangle of consecutive points, whose two segments meet in their join.
  void dropAdjacency(int points)
  {
    m_flags &= ~kAdjacency;
    m_state.switchGeometryPrimitive(m_base, points == 3 ? std::uint32_t(GS::kTrianglesInput) : 0, true);
  }

private:
  HxSrRndNoGLMetafileReader& m_reader;
  HxSrRndNoGLBaseShaderState& m_base;
  GS& m_state;
  std::uint8_t m_flags = 0;
};

} // namespace

bool HxSrRndNoGLMetafileReader::drawThickLinesGeometryShader(unsigned mode, std::int64_t start, std::int64_t end,
                                                             const HxSrVisArrayWrapper* indexes, int lineweight,
                                                             std::uint8_t style, bool antiAliased)
{
  if (!(m_geometryShader.flags() & GS::kUsageLineweight) || !m_geometryShader.supported(*m_base))
    return false;
  HxSrGL2GeomShadLwd scope(*this, mode, lineweight, style);
  if (!scope.active())
    return false;
  // Anti-aliased: wider by the level and faded towards the rims, blended over what lies below.
  struct AntiAlias
  {
    HxSrRndNoGLMetafileReader& r;
    bool on;
    bool blendingSwitched = false;
    AntiAlias(HxSrRndNoGLMetafileReader& reader, bool antiAliased) : r(reader), on(antiAliased)
    {
      if (!on)
        return;
      r.setOption(G::antiAlias, true);
      const bool held = r.m_prev.readerFlags & (kFlagMaterialBlending | kFlagModifierBlending | kFlagPassBlending);
      if (!held && !r.m_glStates.blending.on()) {
        r.m_glStates.blending.enable();
        blendingSwitched = true;
      }
      r.m_prev.readerFlags |= kFlagBlendingRequested;
    }
    ~AntiAlias()
    {
      if (!on)
        return;
      r.setOption(G::antiAlias, false);
      if (blendingSwitched)
        r.m_glStates.blending.disable();
    }
  } antiAlias(*this, antiAliased);
  exchangeIfPending();

  const int count = int(end - start);
  auto draw = [&](unsigned glMode, int from, int vertices) {
    if (indexes)
      drawElements(glMode, vertices, *indexes, unsigned(from));
    else
      drawArrays(glMode, from, vertices);
  };
  if (scope.adjacency() && count == 3) {
    scope.dropAdjacency(count);
    m_uniforms->setInts(G::u_LinestripPointsCount, &count, 1);
    draw(GL_TRIANGLE_STRIP, int(start), count);
    return true;
  }
  if (scope.adjacency() && count < 4)
    scope.dropAdjacency(count);
  if (!scope.adjacency()) {
    draw(mode, int(start), count);
    return true;
  }
  // Start cap on the first segment, joins along the strip, end cap on the last segment.
  const int passes[3][2] = {{int(start), 4}, {int(start), count}, {int(end) - 4, 4}};
  for (int pass = 0; pass < 3; ++pass) {
    m_uniforms->setInts(G::u_LinestripPointsCount, &pass, 1);
    draw(GL_LINE_STRIP_ADJACENCY, passes[pass][0], passes[pass][1]);
  }
  return true;
}
