#pragma once
// Saving and loading metafiles through the graphics filer: the record stream field by
// field (so that the filer checks each value's type), the raw data with its arrays, and
// the translation of resource ids through the id map after loading.
//
// Loads refuse bad input with HxError: unknown record types, counts and positions that
// do not fit what was read, and array references outside the loaded arrays.

#include <cstdint>
#include <memory>

#include "kit/HxSmartPtr.h"

class HxGsFiler;
class HxSrVisFlatMetafileContainer;
class HxSrVisMetafileContainer;
class HxSrVisIdMap;

bool hxSrVisSaveMetafileStream(HxGsFiler& filer, const HxSrVisFlatMetafileContainer& container);
bool hxSrVisLoadMetafileStream(HxGsFiler& filer, HxSrVisFlatMetafileContainer& container);

bool hxSrVisSaveRawMetafileData(HxGsFiler& filer, const HxSrVisFlatMetafileContainer& container);
// Creates the container when the holder is empty, appends the loaded arrays and records to
// it and checks the result; a refused load leaves the container as it was.
bool hxSrVisLoadRawMetafileData(HxGsFiler& filer, std::shared_ptr<HxSrVisFlatMetafileContainer>& holder,
                                const HxSrVisIdMap* idMap, bool metafileTypeFlag);
// Rewrites, in place, the resource ids of Material, InitTexture, Program, Metafile and
// VisualStyle records; ids without an entry keep their saved value.
bool hxSrVisLoadPostprocessRawMetafileData(HxSrVisFlatMetafileContainer& container, const HxSrVisIdMap& idMap,
                                           bool metafileTypeFlag);

bool hxSrVisSaveMetafileData(HxGsFiler& filer, const HxSrVisMetafileContainer& container);
// Creates the container when the holder is empty; a holder may bring a container of a
// derived kind to load into.
bool hxSrVisLoadMetafileData(HxGsFiler& filer, HxSmartPtr<HxSrVisMetafileContainer>& holder, const HxSrVisIdMap* idMap);
// The raw post-processing of a loaded container, its Metafile records naming metafile ids,
// as the load with a map translates them.
bool hxSrVisLoadPostprocessMetafileData(HxSrVisMetafileContainer& container, const HxSrVisIdMap& idMap);

// Rendition data types whose ids the records carry.
enum HxSrVisIdMapType : uint32_t
{
  kIdViewport = 2,
  kIdMetafile = 6,
  kIdMetafileAlt = 7,
  kIdStateBranch = 10,
  kIdTexture = 12,
  kIdMaterial = 14,
  kIdProgram = 16,
  kIdVisualStyle = 18
};
