// Property groups: membership of streams, pseudo-groups for combinations of groups,
// group property changes and their notification.
#include <algorithm>

#include "core/HxSrRndSgIntrusiveList.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStreamProps.h"

namespace {
using Props = HxSrRndSgStreamProps;
using Group = HxSrRndSgStreamPropsGroup;
using Ref = HxSrRndSgStreamPropsGroupAdaptor;

// A stream's record as it was before a change; a heading reference is copied too, so the
// copy still shows the previous group.
struct PreviousRecord
{
  // Copies the record by value: masks and head pointer are saved, while the value nodes stay
  // shared with the live record.
  explicit PreviousRecord(const Props& p) : props(p)
  {
    if (p.hasGroupLink() && p.m_head) {
      ref = *static_cast<const Ref*>(p.m_head);
      // Detach and attach rewrite the live reference in place, so the copy's head must point at
      // the saved ref. The object then points into itself and must not be copied or moved.
      props.m_head = &ref;
    }
  }
  Props props;
  Ref ref;
};

template <class T>
void unlinkFromList(T*& first, T*& last, T* item)
{
  hxSrRndSgListUnlink(first, last, item, &T::m_prev, &T::m_next);
}

template <class T>
void appendToList(T*& first, T*& last, T* item)
{
  hxSrRndSgListAppend(first, last, item, &T::m_prev, &T::m_next);
}
} // namespace

void hxSrRndSgReset(HxSrRndSgStreamPropsGroupAdaptor& a)
{
  a = HxSrRndSgStreamPropsGroupAdaptor();
}
void hxSrRndSgReset(HxSrRndSgStreamPropsGroup& g)
{
  // The assignment wipes m_set and the list links as well, so a group has to be out of its list
  // and out of its components' sets before this runs.
  g = HxSrRndSgStreamPropsGroup();
}
void hxSrRndSgReset(HxSrRndSgStreamPropsPseudoGroup& g)
{
  g = HxSrRndSgStreamPropsPseudoGroup();
}

Props* HxSrRndSgStreamPropsManager::streamProps(const HxSrRndSgStream* stream) const
{
  if (!stream)
    return nullptr;
  // Null when the stream has no expand under this manager; callers treat that as a stream without
  // a record.
  HxSrRndSgExpand* e = hxSrRndSgFindExpand(stream, reinterpret_cast<const HxSrRndSgSceneGraphGlobal*>(m_ownerKey));
  return e ? &e->m_props : nullptr;
}

Ref* HxSrRndSgStreamPropsManager::reference(const Props& p) const
{
  // A group reference, when there is one, is the first node of the record's list, and the
  // kGroupLink bit is what makes this cast valid. The value nodes follow it through m_next.
  return p.hasGroupLink() ? static_cast<Ref*>(p.m_head) : nullptr;
}

// The result is a pseudo-group when the stream belongs to several groups at once.
HxSrRndSgStreamPropsGroup* HxSrRndSgStreamPropsManager::streamGroup(const HxSrRndSgStream* stream) const
{
  const Props* p = streamProps(stream);
  const Ref* ref = p ? reference(*p) : nullptr;
  return ref ? ref->m_group : nullptr;
}

void HxSrRndSgStreamPropsManager::notify(HxSrRndSgStream* stream, const Props& previous, uint16_t changed)
{
  // The previous record lives on the caller's stack, so the reactor must not keep a pointer to it
  // after the call.
  if (m_reactor)
    m_reactor->groupStreamPropsModified(stream, previous, changed);
}

HxSrRndSgStreamPropsGroup* HxSrRndSgStreamPropsManager::createPropertyGroup()
{
  // The group stays listed until releasePropertyGroup, even after its last stream leaves; a
  // pseudo-group goes away with its last stream.
  Group* g = m_groups.take();
  appendToList(m_firstGroup, m_lastGroup, g);
  return g;
}

