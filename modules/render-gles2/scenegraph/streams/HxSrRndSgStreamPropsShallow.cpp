// Shallow copies of property records: standalone value nodes and a frozen group copy that
// depend neither on the pools nor on the live group.
#include "core/HxSrRndSgError.h"
#include "streams/HxSrRndSgStreamProps.h"

namespace {
using Props = HxSrRndSgStreamProps;
using Manager = HxSrRndSgStreamPropsManager;

// A group reference that carries its own copy of the group it referred to.
struct FrozenGroupReference : HxSrRndSgStreamPropsGroupAdaptor
{
  // m_group of the base is set to this member, so the object must stay where it was allocated.
  HxSrRndSgStreamPropsGroup m_frozen;
};

// T must be the type the node was created with, as the cast is unchecked. The value alone is
// copied; the caller links the new node into its list.
template <class T>
HxSrRndSgStreamProp* standaloneCopy(const HxSrRndSgStreamProp* node)
{
  auto* copy = new HxSrRndSgTypizedStreamProp<T>();
  copy->m_value = static_cast<const HxSrRndSgTypizedStreamProp<T>*>(node)->m_value;
  return copy;
}

HxSrRndSgStreamProp* standaloneCopy(Manager::Kind kind, const HxSrRndSgStreamProp* node)
{
  switch (kind) {
  case Manager::kBoolean: return standaloneCopy<bool>(node);
  case Manager::kId: return standaloneCopy<uint64_t>(node);
  case Manager::kMatrix: return standaloneCopy<HxGeMatrix3d>(node);
  case Manager::kString: return standaloneCopy<HxString>(node);
  default: return nullptr;
  }
}

// Has to be given the same kind as standaloneCopy was, so that the node is deleted as its real
// type and a string or matrix value is destroyed properly.
void deleteStandalone(Manager::Kind kind, HxSrRndSgStreamProp* node)
{
  switch (kind) {
  case Manager::kBoolean: delete static_cast<HxSrRndSgTypizedStreamProp<bool>*>(node); break;
  case Manager::kId: delete static_cast<HxSrRndSgTypizedStreamProp<uint64_t>*>(node); break;
  case Manager::kMatrix: delete static_cast<HxSrRndSgTypizedStreamProp<HxGeMatrix3d>*>(node); break;
  case Manager::kString: delete static_cast<HxSrRndSgTypizedStreamProp<HxString>*>(node); break;
  default: break;
  }
}

// The link that precedes the record's own nodes.
HxSrRndSgStreamProp** firstOwnLink(Props& p)
{
  // A leading group reference is stepped over, so the own nodes can be unlinked without losing it.
  HxSrRndSgStreamProp** link = &p.m_head;
  if (p.hasGroupLink()) {
    if (!*link)
      hxSrRndSgFail(kSgMissingObject);
    link = &(*link)->m_next;
  }
  return link;
}
} // namespace

void HxSrRndSgStreamPropsManager::monitorTypes(const HxSrRndSgStreamPropsManager& other)
{
  // Takes over the kinds known to the other manager, so that this one can copy and delete records
  // of those types; unset kinds are skipped.
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t)
    if (other.kind(t) != kUnset)
      monitorType(t, other.kind(t));
}

void HxSrRndSgStreamPropsManager::shallowNativePropertiesClone(Props& dst, const Props& src) const
{
  // Every kind is checked before anything is allocated, so a failure leaves dst as it was.
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t)
    if (src.hasNative(t) && kind(t) == kUnset)
      hxSrRndSgFail(kSgKindMismatch);
  // New nodes go behind whatever the list already holds, such as the frozen group reference from
  // makeShallowCopy. dst must have no value nodes yet, since its mask is replaced at the end.
  HxSrRndSgStreamProp** tail = &dst.m_head;
  while (*tail)
    tail = &(*tail)->m_next;
  // Nodes are appended in ascending type order whatever their order in src;
  // deleteShallowNativeProperties relies on this to know the kind of each node.
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t) {
    if (!src.hasNative(t))
      continue;
    const HxSrRndSgStreamProp* node = seekProperty(src, t);
    if (!node)
      hxSrRndSgFail(kSgMissingObject);
    *tail = standaloneCopy(kind(t), node);
    tail = &(*tail)->m_next;
  }
  dst.m_nativeMask = src.m_nativeMask;
}

void HxSrRndSgStreamPropsManager::deleteShallowNativeProperties(Props& p) const
{
  HxSrRndSgStreamProp** link = firstOwnLink(p);
  // Nodes carry no type that is read here, so the mask supplies it: with 0x05 the first node is
  // type 0 and the second type 2. A record with any other node order would be deleted with the
  // wrong kinds.
  for (uint32_t t = 0; t < Props::kNumPropTypes; ++t) {
    if (!p.hasNative(t))
      continue;
    HxSrRndSgStreamProp* node = *link;
    if (!node)
      hxSrRndSgFail(kSgMissingObject);
    *link = node->m_next;
    deleteStandalone(kind(t), node);
  }
  p.m_nativeMask = 0;
}

void HxSrRndSgStreamPropsManager::makeShallowCopy(Props& dst, const Props& src)
{
  // Built aside and assigned at the end, so a failure while copying leaves dst unchanged.
  Props copy;
  auto* srcRef = src.hasGroupLink() ? static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(src.m_head) : nullptr;
  FrozenGroupReference* frozen = nullptr;
  if (srcRef) {
    frozen = new FrozenGroupReference();
    frozen->m_stream = srcRef->m_stream;
    // Readers that follow m_group find the frozen values, so the copy outlives changes to the live
    // group and even its release. If the source has no group, the frozen one stays empty.
    frozen->m_group = &frozen->m_frozen;
    try {
      if (srcRef->m_group)
        shallowNativePropertiesClone(frozen->m_frozen.m_props, srcRef->m_group->m_props);
    } catch (...) {
      delete frozen;
      throw;
    }
    copy.m_head = frozen;
    copy.m_groupWord = src.m_groupWord;
  }
  try {
    shallowNativePropertiesClone(copy, src);
  } catch (...) {
    // Frees the frozen reference too, as it is already linked into the copy.
    deleteShallowCopy(copy);
    throw;
  }
  // When a record is replaced by its own copy, its pooled nodes are released once they have been
  // copied. A different dst is overwritten as it stands, so it must not hold nodes.
  if (&dst == &src)
    clearProperties(dst);
  dst = copy;
}

// Just for records filled by makeShallowCopy: the cast expects a frozen reference, and the nodes
// are deleted instead of going to the pools.
void HxSrRndSgStreamPropsManager::deleteShallowCopy(Props& p) const
{
  if (p.hasGroupLink() && p.m_head) {
    auto* frozen = static_cast<FrozenGroupReference*>(p.m_head);
    deleteShallowNativeProperties(frozen->m_frozen.m_props);
    // The head moves to the record's own nodes and the link bit is cleared before the reference is
    // deleted; the final call then sees a plain record and leaves it empty.
    p.m_head = frozen->m_next;
    p.m_groupWord = 0;
    delete frozen;
  }
  deleteShallowNativeProperties(p);
}
