/*
 * Holds two doubles, zero by default, with arithmetic that returns new vectors; equality compares
 * the coordinates exactly, without a tolerance, so results that differ by rounding are unequal.
 */
#pragma once

#include <cmath>

class HxGeVector2d
{
public:
  HxGeVector2d() = default;
  HxGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  double length() const { return std::sqrt(x * x + y * y); }
  HxGeVector2d operator+(const HxGeVector2d& v) const { return {x + v.x, y + v.y}; }
  HxGeVector2d operator-(const HxGeVector2d& v) const { return {x - v.x, y - v.y}; }
  HxGeVector2d operator*(double s) const { return {x * s, y * s}; }
  bool operator==(const HxGeVector2d& v) const { return x == v.x && y == v.y; }

  double x = 0.0;
  double y = 0.0;
};
