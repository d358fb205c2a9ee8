#pragma once
// Property records of objects without a stream of their own (layers), keyed by id;
// their nodes come from the pools of the bound properties manager.

#include <cstdint>
#include <map>

#include "streams/HxSrRndSgStreamProps.h"

class HxSrRndSgSceneGraphGlobal;

class HxSrRndSgStreamPropsMap
{
public:
  static const HxSrRndSgStreamProps kEmptyStreamProps;

  explicit HxSrRndSgStreamPropsMap(HxSrRndSgSceneGraphGlobal* manager = nullptr);
  ~HxSrRndSgStreamPropsMap();
  HxSrRndSgStreamPropsMap(const HxSrRndSgStreamPropsMap&) = delete;
  HxSrRndSgStreamPropsMap& operator=(const HxSrRndSgStreamPropsMap&) = delete;

  HxSrRndSgStreamPropsManager* setPropsManager(HxSrRndSgSceneGraphGlobal* manager);

  // False on an unbound map; otherwise the manager's answer. The entry stays even when
  // nothing changed.
  bool attachBooleanProperty(uint64_t id, uint32_t type, bool value, bool compare);
  bool attachIdProperty(uint64_t id, uint32_t type, uint64_t value, bool compare);
  bool attachMatrixProperty(uint64_t id, uint32_t type, const HxGeMatrix3d& value, bool compare);
  bool attachStringProperty(uint64_t id, uint32_t type, const HxString& value, bool compare);
  // The value of the definition's kind under its type; types the records do not hold change nothing.
  bool attachProperty(uint64_t id, const HxSrVisPropertyDef& def, bool compare);
  // Removes the entry once it holds no property of the types 0 to 7.
  bool detachProperty(uint64_t id, uint32_t type);
  bool clearProperties(uint64_t id);
  bool clearProperties();

  bool hasProperties() const { return !m_entries.empty(); }
  bool hasProperties(uint64_t id) const;
  const HxSrRndSgStreamProps* getProperties(uint64_t id) const;
  const HxSrRndSgStreamProps& getPropertiesSafe(uint64_t id) const;

private:
  template <class Set>
  bool attach(uint64_t id, Set set);
  static bool isEmpty(const HxSrRndSgStreamProps& p) { return ((p.m_nativeMask | p.m_groupWord) & 0xFF) == 0; }

  HxSrRndSgStreamPropsManager* m_manager = nullptr;
  std::map<uint64_t, HxSrRndSgStreamProps> m_entries;
};
