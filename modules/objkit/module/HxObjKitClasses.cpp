#include "module/HxObjKitClasses.h"

#include "document/HxObjDbImpl.h"
#include "document/HxObjEntityIteratorImpl.h"
#include "document/HxObjGroupIteratorImpl.h"
#include "io/HxMtlExportImpl.h"
#include "io/HxMtlImportImpl.h"
#include "io/HxObjExportImpl.h"
#include "io/HxObjImportImpl.h"
#include "material/HxMtlIteratorImpl.h"

namespace ObjKit
{

// Every interface creates its implementation; every implementation derives its
// run-time class from its interface's.
#define OBJKIT_DEFINE_CLASS_PAIR(Interface)                                           \
  HX_DEFINE_MEMBERS_IMPL(Interface, HxRxObject, Interface##Impl, L"" #Interface)     \
  HX_DEFINE_MEMBERS_IMPL(Interface##Impl, Interface, Interface##Impl, L"" #Interface "Impl")

OBJKIT_DEFINE_CLASS_PAIR(HxMtlOptions)
OBJKIT_DEFINE_CLASS_PAIR(HxMtl)
OBJKIT_DEFINE_CLASS_PAIR(HxMtlDb)
OBJKIT_DEFINE_CLASS_PAIR(HxMtlIterator)
OBJKIT_DEFINE_CLASS_PAIR(HxObjEntityIterator)
OBJKIT_DEFINE_CLASS_PAIR(HxObjGroup)
OBJKIT_DEFINE_CLASS_PAIR(HxObjGroupIterator)
OBJKIT_DEFINE_CLASS_PAIR(HxObjDb)
OBJKIT_DEFINE_CLASS_PAIR(HxObjImport)
OBJKIT_DEFINE_CLASS_PAIR(HxObjExport)
OBJKIT_DEFINE_CLASS_PAIR(HxMtlImport)
OBJKIT_DEFINE_CLASS_PAIR(HxMtlExport)

#define OBJKIT_FOR_EACH_CLASS(Apply)                                                   \
  Apply(HxMtlOptions) Apply(HxMtl) Apply(HxMtlDb) Apply(HxMtlIterator)                 \
  Apply(HxObjEntityIterator) Apply(HxObjGroup) Apply(HxObjGroupIterator) Apply(HxObjDb) \
  Apply(HxObjImport) Apply(HxObjExport) Apply(HxMtlImport) Apply(HxMtlExport)

#define OBJKIT_INIT(Class) Class::rxInit();
#define OBJKIT_INIT_IMPL(Class) Class##Impl::rxInit();
#define OBJKIT_UNINIT(Class) Class::rxUninit();
#define OBJKIT_UNINIT_IMPL(Class) Class##Impl::rxUninit();

void registerObjKitClasses()
{
  OBJKIT_FOR_EACH_CLASS(OBJKIT_INIT)
  OBJKIT_FOR_EACH_CLASS(OBJKIT_INIT_IMPL)
}

void unregisterObjKitClasses()
{
  OBJKIT_FOR_EACH_CLASS(OBJKIT_UNINIT_IMPL)
  OBJKIT_FOR_EACH_CLASS(OBJKIT_UNINIT)
}

} // namespace ObjKit
