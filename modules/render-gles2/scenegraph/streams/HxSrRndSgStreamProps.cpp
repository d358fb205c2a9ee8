// Setting, removing, copying, merging and comparing stream property records.
#include "streams/HxSrRndSgStreamProps.h"

#include <cstring>
#include <type_traits>

#include "core/HxSrRndSgAllocationCounters.h"
#include "core/HxSrRndSgError.h"

namespace {
using Props = HxSrRndSgStreamProps;

// Exact comparison, used for booleans, ids and strings; matrices go to the specialisation below,
// which asks the matrix class itself.
template <class T>
bool equalValues(const T& a, const T& b)
{
  return a == b;
}
template <>
bool equalValues(const HxGeMatrix3d& a, const HxGeMatrix3d& b)
{
  return a.isEqualTo(b);
}

// The cast is unchecked, because a node does not know its own type. T must match the kind
// registered for the node's property type, so callers settle the kind first.
template <class T>
const T& valueOf(const HxSrRndSgStreamProp* node)
{
  return static_cast<const HxSrRndSgTypizedStreamProp<T>*>(node)->m_value;
}

// The link that holds (or would hold) the node of the type.
HxSrRndSgStreamProp** linkOf(Props& p, uint32_t type)
{
  // Returning the link instead of the node lets attachProperty insert and resetProperty unlink
  // without treating the head of the list as a special case.
  HxSrRndSgStreamProp** link = &p.m_head;
  // A group reference heads the list but has no bit in the native mask, so it must be stepped over
  // before counting starts.
  if (p.hasGroupLink()) {
    if (!*link)
      hxSrRndSgFail(kSgMissingObject);
    link = &(*link)->m_next;
  }
  // One node is skipped for each set bit below the type. With mask 0x26 (types 1, 2 and 5), type 5
  // skips two nodes and lands on its own; type 3 lands on the same link, which is where its node
  // would be inserted.
  for (uint32_t t = 0; t < type; ++t)
    if (p.hasNative(t)) {
      if (!*link)
        hxSrRndSgFail(kSgMissingObject);
      link = &(*link)->m_next;
    }
  return link;
}
} // namespace

HxSrRndSgStreamPropsManager::HxSrRndSgStreamPropsManager()
{
  // The array has no initialiser of its own, and zero would mean kBoolean, so each entry has to be
  // set to kUnset before monitorType reads it.
  for (int32_t& k : m_kinds)
    k = kUnset;
}

void HxSrRndSgStreamPropsManager::setMtContext(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters,
                                               uint64_t ownerKey)
{
  m_booleans.bind(context, counters);
  m_ids.bind(context, counters);
  m_matrices.bind(context, counters);
  m_strings.bind(context, counters);
  m_references.bind(context, counters);
  m_pseudoGroups.bind(context, counters);
  m_groups.bind(context, counters);
  m_ownerKey = ownerKey;
}

HxSrRndSgStreamPropsManager::~HxSrRndSgStreamPropsManager()
{
  // At teardown the streams' records may be gone already: groups are dropped without
  // visiting their streams.
  m_groups.clear();
  m_pseudoGroups.clear();
  m_references.clear();
}

// The first use of a type fixes its kind, and a different kind later fails before a node is
// touched. The casts in valueOf and the choice of pool in freeProperty both depend on this.
void HxSrRndSgStreamPropsManager::monitorType(uint32_t type, Kind kind)
{
  if (type >= Props::kNumPropTypes)
    hxSrRndSgFail(kSgInvalidIndex);
  if (m_kinds[type] == kUnset)
    m_kinds[type] = kind;
  else if (m_kinds[type] != kind)
    hxSrRndSgFail(kSgKindMismatch);
}

// The pool is chosen at compile time. A new value type needs a branch here and matching cases in
// freeProperty, cloneProperties, mergeProperties and compareProp.
template <class T>
HxSrRndSgTypizedStreamProp<T>* HxSrRndSgStreamPropsManager::take()
{
  if constexpr (std::is_same<T, bool>::value)
    return m_booleans.take();
  if constexpr (std::is_same<T, uint64_t>::value)
    return m_ids.take();
  if constexpr (std::is_same<T, HxGeMatrix3d>::value)
    return m_matrices.take();
  if constexpr (std::is_same<T, HxString>::value)
    return m_strings.take();
}

