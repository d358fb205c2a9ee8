/*
 * Defines the null id and opens an id's instance as a counted pointer.
 */
#include "sdai/HxDAIObjectId.h"

#include "sdai/HxDAIApplicationInstance.h"

const HxDAIObjectId HxDAIObjectId::kNull;

// The open mode has no effect here.
HxSmartPtr<HxRxObject> HxDAIObjectId::openObject(HxDAI::OpenMode, bool openErased) const
{
  if (!m_stub || !m_stub->object() || (m_stub->isErased() && !openErased))
    return HxSmartPtr<HxRxObject>();
  return HxSmartPtr<HxRxObject>(static_cast<const HxRxObject*>(m_stub->object()));
}
