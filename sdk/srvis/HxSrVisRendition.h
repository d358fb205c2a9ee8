#pragma once

#include <cstdint>

#include "kit/HxRxObject.h"

class HxSrVisRenderClient;
struct HxSrVisTextureDef;

// The rendition a render module creates for a device. The render module itself uses only the
// context operations; the presentation interface is the rendition's own.
class HxSrVisRendition : public HxRxObject
{
public:
  virtual bool isContextCreated() const = 0;
  virtual void makeCurrentContext(HxSrVisRenderClient* client) = 0;
  virtual void finalizeCurrentContext(HxSrVisRenderClient* client) = 0;

  // A texture made available to display metafiles under the identifier (replacing one
  // the identifier had), and its removal; an unknown identifier is ignored.
  virtual void onTextureAdded(std::uint64_t textureId, const HxSrVisTextureDef& def) {}
  virtual void onTextureDeleted(std::uint64_t textureId) {}
};
