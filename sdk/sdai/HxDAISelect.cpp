/*
 * Stores one value in a select and decides which member type it belongs to. A setter first asks
 * acceptKind(), which checks the member named by underlyingTypeName() or picks the first that
 * fits, then writes its payload field and calls store() to publish kind and name together.
 * setHandle() differs: it takes the name from the referenced instance's entity where there is one.
 * Getters and comparisons go by m_kind, which tells which payload field is current.
 */
#include "sdai/HxDAISelect.h"

#include <cctype>
#include <string>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxDAITypes.h"

namespace HxDAI {

namespace {

// The type as the class of its kind, or null. Every value of a select field
// asks this of its member types: the kind is one virtual call, where a
// dynamic_cast walks the class tree comparing type names.
template <class T, TypeKind kKind>
const T* asKind(const BaseType* type)
{
  return type && type->typeKind() == kKind ? static_cast<const T*>(type) : nullptr;
}

const SimpleType* simpleOf(const BaseType* type)
{
  // Resolved to the final type first, so a defined type over a simple one counts as that simple
  // type.
  return asKind<SimpleType, TypeKind::kSimple>(type ? type->finalType() : nullptr);
}

bool isNumeric(const SimpleType* simple, bool integer)
{
  if (!simple)
    return false;
  if (integer)
    return simple->kind() == SimpleKind::kInteger;
  // NUMBER counts as real and never as integer, and INTEGER does not take a double: setInt32() on
  // a select whose one member is REAL is refused.
  return simple->kind() == SimpleKind::kReal || simple->kind() == SimpleKind::kNumber;
}

// Whether a member type (after defined types) can hold a value of a kind.
bool admits(const NamedType* member, Select::Kind kind)
{
  const BaseType* final = member->finalType();
  const SimpleType* simple = simpleOf(final);
  const auto* aggregate = asKind<AggregationType, TypeKind::kAggregation>(final);
  // One level of aggregate is opened. For a list of lists the element is itself an aggregate, so
  // none of the array kinds matches it.
  const BaseType* element = aggregate ? aggregate->elementType()->finalType() : nullptr;
  switch (kind) {
  case Select::kHandle: return asKind<Entity, TypeKind::kEntity>(final) != nullptr;
  case Select::kInt32: return isNumeric(simple, true);
  case Select::kDouble: return isNumeric(simple, false);
  case Select::kString:
    // BINARY values travel as strings and share kString with STRING members.
    return simple && (simple->kind() == SimpleKind::kString || simple->kind() == SimpleKind::kBinary);
  case Select::kBoolean: return simple && simple->kind() == SimpleKind::kBoolean;
  case Select::kLogical: return simple && simple->kind() == SimpleKind::kLogical;
  case Select::kEnumeration: return asKind<EnumerationType, TypeKind::kEnumeration>(final) != nullptr;
  case Select::kInt32Array: return aggregate && isNumeric(simpleOf(element), true);
  case Select::kDoubleArray: return aggregate && isNumeric(simpleOf(element), false);
  case Select::kHandleArray: return aggregate && asKind<Entity, TypeKind::kEntity>(element) != nullptr;
  case Select::kNone: return false;
  }
  return false;
}

// Whether a member of the select is the entity or one of its supertypes,
// told by the entities themselves: every reference a file gives a select
// field asks this, and the members' names would cost string searches.
bool hasEntityMember(const SelectType& type, const Entity* entity)
{
  for (const NamedType* member : type.flatSelections()) {
    // Looks at the member itself, not its final type, so this finds members that are entities
    // directly; setHandle() falls back to a lookup by name for the rest.
    const Entity* memberEntity = asKind<Entity, TypeKind::kEntity>(member);
    if (memberEntity && entity->isSubtypeOf(memberEntity))
      return true;
  }
  return false;
}

template <class T>
bool sameItems(const HxArray<T>& a, const HxArray<T>& b)
{
  if (a.length() != b.length())
    return false;
  for (unsigned i = 0; i < a.length(); ++i)
    if (!(a[i] == b[i]))
      return false;
  return true;
}

template <class T>
bool lessItems(const HxArray<T>& a, const HxArray<T>& b)
{
  // Lexicographic: the first differing item decides, so {1, 9} comes before {2}; when one array is
  // a prefix of the other the shorter comes first, so {1, 2} precedes {1, 2, 0}.
  for (unsigned i = 0; i < a.length() && i < b.length(); ++i) {
    if (a[i] < b[i])
      return true;
    if (b[i] < a[i])
      return false;
  }
  return a.length() < b.length();
}

} // namespace

void Select::nullify()
{
  // The select keeps its type. m_int and m_double need no reset, since no getter reads them while
  // the kind is kNone.
  m_kind = kNone;
  m_typeName = HxAnsiString();
  m_pendingName = HxAnsiString();
  m_handle = HxDAIObjectId();
  m_string = HxAnsiString();
  m_ints = HxArray<int>();
  m_doubles = HxArray<double>();
  m_handles = HxArray<HxDAIObjectId>();
}

bool Select::underlyingTypeName(HxAnsiString name)
{
  // Cleared before the name is checked, so a refused name leaves nothing pending and the next
  // setter chooses by kind. An empty name asks for just that and succeeds.
  m_pendingName = HxAnsiString();
  if (name.isEmpty())
    return true;
  const NamedType* member = m_type ? m_type->findMember(name.c_str()) : nullptr;
  if (m_type && !member)
    return false;
  // A member found names itself in lower case already (an entity member may
  // stand for a subtype: the name given is kept then).
  m_pendingName = member && equalsNoCase(member->name().c_str(), name.c_str())
                      ? member->lowerName()
                      : HxAnsiString(lowerCopy(name.c_str() ? name.c_str() : ""));
  return true;
}

bool Select::acceptKind(Kind kind)
{
  // An unbound select takes any kind, under the pending name if there is one and otherwise under
  // an empty name.
  if (!m_type)
    return true;
  // A named member is binding: if it cannot hold the kind, no other member is tried. The name
  // stays pending after the refusal, so a setter of a fitting kind can still use it.
  if (!m_pendingName.isEmpty()) {
    const NamedType* member = m_type->findMember(m_pendingName.c_str());
    return member && admits(member, kind);
  }
  // The choice is left in m_pendingName for store() to pick up. With members label (STRING), count
  // (INTEGER) and ratio (REAL) in that order, a double passes over the first two and is stored
  // under "ratio".
  for (const NamedType* member : m_type->flatSelections()) {
    if (admits(member, kind)) {
      m_pendingName = member->lowerName();
      return true;
    }
  }
  return false;
}

std::vector<const NamedType*> Select::fittingMembers(Kind kind) const
{
  // Uses the same test and order as acceptKind(), so the first entry is the member a setter would
  // take without a name. More than one entry means the kind alone does not settle the member; an
  // unbound select gives an empty list.
  std::vector<const NamedType*> members;
  if (m_type)
    for (const NamedType* member : m_type->flatSelections())
      if (admits(member, kind))
        members.push_back(member);
  return members;
}

void Select::store(Kind kind)
{
  // Setters write their payload before this call, as the new kind makes that field the current
  // one. The pending name is used up here and does not carry over to a later value.
  m_kind = kind;
  m_typeName = m_pendingName;
  m_pendingName = HxAnsiString();
}

bool Select::setHandle(const HxDAIObjectId& id)
{
  // Storing the null id empties the select and counts as success, even if the type has no entity
  // member.
  if (id.isNull()) {
    nullify();
    return true;
  }
  const ApplicationInstance* instance = id.instance();
  // Without a reachable instance there is no entity to go by, and the id is then accepted by kind
  // like any other value.
  const Entity* entity = instance ? instance->getInstanceType() : nullptr;
  if (entity) {
    // The referenced instance names the member, whatever was named before.
    m_pendingName = HxAnsiString();
    // The member may be a supertype of the entity, yet the entity's own name is stored: a "wall"
    // given to a select of "element" is kept as "wall". A refusal leaves the held value as it was,
    // but the pending name is gone.
    if (m_type && !hasEntityMember(*m_type, entity) && !m_type->findMember(entity->name().c_str()))
      return false;
  } else if (!acceptKind(kHandle)) {
    return false;
  }
  // Each select of a file's references takes its id and name here: both are
  // counted once, and what the select held before is given up, not copied.
  HxDAIObjectId handle = id; // id may be this select's own handle
  // Taken before nullify(), which clears m_pendingName along with the old value.
  HxAnsiString name = entity ? entity->lowerName() : std::move(m_pendingName);
  nullify();
  m_handle = std::move(handle);
  m_typeName = std::move(name);
  m_kind = kHandle;
  return true;
}

bool Select::setInt32(int value)
{
  if (!acceptKind(kInt32))
    return false;
  m_int = value;
  store(kInt32);
  return true;
}

bool Select::setDouble(double value)
{
  if (!acceptKind(kDouble))
    return false;
  m_double = value;
  store(kDouble);
  return true;
}

bool Select::setString(const HxAnsiString& value)
{
  if (!acceptKind(kString))
    return false;
  m_string = value;
  store(kString);
  return true;
}

bool Select::setBoolean(Boolean value)
{
  if (!acceptKind(kBoolean))
    return false;
  // Booleans and logicals share m_int with integers; the kind tells them apart and the getters
  // cast back.
  m_int = value;
  store(kBoolean);
  return true;
}

bool Select::setLogical(Logical value)
{
  if (!acceptKind(kLogical))
    return false;
  m_int = value;
  store(kLogical);
  return true;
}

bool Select::setEnumeration(const HxAnsiString& itemText)
{
  if (!acceptKind(kEnumeration))
    return false;
  if (m_type) {
    // With a bound type, acceptKind() has left the accepted member's name in m_pendingName, so the
    // lookup goes by that member.
    const auto* enumeration =
        asKind<EnumerationType, TypeKind::kEnumeration>(m_type->findMember(m_pendingName.c_str())->finalType());
    // The item must belong to the accepted enumeration. If a select has two enumerations and none
    // was named, the first is taken, and an item found just in the second is refused until
    // underlyingTypeName() names that one.
    if (!enumeration || enumeration->itemIndex(itemText.c_str()) < 0) {
      // Dropped so that a member chosen by kind here does not bind the next setter.
      m_pendingName = HxAnsiString();
      return false;
    }
  }
  m_string = itemText;
  store(kEnumeration);
  return true;
}

bool Select::setInt32Array(const HxArray<int>& value)
{
  if (!acceptKind(kInt32Array))
    return false;
  m_ints = value;
  store(kInt32Array);
  return true;
}

bool Select::setDoubleArray(const HxArray<double>& value)
{
  if (!acceptKind(kDoubleArray))
    return false;
  m_doubles = value;
  store(kDoubleArray);
  return true;
}

bool Select::setHandleArray(const HxArray<HxDAIObjectId>& value)
{
  if (!acceptKind(kHandleArray))
    return false;
  m_handles = value;
  store(kHandleArray);
  return true;
}

HxDAIObjectId Select::getHandle() const
{
  return m_kind == kHandle ? m_handle : HxDAIObjectId();
}

bool Select::getInt32(int& value) const
{
  // Getters do not convert and leave the caller's variable untouched on a mismatch: getDouble()
  // answers false for a select that holds the integer 5.
  if (m_kind != kInt32)
    return false;
  value = m_int;
  return true;
}

bool Select::getDouble(double& value) const
{
  if (m_kind != kDouble)
    return false;
  value = m_double;
  return true;
}

bool Select::getString(HxAnsiString& value) const
{
  if (m_kind != kString)
    return false;
  value = m_string;
  return true;
}

bool Select::getBoolean(Boolean& value) const
{
  if (m_kind != kBoolean)
    return false;
  value = static_cast<Boolean>(m_int);
  return true;
}

bool Select::getLogical(Logical& value) const
{
  if (m_kind != kLogical)
    return false;
  value = static_cast<Logical>(m_int);
  return true;
}

bool Select::getEnumeration(HxAnsiString& itemText) const
{
  // An item shares m_string with plain strings but is not readable through getString().
  if (m_kind != kEnumeration)
    return false;
  itemText = m_string;
  return true;
}

bool Select::getInt32Array(HxArray<int>& value) const
{
  if (m_kind != kInt32Array)
    return false;
  value = m_ints;
  return true;
}

bool Select::getDoubleArray(HxArray<double>& value) const
{
  if (m_kind != kDoubleArray)
    return false;
  value = m_doubles;
  return true;
}

bool Select::getHandleArray(HxArray<HxDAIObjectId>& value) const
{
  if (m_kind != kHandleArray)
    return false;
  value = m_handles;
  return true;
}

bool Select::operator==(const Select& other) const
{
  // The member name is part of the value: 5 stored under one member differs from 5 under another.
  // The select types themselves are not compared.
  if (m_kind != other.m_kind || m_typeName.compare(other.m_typeName) != 0)
    return false;
  switch (m_kind) {
  case kNone: return true;
  case kHandle: return m_handle == other.m_handle;
  case kInt32:
  case kBoolean:
  case kLogical: return m_int == other.m_int;
  case kDouble: return m_double == other.m_double;
  case kString:
  case kEnumeration: return m_string.compare(other.m_string) == 0;
  case kInt32Array: return sameItems(m_ints, other.m_ints);
  case kDoubleArray: return sameItems(m_doubles, other.m_doubles);
  case kHandleArray: return sameItems(m_handles, other.m_handles);
  }
  return false;
}

bool Select::operator<(const Select& other) const
{
  // Orders by kind, then member name, then value, the same parts that equality looks at. Kinds
  // rank by their enumerator, so a handle sorts before an integer whatever the two hold.
  if (m_kind != other.m_kind)
    return m_kind < other.m_kind;
  if (const int byName = m_typeName.compare(other.m_typeName))
    return byName < 0;
  switch (m_kind) {
  // Two empty selects are equal, so neither comes first.
  case kNone: return false;
  case kHandle: return m_handle < other.m_handle;
  case kInt32:
  case kBoolean:
  case kLogical: return m_int < other.m_int;
  case kDouble: return m_double < other.m_double;
  case kString:
  case kEnumeration: return m_string.compare(other.m_string) < 0;
  case kInt32Array: return lessItems(m_ints, other.m_ints);
  case kDoubleArray: return lessItems(m_doubles, other.m_doubles);
  case kHandleArray: return lessItems(m_handles, other.m_handles);
  }
  return false;
}

} // namespace HxDAI
