// The rendition client and render module a module's rendition holds.
#include "base/HxSrRndLocalModuleRendition.h"

HxSrRndLocalModuleRendition::LocalRenditionClient::~LocalRenditionClient()
{
  if (renderModule)
    renderModule->release();
  if (renditionClient)
    renditionClient->release();
}

void HxSrRndLocalModuleRendition::LocalRenditionClient::setup(HxSrRndLocalRenditionClient* client,
                                                              HxSrRndRenderModule* module)
{
  if (client != renditionClient) {
    if (client)
      client->addRef();
    if (renditionClient)
      renditionClient->release();
    renditionClient = client;
  }
  if (module != renderModule) {
    if (module)
      module->addRef();
    if (renderModule)
      renderModule->release();
    renderModule = module;
  }
}

HxSmartPtr<HxSrRndLocalContext>
HxSrRndLocalModuleRendition::LocalRenditionClient::createLocalContext(HxSrVisRenderClient* renderClient) const
{
  HxSmartPtr<HxSrRndLocalContext> context;
  if (renditionClient)
    context = renditionClient->createLocalContext(renderClient);
  if (!context && renderModule)
    context = renderModule->createLocalContext(renderClient);
  return context;
}
