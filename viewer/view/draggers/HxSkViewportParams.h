#pragma once

#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkSmartPtr.h"

class HxSkGsView;
class HxSkExtendedView;

// A stored camera: taken from a view, and handed back to an extended view's camera set-up.
struct HxSkViewportParams
{
  HxGePoint3d m_position;
  HxGePoint3d m_target;
  HxGeVector3d m_upVector;
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  int m_projection = 0;

  void store(const HxSkSmartPtr<HxSkGsView>& view);
  // The caller decides on animation; this sets the camera at once.
  void setup(HxSkExtendedView* extendedView) const;
};
