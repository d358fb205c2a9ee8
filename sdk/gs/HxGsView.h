#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "kit/HxRxClass.h"

class HxGiDrawable;

// A view of a graphics device as its callers see it: a camera over the drawing and the root
// drawables it shows. Devices make their own kind of view; callers keep to this.
class HxGsView : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGsView);

public:
  enum Projection
  {
    kParallel = 0,
    kPerspective = 1
  };

  // The camera: where it stands, what it looks at, which way is up, and the field it shows
  // at the target, in drawing units.
  virtual void setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel) = 0;
  virtual const HxGePoint3d& position() const = 0;
  virtual const HxGePoint3d& target() const = 0;
  virtual const HxGeVector3d& upVector() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;
  virtual Projection projection() const = 0;

  // Adds a root drawable (false for none); the view does not own it.
  virtual bool add(const HxGiDrawable* pDrawable, const void* pModel = nullptr) = 0;
  // False when the view does not show the drawable.
  virtual bool erase(const HxGiDrawable* pDrawable) = 0;
};

typedef HxSmartPtr<HxGsView> HxGsViewPtr;
