#pragma once
// A highlighting style as the rendition caches it from the device's selection styles: one
// sub-style with the pass flags derived from it, and the render settings built for it.

#include <cstdint>

#include "srvis/HxSrVisSelectionStyle.h"
#include "state/HxSrRndRenderSettings.h"

struct HxSrRndHighlightingStyle
{
  enum PassFlags : uint32_t
  {
    kLinesHighlighted = 0x1,
    kLinesUnhighlighted = 0x2,
    kLinesNeedMore = 0x4,
    kFacesHighlighted = 0x8,
    kFacesUnhighlighted = 0x10,
    kFacesNeedMore = 0x20,
    kSecondPass = 0x40,
    kPartsDiffer = 0x80,
    kLinesFade = 0x100,
    kFacesFade = 0x200,
    kByObjectChain = 0x400 // its render settings carry a by-object pass chain
  };
  HxSrVisSelectionStyle::SubStyle style;
  uint32_t passFlags = 0;
  uint32_t index = 0;
  HxSrRndRenderSettings::Ptr settings;
  // The settings `settings` were derived from.
  HxSrRndRenderSettings::Ptr settingsBase;

  // Draws with these settings, derived from `base`, from now on.
  void setRenderSettings(HxSrRndRenderSettings::Ptr derived, HxSrRndRenderSettings::Ptr base)
  {
    settings = std::move(derived);
    settingsBase = std::move(base);
    const bool chain = settings && settings->nextPass(HxSrRndRenderSettings::kMultiPassByObject);
    passFlags = chain ? passFlags | kByObjectChain : passFlags & ~uint32_t(kByObjectChain);
  }
};
