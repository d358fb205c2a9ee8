// The normals-and-depth output of a pass.
#include "HxSrGL2NormalsAccumulationMode.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "ge/HxGeVector3d.h"

using G = HxSrGL2ScGeneratedShaders;

HxSrGL2NormalsAccumulationMode::HxSrGL2NormalsAccumulationMode(HxSrRndNoGLMetafileReader& reader,
                                                               const HxGeVector3d eyeAxes[3])
    : m_reader(reader)
{
  // Rows of the rotation are the eye's axes, sent column after column.
  float rotation[9];
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      rotation[column * 3 + row] = float(column == 0 ? eyeAxes[row].x : column == 1 ? eyeAxes[row].y : eyeAxes[row].z);
  reader.uniforms()->setFloats(G::u_NormalsColorMatrix, rotation, 9);
  const float windowDepth[4] = {0, 0, 0, 0};
  reader.uniforms()->setFloats(G::u_DepthSourcePosition, windowDepth, 4);
  reader.setOption(G::normalsColor, true);
  reader.setOption(G::depthColor, true);
  HxSrRndNoGLMultiBufOperation& states = reader.glStates();
  states.push();
  // A lock someone else holds is theirs: blending then stays as they keep it.
  if (states.blending.flags() & HxSrRndNoGLBlendingState::kLocked)
    return;
  states.blending.disable();
  states.blending.lock(true);
  m_lockedBlending = true;
}

HxSrGL2NormalsAccumulationMode::~HxSrGL2NormalsAccumulationMode()
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  if (m_lockedBlending)
    states.blending.lock(false);
  states.pop(true);
  m_reader.setOption(G::depthColor, false);
  m_reader.setOption(G::normalsColor, false);
}
