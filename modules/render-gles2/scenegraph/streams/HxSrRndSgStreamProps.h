#pragma once
// The typed properties of a stream: a record with a mask of the types it holds and a
// list of value nodes, one per set bit, in ascending type order. Nodes carry no type:
// a node is found by counting the set bits below its type.

#include "srvis/HxSrVisPropertyDef.h"
#include <cstdint>
#include <set>

#include "core/HxSrRndSgCountedPool.h"
#include "ge/HxGeMatrix3d.h"
#include "kit/HxString.h"

struct HxSrRndSgStreamProp
{
  HxSrRndSgStreamProp* m_next = nullptr;
};

// Gives a pooled value back its default: a value-initialised T.
template <class T>
struct HxSrRndSgDefaultPropValReconstructor
{
  static void reconstruct(T& value) { value = T(); }
};

struct HxSrRndSgStreamProps
{
  enum PropType : uint32_t
  {
    kPropOwner = 0,
    kPropTransform = 1,
    kPropLayer = 2,
    kPropHighlightBranch = 3,
    kPropVisibilityBranch = 4,
    kPropVisualStyle = 5,
    kPropSelectionStyle = 6,
    kPropName = 7,
    kPropBoolean = 8,
    kNumPropTypes = 9
  };
  enum PropSource : uint32_t
  {
    kSourceNative = 1,
    kSourceGroup = 2,
    kSourceAny = 3
  };
  enum GroupWord : uint16_t
  {
    kGroupLink = 0x200,
    kPseudoGroup = 0x8000
  };

  // The defaults the value kinds go back to in their pools (ids keep the plain default, 0).
  struct BooleanPropReconstructor
  {
    static void reconstruct(bool& value) { value = false; }
  };
  struct MatrixPropReconstructor
  {
    static void reconstruct(HxGeMatrix3d& value) { value = HxGeMatrix3d::kIdentity; }
  };
  // Empty, so a string left in the pool holds no buffer.
  struct StringPropReconstructor
  {
    static void reconstruct(HxString& value) { value = HxString(); }
  };

  bool hasNative(uint32_t type) const { return (m_nativeMask >> type) & 1u; }
  bool hasGroupLink() const { return (m_groupWord & kGroupLink) != 0; }

  HxSrRndSgStreamProp* m_head = nullptr;
  uint16_t m_nativeMask = 0;
  uint16_t m_groupWord = 0;
};

template <class T>
struct HxSrRndSgStreamPropReconstructorOf
{
  using type = HxSrRndSgDefaultPropValReconstructor<T>;
};
template <>
struct HxSrRndSgStreamPropReconstructorOf<bool>
{
  using type = HxSrRndSgStreamProps::BooleanPropReconstructor;
};
template <>
struct HxSrRndSgStreamPropReconstructorOf<HxGeMatrix3d>
{
  using type = HxSrRndSgStreamProps::MatrixPropReconstructor;
};
template <>
struct HxSrRndSgStreamPropReconstructorOf<HxString>
{
  using type = HxSrRndSgStreamProps::StringPropReconstructor;
};

// A pooled value node; a node handed out new or again holds its reconstructor's default.
template <class T, class Reconstructor = typename HxSrRndSgStreamPropReconstructorOf<T>::type>
struct HxSrRndSgTypizedStreamProp : HxSrRndSgStreamProp
{
  HxSrRndSgTypizedStreamProp() { Reconstructor::reconstruct(m_value); }
  T m_value;
};

template <class T, class Reconstructor>
void hxSrRndSgReset(HxSrRndSgTypizedStreamProp<T, Reconstructor>& node)
{
  node.m_next = nullptr;
  Reconstructor::reconstruct(node.m_value);
}

class HxSrVisMtContext;
class HxSrRndSgAllocationCounters;
class HxSrRndSgStream;
struct HxSrRndSgStreamPropsGroup;

