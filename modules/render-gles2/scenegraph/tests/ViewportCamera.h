#pragma once
// A camera on a viewport surface 800 by 600 units large, for tests that need screen space.

#include "geometry/HxSrVisCamera.h"

struct ViewportCamera {
  ViewportCamera() {
    surface.m_min = {0, 0};
    surface.m_max = {800, 600};
    camera.attachSurface(&surface);
    camera.attachClip(&clip);
    camera.attachShading(&shading);
    camera.attachExtents(&extents);
  }
  HxGsDCRect surface;
  HxSrVisCameraClipDef clip;
  HxSrVisViewportShadingDef shading;
  HxSrVisExtentsDef extents;
  HxSrVisCamera camera;
};
