#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

// An object drawn in a view that follows the view's camera (a marker or text of a tool):
// the view adapts it to its active view before each repaint.
class HxSkUIViewDependentObject
{
public:
  virtual void update(const HxSkGsViewId& view) = 0;
  virtual ~HxSkUIViewDependentObject() = default;

  // The device view used when the device has no active view.
  std::uint32_t m_viewIndex = 0;
};