// The group reference that heads the property list of a group's member stream (or, with
// no stream, a copied reference that only points at a group).
struct HxSrRndSgStreamPropsGroupAdaptor : HxSrRndSgStreamProp
{
  HxSrRndSgStreamPropsGroupAdaptor* m_prevRef = nullptr;
  HxSrRndSgStreamPropsGroupAdaptor* m_nextRef = nullptr;
  HxSrRndSgStream* m_stream = nullptr;
  HxSrRndSgStreamPropsGroup* m_group = nullptr;
};

// A group of streams sharing its properties; a pseudo-group (group word bit 15) stands
// for a combination of groups and merges their properties.
struct HxSrRndSgStreamPropsGroup
{
  bool isPseudo() const { return (m_props.m_groupWord & HxSrRndSgStreamProps::kPseudoGroup) != 0; }

  HxSrRndSgStreamProps m_props;
  HxSrRndSgStreamPropsGroupAdaptor* m_firstRef = nullptr;
  HxSrRndSgStreamPropsGroupAdaptor* m_lastRef = nullptr;
  HxSrRndSgStreamPropsGroup* m_prev = nullptr;
  HxSrRndSgStreamPropsGroup* m_next = nullptr;
  std::set<HxSrRndSgStreamPropsGroup*> m_set; // pseudo-groups including it, or its components
};
struct HxSrRndSgStreamPropsPseudoGroup : HxSrRndSgStreamPropsGroup
{
  HxSrRndSgStreamPropsPseudoGroup() { m_props.m_groupWord = HxSrRndSgStreamProps::kPseudoGroup; }
};

void hxSrRndSgReset(HxSrRndSgStreamPropsGroupAdaptor& a);
void hxSrRndSgReset(HxSrRndSgStreamPropsGroup& g);
void hxSrRndSgReset(HxSrRndSgStreamPropsPseudoGroup& g);

// Owns the value pools, fixes the value kind of each type at its first use and performs
// every change of property records.
class HxSrRndSgStreamPropsManager
{
public:
  enum Kind : int32_t
  {
    kUnset = -1,
    kBoolean = 0,
    kId = 1,
    kString = 2,
    kMatrix = 3
  };
  using Props = HxSrRndSgStreamProps;

  // Told about every stream whose membership or inherited properties change, with its
  // record as it was before and the mask of types whose values may have changed.
  class GroupStreamModifyReactor
  {
  public:
    virtual ~GroupStreamModifyReactor() = default;
    virtual void groupStreamPropsModified(HxSrRndSgStream* stream, const Props& previous, uint16_t changed) = 0;
  };
  class GrouppedStreamOp
  {
  public:
    virtual ~GrouppedStreamOp() = default;
    // False stops the traversal.
    virtual bool groupStreamCallback(HxSrRndSgStream* stream) = 0;
  };

  HxSrRndSgStreamPropsManager();
  ~HxSrRndSgStreamPropsManager();
  HxSrRndSgStreamPropsManager(const HxSrRndSgStreamPropsManager&) = delete;
  HxSrRndSgStreamPropsManager& operator=(const HxSrRndSgStreamPropsManager&) = delete;

  void setMtContext(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters, uint64_t ownerKey);
  // The identity of the scene-graph manager the records belong to.
  uint64_t ownerKey() const { return m_ownerKey; }
  // Registers the kind of a type; a type used with another kind throws result code 38.
  void monitorType(uint32_t type, Kind kind);
  Kind kind(uint32_t type) const { return type < Props::kNumPropTypes ? Kind(m_kinds[type]) : kUnset; }

  // Each returns true when the record changed; with compare, an equal value is left.
  bool setBooleanProperty(Props& p, uint32_t type, bool value, bool compare);
  bool setIdProperty(Props& p, uint32_t type, uint64_t value, bool compare);
  bool setMatrixProperty(Props& p, uint32_t type, const HxGeMatrix3d& value, bool compare);
  bool setStringProperty(Props& p, uint32_t type, const HxString& value, bool compare);
  // A value of the definition's kind under its type; types outside 0 to 8 change nothing.
  bool setProperty(Props& p, const HxSrVisPropertyDef& def, bool compare);
  bool resetProperty(Props& p, uint32_t type);
  // Drops every own node; true when there were any.
  bool clearProperties(Props& p);

