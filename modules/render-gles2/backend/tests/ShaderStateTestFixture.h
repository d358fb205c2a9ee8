#pragma once

#include "GlTestContext.h"
#include "gl/GLES2Loader.h"
#include "kit/HxRxObjectImpl.h"
#include "shaders/HxSrGL2ShaderState.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndNoGLUniformStates.h"

#include <cstdint>

// A shader state over a base state on a GL context of type Context, with uniform states that
// keep every uniform, and the shaders runtime reporting into the sink.
template <class Context>
class ShaderStateTestFixture : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    ASSERT_TRUE(GLES2_Extensions_Initialize(&sink, true));
    runtime.setRenderClient(&sink);
    shaderState.ConstructObject(&base);
    base.setUniformStates(&uniforms);
  }

  HxSmartPtr<Context> gl = HxRxObjectImpl<Context>::createObject();
  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  HxSrRndNoGLBaseShaderState base{runtime, gl.get()};
  HxSrRndNoGLUniformStates uniforms{base, ~std::uint64_t(0)};
  HxSrGL2ShaderState shaderState;
};
