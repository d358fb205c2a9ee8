#pragma once

#include "pxm/HxRxPropertyVariant.h"

#include <vector>

// One property of a model-tree node: its name, its shown name, the section it is listed
// under, the weight that orders it, its value, the symbol of the unit a number counts in
// (empty when it has none) and its child properties.
struct PropertyInfo
{
  HxString name;
  HxString localizedName;
  HxString sectionName;
  float weight = 0.0f;
  HxRxPropertyVariant value;
  HxString unit;
  std::vector<PropertyInfo> children;
};
