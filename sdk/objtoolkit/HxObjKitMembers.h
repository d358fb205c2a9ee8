#pragma once

#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

// The run-time class members every toolkit class declares. The static members are
// defined inside the ObjKit module; outside it, reach objects through their virtual
// operations only.
#define HXOBJKIT_DECLARE_MEMBERS(ClassName)                                          \
public:                                                                              \
  static HxRxClass* desc();                                                          \
  HxRxClass* isA() const override;                                                   \
  HxRxObject* queryX(const HxRxClass* pClass) const override;                        \
  static HxRxObjectPtr pseudoConstructor();                                          \
  static void rxInit();                                                              \
  static void rxInit(void (*appNameChange)(const HxRxClass*, HxString&, int));        \
  static void rxUninit();                                                            \
  static HxSmartPtr<ClassName> cast(const HxRxObject* pObject)                       \
  {                                                                                  \
    return pObject ? HxSmartPtr<ClassName>(static_cast<ClassName*>(                  \
                         pObject->queryX(ClassName::desc())), kHxRxObjAttach)        \
                   : HxSmartPtr<ClassName>();                                        \
  }
