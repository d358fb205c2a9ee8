#include "HxSrGL2SSWrapOptimizedPointOut.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;

} // namespace

HxSrGL2SSWrapOptimizedPointOut::HxSrGL2SSWrapOptimizedPointOut(HxSrRndNoGLMetafileReader& reader, int pointSize,
                                                               bool activateNow)
    : m_reader(reader), m_functions(reader.gl()), m_pointSize(pointSize), m_desktop(reader.m_geometryShader.desktop())
{
  // Desktop contexts give fragments their point coordinates only with point sprites on, and
  // only to desktop GLSL.
  m_sprites = m_reader.option(G::sprites);
  m_desktopOption = m_reader.option(G::desktop);
  m_reader.setOption(G::sprites, true);
  if (m_desktop)
    m_reader.setOption(G::desktop, true);
  m_reader.exchangeIfPending();
  if (activateNow)
    activate();
  else {
    const int one = 1;
    m_reader.m_uniforms->setInts(G::u_SpriteSize, &one, 1);
  }
}

void HxSrGL2SSWrapOptimizedPointOut::activate()
{
  if (m_active)
    return;
  m_functions->noglEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
  if (m_desktop)
    m_functions->noglEnable(GL_POINT_SPRITE);
  m_reader.m_uniforms->setInts(G::u_SpriteSize, &m_pointSize, 1);
  m_active = true;
}

HxSrGL2SSWrapOptimizedPointOut::~HxSrGL2SSWrapOptimizedPointOut()
{
  if (m_active) {
    const int one = 1;
    m_reader.m_uniforms->setInts(G::u_SpriteSize, &one, 1);
    m_functions->noglDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    if (m_desktop)
      m_functions->noglDisable(GL_POINT_SPRITE);
  }
  m_reader.setOption(G::sprites, m_sprites);
  m_reader.setOption(G::desktop, m_desktopOption);
}
