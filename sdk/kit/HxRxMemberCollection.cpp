#include "kit/HxRxMemberCollection.h"

#include <vector>

HxRxMemberCollection::HxRxMemberCollection() = default;
HxRxMemberCollection::~HxRxMemberCollection() = default;

int HxRxMemberCollection::count() const
{
  return int(m_members.length());
}

HxRxMember* HxRxMemberCollection::getAt(int index) const
{
  if (index < 0)
    throw HxError_InvalidIndex();
  return m_members[unsigned(index)].get();
}

HxRxMember* HxRxMemberCollection::find(const HxString& name) const
{
  for (const HxRxMemberPtr& member : m_members)
    if (member->name() == name)
      return member.get();
  return nullptr;
}

void HxRxMemberCollection::add(HxRxMember* pMember)
{
  if (pMember)
    m_members.push_back(HxRxMemberPtr(pMember));
}

bool HxRxMemberCollection::remove(const HxRxMember* pMember)
{
  for (unsigned int i = 0; i < m_members.length(); ++i) {
    if (m_members.getAt(i).get() == pMember) {
      m_members.removeAt(i);
      return true;
    }
  }
  return false;
}

HxRxMemberCollectionBuilder::HxRxMemberCollectionBuilder(HxRxMemberCollection& collection, const HxRxClass* pOwner)
  : m_collection(collection), m_pOwner(pOwner)
{
}

void HxRxMemberCollectionBuilder::add(HxRxMember* pMember)
{
  m_collection.add(pMember);
}

void hxrxSetMemberConstructor(HxRxClass* pClass, HxRxMemberCollectionConstructorPtr pConstructor, void* pUserData)
{
  if (!pClass)
    throw HxError(kNullObjectPointer);
  pClass->setMemberConstructor(pConstructor, pUserData);
}

HxArray<HxRxMemberPtr> hxrxAllMembers(const HxRxClass* pClass)
{
  std::vector<const HxRxClass*> chain;
  for (const HxRxClass* c = pClass; c; c = c->myParent())
    chain.push_back(c);
  HxArray<HxRxMemberPtr> members;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const HxRxMemberCollection* pCollection = (*it)->members();
    for (int i = 0; pCollection && i < pCollection->count(); ++i)
      members.push_back(HxRxMemberPtr(pCollection->getAt(i)));
  }
  return members;
}

HxRxMemberPtr hxrxFindMember(const HxRxClass* pClass, const HxString& name)
{
  for (const HxRxClass* c = pClass; c; c = c->myParent())
    if (const HxRxMemberCollection* pCollection = c->members())
      if (HxRxMember* pMember = pCollection->find(name))
        return HxRxMemberPtr(pMember);
  return HxRxMemberPtr();
}

void hxrxRemoveMember(const HxRxClass* pOwner, const HxRxMember* pMember)
{
  pOwner->removeMember(pMember);
}
