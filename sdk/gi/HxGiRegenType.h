#pragma once

// What a drawable is drawn for: a drawable may draw itself differently for each.
enum HxGiRegenType
{
  kHxUndefinedRegenType = 0,
  kHxStandardDisplay = 2,
  kHxHideOrShadeCommand = 3,
  kHxRenderCommand = 4,
  kHxForExplode = 5,
  kHxSaveWorldDrawForProxy = 6,
  // Drawn only to be measured.
  kHxForExtents = 7
};
