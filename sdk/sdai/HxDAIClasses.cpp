// Run-time classes of the SDAI library, registered when the library loads so
// that the schema modules find them as parents and cast targets.
#include "kit/HxRxClass.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIObjectIdIterator.h"
#include "sdai/HxDAIRxHierarchyLevelAttribute.h"
#include "sdai/HxExpSchemaModule.h"

HX_DEFINE_RTTI_MEMBERS(HxDAI::ApplicationInstance, HxRxObject)
HX_DEFINE_RTTI_MEMBERS(HxDAI::Model, HxRxObject)
HX_DEFINE_RTTI_MEMBERS(HxDAI::InstanceFactory, HxRxObject)
HX_DEFINE_RTTI_MEMBERS(HxExpSchemaModule, HxRxModule)
HX_DEFINE_RTTI_MEMBERS(HxDAIHostModule, HxRxModule)
HX_DEFINE_RTTI_MEMBERS(HxDAIObjectIdIterator, HxRxValueIterator)
HX_DEFINE_RTTI_MEMBERS(HxDAIRxHierarchyLevelAttribute, HxRxAttribute)

HxRxObjectPtr HxDAIRxHierarchyLevelAttribute::pseudoConstructor() {
  return HxRxObjectImpl<HxDAIRxHierarchyLevelAttribute>::createObject();
}

HxSmartPtr<HxDAIRxHierarchyLevelAttribute> HxDAIRxHierarchyLevelAttribute::createObject() {
  if (!g_pDesc)
    throw HxError(kNotInitializedYet);
  return HxSmartPtr<HxDAIRxHierarchyLevelAttribute>(g_pDesc->create());
}

namespace {

HxRxClass* registerClass(const wchar_t* name, HxRxClass* parent, HxPseudoConstructorType create = nullptr) {
  return newHxRxClass(name, parent, create, 0, 0, 0, HxString::kEmpty, HxString::kEmpty, nullptr, 0, nullptr,
                      nullptr);
}

struct HxDAIClasses {
  HxDAIClasses() {
    HxDAI::ApplicationInstance::g_pDesc = registerClass(L"HxDAI::ApplicationInstance", HxRxObject::desc());
    HxDAI::Model::g_pDesc = registerClass(L"HxDAI::Model", HxRxObject::desc());
    HxDAI::InstanceFactory::g_pDesc = registerClass(L"HxDAI::InstanceFactory", HxRxObject::desc());
    HxExpSchemaModule::g_pDesc = registerClass(L"HxExpSchemaModule", HxRxModule::desc());
    HxDAIHostModule::g_pDesc = registerClass(L"HxDAIHostModule", HxRxModule::desc());
    HxDAIObjectIdIterator::g_pDesc = registerClass(L"HxDAIObjectIdIterator", HxRxValueIterator::desc());
    HxDAIRxHierarchyLevelAttribute::g_pDesc = registerClass(
        L"HxDAIRxHierarchyLevelAttribute", HxRxAttribute::desc(), HxDAIRxHierarchyLevelAttribute::pseudoConstructor);
  }
};

// Registered until the process ends, like the kit's own classes.
const HxDAIClasses s_classes;

}  // namespace
