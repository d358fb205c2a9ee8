// Thick points: round dots of the lineweight, drawn as point sprites whose fragments outside
// the inscribed circle are discarded, or as discs where sprites are not allowed or too small.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisMetaRecType.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;

} // namespace

bool HxSrRndNoGLMetafileReader::drawThickPoints(std::int64_t start, std::int64_t end,
                                                const HxSrVisArrayWrapper* indexes)
{
  const int lineweight = m_callback->metafileGetLineweightConfiguration(nullptr);
  if (lineweight < 2 || !m_callback->metafileRoundPoints() || !m_runtime)
    return false;
  // A sprite larger than the GL point-size limit would come out at the limit.
  if (!(m_callback->metafileLineweightPaths() & HxSrRndNoGLMetafileReaderCallback::kPointSpritesPath))
    return drawPointDiscs(start, end, indexes, lineweight);
  drawPointSprites(start, end, indexes, lineweight);
  return true;
}

// Round point sprites for as long as it lives: the sprite option, the GL point states and the
// sprite size, all given back when it ends (also when the draw throws).
class HxSrRndNoGLMetafileReader::HxSrGL2SSWrapOptimizedPointOut
{
public:
  HxSrGL2SSWrapOptimizedPointOut(HxSrRndNoGLMetafileReader& reader, int size)
      : m_reader(reader), m_functions(reader.gl()), m_desktop(reader.m_geometryShader.desktop())
  {
    // Desktop contexts give fragments their point coordinates only with point sprites on, and
    // only to desktop GLSL.
    const std::uint64_t options = m_reader.m_runtime->currentOptions();
    m_sprites = options & (std::uint64_t(1) << G::sprites);
    m_desktopOption = options & (std::uint64_t(1) << G::desktop);
    m_reader.setOption(G::sprites, true);
    if (m_desktop)
      m_reader.setOption(G::desktop, true);
    m_reader.exchangeIfPending();
    m_functions->noglEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    if (m_desktop)
      m_functions->noglEnable(GL_POINT_SPRITE);
    m_reader.m_uniforms->setInts(G::u_SpriteSize, &size, 1);
  }
  ~HxSrGL2SSWrapOptimizedPointOut()
  {
    const int one = 1;
    m_reader.m_uniforms->setInts(G::u_SpriteSize, &one, 1);
    m_functions->noglDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    if (m_desktop)
      m_functions->noglDisable(GL_POINT_SPRITE);
    m_reader.setOption(G::sprites, m_sprites);
    m_reader.setOption(G::desktop, m_desktopOption);
  }
  HxSrGL2SSWrapOptimizedPointOut(const HxSrGL2SSWrapOptimizedPointOut&) = delete;
  HxSrGL2SSWrapOptimizedPointOut& operator=(const HxSrGL2SSWrapOptimizedPointOut&) = delete;

private:
  HxSrRndNoGLMetafileReader& m_reader;
  const GLFunctions* m_functions;
  const bool m_desktop;
  bool m_sprites = false;
  bool m_desktopOption = false;
};

void HxSrRndNoGLMetafileReader::drawPointSprites(std::int64_t start, std::int64_t end,
                                                 const HxSrVisArrayWrapper* indexes, int size)
{
  const HxSrGL2SSWrapOptimizedPointOut sprites(*this, size);
  if (indexes)
    drawElements(kPrimPoints, int(end - start), *indexes, unsigned(start));
  else
    drawArrays(kPrimPoints, int(start), int(end - start));
}

void HxSrRndNoGLMetafileReader::drawWidenedDots(const std::vector<float>& dots,
                                                const std::vector<std::uint32_t>& sources, unsigned mode,
                                                const std::vector<std::uint32_t>& order,
                                                const std::vector<HxGePoint3d>& pixels, int lineweight)
{
  const HxSrGL2SSWrapOptimizedPointOut sprites(*this, lineweight);
  drawWidened(dots, sources, mode, order, pixels, kPrimPoints);
}
