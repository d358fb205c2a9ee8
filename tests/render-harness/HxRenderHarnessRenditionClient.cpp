/*
 * Passes context creation on to the render module and counts the non-null results; no module gives
 * null.
 */
#include "HxRenderHarnessRenditionClient.h"

HxSmartPtr<HxSrRndLocalContext> HxRenderHarnessRenditionClient::createLocalContext(HxSrVisRenderClient* client)
{
  if (!m_module)
    return HxSmartPtr<HxSrRndLocalContext>();
  HxSmartPtr<HxSrRndLocalContext> context = m_module->createLocalContext(client);
  if (context)
    ++m_contexts;
  return context;
}
