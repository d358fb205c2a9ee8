#pragma once
#include <cstddef>
#include <mutex>

#include "kit/HxArray.h"
#include "kit/HxRxMemberCollection.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxValueType.h"
#include "sdai/HxDAITypes.h"

// How a schema module builds the reflection-property members of its entity
// classes: a member constructor per class that declares attributes, run by
// the kit when it first builds that class's members, and the module's list
// of every member made, which the module hands back to the kit when it stops.
namespace HxIfcSchema {
// Every member the module's member constructors made, one reference each.
// Member collections may be built from several threads: appends are locked.
class PropertyList
{
public:
  // Keeps the member and hands it to the builder.
  void add(HxRxMemberCollectionBuilder& builder, const HxRxMemberPtr& member);
  // Hands every member, first to last, to HxRxMember::deleteMember, then
  // drops the list's references.
  void deleteAll();
  unsigned int count() const;
  HxRxMemberPtr at(unsigned int index) const;

private:
  HxArray<HxRxMemberPtr> m_members;
  mutable std::mutex m_lock;
};

using MemberConstructor = void (*)(HxRxMemberCollectionBuilder&, void*);

struct MemberConstructorEntry
{
  HxRxClass* (*desc)();
  MemberConstructor construct;
};

// Attaches each entry's member constructor to its class, with no user data.
void attachMemberConstructors(const MemberConstructorEntry* entries, std::size_t count);

template <class T>
const HxRxValueType* typeOf()
{
  return &HxRxValueType::Desc<T>::value();
}

// The values' type of an enumeration member: the enumeration's specified
// value type, or null while the enumeration is not bound to its schema.
const HxRxValueType* enumerationType(const HxDAI::EnumerationType* schemaType);

// Names the member, types it and gives it its owner; with a category, places
// it in that section of a property page with weight 1.
void initMember(HxRxMember& member, const wchar_t* name, const HxRxValueType* type, const HxRxClass* owner,
                const wchar_t* category);

// The display, description and hierarchy attributes of a collection member.
void describeCollection(HxRxMember& member, const wchar_t* description);

// The member factory of a property class P: a new P named, typed and owned as
// initMember says, described as a collection when a description is given.
template <class P>
HxRxMemberPtr makeMember(const HxRxClass* owner, const wchar_t* name, const HxRxValueType* type,
                         const wchar_t* category, const wchar_t* collection = nullptr)
{
  HxRxMemberPtr member = HxRxObjectImpl<P>::createObject();
  initMember(*member, name, type, owner, category);
  if (collection)
    describeCollection(*member, collection);
  return member;
}
} // namespace HxIfcSchema
