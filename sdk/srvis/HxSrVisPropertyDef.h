#pragma once

#include "ge/HxGeMatrix3d.h"
#include "kit/HxString.h"

#include <cstdint>

// One property of a metafile, a group or a state branch: its type and a value whose kind
// follows the type (ids for most, a matrix for the transform, a text for the name, a flag
// for the boolean).
struct HxSrVisPropertyDef
{
  enum PropertyType : std::uint32_t {
    kOwner = 0,
    kTransform = 1,
    kLayer = 2,
    kHighlightBranch = 3,
    kVisibilityBranch = 4,
    kVisualStyle = 5,
    kSelectionStyle = 6,
    kName = 7,
    kBoolean = 8
  };
  PropertyType type = kOwner;
  std::uint64_t id = 0;
  HxGeMatrix3d matrix;
  HxString text;
  bool flag = false;

  bool isIdValued() const { return type != kTransform && type != kName && type != kBoolean; }
};
