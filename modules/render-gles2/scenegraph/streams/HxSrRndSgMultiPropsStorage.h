#pragma once
// The properties of every nesting level of a render's path, level 0 innermost, kept as
// one chain of pooled property nodes: each level's nodes, then a marker node holding the
// next level's masks and the number of levels still to come, and a terminal marker. The
// combined value of a type follows fixed rules: booleans or, transforms multiply with
// outer levels on the left, plain ids and names hold only when one level sets them, and
// state branches narrow level by level inwards.

#include <cstdint>
#include <functional>
#include <vector>

#include "streams/HxSrRndSgStreamProps.h"

class HxSrRndSgExpand;

class HxSrRndSgMultiPropsStorage : public HxSrRndSgStreamProps
{
public:
  using Props = HxSrRndSgStreamProps;
  using Manager = HxSrRndSgStreamPropsManager;

  class ForEachClient
  {
  public:
    virtual ~ForEachClient() = default;
    // False stops the walk.
    virtual bool entrance(const Props& level) = 0;
  };

  // Copies every level of the expansion's live path, innermost first, as levels of
  // this storage (own properties of the mask, and its group reference when the source
  // includes the group).
  void initFrom(const HxSrRndSgExpand* expand, Manager& manager, uint16_t mask, PropSource source);
  // Appends a copy of the record's own properties of the mask as the new outermost level.
  void concatenateFrom(const Props& record, Manager& manager, uint16_t mask, PropSource source);
  // Appends a freshly cloned record as the new outermost level, taking over its nodes.
  void concatenateFromClone(Props& clone, Manager& manager);
  // Gives every node back, outermost level first; the storage ends empty.
  void deconstruct(Manager& manager);

  // A view of the level that the marker starts.
  static void makeMarkerProp(const HxSrRndSgStreamProp* marker, Props& out);
  // The marker that ends the level the given marker starts.
  static HxSrRndSgStreamProp* seekNextMarker(const HxSrRndSgStreamProp* marker);

  uint32_t numPropertyLevels() const;
  // A view of one level; false when there is no such level.
  bool getPropertyLevel(Props& out, uint32_t level) const;
  // False for an empty storage.
  bool runForEach(ForEachClient& client) const;
  template <class F>
  bool forEach(F f) const;

  bool hasNativeProperty() const;
  uint32_t hasNativeProperty(uint32_t type) const;
  uint16_t getNativeProps() const;
  bool hasGroupProperty() const;
  uint32_t hasGroupProperty(uint32_t type) const;
  uint16_t getGroupProps() const;
  uint32_t hasPropsGroup() const;
  // The group of the n-th referencing level, n = count - 1 - index (or index when count is 0).
  HxSrRndSgStreamPropsGroup* propsGroup(uint32_t index, uint32_t count) const;
  bool hasProperty() const;
  uint32_t hasProperty(uint32_t type) const;
  uint16_t getProps() const;

  // The value of the n-th level carrying the type for the source.
  bool booleanValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const;
  uint64_t idValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const;
  HxGeMatrix3d matrixValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const;
  HxString stringValue(uint32_t type, uint32_t index, uint32_t count, PropSource source) const;

  // Combined over all levels; ownerKey names the scene-graph manager whose rendition
  // resolves state branches.
  bool booleanValue(uint32_t type, uint64_t ownerKey, PropSource source) const;
  uint64_t idValue(uint32_t type, uint64_t ownerKey, PropSource source) const;
  HxGeMatrix3d matrixValue(uint32_t type, PropSource source) const;
  HxString stringValue(uint32_t type, PropSource source) const;
  // The branch an outer level names, narrowed to the child of each inner level's owner.
  uint64_t concatenateableIdValue(uint32_t type, uint64_t ownerKey, PropSource source) const;

  // Own properties of the mask's types compared with a storage (otherMulti) or a record.
  bool compareWith(const void* other, bool otherMulti, const Manager& manager, uint16_t mask) const;
  uint16_t diffWith(const void* other, bool otherMulti, const Manager& manager, uint16_t mask) const;

  // Whether a level carries the type for the source, and the node holding its value.
  static bool carries(const Props& level, uint32_t type, PropSource source);
  static const HxSrRndSgStreamProp* valueNode(const Props& level, uint32_t type, PropSource source);
  static HxSrRndSgStreamPropsGroup* groupOf(const Props& level);

protected:
  // The owner id by which the branch of an outer level narrows at the given level.
  using LevelOwner = std::function<uint64_t(const Props& level, size_t index)>;
  static uint64_t ownOrGroupOwner(const Props& level);
  uint64_t resolveBranch(uint32_t type, uint64_t ownerKey, PropSource source, const LevelOwner& ownerOf) const;

  // Levels read from elsewhere instead of the storage's own chain (a live path); the
  // storage does not own them.
  void setLevels(const std::vector<Props>* levels) { m_levels = levels; }

private:
  const std::vector<Props>* m_levels = nullptr;
};

// Reads a plain record and a storage alike.
class HxSrRndSgMultiPropsWrap
{
public:
  HxSrRndSgMultiPropsWrap(uint64_t ownerKey, const void* props, bool multi)
      : m_ownerKey(ownerKey), m_props(props), m_multi(multi)
  {}

  // The properties manager of the owning scene-graph manager.
  HxSrRndSgStreamPropsManager& propsManager() const;
  bool booleanValue(uint32_t type, HxSrRndSgStreamProps::PropSource source) const;
  bool compareWith(const HxSrRndSgMultiPropsWrap& other, uint16_t mask,
                   const HxSrRndSgStreamPropsManager* manager = nullptr) const;
  uint16_t diffWith(const HxSrRndSgMultiPropsWrap& other, uint16_t mask,
                    const HxSrRndSgStreamPropsManager* manager = nullptr) const;
  bool compareGroups(const HxSrRndSgMultiPropsWrap& other) const;

private:
  const HxSrRndSgMultiPropsStorage& storage() const { return *static_cast<const HxSrRndSgMultiPropsStorage*>(m_props); }
  const HxSrRndSgStreamProps& record() const { return *static_cast<const HxSrRndSgStreamProps*>(m_props); }

  uint64_t m_ownerKey;
  const void* m_props;
  bool m_multi;
};

template <class F>
bool HxSrRndSgMultiPropsStorage::forEach(F f) const
{
  struct Client : ForEachClient
  {
    F& fn;
    explicit Client(F& f) : fn(f) {}
    bool entrance(const Props& level) override { return fn(level); }
  } client(f);
  return runForEach(client);
}
