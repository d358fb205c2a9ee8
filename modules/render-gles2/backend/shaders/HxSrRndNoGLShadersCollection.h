#pragma once

#include "HxSrGL2ScGeneratedShaders.h"

// The renderer's view of a shader collection: the shader vocabulary and the current values.
// The collection and the runtime interface share it as one virtual base, so that both reach
// the same values.
class HxSrRndNoGLShadersCollection : public HxSrGL2ScGeneratedShaders
{
public:
  ~HxSrRndNoGLShadersCollection() override = default;
};
