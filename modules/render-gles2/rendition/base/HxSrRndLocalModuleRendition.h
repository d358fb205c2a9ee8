#pragma once
// A rendition a render module makes for a device: a rendition definition that is also the
// host face local renderers drive, and that holds the rendition client and the render module
// it was set up with, one reference on each.

#include "kit/HxSmartPtr.h"
#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndLocalRenditionClient.h"
#include "srvis/HxSrRndLocalRenditionHost.h"
#include "srvis/HxSrRndRenderModule.h"
#include "srvis/HxSrVisRenditionDef.h"

class HxSrRndLocalModuleRendition : public HxSrVisRenditionDef, public HxSrRndLocalRenditionHost
{
public:
  HxSrVisRendition* rendition() override { return this; }

protected:
  // The client and the module, released when the rendition goes (after everything else).
  class LocalRenditionClient
  {
  public:
    LocalRenditionClient() = default;
    ~LocalRenditionClient();
    LocalRenditionClient(const LocalRenditionClient&) = delete;
    LocalRenditionClient& operator=(const LocalRenditionClient&) = delete;

    // Takes a reference on each (either may be null) and lets the previous ones go.
    void setup(HxSrRndLocalRenditionClient* client, HxSrRndRenderModule* module);
    // The client's context for the render client, else the module's; null when neither
    // gives one.
    HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* renderClient) const;

    HxSrRndLocalRenditionClient* renditionClient = nullptr;
    HxSrRndRenderModule* renderModule = nullptr;
  };
  LocalRenditionClient m_localClient;
};
