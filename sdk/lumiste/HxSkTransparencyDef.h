#pragma once

#include <cstdint>

// The transparency of a layer or entity: the default (none set) or a value, 0 opaque to 1 clear.
class HxSkTransparencyDef
{
public:
  enum TransparencyType : std::uint8_t
  {
    kDefault = 0,
    kValue = 1
  };

  HxSkTransparencyDef() = default;
  explicit HxSkTransparencyDef(double value) : m_type(kValue), m_value(value) {}

  TransparencyType getType() const { return m_type; }
  double getValue() const { return m_value; }

private:
  TransparencyType m_type = kDefault;
  double m_value = 0.0;
};
