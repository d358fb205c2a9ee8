#pragma once

#include <cstdint>

#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxRxValue.h"

// A variant value as a kit object, so that it can be stored in dictionaries and
// passed where objects go (device and render-client properties).
class HXKIT_EXPORT HxRxVariant : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  const HxRxValue& value() const { return m_value; }
  void setValue(const HxRxValue& value) { m_value = value; }
  bool isEmpty() const { return m_value.isEmpty(); }

  // The value as the asked type, converted where the kit converts; a value that
  // cannot become one throws HxError kInvalidInput naming both types.
  bool getBool() const;
  int32_t getInt32() const;
  int64_t getInt64() const;
  double getDouble() const;
  HxString getString() const;
  HxAnsiString getAnsiString() const;
  HxRxObjectPtr getRxObjectPtr() const;

  static HxRxClass* g_pDesc;

protected:
  HxRxVariant() = default;

private:
  template <class T>
  T get() const;

  HxRxValue m_value;
};

// A counted reference to a new variant holding the value it was built from.
class HXKIT_EXPORT HxRxVariantValue : public HxSmartPtr<HxRxVariant> {
public:
  HxRxVariantValue();
  HxRxVariantValue(const HxSmartPtr<HxRxVariant>& variant) : HxSmartPtr<HxRxVariant>(variant) {}
  HxRxVariantValue(const HxRxObject* pObject) : HxSmartPtr<HxRxVariant>(pObject) {}
  explicit HxRxVariantValue(const HxRxValue& value);
  HxRxVariantValue(bool value);
  HxRxVariantValue(int32_t value);
  HxRxVariantValue(int64_t value);
  HxRxVariantValue(double value);
  HxRxVariantValue(const HxString& value);
  HxRxVariantValue(const wchar_t* value);
  HxRxVariantValue(const HxAnsiString& value);
  HxRxVariantValue(const HxRxObjectPtr& value);
};

HX_DECLARE_VALUE_TYPE(HXKIT_EXPORT, HxRxObjectPtr);
