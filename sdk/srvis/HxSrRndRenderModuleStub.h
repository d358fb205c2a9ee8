#pragma once

#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrRndLocalContextStub.h"
#include "srvis/HxSrRndRenderModule.h"

class HxSrRndLocalRenditionHost;

// The defaults of a render module: a local context without GL, no host face for any
// rendition and a renderer whose version is not known (0). Modules with GL replace them.
class HxSrRndRenderModuleStub : public HxSrRndRenderModule
{
public:
  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient*) override
  {
    return HxRxObjectImpl<HxSrRndLocalContextStub, HxSrRndLocalContext>::createObject();
  }
  // The host face of a rendition this module made; null for any other rendition.
  virtual HxSrRndLocalRenditionHost* createRenditionHost(HxSrVisRendition*) { return nullptr; }
  int checkRendererVersion(HxSrVisRenderClient*, unsigned, HxSrVisRendition*) const override { return 0; }
};
