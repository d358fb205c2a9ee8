// Registers the kit's own run-time classes when the kit library is loaded, so that
// every module finds them (as parents and as cast targets) before it starts.
#include "kit/HxApc.h"
#include "kit/HxFileStream.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDescriptionAttribute.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxModule.h"
#include "kit/HxRxProperty.h"
#include "kit/HxRxThreadPoolService.h"
#include "kit/HxRxUiPlacementAttribute.h"
#include "kit/HxRxVariantValue.h"
#include "kit/HxSystemServices.h"

namespace {

HxRxClass* registerKitClass(const wchar_t* name, HxRxClass* pParent, HxPseudoConstructorType constructor = nullptr)
{
  return newHxRxClass(name, pParent, constructor, 0, 0, 0, HxString::kEmpty, HxString::kEmpty, nullptr, 0, nullptr,
                      nullptr);
}

template <class T>
HxRxObjectPtr construct()
{
  return HxRxObjectImpl<T>::createObject();
}

struct HxRxKitClasses {
  HxRxKitClasses()
  {
    HxRxObject::g_pDesc = registerKitClass(L"HxRxObject", nullptr);
    HxRxClass::g_pDesc = registerKitClass(L"HxRxClass", HxRxObject::g_pDesc);
    HxRxDictionary::g_pDesc = registerKitClass(L"HxRxDictionary", HxRxObject::g_pDesc);
    HxRxModule::g_pDesc = registerKitClass(L"HxRxModule", HxRxObject::g_pDesc);
    HxRxDynamicLinker::g_pDesc = registerKitClass(L"HxRxDynamicLinker", HxRxObject::g_pDesc);
    HxRxMember::g_pDesc = registerKitClass(L"HxRxMember", HxRxObject::g_pDesc);
    HxRxPropertyBase::g_pDesc = registerKitClass(L"HxRxPropertyBase", HxRxMember::g_pDesc);
    HxRxProperty::g_pDesc = registerKitClass(L"HxRxProperty", HxRxPropertyBase::g_pDesc);
    HxRxCollectionProperty::g_pDesc = registerKitClass(L"HxRxCollectionProperty", HxRxPropertyBase::g_pDesc);
    HxRxValueIterator::g_pDesc = registerKitClass(L"HxRxValueIterator", HxRxObject::g_pDesc);
    HxRxAttribute::g_pDesc = registerKitClass(L"HxRxAttribute", HxRxObject::g_pDesc);
    HxRxUiPlacementAttribute::g_pDesc = registerKitClass(L"HxRxUiPlacementAttribute", HxRxAttribute::g_pDesc,
                                                         construct<HxRxUiPlacementAttribute>);
    HxRxDescriptionAttribute::g_pDesc = registerKitClass(L"HxRxDescriptionAttribute", HxRxAttribute::g_pDesc,
                                                         construct<HxRxDescriptionAttribute>);
    HxRxVariant::g_pDesc = registerKitClass(L"HxRxVariant", HxRxObject::g_pDesc, construct<HxRxVariant>);
    HxStreamBuf::g_pDesc = registerKitClass(L"HxStreamBuf", HxRxObject::g_pDesc);
    HxMemoryStream::g_pDesc = registerKitClass(L"HxMemoryStream", HxStreamBuf::g_pDesc);
    HxFileStream::g_pDesc = registerKitClass(L"HxFileStream", HxStreamBuf::g_pDesc);
    HxRxSystemServices::g_pDesc = registerKitClass(L"HxRxSystemServices", HxRxObject::g_pDesc);
    HxRxThreadPoolService::g_pDesc = registerKitClass(L"HxRxThreadPoolService", HxRxModule::g_pDesc);
    HxApcThread::g_pDesc = registerKitClass(L"HxApcThread", HxRxObject::g_pDesc);
    HxApcEvent::g_pDesc = registerKitClass(L"HxApcEvent", HxRxObject::g_pDesc);
  }
};

// Kit classes stay registered until the process ends.
const HxRxKitClasses s_kitClasses;

} // namespace