HxSrRndSgStreamProp* HxSrRndSgStreamPropsManager::seekProperty(const Props& p, uint32_t type) const
{
  // The const_cast only satisfies linkOf, which hands out writable links; the record is just read
  // here. If the type's bit is clear, the result is the node of the next higher type held, or
  // null.
  return *linkOf(const_cast<Props&>(p), type);
}

// Callers check the type's bit first. Without it, a higher type's node could come back and be read
// as the wrong value type.
HxSrRndSgStreamProp* HxSrRndSgStreamPropsManager::findExisting(const Props& p, uint32_t type) const
{
  HxSrRndSgStreamProp* node = seekProperty(p, type);
  if (!node)
    hxSrRndSgFail(kSgMissingObject); // the mask announces a node the list lacks
  return node;
}

// The type must not be present yet: a second node for one bit would shift the position of every
// higher type. Attaching type 3 to mask 0x22 (types 1 and 5) puts the node between those two and
// makes the mask 0x2A.
void HxSrRndSgStreamPropsManager::attachProperty(Props& p, uint32_t type, HxSrRndSgStreamProp* node)
{
  HxSrRndSgStreamProp** link = linkOf(p, type);
  node->m_next = *link;
  *link = node;
  p.m_nativeMask |= uint16_t(1u << type);
}

// Only hands the node back to the pool of its kind; unlinking it and clearing the mask bit are
// left to the caller.
void HxSrRndSgStreamPropsManager::freeProperty(uint32_t type, HxSrRndSgStreamProp* node)
{
  switch (kind(type)) {
  case kBoolean: m_booleans.give(static_cast<HxSrRndSgTypizedStreamProp<bool>*>(node)); break;
  case kId: m_ids.give(static_cast<HxSrRndSgTypizedStreamProp<uint64_t>*>(node)); break;
  case kMatrix: m_matrices.give(static_cast<HxSrRndSgTypizedStreamProp<HxGeMatrix3d>*>(node)); break;
  case kString: m_strings.give(static_cast<HxSrRndSgTypizedStreamProp<HxString>*>(node)); break;
  default: break;
  }
}

template <class T>
bool HxSrRndSgStreamPropsManager::setValue(Props& p, uint32_t type, Kind k, const T& value, bool compare)
{
  monitorType(type, k);
  if (p.hasNative(type)) {
    auto* node = static_cast<HxSrRndSgTypizedStreamProp<T>*>(findExisting(p, type));
    // Without compare, an existing value is overwritten and reported as changed even when it is
    // equal. A newly attached value counts as a change in either mode.
    if (compare && equalValues(node->m_value, value))
      return false;
    node->m_value = value;
    return true;
  }
  HxSrRndSgTypizedStreamProp<T>* node = take<T>();
  node->m_value = value;
  attachProperty(p, type, node);
  return true;
}

bool HxSrRndSgStreamPropsManager::setBooleanProperty(Props& p, uint32_t type, bool value, bool compare)
{
  return setValue(p, type, kBoolean, value, compare);
}
bool HxSrRndSgStreamPropsManager::setIdProperty(Props& p, uint32_t type, uint64_t value, bool compare)
{
  return setValue(p, type, kId, value, compare);
}
bool HxSrRndSgStreamPropsManager::setMatrixProperty(Props& p, uint32_t type, const HxGeMatrix3d& value, bool compare)
{
  return setValue(p, type, kMatrix, value, compare);
}
bool HxSrRndSgStreamPropsManager::setStringProperty(Props& p, uint32_t type, const HxString& value, bool compare)
{
  return setValue(p, type, kString, value, compare);
}

