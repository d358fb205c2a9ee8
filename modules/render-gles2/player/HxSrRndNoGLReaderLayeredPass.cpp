/*
 * Brackets a pass that draws into six layers through a geometry shader: beginning it sets the
 * layer options and holds the stage, ending it gives both back.
 */
#include "HxSrRndNoGLMetafileReader.h"

using G = HxSrGL2ScGeneratedShaders;
using GS = HxSrRndNoGLGeometryShaderState;

bool HxSrRndNoGLMetafileReader::beginLayeredPass(const float transforms[96])
{
  // Each refusal comes before the first state change, so a false return leaves nothing to undo.
  if (!m_base || !m_uniforms || m_geometryShader.heldByOthers(GS::kHeldByShadows) ||
      !m_geometryShader.supported(*m_base))
    return false;
  setShaderValue(G::numLayers, 6);
  m_uniforms->setFloats(G::u_LayerTransforms, transforms, 96);
  setOption(G::layeredRender, true);
  // Desktop contexts build the geometry stage as desktop GLSL, and the program with it.
  m_layeredDesktop = m_geometryShader.desktop() && !option(G::desktop);
  if (m_layeredDesktop)
    setOption(G::desktop, true);
  m_geometryShader.switchGeometryPrimitive(*m_base, GS::kTrianglesInput, false);
  m_geometryShader.enableGeometryShader(*m_base, false);
  m_geometryShader.hold(GS::kHeldByShadows);
  m_layeredPass = true;
  return true;
}

void HxSrRndNoGLMetafileReader::endLayeredPass()
{
  if (!m_layeredPass)
    return;
  m_layeredPass = false;
  // Released before the test below, so that this pass's own hold does not keep the stage enabled.
  m_geometryShader.release(GS::kHeldByShadows);
  if (!m_geometryShader.heldByOthers(0))
    m_geometryShader.disableGeometryShader(*m_base, false);
  setOption(G::layeredRender, false);
  if (m_layeredDesktop)
    setOption(G::desktop, false);
  m_layeredDesktop = false;
}
