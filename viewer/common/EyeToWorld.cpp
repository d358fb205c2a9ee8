#include "common/EyeToWorld.h"

#include "lumiste/HxSkGsView.h"

HxGePoint3d toEyeToWorld(int x, int y, const HxSkGsViewId& viewId)
{
  const HxSkSmartPtr<HxSkGsView> view = viewId.openObject();
  const HxGeMatrix3d projection = view->projectionMatrix();
  // A perspective pixel is taken at the depth that projects onto the target plane.
  HxGePoint3d point(x, y, view->isPerspective() ? projection(2, 3) : 0.0);
  point.transformBy((view->screenMatrix() * projection).inverse());
  point.z = 0.0;
  return point.transformBy(view->eyeToWorldMatrix());
}