// Expects a record without a group link and a reference that is in no group's list;
// modifyStreamGroupImpl meets this by detaching first.
void HxSrRndSgStreamPropsManager::attachStreamToGroup(Group* group, Props& p, Ref* ref)
{
  ref->m_group = group;
  ref->m_next = p.m_head;
  p.m_head = ref;
  // Caches the group's types beside the link bit: types 0 and 2 give 0x05 plus kGroupLink. The
  // word goes stale when the group's mask changes, so propagatePropertyChangeForGroupStreams
  // rewrites it.
  p.m_groupWord = uint16_t(group->m_props.m_nativeMask | Props::kGroupLink);
  ref->m_prevRef = group->m_lastRef;
  ref->m_nextRef = nullptr;
  (group->m_lastRef ? group->m_lastRef->m_nextRef : group->m_firstRef) = ref;
  group->m_lastRef = ref;
}

// Takes the reference out of the record and hands it to the caller, who reuses it or returns it to
// the pool. The record must have a group link. ref->m_group stays set, so the caller can still
// reach the old group.
Ref* HxSrRndSgStreamPropsManager::detachStreamFromGroup(Props& p)
{
  Ref* ref = reference(p);
  p.m_head = ref->m_next;
  ref->m_next = nullptr;
  p.m_groupWord = 0;
  // References made by copyGroupReference are given no stream and are not entered in the group's
  // list, so they have nothing to unlink.
  if (ref->m_stream) {
    Group* g = ref->m_group;
    (ref->m_prevRef ? ref->m_prevRef->m_nextRef : g->m_firstRef) = ref->m_nextRef;
    (ref->m_nextRef ? ref->m_nextRef->m_prevRef : g->m_lastRef) = ref->m_prevRef;
    ref->m_prevRef = ref->m_nextRef = nullptr;
    // Must follow the clearing of the group word: the union check asks streamGroup about the
    // union's members, and this stream may no longer count as one of g's.
    detachStreamUnionsFromGroup(ref->m_stream, g);
  }
  return ref;
}

void HxSrRndSgStreamPropsManager::copyGroupReference(Props& dst, const Props& src, uint16_t mask,
                                                     Props::PropSource source)
{
  const Ref* from = (source & Props::kSourceGroup) ? reference(src) : nullptr;
  // The low byte holds the types taken from the group: 0x07 under mask 0x05 leaves 0x05. With no
  // type left, or with a group already in dst, nothing is copied.
  const uint16_t types = uint16_t(src.m_groupWord & mask & 0xFF);
  if (!from || !from->m_group || !types || dst.hasGroupLink())
    return;
  Ref* copy = m_references.take();
  // The copy shares the group without joining its stream list, so group change notices do not
  // reach it and it does not keep a pseudo-group from being freed.
  copy->m_group = from->m_group;
  copy->m_next = dst.m_head;
  dst.m_head = copy;
  dst.m_groupWord = uint16_t(types | Props::kGroupLink);
}

// Corrects the group references of unions that the stream's grouped renders belong to, once the
// stream has left the group. A union keeps its reference while some member's stream is still in
// the group; otherwise it takes over another member's group, and failing that it loses the
// reference.
void HxSrRndSgStreamPropsManager::detachStreamUnionsFromGroup(HxSrRndSgStream* stream, Group* group)
{
  const auto* manager = reinterpret_cast<const HxSrRndSgSceneGraphGlobal*>(m_ownerKey);
  const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, manager) : nullptr;
  for (const HxSrRndSgRender* r = expand ? expand->m_firstRender : nullptr; r; r = r->m_expandNext) {
    const HxSrRndSgUnion* u = (r->m_renderFlags & HxSrRndSgRender::kGrouped) ? r->m_union : nullptr;
    HxSrRndSgExpand* unionExpand = u && u->m_stream ? hxSrRndSgFindExpand(u->m_stream, manager) : nullptr;
    Ref* unionRef = unionExpand ? reference(unionExpand->m_props) : nullptr;
    if (!unionRef || unionRef->m_group != group)
      continue;
    Group* other = nullptr;
    bool keeps = false;
    // Ends at the first member still in the group; until then it remembers the first other group
    // it meets as the substitute.
    for (const HxSrRndSgRender* m = u->m_firstMember; m && !keeps; m = m->m_unionNext) {
      Group* g = streamGroup(m->m_stream);
      keeps = g == group;
      if (g && !other)
        other = g;
    }
    if (keeps)
      continue;
    Props& p = unionExpand->m_props;
    if (other) {
      unionRef->m_group = other;
      // The types can shrink but not grow: a union word with 0x07 and a new group with 0x06 leave
      // 0x06.
      p.m_groupWord = uint16_t((p.m_groupWord & other->m_props.m_nativeMask) | Props::kGroupLink);
      continue;
    }
    // The head moves past the reference before that is pooled, so the union's own value nodes stay
    // in its record.
    p.m_head = unionRef->m_next;
    p.m_groupWord = 0;
    unionRef->m_next = nullptr;
    m_references.give(unionRef);
  }
}

