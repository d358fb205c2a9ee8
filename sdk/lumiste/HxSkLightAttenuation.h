#pragma once

#include <cstdint>

// How a light fades with distance: not at all, inversely with it or with its square, and,
// when limits are used, only between the start and end distances.
class HxSkLightAttenuation
{
public:
  enum AttenuationType
  {
    kNone = 0,
    kInverseLinear = 1,
    kInverseSquare = 2
  };

  int getAttenuationType() const { return m_type; }
  void setAttenuationType(int type) { m_type = type; }
  bool getUseLimits() const { return m_useLimits; }
  void setUseLimits(bool use) { m_useLimits = use; }
  double getStartLimit() const { return m_start; }
  double getEndLimit() const { return m_end; }
  void setLimits(double start, double end)
  {
    m_start = start;
    m_end = end;
  }

private:
  int m_type = kNone;
  bool m_useLimits = false;
  double m_start = 1.0;
  double m_end = 10.0;
};
