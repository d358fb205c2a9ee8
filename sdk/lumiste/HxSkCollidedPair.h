#pragma once

#include "lumiste/HxSkSubItemPath.h"

// One collision found: the two colliding items and their distance.
class HxSkCollidedPair
{
public:
  HxSkCollidedPair() = default;
  HxSkCollidedPair(const HxSkSubItemPath& first, const HxSkSubItemPath& second, double distance)
  {
    initialize(first, second, distance);
  }

  void initialize(const HxSkSubItemPath& first, const HxSkSubItemPath& second, double distance)
  {
    m_first = first;
    m_second = second;
    m_distance = distance;
  }
  const HxSkSubItemPath& first() const { return m_first; }
  const HxSkSubItemPath& second() const { return m_second; }
  double distance() const { return m_distance; }

private:
  HxSkSubItemPath m_first;
  HxSkSubItemPath m_second;
  double m_distance = 0.0;
};
