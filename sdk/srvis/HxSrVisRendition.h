#pragma once

#include "kit/HxRxObject.h"

class HxSrVisRenderClient;

// The rendition a render module creates for a device. The render module itself uses only the
// context operations; the presentation interface is the rendition's own.
class HxSrVisRendition : public HxRxObject
{
public:
  virtual bool isContextCreated() const = 0;
  virtual void makeCurrentContext(HxSrVisRenderClient* client) = 0;
  virtual void finalizeCurrentContext(HxSrVisRenderClient* client) = 0;
};
