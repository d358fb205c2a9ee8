/*
 * Creates the id map and ties it to a filer, so that code sharing the filer during a load reaches
 * the same tables.
 */
#include "persistence/HxSrVisIdMap.h"

#include "gs/HxGsFiler.h"
#include "kit/HxRxObjectImpl.h"
#include "persistence/HxSrVisIdMap_Z.h"

HxSmartPtr<HxSrVisIdMap> HxSrVisIdMap::createObject()
{
  return HxRxObjectImpl<HxSrVisIdMap_Z, HxSrVisIdMap>::createObject();
}

void HxSrVisIdMap::attachToFiler(HxGsFiler& filer)
{
  HxSmartPtr<HxSrVisIdMap> map = createObject();
  filer.attachObject(getClassName(), map.get()); // the filer keeps the only reference
}

HxSrVisIdMap* HxSrVisIdMap::getFromFiler(HxGsFiler& filer)
{
  auto* map = dynamic_cast<HxSrVisIdMap*>(filer.attachedObject(getClassName()));
  // An object of another type under this key fails the cast and counts as no map.
  if (map)
    return map;
  attachToFiler(filer);
  return static_cast<HxSrVisIdMap*>(filer.attachedObject(getClassName()));
}

void HxSrVisIdMap::detachFromFiler(HxGsFiler& filer)
{
  filer.attachObject(getClassName(), nullptr);
}
