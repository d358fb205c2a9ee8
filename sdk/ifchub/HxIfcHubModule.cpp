/*
 * Registers the IFC core's classes at start, removes them in reverse order at the end, and in
 * between maps schema names to the names of the modules that serve them.
 */
#include "ifchub/HxIfcHubModule.h"

#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcRxDisplayAsAttribute.h"

namespace HxIfc
{
void HxIfcHubModule::initApp()
{
  HxIfcEntity::rxInit();
  HxIfcRxDisplayAsAttribute::rxInit();
}

void HxIfcHubModule::uninitApp()
{
  m_schemaModules.clear();
  HxIfcRxDisplayAsAttribute::rxUninit();
  HxIfcEntity::rxUninit();
}

void HxIfcHubModule::registerSchemaModule(HxExpSchemaModule* module)
{
  if (!module)
    return;
  const HxAnsiString moduleName(module->moduleName());
  // A later module with the same schema name replaces the earlier entry.
  m_schemaModules[module->schemaName().c_str()] = moduleName.c_str();
}

std::string HxIfcHubModule::registeredModule(const std::string& schemaName) const
{
  const auto found = m_schemaModules.find(schemaName);
  return found == m_schemaModules.end() ? std::string() : found->second;
}
}

