#include "kit/HxRxMember.h"

#include "kit/HxRxClass.h"
#include "kit/HxRxMemberCollection.h"

HX_DEFINE_RTTI_MEMBERS(HxRxMember, HxRxObject)

HxRxMember::HxRxMember() = default;
HxRxMember::~HxRxMember() = default;

void HxRxMember::init(const HxString& name, const HxRxValueType* pType, const HxRxClass* pOwner)
{
  m_name = name;
  m_pType = pType;
  m_pOwner = pOwner;
}

const HxRxClass* HxRxMember::owner() const
{
  return static_cast<const HxRxClass*>(m_pOwner.get());
}

const HxRxValueType& HxRxMember::type() const
{
  return m_pType ? *m_pType : HxRxValueType::Desc<void>::value();
}

HxArray<const HxRxMember*> HxRxMember::children() const
{
  HxArray<const HxRxMember*> result;
  subChildren(result);
  return result;
}

void HxRxMember::deleteMember(const HxRxMember* pMember)
{
  if (pMember && pMember->owner())
    hxrxRemoveMember(pMember->owner(), pMember);
}

HxString HxRxMember::subLocalName() const
{
  return m_name;
}

void HxRxMember::subChildren(HxArray<const HxRxMember*>& children) const
{
  HxArray<const HxRxMember*>* pChildren = nullptr;
  subChildrenEx(pChildren);
  if (pChildren)
    children = *pChildren;
}

void HxRxMember::subChildrenEx(HxArray<const HxRxMember*>*& pChildren) const
{
  pChildren = nullptr;
}

const HxRxAttribute* hxrxMemberAttribute(const HxRxObject* pObject, const HxRxClass* pAttributeClass)
{
  HxSmartPtr<HxRxMember> pMember(static_cast<HxRxMember*>(pObject ? pObject->queryX(HxRxMember::desc()) : nullptr),
                                 kHxRxObjAttach);
  return pMember.isNull() ? nullptr : pMember->attributes().get(pAttributeClass);
}
