#pragma once
// The distinct ids of one property type a metafile carries (its own, its group's, or from
// several nesting levels), loaded before it is drawn and compared with those in effect for
// the metafile before, so that what they name is resolved again only when they change.

#include <cstdint>
#include <vector>

#include "kit/HxError.h"
#include "streams/HxSrRndSgStreamPropsWrap.h"

template <class Client, class Value>
class HxSrRndSgMultiPropsContainer
{
public:
  struct DataStorage
  {
    uint64_t value = 0;    // in effect for the metafile before
    uint64_t newValue = 0; // loaded for the current metafile
    Value record{};        // what the id resolved to
  };
  using PropSource = HxSrRndSgStreamProps::PropSource;

  // Loads the distinct ids of the type from the source; how many.
  unsigned loadPropertyData(const HxSrRndSgStreamPropsWrap& wrap, uint32_t type, PropSource source)
  {
    const unsigned count = valueCount(wrap, type, source);
    loadedCount = 0;
    for (unsigned i = 0; i < count; ++i) {
      const uint64_t id = valueAt(wrap, type, source, i, count);
      bool loaded = false;
      for (unsigned j = 0; j < loadedCount && !loaded; ++j)
        loaded = entries[j].newValue == id;
      if (loaded)
        continue;
      if (loadedCount == entries.size())
        entries.emplace_back();
      entries[loadedCount++].newValue = id;
    }
    return loadedCount;
  }
  // Whether the loaded ids differ from those in effect.
  bool changed() const
  {
    if (loadedCount != appliedCount)
      return true;
    for (unsigned i = 0; i < loadedCount; ++i)
      if (entry(i).newValue != entry(i).value)
        return true;
    return false;
  }
  DataStorage& entry(unsigned i)
  {
    if (i >= entries.size())
      throw HxError_InvalidIndex();
    return entries[i];
  }
  const DataStorage& entry(unsigned i) const
  {
    if (i >= entries.size())
      throw HxError_InvalidIndex();
    return entries[i];
  }

  std::vector<DataStorage> entries; // kept between metafiles for reuse
  unsigned appliedCount = 0;
  unsigned loadedCount = 0;

private:
  static unsigned valueCount(const HxSrRndSgStreamPropsWrap& wrap, uint32_t type, PropSource source)
  {
    if (const HxSrRndSgMultiPropsAccessor* levels = wrap.levels())
      return source == HxSrRndSgStreamProps::kSourceGroup    ? levels->hasGroupProperty(type)
             : source == HxSrRndSgStreamProps::kSourceNative ? levels->hasNativeProperty(type)
                                                             : levels->hasProperty(type);
    const bool native = (source & HxSrRndSgStreamProps::kSourceNative) && wrap.nativeId(type);
    const bool group = (source & HxSrRndSgStreamProps::kSourceGroup) && wrap.groupId(type);
    return native || group ? 1 : 0;
  }
  static uint64_t valueAt(const HxSrRndSgStreamPropsWrap& wrap, uint32_t type, PropSource source, unsigned index,
                          unsigned count)
  {
    if (const HxSrRndSgMultiPropsAccessor* levels = wrap.levels())
      return levels->idValue(type, index, count, source);
    return wrap.idValueSafe(type, source);
  }
};
