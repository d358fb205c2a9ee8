#include "kit/HxRxValueType.h"

#include <cstring>

#include "kit/HxRxValue.h"

HxRxValueType::HxRxValueType(const HxString& name, unsigned int valueSize) : m_name(name), m_valueSize(valueSize) {}

HxRxValueType::~HxRxValueType() = default;

const HxRxValueHooks* HxRxValueType::valueHooks() const
{
  return nullptr;
}

bool HxRxValueType::convertTo(const HxRxValueType&, const HxRxValue&, HxRxValue&) const
{
  return false;
}

bool HxRxValueType::convertFrom(const HxRxValue&, HxRxValue&) const
{
  return false;
}

bool HxRxValueType::canMakeValue() const
{
  return false;
}

HxRxValue HxRxValueType::makeValue() const
{
  return HxRxValue();
}

bool HxRxValueType::isEqualTo(const void* a, const void* b) const
{
  return std::memcmp(a, b, m_valueSize) == 0;
}

HxString HxRxValueType::toString(const void*) const
{
  return HxString();
}

namespace {

// The empty value's type: no storage, every empty value equals every other.
class HxRxVoidValueType : public HxRxValueType {
public:
  HxRxVoidValueType() : HxRxValueType(L"void", 0) {}
  bool isEqualTo(const void*, const void*) const override { return true; }
};

} // namespace

const HxRxValueType& HxRxValueType::Desc<void>::value()
{
  static const HxRxVoidValueType s_type;
  return s_type;
}
