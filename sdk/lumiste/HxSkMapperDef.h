#pragma once

#include "ge/HxGeMatrix3d.h"

// How an object's material textures are laid on: a projection, whether the mapping follows
// the object or the model, and a transform. A mapper of the default type leaves the object
// to its material's own mapping.
class HxSkMapperDef
{
public:
  enum Type { kDefault = 0, kMapper = 1 };
  enum Projection { kPlanar = 0, kBox = 1, kCylinder = 2, kSphere = 3 };
  enum AutoTransform { kNone = 1, kObject = 2, kModel = 4 };

  Type getType() const { return m_type; }
  void setType(Type type) { m_type = type; }
  Projection projection() const { return m_projection; }
  void setProjection(Projection projection)
  {
    m_projection = projection;
    m_type = kMapper;
  }
  AutoTransform autoTransform() const { return m_autoTransform; }
  void setAutoTransform(AutoTransform autoTransform)
  {
    m_autoTransform = autoTransform;
    m_type = kMapper;
  }
  const HxGeMatrix3d& transform() const { return m_transform; }
  void setTransform(const HxGeMatrix3d& transform)
  {
    m_transform = transform;
    m_type = kMapper;
  }

private:
  Type m_type = kDefault;
  Projection m_projection = kPlanar;
  AutoTransform m_autoTransform = kNone;
  HxGeMatrix3d m_transform;
};
