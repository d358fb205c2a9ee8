#pragma once
#include <map>
#include <string>

#include "sdai/HxExpSchemaModule.h"

namespace HxIfc
{
// The IFC core's host module ("IfcHub.dll"). Schema modules register with it
// when they start; it registers the entity base's class for them first.
class HxIfcHubModule : public HxDAIHostModule
{
public:
  void initApp() override;
  void uninitApp() override;

  void registerSchemaModule(HxExpSchemaModule* module) override;
  bool wantsRxProperties() const override { return m_wantsRxProperties; }

  // Whether schema modules that start from now on attach their reflection
  // properties; off unless a client needs them.
  void setWantsRxProperties(bool wanted) { m_wantsRxProperties = wanted; }

  // The module name that registered for a schema name ("IfcSchema4x1"), or
  // empty. Names are kept, not module objects, which may be gone.
  std::string registeredModule(const std::string& schemaName) const;

private:
  bool m_wantsRxProperties = false;
  std::map<std::string, std::string> m_schemaModules;
};
}
