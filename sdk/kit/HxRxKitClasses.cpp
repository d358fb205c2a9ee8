// Registers the kit's own run-time classes when the kit library is loaded, so that
// every module finds them (as parents and as cast targets) before it starts.
#include "kit/HxRxClass.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxModule.h"

namespace {

HxRxClass* registerKitClass(const wchar_t* name, HxRxClass* pParent)
{
  return newHxRxClass(name, pParent, nullptr, 0, 0, 0, HxString::kEmpty, HxString::kEmpty, nullptr, 0, nullptr,
                      nullptr);
}

struct HxRxKitClasses {
  HxRxKitClasses()
  {
    HxRxObject::g_pDesc = registerKitClass(L"HxRxObject", nullptr);
    HxRxClass::g_pDesc = registerKitClass(L"HxRxClass", HxRxObject::g_pDesc);
    HxRxDictionary::g_pDesc = registerKitClass(L"HxRxDictionary", HxRxObject::g_pDesc);
    HxRxModule::g_pDesc = registerKitClass(L"HxRxModule", HxRxObject::g_pDesc);
    HxRxDynamicLinker::g_pDesc = registerKitClass(L"HxRxDynamicLinker", HxRxObject::g_pDesc);
  }
};

// Kit classes stay registered until the process ends.
const HxRxKitClasses s_kitClasses;

} // namespace
