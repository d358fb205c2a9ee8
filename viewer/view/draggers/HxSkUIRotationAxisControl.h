#pragma once

#include "view/draggers/HxSkUIAxisControl.h"

#include "ge/HxGeVector3d.h"

// The gizmo of a cutting plane: a ball at the plane's origin, dragged along the plane's normal,
// and handles U and V along its in-plane axes, each turning the plane about the other axis.
class HxSkUIRotationAxisControl : public HxSkUIAxisControl
{
public:
  using HxSkUIAxisControl::attach;
  bool attach(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v);

  bool getTransform(int x, int y, HxGeMatrix3d& transform) override;
  void scale() override;
  void unhighlight();
  // Turns the in-plane axes with the drag just made.
  void applyTransformToAxis();

  const HxGeVector3d& uAxis() const { return m_uAxis; }
  const HxGeVector3d& vAxis() const { return m_vAxis; }
  double handleLength() const { return m_handleLength; }

private:
  bool constructAxisGeometry(const HxString& name, const HxSkColorDef& color, const HxGeVector3d& u,
                             const HxGeVector3d& v);

  HxGeVector3d m_uAxis;
  HxGeVector3d m_vAxis;
  double m_handleLength = 0.0;
};
