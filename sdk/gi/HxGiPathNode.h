#pragma once

#include <cstdint>

// One step of the path from a root drawable down to the geometry being drawn.
class HxGiPathNode
{
public:
  virtual ~HxGiPathNode();
  // The selection marker of the geometry this node leads to.
  virtual int64_t selectionMarker() const = 0;
};
