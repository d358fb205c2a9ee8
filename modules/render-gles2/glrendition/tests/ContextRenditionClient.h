#pragma once

#include "HxRenderHarnessRenditionClient.h"
#include "kit/HxRxObjectImpl.h"

// The harness's rendition client with local contexts of class `Context` over the real GL;
// it keeps the last one for the test to look at.
template <class Context>
class ContextRenditionClient : public HxRenderHarnessRenditionClient
{
public:
  ContextRenditionClient() : HxRenderHarnessRenditionClient(nullptr) {}
  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override
  {
    context = HxRxObjectImpl<Context>::createObject();
    context->createContext(client);
    return HxSmartPtr<HxSrRndLocalContext>(context.get());
  }
  HxSmartPtr<Context> context;
};
