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
  void setDefault() { m_level = kDefault; }
  // Each level on picks it; off returns a pick at that level to the default.
  void setGeometries(bool on) { setLevel(kGeometries, on); }
  void setFaces(bool on) { setLevel(kFaces, on); }
  void setEdges(bool on) { setLevel(kEdges, on); }
  void setVertices(bool on) { setLevel(kVertices, on); }

  bool operator==(const HxSkSelectabilityDef& o) const { return m_level == o.m_level; }
  bool operator!=(const HxSkSelectabilityDef& o) const { return !(*this == o); }

private:
  void setLevel(Level level, bool on)
  {
    if (on)
      m_level = level;
    else if (m_level == level)
      m_level = kDefault;
  }

  Level m_level = kDefault;
};
