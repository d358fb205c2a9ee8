#pragma once

#include "srvis/HxSrRndLocalRenderModule.h"

// The GL half of the render module object of SrGL2: it makes GL local contexts and checks
// that the GL renderer can run. It registers no run-time classes; the module's own object
// adds the renditions and local renderers.
class HxSrGL2RenderModule : public HxSrRndLocalRenderModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override;
  int checkRendererVersion(HxSrVisRenderClient* client, unsigned flags, HxSrVisRendition* rendition) const override;
};
