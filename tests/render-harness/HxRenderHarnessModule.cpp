/*
 * Pairs loading a render module by name with unloading it, letting go of its own pointers before
 * the unload.
 */
#include "HxRenderHarnessModule.h"

#include "kit/HxRxDynamicLinker.h"

HxRenderHarnessModule::HxRenderHarnessModule(const wchar_t* name) : m_name(name)
{
  m_module = hxrxDynamicLinker()->loadModule(m_name);
  m_renderModule = dynamic_cast<HxSrRndRenderModule*>(m_module.get());
}

HxRenderHarnessModule::~HxRenderHarnessModule()
{
  m_renderModule = nullptr;
  m_module = nullptr;
  hxrxDynamicLinker()->unloadModule(m_name);
}
