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

void HxSrRndNoGLMetafileReader::drawPointSprites(std::int64_t start, std::int64_t end,
                                                 const HxSrVisArrayWrapper* indexes, int size)
{
  const GLFunctions* functions = gl();
  // Desktop contexts give fragments their point coordinates only with point sprites on, and
  // only to desktop GLSL.
  const bool desktop = m_geometryShader.desktop();
  const std::uint64_t options = m_runtime->currentOptions();
  const bool spritesBefore = options & (std::uint64_t(1) << G::sprites);
  const bool desktopBefore = options & (std::uint64_t(1) << G::desktop);
  setOption(G::sprites, true);
  if (desktop)
    setOption(G::desktop, true);
  exchangeIfPending();
  functions->noglEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
  if (desktop)
    functions->noglEnable(GL_POINT_SPRITE);
  m_uniforms->setInts(G::u_SpriteSize, &size, 1);
  struct Restore
  {
    HxSrRndNoGLMetafileReader& r;
    const GLFunctions* functions;
    bool desktop, sprites, desktopOption;
    ~Restore()
    {
      const int one = 1;
      r.m_uniforms->setInts(G::u_SpriteSize, &one, 1);
      functions->noglDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
      if (desktop)
        functions->noglDisable(GL_POINT_SPRITE);
      r.setOption(G::sprites, sprites);
      r.setOption(G::desktop, desktopOption);
    }
  } restore{*this, functions, desktop, spritesBefore, desktopBefore};
  if (indexes)
    drawElements(kPrimPoints, int(end - start), *indexes, unsigned(start));
  else
    drawArrays(kPrimPoints, int(start), int(end - start));
}
