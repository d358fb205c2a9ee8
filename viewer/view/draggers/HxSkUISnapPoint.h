#pragma once

#include "view/draggers/HxSkUIBaseMeasureObject.h"

// The marker of a snapped point: a disc, a square, a cross or a triangle by the kind of the
// point, kept at a constant size on the screen.
class HxSkUISnapPoint : public HxSkUIBaseMeasureObject
{
public:
  enum Type
  {
    kCircle = 0,
    kSquare = 1,
    kCross = 2,
    kTriangle = 3
  };

  void update(const HxSkGsViewId& view) override;
  void init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options) override;
  void setPoints(const HxGePoint3d* first, const HxGePoint3d* second) override;
  void setType(Type type);

  Type type() const { return m_type; }
  const HxGePoint3d& position() const { return m_position; }

private:
  // Fits the shape of the current type around the position, seen in the given view.
  void placeShape(const HxSkGsViewId& view);
  // Shows the geometry of the current type and hides the others.
  void showShapeOfType();

  // One shape per type, all made at init; the type decides which one is seen.
  HxSkGeometryDataId m_circleId;
  HxSkGeometryDataId m_squareId;
  HxSkGeometryDataId m_crossLineIds[2];
  HxSkGeometryDataId m_triangleLineIds[3];
  Type m_type = kCircle;
  HxGePoint3d m_position;
};
