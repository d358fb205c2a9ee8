/*
 * Opens the view by its id and leaves the conversion to it.
 */
#include "common/EyeToWorld.h"

#include "lumiste/HxSkGsView.h"

HxGePoint3d toEyeToWorld(int x, int y, const HxSkGsViewId& viewId)
{
  return viewId.openObject()->deviceToWorld(x, y);
}
