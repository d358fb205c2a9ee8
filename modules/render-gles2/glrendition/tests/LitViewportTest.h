#pragma once

// The test contexts look up uniform locations themselves.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif

#include "ContextRenditionClient.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "ViewportShading.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A harness client that may ask for partial updates and for a blending mode.
class LitViewportClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  bool usePartialUpdate() const override { return partial; }
  int blendingMode() const override { return blending; }
  bool useVisualStyles() const override { return visualStyles; }
  bool partial = false;
  int blending = 0;
  bool visualStyles = false;
};

// The real GL context, noting the blur directions sent to the ambient-occlusion blur (the
// programs that take both a blur direction and a depth texture), counting program switches and
// the GL objects made, and noting the programs that take lights.
class OcclusionBlurRecordingContext : public HxGLES2LocalContextImpl
{
public:
  void noglUniform2fv(int location, int count, const float* value) const override
  {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program && location >= 0 && location == glGetUniformLocation(GLuint(program), "u_TextureBlurDirection") &&
        glGetUniformLocation(GLuint(program), "u_DepthTextureUnit") >= 0)
      occlusionBlurDirections.emplace_back(value[0], value[1]);
    HxGLES2LocalContextImpl::noglUniform2fv(location, count, value);
  }
  void noglUseProgram(std::uint32_t program) const override
  {
    ++programSwitches;
    HxGLES2LocalContextImpl::noglUseProgram(program);
    if (program && glGetUniformLocation(GLuint(program), "u_Lights") >= 0 &&
        std::find(litPrograms.begin(), litPrograms.end(), program) == litPrograms.end()) {
      litPrograms.push_back(program);
      litProgramLights.push_back(lightSlots(GLuint(program)));
    }
  }
  void noglGenFramebuffers(int n, std::uint32_t* framebuffers) const override
  {
    objectsMade += unsigned(n);
    HxGLES2LocalContextImpl::noglGenFramebuffers(n, framebuffers);
  }
  void noglGenRenderbuffers(int n, std::uint32_t* renderbuffers) const override
  {
    objectsMade += unsigned(n);
    HxGLES2LocalContextImpl::noglGenRenderbuffers(n, renderbuffers);
  }
  void noglGenTextures(int n, std::uint32_t* textures) const override
  {
    objectsMade += unsigned(n);
    HxGLES2LocalContextImpl::noglGenTextures(n, textures);
  }
  // A context that lacks the extensions named here, as contexts made from now on answer.
  static std::vector<std::string>& refusedExtensions()
  {
    static std::vector<std::string> refused;
    return refused;
  }
  bool isExtensionSupported(const char* extension) const override
  {
    const std::vector<std::string>& refused = refusedExtensions();
    return std::find(refused.begin(), refused.end(), extension) == refused.end() &&
           HxGLES2LocalContextImpl::isExtensionSupported(extension);
  }
  mutable std::vector<std::pair<float, float>> occlusionBlurDirections;
  mutable unsigned programSwitches = 0;
  // Frame buffers, render buffers and textures made.
  mutable unsigned objectsMade = 0;
  // The programs made use of that take lights, each once, in the order first used.
  mutable std::vector<std::uint32_t> litPrograms;
  // The number of lights each of them is built for (the size of its `u_Lights` array).
  mutable std::vector<int> litProgramLights;

private:
  static int lightSlots(GLuint program)
  {
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i) {
      char name[64] = {};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program, GLuint(i), sizeof name, nullptr, &size, &type, name);
      if (std::string(name).rfind("u_Lights", 0) == 0)
        return size;
    }
    return 0;
  }
};

// A 64-pixel window over black with viewport 1 showing metafile 20 under an ambient light, for
// frames that are lit: the tests give the view, the lights and the geometry.
class LitViewportTest : public ::testing::Test
{
protected:
  void setUpViewport(const HxSrVisViewParamsDef& view, float ambient)
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    HxSrVisSurfaceDef surface;
    surface.backgroundColor = 0x000000;
    rendition->onSurfaceChanged(surface);
    device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
    HxSrVisMetafileContainer& metafile = *device.container(20);
    metafile.setDisplayFlags(metafile.displayFlags() | HxSrVisShadowsDef::kCastsShadowsMetafile |
                             HxSrVisShadowsDef::kReceivesShadowsMetafile);
    rendition->onViewportViewParamsModified(1, view);
    const HxSrVisMaterialColor light{{ambient, ambient, ambient, 1}};
    rendition->onViewportAmbientLightChanged(1, light);
  }
  void TearDown() override { rendition->destroyContext(); }

  // Looking down from above on x and y 0..64, one unit to the pixel; nearer points have smaller depth.
  static HxSrVisViewParamsDef topView()
  {
    HxSrVisViewParamsDef vp;
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    vp.matrices[2](2, 2) = -1.0 / 32;
    vp.origin = HxGePoint3d(32, 32, 40);
    vp.axes[0] = HxGeVector3d(1, 0, 0);
    vp.axes[1] = HxGeVector3d(0, 1, 0);
    vp.axes[2] = HxGeVector3d(0, 0, 1);
    return vp;
  }

  // Smooth shading, or a wireframe that draws no lighting.
  void shade(bool shaded) { setViewportShading(*rendition, 1, true, shaded); }

  LitViewportClient client{64, 64};
  ContextRenditionClient<OcclusionBlurRecordingContext> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};
