#pragma once
// The save, load and post-processing of one rendition definition, declared alike for every
// definition `HxSrVis<Def>`:
// - hxSrVisSave<Def> (filer, definition) writes its fixed sequence of filer values;
// - hxSrVisLoad<Def> (filer, definition, id map or null) reads that sequence into the
//   definition and, given a map, translates the definition's ids at once;
// - hxSrVisLoadPostprocess<Def> (definition, id map) translates the ids of a definition
//   loaded before every resource existed; a definition without ids is left as it is.
// Each answers true on success; a refused load (HxError from the filer) leaves the definition
// as it was. Ids without an entry in the map keep their saved value.

class HxGsFiler;
class HxSrVisIdMap;

#define HX_SR_VIS_DEF_PERSISTENCE(Def)                                                                                 \
  bool hxSrVisSave##Def(HxGsFiler& filer, const HxSrVis##Def& def);                                                    \
  bool hxSrVisLoad##Def(HxGsFiler& filer, HxSrVis##Def& def, const HxSrVisIdMap* idMap);                               \
  bool hxSrVisLoadPostprocess##Def(HxSrVis##Def& def, const HxSrVisIdMap& idMap)
