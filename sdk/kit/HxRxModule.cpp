#include "kit/HxRxModule.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxModule, HxRxObject)

HxRxModulePtr HxRxModule::cast(const HxRxObject* pObject)
{
  if (!pObject)
    return HxRxModulePtr();
  return HxRxModulePtr(static_cast<HxRxModule*>(pObject->queryX(desc())), kHxRxObjAttach);
}
