#pragma once

#include "ContextRenditionClient.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>

// A harness client that may ask for partial updates.
class LitViewportClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  bool usePartialUpdate() const override { return partial; }
  bool partial = false;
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
    rendition->onViewportViewParamsModified(1, view);
    const float light[4] = {ambient, ambient, ambient, 1};
    rendition->onViewportAmbientLightChanged(1, light);
  }
  void TearDown() override { rendition->destroyContext(); }

  // Smooth shading, or a wireframe that draws no lighting.
  void shade(bool shaded)
  {
    HxSrVisViewportShadingDef shading;
    const std::uint8_t flags[5] = {1, 0, 0, std::uint8_t(shaded), 0};
    std::copy(flags, flags + 5, shading.flags);
    rendition->onViewportShadingModified(1, shading);
  }

  LitViewportClient client{64, 64};
  ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
};
