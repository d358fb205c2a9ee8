#pragma once

#include "kit/HxArray.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"

// A piece of metadata attached to a reflection member (how to show it, what it
// means). Attributes are kit objects; a member's collection keeps one reference to each.
class HXKIT_EXPORT HxRxAttribute : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  static HxRxClass* g_pDesc;
};
using HxRxAttributePtr = HxSmartPtr<HxRxAttribute>;

// The attributes of one member, in the order they were added.
class HXKIT_EXPORT HxRxAttributeCollection {
public:
  HxRxAttributeCollection();
  ~HxRxAttributeCollection();

  int count() const;
  const HxRxAttribute* getAt(int index) const;
  // The first attribute of the class (or of a class below it), or null.
  const HxRxAttribute* get(const HxRxClass* pAttributeClass) const;
  // Keeps a reference to the attribute; a null attribute is refused with kInvalidInput.
  HxResult add(const HxRxAttribute* pAttribute);
  // Drops every attribute of the class; answers kOk, or kNotApplicable when there was none.
  HxResult remove(const HxRxClass* pAttributeClass);

private:
  HxArray<HxRxAttributePtr> m_attributes;
};
