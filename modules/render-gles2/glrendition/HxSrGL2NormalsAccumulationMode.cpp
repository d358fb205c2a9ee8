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
  HxSrRndNoGLBlendingState& blending = reader.glStates().blending;
  // A lock someone else holds is theirs: blending then stays as they keep it.
  if (blending.flags() & HxSrRndNoGLBlendingState::kLocked)
    return;
  // No save level is taken: the pass inside may need all of them.
  m_blendingWasOn = blending.on();
  blending.disable();
  blending.lock(true);
  m_lockedBlending = true;
}

HxSrGL2NormalsAccumulationMode::~HxSrGL2NormalsAccumulationMode()
{
  HxSrRndNoGLBlendingState& blending = m_reader.glStates().blending;
  if (m_lockedBlending) {
    blending.lock(false);
    if (m_blendingWasOn)
      blending.enable();
  }
  m_reader.setOption(G::depthColor, false);
  m_reader.setOption(G::normalsColor, false);
}
