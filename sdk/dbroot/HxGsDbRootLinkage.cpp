#include "dbroot/HxGsDbRootLinkage.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "gi/HxGiDrawable.h"

HxDbBaseHatchPEPtr HxGsDbRootLinkage::getDbBaseHatchPE(const HxGiDrawable* pDrawable)
{
  HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
  HxRxClass* pHatchClass = HxDbBaseHatchPE::desc();
  if (!pClass || !pHatchClass)
    return HxDbBaseHatchPEPtr();
  return HxDbBaseHatchPE::cast(pClass->getX(pHatchClass).get());
}

bool HxGsDbRootLinkage::isHatchDrawable(const HxGiDrawable* pDrawable)
{
  return !getDbBaseHatchPE(pDrawable).isNull();
}

bool HxGsDbRootLinkage::isBlockRefDrawable(const HxGiDrawable* pDrawable)
{
  return pDrawable && pDrawable->isBlockReference();
}

bool HxGsDbRootLinkage::isLayoutDrawable(const HxGiDrawable* pDrawable)
{
  HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
  HxRxClass* pLayoutClass = HxDbBaseLayoutPE::desc();
  return pClass && pLayoutClass && !pClass->getX(pLayoutClass).isNull();
}

HxDbBaseHostAppServices* HxGsDbRootLinkage::getDatabaseDbBaseHostAppServices(HxRxObject* pDb)
{
  if (!pDb || !HxDbBaseDatabasePE::desc())
    return nullptr;
  HxRxObjectPtr pX(pDb->queryX(HxDbBaseDatabasePE::desc()), kHxRxObjAttach);
  auto* pDbPE = dynamic_cast<HxDbBaseDatabasePE*>(pX.get());
  return pDbPE ? pDbPE->appServices(pDb) : nullptr;
}
