/*
 * Walks the document's group list by index, in either direction, and throws when asked for an
 * element past the end.
 */
#include "document/HxObjGroupIteratorImpl.h"
#include "document/HxObjDbImpl.h"

#include "kit/HxError.h"

namespace ObjKit {

unsigned HxObjGroupIteratorImpl::count() const
{
  return m_pDb ? static_cast<unsigned>(m_pDb->m_groups.size()) : 0;
}

void HxObjGroupIteratorImpl::start(bool atBeginning)
{
  // With no groups this wraps to the largest unsigned value, which done() treats as finished.
  m_index = atBeginning ? 0 : count() - 1;
}

bool HxObjGroupIteratorImpl::seek(const unsigned& position)
{
  if (position >= count())
    return false;
  m_index = position;
  return true;
}

HxSmartPtr<HxObjGroup> HxObjGroupIteratorImpl::element() const
{
  if (done())
    throw HxError_InvalidIndex();
  return HxSmartPtr<HxObjGroup>(m_pDb->m_groups[m_index].get());
}

} // namespace ObjKit
