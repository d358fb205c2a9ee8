#pragma once
// Saving and loading visual styles with the rendition's persistence.

#include "srvis/HxSrVisVisualStyle.h"

class HxSrVisIdMap;

bool hxSrVisSaveVisualStyle(HxGsFiler& filer, const HxSrVisVisualStyle& style);
bool hxSrVisLoadVisualStyle(HxGsFiler& filer, HxSrVisVisualStyle& style, const HxSrVisIdMap* map);
