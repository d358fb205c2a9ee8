#pragma once

#include <cstdint>

// What a pick of an entity selects: the view's level (the default), or the entity's
// geometries, faces, edges or vertices.
class HxSkSelectabilityDef
{
public:
  enum Level : std::uint8_t
  {
    kDefault = 0,
    kGeometries = 1,
    kFaces = 2,
    kEdges = 3,
    kVertices = 4
  };

  HxSkSelectabilityDef() = default;
  explicit HxSkSelectabilityDef(Level level) : m_level(level) {}

  Level getLevel() const { return m_level; }
  bool getDefault() const { return m_level == kDefault; }
  bool getGeometries() const { return m_level == kGeometries; }
  bool getFaces() const { return m_level == kFaces; }
  bool getEdges() const { return m_level == kEdges; }
  bool getVertices() const { return m_level == kVertices; }
  // Geometries on picks the entity's geometries; off returns a geometry pick to the default.
  void setGeometries(bool on)
  {
    if (on)
      m_level = kGeometries;
    else if (m_level == kGeometries)
      m_level = kDefault;
  }

  bool operator==(const HxSkSelectabilityDef& o) const { return m_level == o.m_level; }
  bool operator!=(const HxSkSelectabilityDef& o) const { return !(*this == o); }

private:
  Level m_level = kDefault;
};
