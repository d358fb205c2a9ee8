#include "sdai/HxDAIObjectId.h"

#include <functional>

#include "sdai/HxDAIApplicationInstance.h"

const HxDAIObjectId HxDAIObjectId::kNull;

HxSmartPtr<HxRxObject> HxDAIObjectId::openObject(HxDAI::OpenMode, bool openErased) const
{
  if (!m_stub || !m_stub->object() || (m_stub->isErased() && !openErased))
    return HxSmartPtr<HxRxObject>();
  return HxSmartPtr<HxRxObject>(static_cast<const HxRxObject*>(m_stub->object()));
}

bool HxDAIObjectId::operator<(const HxDAIObjectId& other) const noexcept
{
  if (!m_stub || !other.m_stub)
    return !m_stub && other.m_stub; // the null id comes first
  if (m_stub->number() != other.m_stub->number())
    return m_stub->number() < other.m_stub->number();
  // Equal numbers happen only across models: any fixed tie-break keeps the order strict.
  return std::less<const HxDbStub*>()(m_stub, other.m_stub);
}
