#pragma once

#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"

// What a drawable draws with.
class HxGiWorldDraw
{
public:
  virtual ~HxGiWorldDraw();
  virtual HxGiGeometry& geometry() = 0;
  virtual HxGiSubEntityTraits& subEntityTraits() = 0;
};

// Anything that can draw itself.
class HxGiDrawable
{
public:
  virtual ~HxGiDrawable();
  virtual void worldDraw(HxGiWorldDraw* pWorldDraw) const = 0;
};
