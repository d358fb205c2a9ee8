#pragma once
// The metafile player's settings that the rendition fills from the device's properties: the
// base rendition writes the colour converter and the default face culling at each update, the
// GL rendition the shader strategy, the lineweight cache and the line anti-aliasing levels.

#include "kit/HxRxObject.h"
#include "srvis/HxColorConverterCallback.h"

#include <cstdint>

struct HxSrRndNoGLRenderConfig
{
  // "ColorConverter": converts packed colours before they are drawn (none: drawn as they are).
  HxSmartPtr<HxColorConverterCallback> colorConverter;
  // The converter's answer whether it converts highlighting, stippling, fading and background
  // colours too.
  bool convertHighlightColors = true;
  // "DiscardBackFaces": the culling a CullFace record asks for with the default value (1 back
  // faces culled, 0 none).
  std::uint32_t defaultFaceCulling = 1;
  // "CombinedShadersStrategy": 1 keeps one lit and fading program for lit and unlit records.
  std::uint32_t combinedShadersStrategy = 0;
  // Bits 2-3 of "LineweightOptimization" (3 tried before the geometry shader, 1 after it
  // declined, else never) and "LineweightCacheLimit", the fewest vertices a draw needs to be
  // cached.
  std::uint32_t lineweightCacheMode = 1;
  std::uint32_t lineweightCacheLimit = 16;
  // "AntiAliasLevel" and "AntiAliasLevelExt", the line anti-aliasing uniform of smoothed lines,
  // and "AntiAliasHltLevelExt", its fall-off for highlighted lines.
  float antiAliasLevels[2] = {0.0f, 1.0f};
  float highlightAntiAliasLevel = 0.05f;
  // The anti-alias mode stack, two bits a level, and its depth.
  std::uint32_t antiAliasStack = 0;
  std::uint32_t antiAliasDepth = 0;
};
