#pragma once
// Saving and loading the rendition's definitions through the graphics filer, each as a
// fixed sequence of typed values (the family's rules: HxSrVisDefPersistence.h).

#include "persistence/HxSrVisDefPersistence.h"
#include "persistence/HxSrVisRenditionDefs.h"

// The five information strings are written as ansi strings, an absent one as empty.
bool hxSrVisSaveClientSettings(HxGsFiler& filer, const HxSrVisRendition::ClientSettings& def);
bool hxSrVisLoadClientSettings(HxGsFiler& filer, HxSrVisRendition::ClientSettings& def, const HxSrVisIdMap* idMap);

HX_SR_VIS_DEF_PERSISTENCE(SurfaceDef);
// The origin goes before the axes although it follows them in the definition.
HX_SR_VIS_DEF_PERSISTENCE(ViewParamsDef);
HX_SR_VIS_DEF_PERSISTENCE(LightDef);
// The container is created when the definition holds none.
HX_SR_VIS_DEF_PERSISTENCE(MetafileDef);
HX_SR_VIS_DEF_PERSISTENCE(StateBranchDef);
// A material load answers false as soon as one of its channel loads does.
HX_SR_VIS_DEF_PERSISTENCE(MaterialDef);
HX_SR_VIS_DEF_PERSISTENCE(LayerDef);

bool hxSrVisSaveMaterialChannelDef(HxGsFiler& filer, const HxSrVisMaterialChannelDef& def);
bool hxSrVisLoadMaterialChannelDef(HxGsFiler& filer, HxSrVisMaterialChannelDef& def, const HxSrVisIdMap* idMap);

bool hxSrVisSaveLayerDefProps(HxGsFiler& filer, const HxSrVisLayerProps& props);
bool hxSrVisLoadLayerDefProps(HxGsFiler& filer, HxSrVisLayerProps& props, const HxSrVisIdMap* idMap);

bool hxSrVisSaveExtentsDef(HxGsFiler& filer, const HxSrVisExtentsDef& def);
bool hxSrVisLoadExtentsDef(HxGsFiler& filer, HxSrVisExtentsDef& def, const HxSrVisIdMap* idMap);

// Filer forms of the geometry values the definitions hold.
void hxSrVisSaveExtents(HxGsFiler& filer, const HxGeExtents3d& extents);
HxGeExtents3d hxSrVisLoadExtents(HxGsFiler& filer);