void HxSrRndSgStreamPropsManager::detachStreamGroupImpl(HxSrRndSgStream* stream, bool notifyReactor)
{
  Props* p = streamProps(stream);
  if (!p || !reference(*p))
    return;
  // Taken before the detach, which zeroes the word that the notice reads its changed types from.
  const PreviousRecord previous(*p);
  Ref* ref = detachStreamFromGroup(*p);
  // Read before the reference returns to its pool, as the record no longer leads to the old group.
  Group* old = ref->m_group;
  m_references.give(ref);
  if (notifyReactor)
    notify(stream, previous.props, uint16_t(previous.props.m_groupWord & 0xFF));
  // Freed only after the notice, so the previous record never points at a freed group.
  if (old->isPseudo() && !old->m_firstRef)
    freeEmptyGroup(old);
}

void HxSrRndSgStreamPropsManager::modifyStreamGroupImpl(HxSrRndSgStream* stream, Group* target)
{
  // The record and its group link are not checked here; groupStreamAttach and groupStreamDetach
  // have established both.
  Props& p = *streamProps(stream);
  Group* current = reference(p)->m_group;
  // Derived from the two groups' records alone; values the stream holds itself play no part in it.
  const uint16_t changed = diffProperties(current->m_props, target->m_props, 0xFFFF);
  const PreviousRecord previous(p);
  // The same reference moves to the target group, so its m_stream carries over and the stream
  // joins at the end of the target's list.
  Ref* ref = detachStreamFromGroup(p);
  attachStreamToGroup(target, p, ref);
  notify(stream, previous.props, changed);
  if (current->isPseudo() && !current->m_firstRef)
    freeEmptyGroup(current);
}

// For a stream that has a record but no group. All types of the group are reported as changed,
// even those for which the stream has a value of its own.
void HxSrRndSgStreamPropsManager::attachStreamGroupImpl(HxSrRndSgStream* stream, Group* group)
{
  Props& p = *streamProps(stream);
  const PreviousRecord previous(p);
  Ref* fresh = m_references.take();
  fresh->m_stream = stream;
  attachStreamToGroup(group, p, fresh);
  notify(stream, previous.props, group->m_props.m_nativeMask);
}

// Leaves the group without a notice to the reactor; a pseudo-group emptied this way is still
// freed.
void HxSrRndSgStreamPropsManager::groupStreamDetachFromAll(HxSrRndSgStream* stream)
{
  detachStreamGroupImpl(stream, false);
}

void HxSrRndSgStreamPropsManager::swapGroupStream(HxSrRndSgStream* stream)
{
  Props* p = streamProps(stream);
  Ref* ref = p ? reference(*p) : nullptr;
  // The record is looked up through the new stream, so it must already be in place there. The
  // reference keeps its position in the group's list.
  if (ref && ref->m_stream)
    ref->m_stream = stream;
}

