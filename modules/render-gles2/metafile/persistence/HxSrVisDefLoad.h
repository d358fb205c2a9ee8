#pragma once
// The shared shape of a definition load: read into a copy, hand it over only when every
// value was read (and the reader, when it answers, answered true), then translate its ids
// when a map is given.

#include <type_traits>
#include <utility>

class HxSrVisIdMap;

template <class Def, class Read>
bool hxSrVisLoadDef(Def& def, Read&& read)
{
  Def loaded = def;
  if constexpr (std::is_same_v<decltype(read(loaded)), bool>) {
    if (!read(loaded))
      return false;
  } else {
    read(loaded);
  }
  def = std::move(loaded);
  return true;
}

template <class Def, class Read, class Translate>
bool hxSrVisLoadDef(Def& def, const HxSrVisIdMap* idMap, Read&& read, Translate&& translate)
{
  if (!hxSrVisLoadDef(def, std::forward<Read>(read)))
    return false;
  return !idMap || translate(def, *idMap);
}