  // The node at the type's position (meaningful when the type's bit is set).
  HxSrRndSgStreamProp* seekProperty(const Props& p, uint32_t type) const;
  void attachProperty(Props& p, uint32_t type, HxSrRndSgStreamProp* node);
  void freeProperty(uint32_t type, HxSrRndSgStreamProp* node);

  // Copies own properties of the types in mask; answers how many were copied. With the
  // group source, dst also gets a copied reference to src's group (types 0 to 7 of the
  // mask only), which makes it no member of the group.
  uint32_t cloneProperties(Props& dst, const Props& src, uint16_t mask, Props::PropSource source);
  // Merges src's own properties into dst; answers the mask of conflicting types.
  uint16_t mergeProperties(Props& dst, const Props& src, uint16_t mask);
  bool compareProp(const HxSrRndSgStreamProp* a, const HxSrRndSgStreamProp* b, uint32_t type) const;
  bool compareProperties(const Props& a, const Props& b, uint16_t mask) const;
  uint16_t diffProperties(const Props& a, const Props& b, uint16_t mask) const;

  // Shallow copies own standalone nodes, outside the pools, and a frozen copy of the
  // referenced group: they stay readable whatever happens to the original record and
  // group, and must be freed with deleteShallowCopy.
  // Appends copies of src's own values to dst, which holds no own nodes yet.
  void shallowNativePropertiesClone(Props& dst, const Props& src) const;
  void deleteShallowNativeProperties(Props& p) const;
  // dst becomes a shallow copy of src; dst may be src, whose pooled nodes are then released.
  void makeShallowCopy(Props& dst, const Props& src);
  void deleteShallowCopy(Props& p) const;
  // Registers every kind another manager knows, so that its records can be copied here.
  void monitorTypes(const HxSrRndSgStreamPropsManager& other);

  // Groups. Property changes on a null group or a pseudo-group are refused (false).
  HxSrRndSgStreamPropsGroup* createPropertyGroup();
  void releasePropertyGroup(HxSrRndSgStreamPropsGroup* group);
  // Moves the streams of one pseudo-group out of one of its component groups.
  void releasePropertySubGroup(HxSrRndSgStreamPropsGroup* pseudo, HxSrRndSgStreamPropsGroup* group);
  void clearPropertyGroups();
  void groupStreamAttach(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStream* stream);
  void groupStreamDetach(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStream* stream);
  // Takes the stream out of its group or pseudo-group without telling the reactor.
  void groupStreamDetachFromAll(HxSrRndSgStream* stream);
  // After the stream replaced another in its expansion record: its group reference follows.
  void swapGroupStream(HxSrRndSgStream* stream);
  // A property of any kind from its definition; false when nothing changed or refused.
  bool setGroupProperty(HxSrRndSgStreamPropsGroup* group, const HxSrVisPropertyDef& def, bool compare);
  // Drops every property of the group; true when it had any.
  bool clearGroupProperties(HxSrRndSgStreamPropsGroup* group);
  bool setGroupIdProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, uint64_t value, bool compare);
  bool setGroupMatrixProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const HxGeMatrix3d& value, bool compare);
  bool setGroupStringProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, const HxString& value, bool compare);
  bool setGroupBooleanProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, bool value, bool compare);
  bool resetGroupProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type);
  // Visits every stream of the group, those in its pseudo-groups first; false when
  // stopped or refused.
  bool traverseGroupStreams(HxSrRndSgStreamPropsGroup* group, GrouppedStreamOp* op);
  // The group record a stream belongs to, or null.
  HxSrRndSgStreamPropsGroup* streamGroup(const HxSrRndSgStream* stream) const;
  void setReactor(GroupStreamModifyReactor* reactor) { m_reactor = reactor; }
  const HxSrRndSgStreamPropsGroup* firstPseudoGroup() const { return m_firstPseudo; }

  // Typed readers; null when the record holds no own value of the type.
  const HxGeMatrix3d* matrixProperty(const Props& p, uint32_t type) const;
  const uint64_t* idProperty(const Props& p, uint32_t type) const;
  const HxString* stringProperty(const Props& p, uint32_t type) const;
  const bool* booleanProperty(const Props& p, uint32_t type) const;

