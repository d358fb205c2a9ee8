#pragma once
// The rendition's definitions as they are saved and loaded: plain records whose
// members follow the device's rendition interface in member order. Ids are the
// rendition's own and are translated through the id map after a load.

#include <cstdint>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxAnsiString.h"
#include "kit/HxSmartPtr.h"
#include "srvis/HxSrVisLightDef.h"
#include "srvis/HxSrVisRendition.h"
#include "srvis/HxSrVisViewDefs.h"

struct HxSrVisViewportLineStyleDef
{
  int32_t lineStyle = 0;
};

struct HxSrVisViewportFadingDef
{
  int32_t fading = 0;
};

struct HxSrVisViewportLineweightsDef
{
  std::vector<uint8_t> lineweights;
  double scale = 0;
};

struct HxSrVisMetafileDef
{
  HxSmartPtr<HxSrVisMetafileContainer> metafile;
  HxGeExtents3d extents;
  uint64_t id = 0;
};

struct HxSrVisStateBranchDef
{
  std::vector<uint64_t> markers;
  std::vector<uint64_t> childIds;
};

// One of the two components of a material channel: a colour (three floats), its colour
// factor and four scalars (the third the amount), a texture id and two words.
struct HxSrVisMaterialChannelComponent
{
  float values[8] = {}; // the fourth is the channel's own and is not saved
  uint64_t textureId = 0;
  uint32_t words[2] = {};
};

// One channel of a material: its two components, component 0 first.
struct HxSrVisMaterialChannelDef
{
  HxSrVisMaterialChannelComponent halves[2];
};

struct HxSrVisMaterialDef
{
  HxSrVisMaterialChannelDef channels[10];
};

struct HxSrVisLayerDef
{
  uint16_t flags = 0;
};

struct HxSrVisLayerProps
{
  uint16_t flags = 0;
};
