#pragma once
// The surface, viewports, view parameters and shading a device announces to a rendition:
// plain records the device fills and the render module keeps and saves.

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsDCRect.h"

struct HxSrVisSurfaceDef {
  HxGsDCRect deviceRect;
  int32_t backgroundColor = 0;
  uint32_t flags = 0;
};

struct HxSrVisViewParamsDef {
  HxGeMatrix3d matrices[6];
  HxGeVector3d axes[3];
  HxGePoint3d origin;
  bool firstFlag = false;
  double values[3] = {};
  HxGePoint3d secondPoint;
  bool secondFlag = false;
  double thirdValue = 0;
  bool thirdFlag = false;
  double lastValue = 0;
};

struct HxSrVisViewportDef {
  uint16_t flags = 0;
  uint64_t viewportId = 0; // the viewport this one is placed in (0: none)
  // Normalized corners (x1, y1, x2, y2) of the viewport on the surface, 0 to 1.
  double corners[4] = {0.0, 0.0, 1.0, 1.0};
};

struct HxSrVisViewportShadingDef {
  uint64_t programId = 0;
  uint64_t visualStyleId = 0;
  uint8_t flags[5] = {};  // the first is saved as it is, the other four as bits 2 to 16
  int32_t mode = 0;
};

// The extents of what an overlay draws: the scene's box first, a wider box second where the
// first is empty.
struct HxSrVisExtentsDef {
  HxGeExtents3d extents[2];
};
