#pragma once

#include "ge/HxGeMatrix3d.h"

// Mixed into import parameters that append a file to an existing database: the transform
// applied to everything appended. Found on parameters by dynamic_cast.
class HxSkBaseAppendParams
{
public:
  virtual ~HxSkBaseAppendParams() = default;

  const HxGeMatrix3d& getTransform() const { return m_transform; }
  void setTransform(const HxGeMatrix3d& transform) { m_transform = transform; }

private:
  HxGeMatrix3d m_transform;
};
