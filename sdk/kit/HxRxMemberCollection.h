#pragma once

#include "kit/HxArray.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxMember.h"

// The members a run-time class declares itself, in the order its member constructor
// added them. The kit builds it on first use (HxRxClass::members) by running the
// constructor attached with hxrxSetMemberConstructor; it holds one reference to each member.
class HXKIT_EXPORT HxRxMemberCollection {
public:
  HxRxMemberCollection();
  ~HxRxMemberCollection();

  int count() const;
  HxRxMember* getAt(int index) const;
  // The member of that name, or null.
  HxRxMember* find(const HxString& name) const;

  void add(HxRxMember* pMember);
  bool remove(const HxRxMember* pMember);

private:
  HxArray<HxRxMemberPtr> m_members;
};

// Handed to a member constructor: the class whose members are built, and the
// collection they go to.
class HXKIT_EXPORT HxRxMemberCollectionBuilder {
public:
  HxRxMemberCollectionBuilder(HxRxMemberCollection& collection, const HxRxClass* pOwner);

  const HxRxClass* owner() const { return m_pOwner; }
  // The collection takes a reference of its own; null members are ignored.
  void add(HxRxMember* pMember);

private:
  HxRxMemberCollection& m_collection;
  const HxRxClass* m_pOwner;
};

// Attaches the function that fills the class's member collection, with the data to
// pass to it. A collection already built is dropped and built again on next use.
HXKIT_EXPORT void hxrxSetMemberConstructor(HxRxClass* pClass, HxRxMemberCollectionConstructorPtr pConstructor,
                                           void* pUserData);
// Every member of the class and of the classes above it, those of the topmost class
// first; member collections are built as they are reached.
HXKIT_EXPORT HxArray<HxRxMemberPtr> hxrxAllMembers(const HxRxClass* pClass);
// The member of that name on the class or a class above it (the nearest wins), or null.
HXKIT_EXPORT HxRxMemberPtr hxrxFindMember(const HxRxClass* pClass, const HxString& name);