void HxSrRndSgStreamPropsManager::groupStreamAttach(Group* group, HxSrRndSgStream* stream)
{
  Props* p = streamProps(stream);
  if (!p || !group || group->isPseudo())
    return;
  Ref* ref = reference(*p);
  if (!ref) {
    attachStreamGroupImpl(stream, group);
    return;
  }
  Group* current = ref->m_group;
  // Being in a pseudo-group that contains the group already counts as membership.
  if (current == group || (current->isPseudo() && current->m_set.count(group)))
    return;
  // A stream has one reference, so belonging to several groups means pointing at a pseudo-group
  // for exactly that combination. A stream in {A,B} that joins C needs {A,B,C}; an existing one is
  // shared before a new one is made.
  Group* target = findGroupInclusion(group, current, nullptr);
  modifyStreamGroupImpl(stream, target ? target : createPseudoGroup(current, group, false));
}

void HxSrRndSgStreamPropsManager::groupStreamDetach(Group* group, HxSrRndSgStream* stream)
{
  Props* p = streamProps(stream);
  Ref* ref = p ? reference(*p) : nullptr;
  if (!ref || !group || group->isPseudo())
    return;
  Group* current = ref->m_group;
  if (current == group) {
    detachStreamGroupImpl(stream, true);
    return;
  }
  if (!current->isPseudo() || !current->m_set.count(group))
    return;
  // Any remaining component will do as the start of the search, because a pseudo-group is listed
  // in the m_set of each of its components.
  Group* other = nullptr;
  for (Group* c : current->m_set)
    if (c != group) {
      other = c;
      break;
    }
  // From {A,B} without B the stream goes straight back to the real group A. From {A,B,C} without B
  // it needs the pseudo-group {A,C}. Thus a pseudo-group never has fewer than two components.
  Group* target = current->m_set.size() == 2 ? other : findGroupInclusion(other, current, group);
  modifyStreamGroupImpl(stream, target ? target : createPseudoGroup(current, group, true));
}

// Finds the pseudo-group for current plus group or, with excluded set, for current without
// excluded. In the second case group must be one of the components that remain. Null means that
// the combination does not exist yet.
HxSrRndSgStreamPropsGroup* HxSrRndSgStreamPropsManager::findGroupInclusion(Group* group, Group* current,
                                                                           Group* excluded) const
{
  // m_set works both ways: a real group lists the pseudo-groups it is part of, a pseudo-group
  // lists its components.
  for (Group* pseudo : group->m_set) {
    const auto& comps = pseudo->m_set;
    if (!current->isPseudo()) {
      // The candidate comes from group's own set and so contains group; size two plus current
      // makes it exactly that pair.
      if (comps.size() == 2 && comps.count(current))
        return pseudo;
      continue;
    }
    const auto& mine = current->m_set;
    if (!excluded) {
      // std::includes needs both ranges in the same order, which the sets provide. As group is not
      // in mine, one extra element means the candidate is mine plus group and nothing else.
      if (comps.size() == mine.size() + 1 && std::includes(comps.begin(), comps.end(), mine.begin(), mine.end()))
        return pseudo;
      continue;
    }
    // The size test also skips current itself. For {A,B,C} without B it lets pairs through, and
    // the next test accepts {A,C} but not {A,B}.
    if (comps.size() + 1 != mine.size())
      continue;
    if (std::all_of(mine.begin(), mine.end(), [&](Group* c) { return c == excluded || comps.count(c); }))
      return pseudo;
  }
  return nullptr;
}

HxSrRndSgStreamPropsGroup* HxSrRndSgStreamPropsManager::createPseudoGroup(Group* base, Group* other, bool remove)
{
  Group* pseudo = m_pseudoGroups.take();
  appendToList(m_firstPseudo, m_lastPseudo, pseudo);
  // A real group counts as a set of one, so base A with other B gives {A,B}; base {A,B,C} with
  // other B and remove set gives {A,C}.
  std::set<Group*> comps = base->isPseudo() ? base->m_set : std::set<Group*>{base};
  const std::set<Group*> others = other->isPseudo() ? other->m_set : std::set<Group*>{other};
  for (Group* o : others)
    if (remove)
      comps.erase(o);
    else
      comps.insert(o);
  pseudo->m_set = comps;
  // The back links let findGroupInclusion find the new pseudo-group and let later changes of a
  // component reach it.
  for (Group* c : comps)
    c->m_set.insert(pseudo);
  recomputePseudoGroupProperties(pseudo);
  return pseudo;
}

