#pragma once

#include "lumiste/HxSkObjectIds.h"

// An object drawn in a view that follows the view's camera (a marker or text of a tool):
// the view adapts it to its active view before each repaint.
class HxSkUIViewDependentObject
{
public:
  virtual ~HxSkUIViewDependentObject() = default;
  virtual void update(const HxSkGsViewId& view) = 0;

  // The device view used when the device has no active view.
  int m_viewIndex = 0;
};
