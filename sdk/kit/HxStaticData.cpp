#include "kit/HxStaticData.h"

#include "kit/HxRxClass.h"
#include "kit/HxRxDictionary.h"

namespace {

void releaseServices()
{
  HxRxDictionaryPtr pServices = hxrxServiceDictionary();
  for (const HxString& name : pServices->keys())
    pServices->remove(name);
}

} // namespace

void hxCleanUpStaticData()
{
  // Services first: a service may still use the members of its classes while it goes.
  releaseServices();
  hxrxReleaseBuiltMembers();
}
