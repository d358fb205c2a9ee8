#pragma once

#include "pxm/HxRxPropertyVariant.h"

#include <vector>

// One property of a model-tree node: its name, its shown name, the section it is listed
// under, the weight that orders it, its value and its child properties.
struct PropertyInfo
{
  HxString name;
  HxString localizedName;
  HxString sectionName;
  float weight = 0.0f;
  HxRxPropertyVariant value;
  std::vector<PropertyInfo> children;
};
