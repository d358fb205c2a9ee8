#pragma once
// Property questions about an expansion whose properties come from several nesting
// levels: its path of levels is walked live (level 0 innermost) and combined with the
// rules of the multi-level storage. The expansion of a union's stream is answered from
// the path of its first member, each level's record looked up for the asking manager.

#include <vector>

#include "streams/HxSrRndSgMultiPropsStorage.h"

class HxSrRndSgExpand;

class HxSrRndSgMultiPropsAccessor : public HxSrRndSgMultiPropsStorage
{
public:
  explicit HxSrRndSgMultiPropsAccessor(const HxSrRndSgExpand* expand);
  HxSrRndSgMultiPropsAccessor(const HxSrRndSgMultiPropsAccessor&) = delete;
  HxSrRndSgMultiPropsAccessor& operator=(const HxSrRndSgMultiPropsAccessor&) = delete;

  // Counts of levels carrying the type; state branches (types 3 and 4) count once, and
  // only when they resolve to a branch.
  uint32_t hasNativeProperty(uint32_t type) const;
  uint32_t hasGroupProperty(uint32_t type) const;
  uint32_t hasProperty(uint32_t type) const;
  bool hasNativeProperty() const { return HxSrRndSgMultiPropsStorage::hasNativeProperty(); }
  bool hasGroupProperty() const { return HxSrRndSgMultiPropsStorage::hasGroupProperty(); }
  bool hasProperty() const { return HxSrRndSgMultiPropsStorage::hasProperty(); }

  // Combined over the path, state branches resolved through the expansion's manager.
  uint64_t idValue(uint32_t type, PropSource source) const;
  bool booleanValue(uint32_t type, PropSource source) const;
  using HxSrRndSgMultiPropsStorage::booleanValue;
  using HxSrRndSgMultiPropsStorage::idValue;
  uint64_t concatenateIdProp(uint32_t type, PropSource source) const;

  // An id property of any expansion: combined over its path when its properties come from
  // several levels, else its own value, else its group's; 0 for none.
  static uint64_t expandIdValue(const HxSrRndSgExpand* expand, uint32_t type);

private:
  uint32_t branchOr(uint32_t type, PropSource source, uint32_t count) const;

  // The owner id of a live level: combined over its own path when its stream's expansion
  // takes its properties from several levels.
  uint64_t levelOwner(const Props& level, size_t index) const;

  std::vector<Props> m_path;
  std::vector<const HxSrRndSgExpand*> m_levelExpands; // per live level, null without one
  bool m_fromStorage = false;                         // levels copied into the expansion
  uint64_t m_ownerKey = 0;
};
