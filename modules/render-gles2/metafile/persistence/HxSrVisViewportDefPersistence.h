#pragma once
// Saving and loading the viewport definitions through the graphics filer, with the
// same rules as the other rendition definitions: a load changes the definition only
// when it read every value, and translates ids at once when given an id map.

#include "persistence/HxSrVisRenditionDefs.h"
#include "srvis/HxSrVisDeviceDefs.h"

class HxGsFiler;
class HxSrVisIdMap;

// A viewport definition with the view, line style, fading, lineweights, shading and clip it
// is drawn with: what a saved rendition state keeps of each viewport.
struct HxSrVisViewportData
{
  HxSrVisViewportDef def;
  HxSrVisViewParamsDef viewParams;
  HxSrVisViewportLineStyleDef lineStyle;
  HxSrVisViewportFadingDef fading;
  HxSrVisViewportLineweightsDef lineweights;
  HxSrVisViewportShadingDef shading;
  HxSrVisViewportClipDef clip;
};

bool hxSrVisSaveViewportDef(HxGsFiler& filer, const HxSrVisViewportDef& def);
bool hxSrVisLoadViewportDef(HxGsFiler& filer, HxSrVisViewportDef& def, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessViewportDef(HxSrVisViewportDef& def, const HxSrVisIdMap& idMap);

bool hxSrVisSaveViewportLineStyleDef(HxGsFiler& filer, const HxSrVisViewportLineStyleDef& def);
bool hxSrVisLoadViewportLineStyleDef(HxGsFiler& filer, HxSrVisViewportLineStyleDef& def);

bool hxSrVisSaveViewportFadingDef(HxGsFiler& filer, const HxSrVisViewportFadingDef& def);
bool hxSrVisLoadViewportFadingDef(HxGsFiler& filer, HxSrVisViewportFadingDef& def);

bool hxSrVisSaveViewportLineweightsDef(HxGsFiler& filer, const HxSrVisViewportLineweightsDef& def);
bool hxSrVisLoadViewportLineweightsDef(HxGsFiler& filer, HxSrVisViewportLineweightsDef& def);

// The five flag bytes are saved packed into one word and read back from it: the first
// keeps its value, the other four come back as 0 or 1.
bool hxSrVisSaveViewportShadingDef(HxGsFiler& filer, const HxSrVisViewportShadingDef& def);
bool hxSrVisLoadViewportShadingDef(HxGsFiler& filer, HxSrVisViewportShadingDef& def, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessViewportShadingDef(HxSrVisViewportShadingDef& def, const HxSrVisIdMap& idMap);

// The clip and border flags, the clip region's loop lengths and points, then the border's
// colour and weight.
bool hxSrVisSaveViewportClipDef(HxGsFiler& filer, const HxSrVisViewportClipDef& def);
bool hxSrVisLoadViewportClipDef(HxGsFiler& filer, HxSrVisViewportClipDef& def);

// The parts of the viewport data in turn, each as its own save writes it.
bool hxSrVisSaveViewportData(HxGsFiler& filer, const HxSrVisViewportData& data);
bool hxSrVisLoadViewportData(HxGsFiler& filer, HxSrVisViewportData& data, const HxSrVisIdMap* idMap);
bool hxSrVisLoadPostprocessViewportData(HxSrVisViewportData& data, const HxSrVisIdMap& idMap);
