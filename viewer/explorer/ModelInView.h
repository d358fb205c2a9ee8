#pragma once

#include "lumiste/HxSkObjectIds.h"

// Whether the view lists the model among its models; false for null ids and for a view that
// no longer opens.
bool isModelFromView(const HxSkModelId& model, const HxSkGsViewId& view);
