// Multi-level property storages: the chain of levels, queries and combined values.
#include "streams/HxSrRndSgMultiPropsStorage.h"

#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "manager/HxSrRndSgSceneGraphGlobalLinker.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"

using Storage = HxSrRndSgMultiPropsStorage;
using Props = HxSrRndSgStreamProps;

namespace {
// Bits 32 and up of a marker value count the levels still to come, so adding this constant raises
// the count by one and leaves both 16-bit masks below it untouched.
constexpr uint64_t kOneLevel = uint64_t(1) << 32;
constexpr uint16_t kTypeBits = 0xFF; // the types a group word names

template <class T>
const T& valueOf(const HxSrRndSgStreamProp* node)
{
  // The cast is unchecked: the caller must already know from the type, or from the node being a
  // marker, which value class the node has.
  return static_cast<const HxSrRndSgTypizedStreamProp<T>*>(node)->m_value;
}
uint64_t& markerValue(HxSrRndSgStreamProp* node)
{
  return static_cast<HxSrRndSgTypizedStreamProp<uint64_t>*>(node)->m_value;
}
bool isTerminal(const HxSrRndSgStreamProp* marker)
{
  // A count of 0 in the upper half marks the end of the chain, whatever the low 32 bits hold.
  return valueOf<uint64_t>(marker) < kOneLevel;
}

// The node after a level's group reference and own nodes: the marker that ends it.
HxSrRndSgStreamProp* endOfLevel(const Props& level)
{
  // A level's extent is not stored; it follows from its masks. With a group link and a native mask
  // of 0x05 the walk skips one reference and two own nodes, so the masks and the nodes must agree
  // or every later level is misread.
  HxSrRndSgStreamProp* node = level.m_head;
  if (level.hasGroupLink() && node)
    node = node->m_next;
  for (uint32_t n = __builtin_popcount(level.m_nativeMask); n > 0 && node; --n)
    node = node->m_next;
  return node;
}

Props viewFromMarker(const HxSrRndSgStreamProp* marker)
{
  // Only the masks and a pointer are taken, so the view shares its nodes with the chain and holds
  // good only as long as they do. It must never be released as a record of its own.
  const uint64_t v = valueOf<uint64_t>(marker);
  Props view;
  view.m_nativeMask = uint16_t(v);
  view.m_groupWord = uint16_t(v >> 16);
  view.m_head = marker->m_next;
  return view;
}

// The value node of a level that carries the type. A copied level keeps its group's
// word while the live group may since have dropped the type: such a level holds nothing.
const HxSrRndSgStreamProp* carriedNode(const Props& level, uint32_t type, Props::PropSource source)
{
  // Both calls are needed: carries tests whether the source admits the group, which valueNode does
  // not, and valueNode looks into the live group, where the type may be gone.
  return HxSrRndSgMultiPropsStorage::carries(level, type, source)
             ? HxSrRndSgMultiPropsStorage::valueNode(level, type, source)
             : nullptr;
}

uint64_t markerFor(const Props& level, uint64_t levelsToCome)
{
  // The counterpart of viewFromMarker. The count includes the level this marker itself starts, so
  // the marker before the outermost level holds 1.
  return uint64_t(level.m_nativeMask) | (uint64_t(level.m_groupWord) << 16) | (levelsToCome << 32);
}

// The level that the rank-th carrying level is, counted as the indexed queries count.
uint32_t rankOf(uint32_t index, uint32_t count)
{
  // With a count of 3, index 0 gives rank 2, the outermost, and index 2 gives rank 0. A count of 0
  // keeps the index as it is. An index at or beyond a nonzero count wraps to a huge rank that no
  // level reaches, so the queries find nothing.
  return count ? count - 1 - index : index;
}

bool isPlainType(uint32_t type)
{
  // Plain ids yield a value only when a single level holds one. Id types not listed here are
  // resolved as state branches by resolveBranch.
  return type == 0 || type == 2 || type == 5 || type == 6 || type == 7;
}
} // namespace

bool Storage::carries(const Props& level, uint32_t type, PropSource source)
{
  // The group side relies on the word kept in the level and on a group being present; it does not
  // ask whether the group still holds the type.
  return ((source & kSourceNative) && level.hasNative(type)) ||
         ((source & kSourceGroup) && ((level.m_groupWord >> type) & 1u) && groupOf(level));
}