bool HxSrRndSgStreamPropsManager::setProperty(Props& p, const HxSrVisPropertyDef& def, bool compare)
{
  switch (def.type) {
  case HxSrVisPropertyDef::kTransform: return setMatrixProperty(p, def.type, def.matrix, compare);
  case HxSrVisPropertyDef::kName: return setStringProperty(p, def.type, def.text, compare);
  case HxSrVisPropertyDef::kBoolean: return setBooleanProperty(p, def.type, def.flag, compare);
  // The cast turns a negative type into a large number, so one test rejects both ends of the
  // range, and does so before monitorType could fail on it.
  default: return uint32_t(def.type) < Props::kNumPropTypes && setIdProperty(p, def.type, def.id, compare);
  }
}

bool HxSrRndSgStreamPropsManager::resetProperty(Props& p, uint32_t type)
{
  if (type >= Props::kNumPropTypes || !p.hasNative(type))
    return false;
  // linkOf counts only the bits below the type, so the type's own bit can stay set until the node
  // is unlinked and freed.
  HxSrRndSgStreamProp** link = linkOf(p, type);
  HxSrRndSgStreamProp* node = *link;
  if (!node)
    hxSrRndSgFail(kSgMissingObject);
  *link = node->m_next;
  freeProperty(type, node);
  p.m_nativeMask &= uint16_t(~(1u << type));
  return true;
}

bool HxSrRndSgStreamPropsManager::clearProperties(Props& p)
{
  if (HxSrRndSgStreamPropsGroupAdaptor* ref = reference(p)) {
    if (ref->m_stream && streamProps(ref->m_stream) == &p) {
      detachStreamGroupImpl(ref->m_stream, false);
    } else {
      detachStreamFromGroup(p); // a copied reference, or one whose stream lost this record
      m_references.give(ref);
    }
  }
  // The result speaks of own values only: a record that held nothing but a group reference answers
  // false.
  if (p.m_nativeMask == 0)
    return false;
  // Own nodes run from this link to the end of the list, so one walk frees them all and clearing
  // the link cuts them off.
  HxSrRndSgStreamProp** first = linkOf(p, 0);
  HxSrRndSgStreamProp* node = *first;
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t) {
    if (!p.hasNative(t))
      continue;
    if (!node)
      hxSrRndSgFail(kSgMissingObject);
    // The successor is read before the node is freed, because resetting a pooled node clears its
    // m_next.
    HxSrRndSgStreamProp* next = node->m_next;
    freeProperty(t, node);
    node = next;
  }
  *first = nullptr;
  p.m_nativeMask = 0;
  return true;
}

uint32_t HxSrRndSgStreamPropsManager::cloneProperties(Props& dst, const Props& src, uint16_t mask,
                                                      Props::PropSource source)
{
  // The group reference is handled apart from the values and is not included in the returned
  // count.
  copyGroupReference(dst, src, mask, source);
  if (!(source & Props::kSourceNative))
    return 0;
  uint32_t copied = 0;
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t) {
    if (!((src.m_nativeMask & mask) >> t & 1u))
      continue;
    const HxSrRndSgStreamProp* node = findExisting(src, t);
    switch (kind(t)) {
    case kBoolean: setBooleanProperty(dst, t, valueOf<bool>(node), false); break;
    case kId: setIdProperty(dst, t, valueOf<uint64_t>(node), false); break;
    case kMatrix: setMatrixProperty(dst, t, valueOf<HxGeMatrix3d>(node), false); break;
    case kString: setStringProperty(dst, t, valueOf<HxString>(node), false); break;
    // This continues the outer loop, so a type without a registered kind is neither copied nor
    // counted.
    default: continue;
    }
    ++copied;
  }
  return copied;
}

