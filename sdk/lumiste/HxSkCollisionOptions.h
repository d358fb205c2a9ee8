#pragma once

#include "lumiste/HxSkSelectionOptions.h"

// How a collision run looks for pairs.
class HxSkCollisionOptions
{
public:
  enum CollisionDetectionType
  {
    kIntersection = 0, // surfaces that touch or cross; the tolerance allows that much gap
    kClearance = 1     // surfaces nearer to each other than the tolerance
  };

  CollisionDetectionType getType() const { return m_type; }
  void setType(CollisionDetectionType type) { m_type = type; }
  // Entities collide as wholes (kEntity) or geometry by geometry (kGeometry and finer).
  HxSkSelectionOptions::Level getLevel() const { return m_level; }
  void setLevel(HxSkSelectionOptions::Level level) { m_level = level; }
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }
  // With it each pair carries the smallest distance of its two sides, else the first found.
  bool getCalculateDistance() const { return m_calculateDistance; }
  void setCalculateDistance(bool on) { m_calculateDistance = on; }

private:
  CollisionDetectionType m_type = kIntersection;
  HxSkSelectionOptions::Level m_level = HxSkSelectionOptions::kEntity;
  double m_tolerance = 0.0;
  bool m_calculateDistance = false;
};