HxSrRndSgStreamPropsGroup* Storage::groupOf(const Props& level)
{
  // The group reference, when there is one, is the first node of the level, ahead of the own
  // nodes. Without the link bit the head is an ordinary value node and the cast below would be
  // wrong.
  if (!level.hasGroupLink() || !level.m_head)
    return nullptr;
  return static_cast<HxSrRndSgStreamPropsGroupAdaptor*>(level.m_head)->m_group;
}

const HxSrRndSgStreamProp* Storage::valueNode(const Props& level, uint32_t type, PropSource source)
{
  const Props* record = &level;
  // An own value wins over the group's. When it is not taken, the search moves to the group's
  // record, which is laid out in the same way.
  if (!((source & kSourceNative) && level.hasNative(type))) {
    HxSrRndSgStreamPropsGroup* group = groupOf(level);
    if (!group || !group->m_props.hasNative(type))
      return nullptr;
    record = &group->m_props;
  }
  const HxSrRndSgStreamProp* node = record->m_head;
  if (record->hasGroupLink() && node)
    node = node->m_next;
  // Own nodes lie in ascending type order, so the position is the number of lower types present.
  // For type 5 with types 0, 2 and 5 set, two nodes are stepped over and the third is returned.
  for (uint32_t t = 0; t < type && node; ++t)
    if (record->hasNative(t))
      node = node->m_next;
  return node;
}

void Storage::makeMarkerProp(const HxSrRndSgStreamProp* marker, Props& out)
{
  out = viewFromMarker(marker);
}

HxSrRndSgStreamProp* Storage::seekNextMarker(const HxSrRndSgStreamProp* marker)
{
  return endOfLevel(viewFromMarker(marker));
}

void Storage::initFrom(const HxSrRndSgExpand* expand, Manager& manager, uint16_t mask, PropSource source)
{
  const HxSrRndSgMultiPropsAccessor path(expand);
  // The path is walked innermost first and each step appends an outermost level, so the copy keeps
  // the path's order. Levels already in the storage stay below the new ones.
  path.forEach([&](const Props& level) {
    concatenateFrom(level, manager, mask, source);
    return true;
  });
}

void Storage::concatenateFrom(const Props& record, Manager& manager, uint16_t mask, PropSource source)
{
  // The clone is only a carrier: its nodes pass to the chain in the next call, which leaves it
  // empty, so nothing is released here.
  Props clone;
  manager.cloneProperties(clone, record, mask, source);
  concatenateFromClone(clone, manager);
}

void Storage::concatenateFromClone(Props& clone, Manager& manager)
{
  Props markerHolder;
  // The marker is an ordinary id node of the owner type, which is why deconstruct frees it under
  // that same type. Its value of 0 makes it a terminal marker from the start.
  manager.setIdProperty(markerHolder, kPropOwner, 0, false);
  HxSrRndSgStreamProp* terminal = markerHolder.m_head;

  HxSrRndSgStreamProp** tail;
  // The first level has no marker in front of it; its masks live in the storage's own fields. Even
  // a level without nodes gets the terminal as its head, so a null head means no levels at all
  // rather than an empty one.
  if (!m_head) {
    m_nativeMask = clone.m_nativeMask;
    m_groupWord = clone.m_groupWord;
    m_head = clone.m_head;
    tail = &m_head;
  } else {
    HxSrRndSgStreamProp* marker = endOfLevel(*this);
    // Every marker on the way has one more level after it now. Going from two levels to three
    // turns the counts 1, 0 into 2, 1, 0.
    while (!isTerminal(marker)) {
      markerValue(marker) += kOneLevel;
      marker = endOfLevel(viewFromMarker(marker));
    }
    // The old terminal becomes the start of the new level, with the count 1 for that level, and a
    // fresh terminal closes the chain.
    markerValue(marker) = markerFor(clone, 1);
    marker->m_next = clone.m_head;
    tail = &marker->m_next;
  }
  // For a clone without nodes the loop does not run and the terminal is linked directly behind the
  // marker.
  while (*tail)
    tail = &(*tail)->m_next;
  *tail = terminal;
  // The chain owns the nodes now. Emptying the clone keeps its holder from giving them back a
  // second time.
  clone = Props();
}

