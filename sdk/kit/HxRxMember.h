#pragma once

#include "kit/HxArray.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxAttribute.h"
#include "kit/HxRxObject.h"
#include "kit/HxRxValueType.h"
#include "kit/HxString.h"

// A reflection member of a run-time class (a property, a collection property...):
// its name, the type of its values, the class that owns it and its attributes.
// Members are made by a class's member constructor when the kit first builds the
// class's member collection (see HxRxMemberCollection.h).
class HXKIT_EXPORT HxRxMember : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  HxRxMember();
  ~HxRxMember() override;

  // Sets what the member reports. A null type means values of the empty type.
  void init(const HxString& name, const HxRxValueType* pType, const HxRxClass* pOwner);

  const HxString& name() const { return m_name; }
  // The name to show; the member's name unless the class says otherwise.
  HxString localName() const { return subLocalName(); }
  const HxRxValueType& type() const;
  const HxRxClass* owner() const;
  const HxRxAttributeCollection& attributes() const { return m_attributes; }
  HxRxAttributeCollection& attributes() { return m_attributes; }
  // Members nested below this one (none for plain properties).
  HxArray<const HxRxMember*> children() const;

  // Takes the member out of its owner's member collection; the member itself lives
  // on while references to it are held.
  static void deleteMember(const HxRxMember* pMember);

  static HxRxClass* g_pDesc;

protected:
  virtual HxString subLocalName() const;
  virtual void subChildren(HxArray<const HxRxMember*>& children) const;
  virtual void subChildrenEx(HxArray<const HxRxMember*>*& pChildren) const;

private:
  HxString m_name;
  const HxRxValueType* m_pType = nullptr;
  // Counted: a member that outlives its class's registration still names a live class.
  HxSmartPtr<HxRxObject> m_pOwner;
  HxRxAttributeCollection m_attributes;
};
using HxRxMemberPtr = HxSmartPtr<HxRxMember>;

// The member's first attribute of the class, or null (also when the object is no member).
HXKIT_EXPORT const HxRxAttribute* hxrxMemberAttribute(const HxRxObject* pMember, const HxRxClass* pAttributeClass);