// Booleans are or-ed, matrices multiplied, and an id or string held by both sides is removed from
// dst and reported, even if the values are equal. After a conflict dst no longer holds the type,
// so a further merge would set it again: ids 5, 7 and 9 merged in turn leave 9. Callers merging
// several records must therefore keep the returned masks.
uint16_t HxSrRndSgStreamPropsManager::mergeProperties(Props& dst, const Props& src, uint16_t mask)
{
  uint16_t conflicts = 0;
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t) {
    if (!((src.m_nativeMask & mask) >> t & 1u))
      continue;
    const HxSrRndSgStreamProp* node = findExisting(src, t);
    const bool has = dst.hasNative(t);
    switch (kind(t)) {
    case kBoolean: {
      const bool mine = has && valueOf<bool>(findExisting(dst, t));
      setBooleanProperty(dst, t, mine || valueOf<bool>(node), false);
      break;
    }
    case kMatrix: {
      const HxGeMatrix3d& theirs = valueOf<HxGeMatrix3d>(node);
      // The order of the product matters: dst's matrix stands on the left and src's on the right.
      setMatrixProperty(dst, t, has ? valueOf<HxGeMatrix3d>(findExisting(dst, t)) * theirs : theirs, false);
      break;
    }
    case kId:
    case kString:
      if (has) {
        resetProperty(dst, t);
        conflicts |= uint16_t(1u << t);
      } else if (kind(t) == kId) {
        setIdProperty(dst, t, valueOf<uint64_t>(node), false);
      } else {
        setStringProperty(dst, t, valueOf<HxString>(node), false);
      }
      break;
    default: break;
    }
  }
  return conflicts;
}

bool HxSrRndSgStreamPropsManager::compareProp(const HxSrRndSgStreamProp* a, const HxSrRndSgStreamProp* b,
                                              uint32_t type) const
{
  switch (kind(type)) {
  case kBoolean: return valueOf<bool>(a) == valueOf<bool>(b);
  case kId: return valueOf<uint64_t>(a) == valueOf<uint64_t>(b);
  case kString: return valueOf<HxString>(a) == valueOf<HxString>(b);
  // Matrices are compared byte by byte, so 0.0 and -0.0 count as different here, whatever
  // isEqualTo says in setValue.
  case kMatrix: return std::memcmp(&valueOf<HxGeMatrix3d>(a), &valueOf<HxGeMatrix3d>(b), sizeof(HxGeMatrix3d)) == 0;
  default: return true;
  }
}

bool HxSrRndSgStreamPropsManager::compareProperties(const Props& a, const Props& b, uint16_t mask) const
{
  // diffProperties would also report differing masks; testing them first avoids walking the lists
  // when the sets of types already differ.
  return (a.m_nativeMask & mask) == (b.m_nativeMask & mask) && diffProperties(a, b, mask) == 0;
}

uint16_t HxSrRndSgStreamPropsManager::diffProperties(const Props& a, const Props& b, uint16_t mask) const
{
  // A type held by one side only differs without a look at its value. For masks 0x06 and 0x84 this
  // gives 0x82, leaving type 2 to be compared; if its values differ too, the answer is 0x86.
  uint16_t diff = mask & (a.m_nativeMask ^ b.m_nativeMask);
  const uint16_t both = mask & a.m_nativeMask & b.m_nativeMask;
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t)
    if ((both >> t & 1u) && !compareProp(findExisting(a, t), findExisting(b, t), t))
      diff |= uint16_t(1u << t);
  return diff;
}

template <class T>
const T* HxSrRndSgStreamPropsManager::typedValue(const Props& p, uint32_t type, Kind expected) const
{
  if (type >= Props::kNumPropTypes || !p.hasNative(type) || kind(type) != expected)
    return nullptr;
  // The pointer leads into the list node itself, so it shows later changes to the value and must
  // not be kept once the property is reset or cleared.
  return &valueOf<T>(findExisting(p, type));
}

const HxGeMatrix3d* HxSrRndSgStreamPropsManager::matrixProperty(const Props& p, uint32_t type) const
{
  return typedValue<HxGeMatrix3d>(p, type, kMatrix);
}

const uint64_t* HxSrRndSgStreamPropsManager::idProperty(const Props& p, uint32_t type) const
{
  return typedValue<uint64_t>(p, type, kId);
}

const HxString* HxSrRndSgStreamPropsManager::stringProperty(const Props& p, uint32_t type) const
{
  return typedValue<HxString>(p, type, kString);
}

// Null means no own boolean, which is not the same as a pointer to false.
const bool* HxSrRndSgStreamPropsManager::booleanProperty(const Props& p, uint32_t type) const
{
  return typedValue<bool>(p, type, kBoolean);
}
