#include "kit/HxRxVariantValue.h"

#include "kit/HxError.h"
#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxVariant, HxRxObject)
HX_DEFINE_VALUE_TYPE(L"HxRxObjectPtr", HxRxObjectPtr)

template <class T>
T HxRxVariant::get() const
{
  T result{};
  if (!(m_value >> result))
    throw HxError(kInvalidInput, L"The variant holds " + m_value.type().name() + L", not " +
                                   HxRxValueType::Desc<T>::value().name());
  return result;
}

bool HxRxVariant::getBool() const
{
  return get<bool>();
}

int32_t HxRxVariant::getInt32() const
{
  return get<int32_t>();
}

int64_t HxRxVariant::getInt64() const
{
  return get<int64_t>();
}

double HxRxVariant::getDouble() const
{
  return get<double>();
}

HxString HxRxVariant::getString() const
{
  return get<HxString>();
}

HxAnsiString HxRxVariant::getAnsiString() const
{
  return get<HxAnsiString>();
}

HxRxObjectPtr HxRxVariant::getRxObjectPtr() const
{
  if (m_value.isEmpty())
    return HxRxObjectPtr();
  return get<HxRxObjectPtr>();
}

HxRxVariantValue::HxRxVariantValue() : HxSmartPtr<HxRxVariant>(HxRxObjectImpl<HxRxVariant>::createObject()) {}

HxRxVariantValue::HxRxVariantValue(const HxRxValue& value) : HxRxVariantValue()
{
  get()->setValue(value);
}

HxRxVariantValue::HxRxVariantValue(bool value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(int32_t value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(int64_t value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(double value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(const HxString& value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(const wchar_t* value) : HxRxVariantValue(HxRxValue(HxString(value))) {}
HxRxVariantValue::HxRxVariantValue(const HxAnsiString& value) : HxRxVariantValue(HxRxValue(value)) {}
HxRxVariantValue::HxRxVariantValue(const HxRxObjectPtr& value) : HxRxVariantValue(HxRxValue(value)) {}
