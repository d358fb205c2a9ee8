// Flattened flat drawing: the shaders put each draw at the depth of its draw order within the
// range the rendition sends (u_FlattenRange), so the depth test, not the play sequence, keeps
// the drawing order and the scene graph can play its streams as its tree holds them.
#include "HxSrRndNoGLMetafileReader.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;

void HxSrRndNoGLMetafileReader::beginFlattening()
{
  setOption(G::flatten, true);
  HxSrRndNoGLDepthBufState& depth = m_glStates.depth;
  depth.lock(false);
  depth.setFunction(HxSrRndNoGLBufDefs::kGequal);
  depth.setWriteMask(true);
  // Everything lies above depth 0: the pass starts from a buffer cleared to it.
  depth.disable(false);
  depth.setFlags(depth.flags() | HxSrRndNoGLDepthBufState::kInvalid);
  depth.enable(0.0f);
  if (const GLFunctions* functions = gl())
    functions->noglClearDepthf(1.0f);
  // The settings' own depth switches would undo the order: the state holds until the pass ends.
  depth.lock(true);
  m_flattening = true;
}

void HxSrRndNoGLMetafileReader::endFlattening()
{
  if (!m_flattening)
    return;
  m_flattening = false;
  m_glStates.depth.lock(false);
  setOption(G::flatten, false);
}
