#pragma once

#include <cstdint>

class HxSrVisRendition;
struct HxSrVisViewportClipDef;

// The face a rendition shows a local renderer that drives it without a device. References
// are counted through the rendition.
class HxSrRndLocalRenditionHost
{
public:
  virtual HxSrVisRendition* rendition() = 0;
  // The clip a viewport was last given, or null.
  virtual const HxSrVisViewportClipDef* viewportClip(std::uint64_t viewportId) const = 0;

protected:
  ~HxSrRndLocalRenditionHost() = default;
};
