#pragma once

#include "module/HxSrGL2RenderModule.h"

// The module object SrGL2 exports: GL local contexts, GL renditions with their host faces,
// local renderers and viewers over them, and metafile building for devices.
class HxSrGL2ModuleObject : public HxSrGL2RenderModule
{
public:
  HxSmartPtr<HxSrVisRendition> createRendition(HxSrRndLocalRenditionClient* client) override;
  HxSrRndLocalRenditionHost* createRenditionHost(HxSrVisRendition* rendition) override;
  HxSmartPtr<HxSrRndLocalRenderer> createLocalRenderer(HxSrRndLocalRenditionClient* client,
                                                       HxSrRndLocalRenditionHost* host) override;
  HxSmartPtr<HxSrRndLocalViewer> createLocalViewer(HxSrRndLocalRenditionClient* client,
                                                   HxSrRndLocalRenditionHost* host) override;
  HxSmartPtr<HxSrVisMetafileFactory> createMetafileFactory() override;
};
