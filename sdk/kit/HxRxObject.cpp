#include "kit/HxRxObject.h"

#include "kit/HxError.h"
#include "kit/HxRxClass.h"

HxRxClass* HxRxObject::g_pDesc = nullptr;

HxRxObject::~HxRxObject() = default;

HxRxClass* HxRxObject::desc()
{
  return g_pDesc;
}

HxRxClass* HxRxObject::isA() const
{
  return g_pDesc;
}

HxRxObject* HxRxObject::queryX(const HxRxClass* pClass) const
{
  if (!pClass)
    return nullptr;
  if (pClass == g_pDesc) {
    const_cast<HxRxObject*>(this)->addRef();
    return const_cast<HxRxObject*>(this);
  }
  // A class without casts of its own still finds protocol extensions of its class.
  if (const HxRxClass* pOwn = isA())
    return pOwn->getX(pClass).detach();
  return nullptr;
}

HxRxObject* HxRxObject::x(const HxRxClass* pClass) const
{
  HxRxObject* pX = queryX(pClass);
  if (!pX)
    throw HxError_NotThatKindOfClass(isA(), pClass);
  return pX;
}

long HxRxObject::numRefs() const
{
  return 1;
}

HxRxObjectPtr HxRxObject::clone() const
{
  const HxRxClass* pClass = isA();
  if (!pClass)
    throw HxError(kNotInitializedYet);
  HxRxObjectPtr pCopy = pClass->create();
  if (pCopy.isNull())
    throw HxError(kNotApplicable, HxString(L"Class ") + pClass->name() + L" cannot create objects");
  pCopy->copyFrom(this);
  return pCopy;
}

void HxRxObject::copyFrom(const HxRxObject* /*pSource*/)
{
  throw HxError(kNotImplementedYet);
}

HxRx::Ordering HxRxObject::comparedTo(const HxRxObject* pOther) const
{
  return pOther == this ? HxRx::kEqual : HxRx::kNotOrderable;
}

bool HxRxObject::isEqualTo(const HxRxObject* pOther) const
{
  return pOther == this;
}

HxRxObjectPtr HxRxObject::cast(const HxRxObject* pObject)
{
  return HxRxObjectPtr(pObject);
}

bool HxRxObject::isKindOf(const HxRxClass* pClass) const
{
  HxRxObjectPtr pX(queryX(pClass), kHxRxObjAttach);
  return !pX.isNull();
}

void hxThrowNotThatKindOfClass(const HxRxClass* objectClass, const HxRxClass* askedClass)
{
  throw HxError_NotThatKindOfClass(objectClass, askedClass);
}

HxRxObject* hxrxQueryOwnX(const HxRxObject* self, const HxRxClass* pOwnClass, const HxRxClass* pAskedClass)
{
  if (!pAskedClass || !pOwnClass)
    return nullptr;
  if (pAskedClass == pOwnClass) {
    const_cast<HxRxObject*>(self)->addRef();
    return const_cast<HxRxObject*>(self);
  }
  return pOwnClass->getX(pAskedClass).detach();
}
