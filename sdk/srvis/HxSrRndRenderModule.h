#pragma once

#include "kit/HxRxModule.h"
#include "kit/HxSmartPtr.h"
#include "srvis/HxSrRndLocalContext.h"

class HxSrVisRenderClient;
class HxSrVisRendition;

// A render module as the device sees it: it makes GL local contexts and tells whether its
// renderer can run at all.
class HxSrRndRenderModule : public HxRxModule
{
public:
  virtual HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) = 0;
  // 2 when the renderer's GL answers its version, 0 otherwise.
  virtual int checkRendererVersion(HxSrVisRenderClient* client, unsigned flags, HxSrVisRendition* rendition) const = 0;
};