void Storage::deconstruct(Manager& manager)
{
  // Only the storage's own chain is released. Levels supplied through setLevels belong to someone
  // else and stay attached.
  if (!m_head)
    return;
  // All level views and markers are gathered before anything is freed, because finding the next
  // level means reading nodes of the current one.
  std::vector<Props> levels{*this};
  std::vector<HxSrRndSgStreamProp*> markers;
  for (HxSrRndSgStreamProp* marker = endOfLevel(*this); marker;) {
    markers.push_back(marker);
    if (isTerminal(marker))
      break;
    levels.push_back(viewFromMarker(marker));
    marker = endOfLevel(levels.back());
  }
  for (size_t i = levels.size(); i-- > 0;)
    manager.clearProperties(levels[i]);
  // By now the markers still point at nodes that were given back, so each link is cut before the
  // marker itself is freed.
  for (HxSrRndSgStreamProp* marker : markers) {
    marker->m_next = nullptr;
    manager.freeProperty(kPropOwner, marker);
  }
  *static_cast<Props*>(this) = Props();
}

uint32_t Storage::numPropertyLevels() const
{
  if (m_levels)
    return uint32_t(m_levels->size());
  if (!m_head)
    return 0;
  const HxSrRndSgStreamProp* marker = endOfLevel(*this);
  // The first marker counts every level but the innermost, hence the one added: three levels store
  // 2 there. A chain without a marker counts as one level.
  return marker ? uint32_t(valueOf<uint64_t>(marker) >> 32) + 1 : 1;
}

bool Storage::runForEach(ForEachClient& client) const
{
  // Levels set from outside take precedence over the own chain, even when their list is empty.
  if (m_levels) {
    if (m_levels->empty())
      return false;
    for (const Props& level : *m_levels)
      if (!client.entrance(level))
        break;
    return true;
  }
  if (!m_head)
    return false;
  // Level 0 is the storage itself, seen as a plain record. A client that stops the walk still gets
  // true, since false is kept for having nothing to visit.
  if (!client.entrance(*this))
    return true;
  // A terminal marker starts no level, so it ends the loop without being shown to the client.
  for (const HxSrRndSgStreamProp* marker = endOfLevel(*this); marker && !isTerminal(marker);) {
    const Props level = viewFromMarker(marker);
    if (!client.entrance(level))
      break;
    marker = endOfLevel(level);
  }
  return true;
}

bool Storage::getPropertyLevel(Props& out, uint32_t index) const
{
  uint32_t i = 0;
  bool found = false;
  forEach([&](const Props& level) {
    if (i++ != index)
      return true;
    // The result is a view onto nodes owned elsewhere, not a copy of the values. When the index is
    // too high, out is left untouched.
    out = level;
    found = true;
    return false;
  });
  return found;
}

bool Storage::hasNativeProperty() const
{
  return getNativeProps() != 0;
}

uint32_t Storage::hasNativeProperty(uint32_t type) const
{
  // This counts the levels that set the type, which is the count an indexed query for own values
  // expects. The comma expression adds and then returns true to keep the walk going.
  uint32_t n = 0;
  forEach([&](const Props& l) { return n += l.hasNative(type), true; });
  return n;
}

uint16_t Storage::getNativeProps() const
{
  uint16_t mask = 0;
  forEach([&](const Props& l) { return mask |= l.m_nativeMask, true; });
  return mask;
}

bool Storage::hasGroupProperty() const
{
  return getGroupProps() != 0;
}

uint32_t Storage::hasGroupProperty(uint32_t type) const
{
  // The word kept in each level is read without consulting the live group, so a type the group has
  // since dropped is still counted.
  uint32_t n = 0;
  forEach([&](const Props& l) { return n += (l.m_groupWord >> type) & 1u, true; });
  return n;
}

uint16_t Storage::getGroupProps() const
{
  uint16_t mask = 0;
  // The group word also has bits that are not types, and masking keeps them out of the result.
  forEach([&](const Props& l) { return mask |= l.m_groupWord & kTypeBits, true; });
  return mask;
}

uint32_t Storage::hasPropsGroup() const
{
  uint32_t n = 0;
  forEach([&](const Props& l) { return n += l.hasGroupLink(), true; });
  return n;
}

HxSrRndSgStreamPropsGroup* Storage::propsGroup(uint32_t index, uint32_t count) const
{
  const uint32_t wanted = rankOf(index, count);
  uint32_t seen = 0;
  HxSrRndSgStreamPropsGroup* group = nullptr;
  forEach([&](const Props& l) {
    if (!l.hasGroupLink())
      return true;
    // Levels without a group link take no rank. The level found may still yield null if its
    // reference holds no group.
    if (seen++ != wanted)
      return true;
    group = groupOf(l);
    return false;
  });
  return group;
}

