#pragma once

#include <cstdint>

// The lineweight of a layer or entity: the default (none set) or a weight of 0 to 255.
class HxSkLineWeightDef
{
public:
  enum LineWeightType : std::uint8_t
  {
    kDefault = 0,
    kWeight = 1
  };

  HxSkLineWeightDef() = default;
  explicit HxSkLineWeightDef(std::uint8_t weight) : m_type(kWeight), m_value(weight) {}

  LineWeightType getType() const { return m_type; }
  std::uint8_t getValue() const { return m_value; }

  bool operator==(const HxSkLineWeightDef& o) const { return m_type == o.m_type && m_value == o.m_value; }
  bool operator!=(const HxSkLineWeightDef& o) const { return !(*this == o); }

private:
  LineWeightType m_type = kDefault;
  std::uint8_t m_value = 0;
};
