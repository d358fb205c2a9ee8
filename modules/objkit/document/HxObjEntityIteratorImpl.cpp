/*
 * Walks a group's entities by index, asking the group for its size at each check, so entities
 * appended during the walk are still reached.
 */
#include "document/HxObjEntityIteratorImpl.h"

#include "kit/HxError.h"

namespace ObjKit {

unsigned HxObjEntityIteratorImpl::count() const
{
  return m_pGroup.isNull() ? 0 : static_cast<unsigned>(m_pGroup->m_entities.size());
}

void HxObjEntityIteratorImpl::skipFaces()
{
  while (!done() && m_pGroup->m_entities[m_index]->type() == kObjFace)
    ++m_index;
}

void HxObjEntityIteratorImpl::start(bool skip)
{
  m_index = 0;
  if (skip)
    skipFaces();
}

void HxObjEntityIteratorImpl::step(bool skip)
{
  ++m_index;
  if (skip)
    skipFaces();
}

// Unlike start and step it can land on a face; a failed seek keeps the old position.
bool HxObjEntityIteratorImpl::seek(const unsigned& position)
{
  if (position >= count())
    return false;
  m_index = position;
  return true;
}

HxObjGeomEntity* HxObjEntityIteratorImpl::element() const
{
  if (done())
    throw HxError_InvalidIndex();
  return m_pGroup->m_entities[m_index];
}

} // namespace ObjKit