bool Storage::hasProperty() const
{
  return getProps() != 0;
}

uint32_t Storage::hasProperty(uint32_t type) const
{
  // A level that has the type both on its own and through its group counts once, matching how
  // rankedNode ranks levels for kSourceAny.
  uint32_t n = 0;
  forEach([&](const Props& l) { return n += carries(l, type, kSourceAny), true; });
  return n;
}

uint16_t Storage::getProps() const
{
  uint16_t mask = 0;
  forEach([&](const Props& l) { return mask |= (l.m_nativeMask | l.m_groupWord) & kTypeBits, true; });
  return mask;
}

namespace {
// The value node of the n-th level carrying the type, or null.
const HxSrRndSgStreamProp* rankedNode(const Storage& s, uint32_t type, uint32_t index, uint32_t count,
                                      Props::PropSource source)
{
  const uint32_t wanted = rankOf(index, count);
  uint32_t seen = 0;
  const HxSrRndSgStreamProp* node = nullptr;
  s.forEach([&](const Props& l) {
    if (!Storage::carries(l, type, source) || seen++ != wanted)
      return true;
    // The rank is decided by carries alone, so a level whose group dropped the type keeps its
    // place and yields null. The other levels do not shift, and counts taken from the level words
    // stay usable as ranks.
    node = carriedNode(l, type, source);
    return false;
  });
  return node;
}
} // namespace

bool Storage::booleanValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const
{
  const HxSrRndSgStreamProp* node = rankedNode(*this, type, index, count, source);
  return node && valueOf<bool>(node);
}

uint64_t Storage::idValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const
{
  const HxSrRndSgStreamProp* node = rankedNode(*this, type, index, count, source);
  return node ? valueOf<uint64_t>(node) : 0;
}

HxGeMatrix3d Storage::matrixValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const
{
  const HxSrRndSgStreamProp* node = rankedNode(*this, type, index, count, source);
  return node ? valueOf<HxGeMatrix3d>(node) : HxGeMatrix3d();
}

HxString Storage::stringValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const
{
  const HxSrRndSgStreamProp* node = rankedNode(*this, type, index, count, source);
  return node ? valueOf<HxString>(node) : HxString();
}

// The owner key is not needed for booleans; the parameter keeps this overload in line with the
// combined idValue.
bool Storage::booleanValue(uint32_t type, uint64_t, PropSource source) const
{
  bool any = false;
  forEach([&](const Props& l) {
    if (const HxSrRndSgStreamProp* node = carriedNode(l, type, source))
      any = any || valueOf<bool>(node);
    return true;
  });
  return any;
}

uint64_t Storage::idValue(uint32_t type, uint64_t ownerKey, PropSource source) const
{
  if (!isPlainType(type))
    return concatenateableIdValue(type, ownerKey, source);
  uint64_t value = 0;
  forEach([&](const Props& l) {
    const HxSrRndSgStreamProp* node = carriedNode(l, type, source);
    if (!node)
      return true;
    // Ids 7 and 9 on two levels give 0, and so do 7 and 7: the values are not compared, since a
    // second carrying level alone is enough to void the first.
    if (value != 0) {
      value = 0; // set on two levels: no single value holds
      return false;
    }
    value = valueOf<uint64_t>(node);
    return true;
  });
  return value;
}

HxGeMatrix3d Storage::matrixValue(uint32_t type, PropSource source) const
{
  HxGeMatrix3d m;
  forEach([&](const Props& l) {
    // Levels arrive innermost first, so each outer matrix goes to the left of the product so far:
    // levels 0, 1 and 2 give M2 * M1 * M0. Matrix products depend on order, so the factors must
    // not be swapped.
    if (const HxSrRndSgStreamProp* node = carriedNode(l, type, source))
      m = valueOf<HxGeMatrix3d>(node) * m;
    return true;
  });
  return m;
}

HxString Storage::stringValue(uint32_t type, PropSource source) const
{
  HxString value;
  bool taken = false;
  forEach([&](const Props& l) {
    const HxSrRndSgStreamProp* node = carriedNode(l, type, source);
    if (!node)
      return true;
    // The flag, rather than a test for an empty name, records that a level has set one, so an
    // empty name counts as a setting too.
    if (taken) {
      value = HxString();
      return false;
    }
    value = valueOf<HxString>(node);
    taken = true;
    return true;
  });
  return value;
}