private:
  template <class T>
  bool setValue(Props& p, uint32_t type, Kind kind, const T& value, bool compare);
  template <class T>
  HxSrRndSgTypizedStreamProp<T>* take();
  template <class T>
  const T* typedValue(const Props& p, uint32_t type, Kind expected) const;
  template <class Change>
  bool changeGroupProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type, Change change);
  HxSrRndSgStreamProp* findExisting(const Props& p, uint32_t type) const;
  Props* streamProps(const HxSrRndSgStream* stream) const;
  HxSrRndSgStreamPropsGroupAdaptor* reference(const Props& p) const;
  void notify(HxSrRndSgStream* stream, const Props& previous, uint16_t changed);
  void attachStreamToGroup(HxSrRndSgStreamPropsGroup* group, Props& p, HxSrRndSgStreamPropsGroupAdaptor* ref);
  HxSrRndSgStreamPropsGroupAdaptor* detachStreamFromGroup(Props& p);
  void copyGroupReference(Props& dst, const Props& src, uint16_t mask, Props::PropSource source);
  // After the stream left the group: the union streams that hold its renders keep a
  // reference to a group one of their members still belongs to, or none.
  void detachStreamUnionsFromGroup(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group);
  void modifyStreamGroupImpl(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* target);
  void detachStreamGroupImpl(HxSrRndSgStream* stream, bool notify);
  HxSrRndSgStreamPropsGroup* findGroupInclusion(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStreamPropsGroup* current,
                                                HxSrRndSgStreamPropsGroup* excluded) const;
  HxSrRndSgStreamPropsGroup* createPseudoGroup(HxSrRndSgStreamPropsGroup* base, HxSrRndSgStreamPropsGroup* other,
                                               bool remove);
  void recomputePseudoGroupProperties(HxSrRndSgStreamPropsGroup* pseudo);
  void freeEmptyGroup(HxSrRndSgStreamPropsGroup* group);
  void attachStreamGroupImpl(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group);
  void propagatePropertyChangeForPseudoGroups(HxSrRndSgStreamPropsGroup* group, uint16_t changed);
  void propagatePropertyChangeForGroupStreams(HxSrRndSgStreamPropsGroup* group, uint16_t changed);

  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<bool>, 64, 7, 11, 16> m_booleans;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<uint64_t>,
                       hxSrRndSgRecordsIn<HxSrRndSgTypizedStreamProp<uint64_t>>(6 << 10), 7, 11, 16>
      m_ids;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<HxGeMatrix3d>, 64, 7, 11, 136> m_matrices;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<HxString>, 64, 7, 11, 16> m_strings;
  HxSrRndSgCountedPool<HxSrRndSgStreamPropsGroupAdaptor, 128, 8, 12, 40> m_references;
  HxSrRndSgCountedPool<HxSrRndSgStreamPropsPseudoGroup, 64, 8, 12, 72> m_pseudoGroups;
  HxSrRndSgCountedPool<HxSrRndSgStreamPropsGroup, 64, 8, 12, 72> m_groups;
  HxSrRndSgStreamPropsGroup* m_firstPseudo = nullptr;
  HxSrRndSgStreamPropsGroup* m_lastPseudo = nullptr;
  HxSrRndSgStreamPropsGroup* m_firstGroup = nullptr;
  HxSrRndSgStreamPropsGroup* m_lastGroup = nullptr;
  GroupStreamModifyReactor* m_reactor = nullptr;
  uint64_t m_ownerKey = 0;
  int32_t m_kinds[Props::kNumPropTypes];
};