void HxSrRndSgStreamPropsManager::recomputePseudoGroupProperties(Group* pseudo)
{
  // Rebuilt from nothing, so values that a component no longer has do not linger.
  clearProperties(pseudo->m_props);
  uint16_t conflicts = 0;
  // A type reported as a conflict is masked out for the remaining components: after a conflict on
  // type 2 the mask is 0xFFFB.
  for (Group* c : pseudo->m_set)
    conflicts |= mergeProperties(pseudo->m_props, c->m_props, uint16_t(~conflicts));
}

// The group must have no streams left, and a real group no pseudo-groups either;
// releasePropertyGroup sees to both.
void HxSrRndSgStreamPropsManager::freeEmptyGroup(Group* group)
{
  clearProperties(group->m_props);
  if (group->isPseudo()) {
    // Components must forget the pseudo-group before it is pooled, or a later search or change
    // would still reach it through their sets.
    for (Group* c : group->m_set)
      c->m_set.erase(group);
    unlinkFromList(m_firstPseudo, m_lastPseudo, group);
    m_pseudoGroups.give(static_cast<HxSrRndSgStreamPropsPseudoGroup*>(group));
    return;
  }
  unlinkFromList(m_firstGroup, m_lastGroup, group);
  m_groups.give(group);
}

void HxSrRndSgStreamPropsManager::releasePropertyGroup(Group* group)
{
  if (!group || group->isPseudo())
    return;
  // Streams are moved, never forgotten: a stream left pointing at a released group would
  // read freed memory on its next property look-up.
  while (!group->m_set.empty())
    releasePropertySubGroup(*group->m_set.begin(), group);
  // Each pass removes the first reference, so the head is read afresh instead of stepping along
  // the list. These streams end up without a group, and the reactor hears of each.
  while (group->m_firstRef)
    detachStreamGroupImpl(group->m_firstRef->m_stream, true);
  freeEmptyGroup(group);
}

void HxSrRndSgStreamPropsManager::releasePropertySubGroup(Group* pseudo, Group* group)
{
  if (!pseudo || !group || !pseudo->isPseudo() || !group->m_set.count(pseudo))
    return;
  // Moving the last stream away frees the pseudo-group, so its registration is tested before its
  // stream list is read again.
  while (group->m_set.count(pseudo) && pseudo->m_firstRef)
    groupStreamDetach(group, pseudo->m_firstRef->m_stream);
  // Still registered here means that it had no streams, so no move has freed it.
  if (group->m_set.count(pseudo))
    freeEmptyGroup(pseudo);
}

void HxSrRndSgStreamPropsManager::clearPropertyGroups()
{
  // Releasing a group unlinks it, which brings the next one to the front. The pseudo-groups go
  // along with their components.
  while (m_firstGroup)
    releasePropertyGroup(m_firstGroup);
}

void HxSrRndSgStreamPropsManager::propagatePropertyChangeForGroupStreams(Group* group, uint16_t changed)
{
  for (Ref* ref = group->m_firstRef; ref; ref = ref->m_nextRef) {
    Props* p = streamProps(ref->m_stream);
    if (!p)
      continue;
    // The copy keeps the old type bits, but its reference leads to the live group, whose record
    // has already changed.
    const PreviousRecord previous(*p);
    p->m_groupWord = uint16_t(group->m_props.m_nativeMask | Props::kGroupLink);
    // The loop reads m_nextRef after this call, so the reactor must not change the stream's group
    // from within the notice.
    notify(ref->m_stream, previous.props, changed);
  }
}

