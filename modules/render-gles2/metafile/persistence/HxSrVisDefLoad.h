#pragma once
// The shared shape of a definition load: read into a copy, hand it over only when every
// value was read, then translate its ids when a map is given.

#include <utility>

class HxSrVisIdMap;

template <class Def, class Read>
bool hxSrVisLoadDef(Def& def, Read&& read) {
  Def loaded = def;
  read(loaded);
  def = std::move(loaded);
  return true;
}

template <class Def, class Read, class Translate>
bool hxSrVisLoadDef(Def& def, const HxSrVisIdMap* idMap, Read&& read, Translate&& translate) {
  hxSrVisLoadDef(def, std::forward<Read>(read));
  if (idMap) translate(def, *idMap);
  return true;
}
