#pragma once

#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkObjectIds.h"

// The world point under a device pixel of a view, on the plane through the view's target
// across its direction of view. Raises the SDK's error when the view cannot be opened.
HxGePoint3d toEyeToWorld(int x, int y, const HxSkGsViewId& view);
