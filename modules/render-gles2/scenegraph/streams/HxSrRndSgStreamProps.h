#pragma once
// The typed properties of a stream: a record with a mask of the types it holds and a
// list of value nodes, one per set bit, in ascending type order. Nodes carry no type:
// a node is found by counting the set bits below its type.

#include <cstdint>

#include "core/HxSrRndSgPrefetcher.h"
#include "ge/HxGeMatrix3d.h"
#include "kit/HxString.h"

struct HxSrRndSgStreamProp {
  HxSrRndSgStreamProp* m_next = nullptr;
};

template <class T>
struct HxSrRndSgTypizedStreamProp : HxSrRndSgStreamProp {
  T m_value = T();
};

template <class T>
void hxSrRndSgReset(HxSrRndSgTypizedStreamProp<T>& node) {
  node.m_next = nullptr;
  node.m_value = T();
}

struct HxSrRndSgStreamProps {
  enum PropType : uint32_t {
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
  enum PropSource : uint32_t { kSourceNative = 1, kSourceGroup = 2, kSourceAny = 3 };
  enum GroupWord : uint16_t { kGroupLink = 0x200, kPseudoGroup = 0x8000 };

  bool hasNative(uint32_t type) const { return (m_nativeMask >> type) & 1u; }
  bool hasGroupLink() const { return (m_groupWord & kGroupLink) != 0; }

  HxSrRndSgStreamProp* m_head = nullptr;
  uint16_t m_nativeMask = 0;
  uint16_t m_groupWord = 0;
};

class HxSrVisMtContext;
class HxSrRndSgAllocationCounters;

// Owns the value pools, fixes the value kind of each type at its first use and performs
// every change of property records.
class HxSrRndSgStreamPropsManager {
 public:
  enum Kind : int32_t { kUnset = -1, kBoolean = 0, kId = 1, kString = 2, kMatrix = 3 };
  using Props = HxSrRndSgStreamProps;

  HxSrRndSgStreamPropsManager();
  HxSrRndSgStreamPropsManager(const HxSrRndSgStreamPropsManager&) = delete;
  HxSrRndSgStreamPropsManager& operator=(const HxSrRndSgStreamPropsManager&) = delete;

  void setMtContext(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters, uint64_t ownerKey);
  // Registers the kind of a type; a type used with another kind throws result code 38.
  void monitorType(uint32_t type, Kind kind);
  Kind kind(uint32_t type) const { return type < Props::kNumPropTypes ? Kind(m_kinds[type]) : kUnset; }

  // Each returns true when the record changed; with compare, an equal value is left.
  bool setBooleanProperty(Props& p, uint32_t type, bool value, bool compare);
  bool setIdProperty(Props& p, uint32_t type, uint64_t value, bool compare);
  bool setMatrixProperty(Props& p, uint32_t type, const HxGeMatrix3d& value, bool compare);
  bool setStringProperty(Props& p, uint32_t type, const HxString& value, bool compare);
  bool resetProperty(Props& p, uint32_t type);
  // Drops every own node; true when there were any.
  bool clearProperties(Props& p);

  // The node at the type's position (meaningful when the type's bit is set).
  HxSrRndSgStreamProp* seekProperty(const Props& p, uint32_t type) const;
  void attachProperty(Props& p, uint32_t type, HxSrRndSgStreamProp* node);
  void freeProperty(uint32_t type, HxSrRndSgStreamProp* node);

  // Copies own properties of the types in mask; answers how many were copied.
  uint32_t cloneProperties(Props& dst, const Props& src, uint16_t mask, Props::PropSource source);
  // Merges src's own properties into dst; answers the mask of conflicting types.
  uint16_t mergeProperties(Props& dst, const Props& src, uint16_t mask);
  bool compareProp(const HxSrRndSgStreamProp* a, const HxSrRndSgStreamProp* b, uint32_t type) const;
  bool compareProperties(const Props& a, const Props& b, uint16_t mask) const;
  uint16_t diffProperties(const Props& a, const Props& b, uint16_t mask) const;

  // Typed readers; null when the record holds no own value of the type.
  const HxGeMatrix3d* matrixProperty(const Props& p, uint32_t type) const;
  const uint64_t* idProperty(const Props& p, uint32_t type) const;

 private:
  template <class T>
  bool setValue(Props& p, uint32_t type, Kind kind, const T& value, bool compare);
  template <class T>
  HxSrRndSgTypizedStreamProp<T>* take();
  HxSrRndSgStreamProp* findExisting(const Props& p, uint32_t type) const;

  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<bool>, 64, 7, 11, 16> m_booleans;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<uint64_t>, 256, 7, 11, 16> m_ids;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<HxGeMatrix3d>, 64, 7, 11, 136> m_matrices;
  HxSrRndSgCountedPool<HxSrRndSgTypizedStreamProp<HxString>, 64, 7, 11, 16> m_strings;
  uint64_t m_ownerKey = 0;
  int32_t m_kinds[Props::kNumPropTypes];
};
