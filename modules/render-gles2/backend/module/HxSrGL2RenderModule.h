#pragma once

#include "srvis/HxSrRndRenderModule.h"

// The render module object of SrGL2: it makes GL local contexts and checks that the GL
// renderer can run. It registers no run-time classes.
class HxSrGL2RenderModule : public HxSrRndRenderModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override;
  int checkRendererVersion(HxSrVisRenderClient* client, unsigned flags, HxSrVisRendition* rendition) const override;
};
