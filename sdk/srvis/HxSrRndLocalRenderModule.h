#pragma once

#include "srvis/HxSrRndLocalRenderer.h"
#include "srvis/HxSrRndLocalRenditionClient.h"
#include "srvis/HxSrRndLocalRenditionHost.h"
#include "srvis/HxSrRndRenderModuleStub.h"
#include "srvis/HxSrVisMetafileFactory.h"

// A render module a host can drive directly: it makes renditions, their host faces and
// local renderers and viewers over them.
class HxSrRndLocalRenderModule : public HxSrRndRenderModuleStub
{
public:
  virtual HxSmartPtr<HxSrVisRendition> createRendition(HxSrRndLocalRenditionClient* client) = 0;
  // Over the given host, or over a new rendition of this module when there is none; null
  // when no host can be had.
  virtual HxSmartPtr<HxSrRndLocalRenderer> createLocalRenderer(HxSrRndLocalRenditionClient* client,
                                                               HxSrRndLocalRenditionHost* host) = 0;
  virtual HxSmartPtr<HxSrRndLocalViewer> createLocalViewer(HxSrRndLocalRenditionClient* client,
                                                           HxSrRndLocalRenditionHost* host) = 0;
  // Builds metafiles for this module's renditions; null when the module cannot.
  virtual HxSmartPtr<HxSrVisMetafileFactory> createMetafileFactory() { return {}; }
};
