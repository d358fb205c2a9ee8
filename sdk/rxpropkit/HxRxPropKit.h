#pragma once

#include <vector>

#include "kit/HxResult.h"
#include "kit/HxRxMember.h"
#include "kit/HxRxModule.h"
#include "kit/HxRxValue.h"

// One property of an object as a property page shows it.
struct HxRxPropertyEntry
{
  HxRxMemberPtr member;
  // The section its placement attribute names; empty when it has none.
  HxString category;
  float weight = 0;
  // What the read gave: kOk with the value, or the property's refusal with an
  // empty value. Collection properties give their count instead of a value.
  HxResult result = kOk;
  HxRxValue value;
  bool isCollection = false;
  int count = 0;
};

// The reflection-property services of the module "RxPropKit": load it by name
// through the kit loader and static_cast the module object to this interface.
// Schema modules give their classes property members only while it is loaded.
class HxRxPropKit : public HxRxModule
{
public:
  // Every property member of the object's class and of the classes above it,
  // read from the object: sections in the order their first member comes (the
  // topmost class first), members of a section by weight, then by that order.
  virtual std::vector<HxRxPropertyEntry> readProperties(const HxRxObject* pObject) const = 0;
  // Writes the property of that name, the nearest class's if several have it:
  // the property's own result, or kNotApplicable when the object has no such property.
  virtual HxResult writeProperty(HxRxObject* pObject, const HxString& name, const HxRxValue& value) const = 0;
};
