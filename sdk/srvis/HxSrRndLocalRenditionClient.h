#pragma once

#include "kit/HxSmartPtr.h"
#include "srvis/HxSrRndLocalContext.h"

#include <cstdint>
#include <vector>

class HxSrVisRenderClient;
class HxRxObject;
struct HxSrVisLinetype;
struct HxSrVisFillStyle;

// What the device gives a rendition once at its creation: contexts, sharing, an external
// state-branch source and pattern textures. Reference counted by the rendition.
class HxSrRndLocalRenditionClient
{
public:
  virtual ~HxSrRndLocalRenditionClient() = default;
  virtual void addRef() = 0;
  virtual void release() = 0;
  // A local context for the render client, or null.
  virtual HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) = 0;
  virtual void* createSharingProvider() = 0;
  // The device's state-branch source, or null when the rendition keeps its own ids.
  virtual HxSmartPtr<HxRxObject> externalStateBranchSource() = 0;
  virtual bool generateLinetypeTexture(const HxSrVisLinetype* linetype, std::vector<std::uint8_t>& texture,
                                       std::uint8_t scale) = 0;
  virtual bool generateFilltypeTexture(const HxSrVisFillStyle* fill, std::vector<std::uint8_t>& texture,
                                       std::uint32_t width, std::uint32_t height, std::uint8_t scale) = 0;
};
