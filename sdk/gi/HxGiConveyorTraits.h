#pragma once

#include <cstdint>

#include "gi/HxGiSubEntityTraits.h"

// The sub-entity traits a conveyor context hands out: besides colour and material,
// the fill type and the draw flags that geometric readers switch for their pass.
class HxGiConveyorTraits : public HxGiSubEntityTraits
{
public:
  enum FillType { kHxFillAlways = 1, kHxFillNever = 2 };
  enum DrawFlags : uint32_t { kDrawContourFill = 0x10 };

  virtual FillType fillType() const = 0;
  virtual void setFillType(FillType fillType) = 0;
  virtual uint32_t drawFlags() const = 0;
  virtual void setDrawFlags(uint32_t drawFlags) = 0;
};