void HxSrRndSgStreamPropsManager::propagatePropertyChangeForPseudoGroups(Group* group, uint16_t changed)
{
  for (Group* pseudo : group->m_set) {
    // The recomputed mask must be in place before the streams copy it into their group words.
    recomputePseudoGroupProperties(pseudo);
    propagatePropertyChangeForGroupStreams(pseudo, changed);
  }
}

// A change of a group's own record reaches every member stream; pseudo-groups take no
// changes of their own.
template <class Change>
bool HxSrRndSgStreamPropsManager::changeGroupProperty(Group* group, uint32_t type, Change change)
{
  // The change is tried last, so it runs for real groups alone; when it reports no difference, no
  // stream is notified.
  if (!group || group->isPseudo() || !change(group->m_props))
    return false;
  propagatePropertyChangeForPseudoGroups(group, uint16_t(1u << type));
  propagatePropertyChangeForGroupStreams(group, uint16_t(1u << type));
  return true;
}

bool HxSrRndSgStreamPropsManager::setGroupProperty(Group* group, const HxSrVisPropertyDef& def, bool compare)
{
  // The type becomes a shift count in changeGroupProperty, so it is checked first; the unsigned
  // cast also turns away negative values.
  if (uint32_t(def.type) >= Props::kNumPropTypes)
    return false;
  return changeGroupProperty(group, def.type, [&](Props& p) { return setProperty(p, def, compare); });
}

bool HxSrRndSgStreamPropsManager::clearGroupProperties(Group* group)
{
  if (!group || group->isPseudo())
    return false;
  // Saved first because clearing empties the mask. A group with types 0 and 3 sends one notice per
  // stream with 0x0009, and the streams remain members.
  const uint16_t changed = group->m_props.m_nativeMask;
  if (!clearProperties(group->m_props))
    return false;
  propagatePropertyChangeForPseudoGroups(group, changed);
  propagatePropertyChangeForGroupStreams(group, changed);
  return true;
}

bool HxSrRndSgStreamPropsManager::setGroupIdProperty(Group* group, uint32_t type, uint64_t value, bool compare)
{
  return changeGroupProperty(group, type, [&](Props& p) { return setIdProperty(p, type, value, compare); });
}

bool HxSrRndSgStreamPropsManager::setGroupMatrixProperty(Group* group, uint32_t type, const HxGeMatrix3d& value,
                                                         bool compare)
{
  return changeGroupProperty(group, type, [&](Props& p) { return setMatrixProperty(p, type, value, compare); });
}

bool HxSrRndSgStreamPropsManager::setGroupStringProperty(Group* group, uint32_t type, const HxString& value,
                                                         bool compare)
{
  return changeGroupProperty(group, type, [&](Props& p) { return setStringProperty(p, type, value, compare); });
}

bool HxSrRndSgStreamPropsManager::setGroupBooleanProperty(Group* group, uint32_t type, bool value, bool compare)
{
  return changeGroupProperty(group, type, [&](Props& p) { return setBooleanProperty(p, type, value, compare); });
}

bool HxSrRndSgStreamPropsManager::resetGroupProperty(Group* group, uint32_t type)
{
  return changeGroupProperty(group, type, [&](Props& p) { return resetProperty(p, type); });
}

// Visits the streams of the pseudo-groups first, then the direct ones; a stream has one reference
// and so is met once. A callback that returns false ends the walk and makes the result false. It
// must not change memberships, since the lists are being walked.
bool HxSrRndSgStreamPropsManager::traverseGroupStreams(Group* group, GrouppedStreamOp* op)
{
  if (!group || !op || group->isPseudo())
    return false;
  for (Group* pseudo : group->m_set)
    for (Ref* ref = pseudo->m_firstRef; ref; ref = ref->m_nextRef)
      if (!op->groupStreamCallback(ref->m_stream))
        return false;
  for (Ref* ref = group->m_firstRef; ref; ref = ref->m_nextRef)
    if (!op->groupStreamCallback(ref->m_stream))
      return false;
  return true;
}
