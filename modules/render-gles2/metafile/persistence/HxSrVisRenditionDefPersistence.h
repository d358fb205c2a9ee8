#pragma once
// Saving and loading the rendition's definitions through the graphics filer, each as a
// fixed sequence of typed values. A load reads into a copy and gives it to the
// definition only when every value was read, so a refused load (HxError from the
// filer) leaves the definition as it was. Given an id map, a load translates the
// definition's ids at once; the post-processing functions translate them later, once
// every resource exists. Ids without an entry keep their saved value.

#include "persistence/HxSrVisRenditionDefs.h"

class HxGsFiler;
class HxSrVisIdMap;

bool hxSrVisSaveClientSettings(HxGsFiler& filer, const HxSrVisRendition::ClientSettings& def);
bool hxSrVisLoadClientSettings(HxGsFiler& filer, HxSrVisRendition::ClientSettings& def);

bool hxSrVisSaveSurfaceDef(HxGsFiler& filer, const HxSrVisSurfaceDef& def);
bool hxSrVisLoadSurfaceDef(HxGsFiler& filer, HxSrVisSurfaceDef& def);
// A surface holds no ids: there is nothing to translate.
bool hxSrVisLoadPostprocessSurfaceDef(HxSrVisSurfaceDef& def, const HxSrVisIdMap& idMap);

bool hxSrVisSaveViewParamsDef(HxGsFiler& filer, const HxSrVisViewParamsDef& def);
bool hxSrVisLoadViewParamsDef(HxGsFiler& filer, HxSrVisViewParamsDef& def);

bool hxSrVisSaveLightDef(HxGsFiler& filer, const HxSrVisLightDef& def);
bool hxSrVisLoadLightDef(HxGsFiler& filer, HxSrVisLightDef& def);

// The container is created when the definition holds none.
bool hxSrVisSaveMetafileDef(HxGsFiler& filer, const HxSrVisMetafileDef& def);
bool hxSrVisLoadMetafileDef(HxGsFiler& filer, HxSrVisMetafileDef& def, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessMetafileDef(HxSrVisMetafileDef& def, const HxSrVisIdMap& idMap);

bool hxSrVisSaveStateBranchDef(HxGsFiler& filer, const HxSrVisStateBranchDef& def);
bool hxSrVisLoadStateBranchDef(HxGsFiler& filer, HxSrVisStateBranchDef& def, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessStateBranchDef(HxSrVisStateBranchDef& def, const HxSrVisIdMap& idMap);

bool hxSrVisSaveMaterialChannelDef(HxGsFiler& filer, const HxSrVisMaterialChannelDef& def);
bool hxSrVisLoadMaterialChannelDef(HxGsFiler& filer, HxSrVisMaterialChannelDef& def,
                                   const HxSrVisIdMap* idMap);
bool hxSrVisSaveMaterialDef(HxGsFiler& filer, const HxSrVisMaterialDef& def);
bool hxSrVisLoadMaterialDef(HxGsFiler& filer, HxSrVisMaterialDef& def, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessMaterialDef(HxSrVisMaterialDef& def, const HxSrVisIdMap& idMap);

bool hxSrVisSaveLayerDef(HxGsFiler& filer, const HxSrVisLayerDef& def);
bool hxSrVisLoadLayerDef(HxGsFiler& filer, HxSrVisLayerDef& def);
bool hxSrVisSaveLayerDefProps(HxGsFiler& filer, const HxSrVisLayerProps& props);
bool hxSrVisLoadLayerDefProps(HxGsFiler& filer, HxSrVisLayerProps& props);

bool hxSrVisSaveExtentsDef(HxGsFiler& filer, const HxSrVisExtentsDef& def);
bool hxSrVisLoadExtentsDef(HxGsFiler& filer, HxSrVisExtentsDef& def);

// Filer forms of the geometry values the definitions hold.
void hxSrVisSaveExtents(HxGsFiler& filer, const HxGeExtents3d& extents);
HxGeExtents3d hxSrVisLoadExtents(HxGsFiler& filer);
