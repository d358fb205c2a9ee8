#pragma once

#include <cstdint>

// What a pick selects and how: the level of the objects picked, the kind of pick and the
// size of the pick box around a picked point.
class HxSkSelectionOptions
{
public:
  enum Level
  {
    kEntity = 0,       // whole entities
    kNestedEntity = 1, // entities inside block references
    kGeometry = 2,     // single geometries of an entity
    kSubGeometry = 3   // faces of a geometry
  };
  enum Mode
  {
    kWindow = 0,   // objects wholly inside the rectangle
    kCrossing = 1, // objects inside or crossing the rectangle
    kPoint = 5     // the nearest object under the point
  };
  static constexpr std::int16_t kDefaultPickBox = 3;

  Level getLevel() const { return m_level; }
  void setLevel(Level level) { m_level = level; }
  Mode getMode() const { return m_mode; }
  void setMode(Mode mode) { m_mode = mode; }
  // Half the side of the pick box in device pixels.
  std::int16_t getPickBoxSize() const { return m_pickBox; }
  void setPickBoxSize(std::int16_t size) { m_pickBox = size; }

private:
  Level m_level = kEntity;
  Mode m_mode = kPoint;
  std::int16_t m_pickBox = kDefaultPickBox;
};