uint64_t Storage::ownOrGroupOwner(const Props& level)
{
  // An owner set on the level itself hides the group's. An owner of 0 stands for none.
  const HxSrRndSgStreamProp* ownerNode = valueNode(level, kPropOwner, kSourceAny);
  return ownerNode ? valueOf<uint64_t>(ownerNode) : 0;
}

uint64_t Storage::concatenateableIdValue(uint32_t type, uint64_t ownerKey, PropSource source) const
{
  return resolveBranch(type, ownerKey, source, [](const Props& level, size_t) { return ownOrGroupOwner(level); });
}

uint64_t Storage::resolveBranch(uint32_t type, uint64_t ownerKey, PropSource source, const LevelOwner& ownerOf) const
{
  // The walk only runs outwards, while narrowing goes from an outer level inwards, so the views
  // are collected first.
  std::vector<Props> levels;
  forEach([&](const Props& l) { return levels.push_back(l), true; });
  size_t outer = 0;
  // The search starts at level 0, so this finds the innermost level that carries the type. Levels
  // further out do not take part.
  while (outer < levels.size() && !carriedNode(levels[outer], type, source))
    ++outer;
  if (outer == levels.size())
    return 0;
  uint64_t v = valueOf<uint64_t>(carriedNode(levels[outer], type, source));
  // At level 0 there is nothing further in to narrow by, and 0 names no branch, so neither case
  // needs the renderer's client.
  if (outer == 0 || v == 0)
    return v;
  HxSrRndStateBranchClientInterface* branches =
      HxSrRndSgSceneGraphGlobalLinker::fromOwnerKey(ownerKey).rendererConnection().stateBranchClientInterface();
  if (!branches)
    return 0;
  // With the branch on level 2, v is first replaced by the child for the owner of level 1 and then
  // by that child's child for the owner of level 0. A branch that is unknown or has no children to
  // offer ends the descent with its own id, whereas a child id of 0 means nothing applies to this
  // path.
  for (size_t i = outer; i-- > 0;) {
    HxSrRndStateBranchClientInterface::Branch b = branches->stateBranchGetPtr(v);
    if (!b || branches->stateBranchIsEmpty(b))
      return v;
    v = branches->stateBranchId(branches->stateBranchGetChild(b, ownerOf(levels[i], i)));
    if (v == 0)
      return 0;
  }
  return v;
}

namespace {
// The own value nodes of a type, level 0 first, of a storage or a plain record.
std::vector<const HxSrRndSgStreamProp*> ownNodes(const void* props, bool multi, uint32_t type)
{
  std::vector<const HxSrRndSgStreamProp*> nodes;
  auto collect = [&](const Props& l) {
    // Only own values are collected, so hasNative must hold before valueNode, which would
    // otherwise go on to the group.
    if (l.hasNative(type))
      nodes.push_back(Storage::valueNode(l, type, Props::kSourceNative));
    return true;
  };
  if (multi)
    static_cast<const Storage*>(props)->forEach(collect);
  else
    collect(*static_cast<const Props*>(props));
  return nodes;
}

// The combined own value of one side, compared by the type's kind.
bool sameCombined(const Storage& a, const void* other, bool otherMulti, const HxSrRndSgStreamPropsManager& m,
                  uint32_t type, uint64_t ownerKey)
{
  // Both casts are written out, but only the one that otherMulti names may be used. The plain node
  // is read without a null test, so the caller must first establish that both sides have an own
  // value.
  const auto* b = static_cast<const Storage*>(other);
  const auto* record = static_cast<const Props*>(other);
  const HxSrRndSgStreamProp* plain = otherMulti ? nullptr : Storage::valueNode(*record, type, Props::kSourceNative);
  switch (m.kind(type)) {
  case HxSrRndSgStreamPropsManager::kBoolean:
    return a.booleanValue(type, ownerKey, Props::kSourceNative) ==
           (otherMulti ? b->booleanValue(type, ownerKey, Props::kSourceNative) : valueOf<bool>(plain));
  case HxSrRndSgStreamPropsManager::kMatrix:
    return a.matrixValue(type, Props::kSourceNative)
        .isEqualTo(otherMulti ? b->matrixValue(type, Props::kSourceNative) : valueOf<HxGeMatrix3d>(plain));
  case HxSrRndSgStreamPropsManager::kString:
    return a.stringValue(type, Props::kSourceNative) ==
           (otherMulti ? b->stringValue(type, Props::kSourceNative) : valueOf<HxString>(plain));
  case HxSrRndSgStreamPropsManager::kId:
    return a.idValue(type, ownerKey, Props::kSourceNative) ==
           (otherMulti ? b->idValue(type, ownerKey, Props::kSourceNative) : valueOf<uint64_t>(plain));
  default: return true;
  }
}
} // namespace

