#include "FakeLocalContext.h"

#include "context/HxSrGL2ExtensionsRegistry.h"

void FakeLocalContext::CreateExtensionRegistry() const
{
  if (!m_extensionsRegistry)
    m_extensionsRegistry = new HxSrGL2ExtensionsRegistry(*this);
}
