#pragma once
// Signed normalised texture elements: a two's complement value v standing for v / max
// (max 127 or 32767), the most negative code reading as -1.0 like its neighbour.
// Writing rounds half-way values away from zero and never produces the most negative code.

#include <cmath>
#include <cstdint>

template <class Storage, int kMax, int kOffsetNumerator, int kOffsetDenominator>
class HxSNormValue {
public:
  HxSNormValue() = default;
  explicit HxSNormValue(float value) : m_value(encode(value)) {}
  explicit operator float() const { return decode(m_value); }

  static HxSNormValue fromStored(Storage stored)
  {
    HxSNormValue value;
    value.m_value = stored;
    return value;
  }
  Storage stored() const { return m_value; }

  static float decode(Storage stored)
  {
    if (stored < -(kMax - 1))
      return -1.0f;
    return float(stored) / float(kMax);
  }

  static Storage encode(float value)
  {
    if (std::isnan(value))
      return 0;
    const double offset = double(kOffsetNumerator) / double(kOffsetDenominator);
    const float rounded = float(double(value) + (value > 0.0f ? offset : -offset));
    if (rounded >= 1.0f)
      return Storage(kMax);
    if (rounded <= -1.0f)
      return Storage(-kMax);
    return Storage(rounded * float(kMax));
  }

private:
  Storage m_value = 0;
};

// Offsets of about half a step: 0.003937 and 1.5259e-05.
using HxSNorm8 = HxSNormValue<std::int8_t, 127, 3937, 1000000>;
using HxSNorm16 = HxSNormValue<std::int16_t, 32767, 15259, 1000000000>;
