#pragma once

#include "kit/HxRxModule.h"
#include "srvis/HxSrRndRenderModule.h"

// Loads the render module by name through the kit loader, as the device does.
class HxRenderHarnessModule
{
public:
  explicit HxRenderHarnessModule(const wchar_t* name = L"SrGL2");
  ~HxRenderHarnessModule();

  HxSrRndRenderModule* module() const { return m_renderModule; }
  const HxRxModulePtr& rxModule() const { return m_module; }

private:
  HxString m_name;
  HxRxModulePtr m_module;
  HxSrRndRenderModule* m_renderModule = nullptr;
};