bool Storage::compareWith(const void* other, bool otherMulti, const Manager& manager, uint16_t mask) const
{
  return diffWith(other, otherMulti, manager, mask) == 0;
}

uint16_t Storage::diffWith(const void* other, bool otherMulti, const Manager& manager, uint16_t mask) const
{
  // Both sides resolve their state branches through this one key, so a difference comes from the
  // properties and not from different managers.
  const uint64_t ownerKey = manager.ownerKey();
  uint16_t diff = 0;
  for (uint32_t t = 0; t < kNumPropTypes; ++t) {
    if (!((mask >> t) & 1u))
      continue;
    const auto mine = ownNodes(this, true, t), theirs = ownNodes(other, otherMulti, t);
    bool same;
    if (mine.empty() || theirs.empty()) {
      // A type set on neither side is equal; one set on a single side differs, whatever its value.
      same = mine.empty() == theirs.empty();
    } else if (isPlainType(t) && (mine.size() != 1 || theirs.size() != 1)) {
      // Every value of the longer side must be found, in order, in the other.
      const auto& longer = mine.size() >= theirs.size() ? mine : theirs;
      const auto& shorter = mine.size() >= theirs.size() ? theirs : mine;
      size_t pos = 0;
      same = true;
      // Each match uses up a position in the shorter list. Three values can therefore never match
      // two, and lists of equal length match only pair by pair.
      for (const HxSrRndSgStreamProp* node : longer) {
        while (pos < shorter.size() && !manager.compareProp(node, shorter[pos], t))
          ++pos;
        if (pos == shorter.size()) {
          same = false;
          break;
        }
        ++pos;
      }
    } else {
      // One value against one, or a type that is not plain, is judged by the combined result, so
      // differently nested levels can still compare equal.
      same = sameCombined(*this, other, otherMulti, manager, t, ownerKey);
    }
    if (!same)
      diff = uint16_t(diff | (1u << t));
  }
  return diff;
}

HxSrRndSgStreamPropsManager& HxSrRndSgMultiPropsWrap::propsManager() const
{
  return HxSrRndSgSceneGraphGlobalLinker::fromOwnerKey(m_ownerKey).streamPropsManager();
}

bool HxSrRndSgMultiPropsWrap::booleanValue(uint32_t type, HxSrRndSgStreamProps::PropSource source) const
{
  if (m_multi)
    return storage().booleanValue(type, m_ownerKey, source);
  const HxSrRndSgStreamProp* node = Storage::valueNode(record(), type, source);
  return node && valueOf<bool>(node);
}

bool HxSrRndSgMultiPropsWrap::compareWith(const HxSrRndSgMultiPropsWrap& other, uint16_t mask,
                                          const HxSrRndSgStreamPropsManager* manager) const
{
  return diffWith(other, mask, manager) == 0;
}

uint16_t HxSrRndSgMultiPropsWrap::diffWith(const HxSrRndSgMultiPropsWrap& other, uint16_t mask,
                                           const HxSrRndSgStreamPropsManager* manager) const
{
  const HxSrRndSgStreamPropsManager& m = manager ? *manager : propsManager();
  if (!m_multi && !other.m_multi)
    return m.diffProperties(record(), other.record(), mask);
  if (m_multi)
    return storage().diffWith(other.m_props, other.m_multi, m, mask);
  // Only a storage can walk levels, so the sides trade places. The mask says which types differ
  // and not on which side, so the result means the same.
  return other.storage().diffWith(m_props, false, m, mask);
}

bool HxSrRndSgMultiPropsWrap::compareGroups(const HxSrRndSgMultiPropsWrap& other) const
{
  auto groups = [](const HxSrRndSgMultiPropsWrap& w) {
    std::vector<HxSrRndSgStreamPropsGroup*> list;
    auto collect = [&](const Props& l) {
      // Levels without a link leave no entry, so extra ungrouped levels do not matter. The groups
      // are compared by identity and in level order: the same two groups nested the other way
      // round are different.
      if (l.hasGroupLink())
        list.push_back(Storage::groupOf(l));
      return true;
    };
    if (w.m_multi)
      w.storage().forEach(collect);
    else
      collect(w.record());
    return list;
  };
  return groups(*this) == groups(other);
}
