/*
 * Registers a module's member constructors with the kit, shapes the members they make and keeps
 * them until the module stops. initMember and describeCollection fill in a member before
 * PropertyList::add records it and passes it to the builder. deleteAll ends that cycle, and m_lock
 * guards the shared list throughout.
 */
#include "IfcPropertyConstruction.h"

#include "ifchub/HxIfcRxDisplayAsAttribute.h"
#include "kit/HxRxDescriptionAttribute.h"
#include "kit/HxRxUiPlacementAttribute.h"
#include "sdai/HxDAIRxHierarchyLevelAttribute.h"

namespace HxIfcSchema
{
void PropertyList::add(HxRxMemberCollectionBuilder& builder, const HxRxMemberPtr& member)
{
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_members.push_back(member);
  }
  // The guard's block has closed by now, so the builder does not run under m_lock.
  builder.add(member.get());
}

void PropertyList::deleteAll()
{
  // The list is emptied under the lock but walked without it: a deleteMember that came back to
  // this list would otherwise deadlock on the non-recursive mutex. The local array keeps the
  // references alive until the walk ends.
  HxArray<HxRxMemberPtr> members;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    members = m_members;
    m_members = HxArray<HxRxMemberPtr>();
  }
  for (const HxRxMemberPtr& member : members)
    HxRxMember::deleteMember(member.get());
}

unsigned int PropertyList::count() const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_members.length();
}

HxRxMemberPtr PropertyList::at(unsigned int index) const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_members.getAt(index);
}

void attachMemberConstructors(const MemberConstructorEntry* entries, std::size_t count)
{
  for (std::size_t i = 0; i < count; ++i)
    hxrxSetMemberConstructor(entries[i].desc(), entries[i].construct, nullptr);
}

const HxRxValueType* enumerationType(const HxDAI::EnumerationType* schemaType)
{
  return schemaType ? schemaType->getSpecifiedValueType() : nullptr;
}

void initMember(HxRxMember& member, const wchar_t* name, const HxRxValueType* type, const HxRxClass* owner,
                const wchar_t* category)
{
  member.init(HxString(name), type, owner);
  if (category)
    member.attributes().add(HxRxUiPlacementAttribute::createObject(HxString(category), 1).get());
}

void describeCollection(HxRxMember& member, const wchar_t* description)
{
  member.attributes().add(HxIfcRxDisplayAsAttribute::createObject(false, true).get());
  member.attributes().add(HxRxDescriptionAttribute::createObject(HxString(description), 0, 0).get());
  member.attributes().add(HxDAIRxHierarchyLevelAttribute::createObject().get());
}
}
