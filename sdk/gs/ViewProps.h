#pragma once

#include <cstdint>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsDCRect.h"

class HxGsViewImpl;

// What a view's cached graphics were made for: its camera, its field and projection, its
// part of the device and its render mode. Two of them tell which of these changed.
struct ViewProps
{
  enum Change : uint32_t
  {
    kCamera = 0x01,
    kField = 0x02,
    kViewport = 0x04,
    kRenderMode = 0x08
  };

  // The view's properties as they stand.
  void set(const HxGsViewImpl& view);
  // The changes from `other` to these, as Change bits; 0 when graphics made for one serve
  // the other.
  uint32_t difference(const ViewProps& other) const;

  HxGePoint3d position;
  HxGePoint3d target;
  HxGeVector3d upVector;
  double fieldWidth = 0.0;
  double fieldHeight = 0.0;
  int projection = 0;
  HxGsDCRect viewportRect;
  int renderMode = 0;
};
