/*
 * Looks the geometry service up by name in the kit's dictionary, keeping no pointer between calls.
 */
#include "app/ViewerHostAppServices.h"

#include "kit/HxRxDictionary.h"

const wchar_t* const ViewerHostAppServices::kModelerGeometryCreatorName = L"HxModelerGeometryCreator";

HxRxObjectPtr ViewerHostAppServices::modelerGeometryCreator() const
{
  return hxrxServiceDictionary()->getAt(HxString(kModelerGeometryCreatorName));
}
